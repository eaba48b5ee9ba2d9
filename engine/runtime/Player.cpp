/*
 * Runs the game: owns the scenes and objects, advances the clocks and calls component callbacks in
 * a fixed order each frame. Step drives a frame from fixed steps through messages, start and
 * update, routines, timed calls and late update to EndOfFrame, where pending destroys and a
 * requested scene load take place. Components sit in dispatch lists with parallel ready flags;
 * removal leaves a hole, so callbacks may create and destroy while a list is walked, and Compact
 * closes the holes at the frame's end. Released objects move to detached lists and are freed
 * later, so references on the stack stay valid.
 */
#include "engine/runtime/Player.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>

#include "engine/base/Debug.h"
#include "engine/base/Exceptions.h"
#include "engine/base/ScopeExit.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace detail {
DateTime SystemNow();
std::int64_t SystemUnixMilliseconds();

// Must be called from inside a catch block: the bare throw raises the current exception again to
// find its type, and without one it ends the process.
void LogCallbackException() noexcept {
    try {
        throw;
    } catch (const std::exception& e) {
        Debug::LogException(e);
    } catch (...) {
        Debug::LogException("unknown exception", CaptureStackTrace());
    }
}
}  // namespace detail

namespace {
// Slack for time comparisons, so that decimal deltas (0.1 + 0.1 ...) reach the step they add up to.
constexpr double kTimeEpsilon = 1e-9;

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

constexpr std::uint32_t Flag(ComponentCallback c) {
    return static_cast<std::uint32_t>(c);
}
}  // namespace

std::atomic<Player*> Player::s_current{nullptr};

Player::Player() : Player(Clocks{}) {}

Player::Player(Clocks clocks) {
    // Scene component types are registered before the scenes are made.
    ComponentRegistry::RegisterSceneTypes();
    SetClocks(std::move(clocks));
    m_activeScene = std::make_unique<Scene>("", m_nextSceneHandle++, false);
    m_persistentScene = std::make_unique<Scene>("DontDestroyOnLoad", m_nextSceneHandle++, true);
    Player* expected = nullptr;
    // Claimed last, so that another thread calling TryCurrent does not get a half-built Player. On
    // failure the constructor throws and the destructor does not run, which leaves the existing
    // Player current.
    if (!s_current.compare_exchange_strong(expected, this))
        throw std::logic_error("another engine::Player is current; only one may exist at a time");
}

Player::~Player() {
    m_inFrame = false;
    m_pendingLoad.reset();
    {
        // Shutdown order: stop routines, destroy the scenes with callbacks, detach leftovers
        // without them, then free memory. s_current is cleared last, so OnDestroy callbacks and
        // destructors can still reach the Player through Current.
        DispatchScope scope(*this);
        for (std::size_t i = 0; i < m_routines.size(); ++i) {
            detail::RoutineState& s = *m_routines[i];
            if (s.hot && s.hot->wait == detail::WaitKind::Running) s.hot->wait = detail::WaitKind::None;
            Stop(s);
        }
        // Objects made by OnDestroy callbacks get a few more rounds, then go without callbacks.
        for (int round = 0; round < 4 && !m_objects.empty(); ++round) {
            std::vector<Ref<SceneObject>> roots;
            for (Scene* scene : {m_activeScene.get(), m_persistentScene.get()})
                for (Transform* t : scene->m_roots) roots.emplace_back(t->GetSceneObject());
            // Last first: each removal from the root list is then at its end.
            for (auto it = roots.rbegin(); it != roots.rend(); ++it)
                if (SceneObject* o = it->Get()) DestroyObjectNow(*o);
        }
        for (auto& o : m_objects) {
            for (auto& c : o->m_components) c->MarkDestroyed();
            o->MarkDestroyed();
            m_detachedObjects.push_back(std::move(o));
        }
        m_objects.clear();
    }
    FreeDetached();
    // A routine state may be held elsewhere and outlive the Player, so its back pointer is cleared
    // before the list is dropped.
    for (auto& s : m_routines) s->player = nullptr;
    m_routines.clear();
    m_routineHot.clear();
    m_routineResumed.clear();
    Player* self = this;
    // Clears the pointer only if it still names this Player.
    s_current.compare_exchange_strong(self, nullptr);
}

Player& Player::Current() {
    Player* p = s_current.load(std::memory_order_acquire);
    if (!p) throw std::logic_error("no engine::Player exists");
    return *p;
}

Player* Player::TryCurrent() {
    return s_current.load(std::memory_order_acquire);
}

// ---------------------------------------------------------------------------------------------------------------
// Time

void Player::SetClocks(Clocks clocks) {
    m_clocks = std::move(clocks);
    // The origin is taken from the new clock, so GetRealtimeSinceStartup starts again from 0 at
    // each call. Mixing an origin from one clock with readings of another would give a meaningless
    // difference.
    m_realtimeOrigin = m_clocks.realtime ? m_clocks.realtime() : SteadySeconds();
}

void Player::SetTimeScale(float scale) {
    // Written as a negated comparison so that NaN fails too: comparisons with NaN are false. Zero
    // is allowed and pauses scaled time, while unscaled time goes on.
    if (!(scale >= 0.0f) || !std::isfinite(scale))
        throw std::invalid_argument("time scale must be a finite number of at least 0");
    m_timeScale = scale;
}

void Player::SetFixedDeltaTime(float seconds) {
    // Zero must be refused: FixedSteps subtracts this value until too little is left and takes a
    // remainder by it.
    if (!(seconds > 0.0f) || !std::isfinite(seconds))
        throw std::invalid_argument("fixed delta time must be above 0");
    m_fixedDeltaTime = seconds;
}

void Player::SetMaxFixedStepsPerFrame(int steps) {
    if (steps < 1) throw std::invalid_argument("at least one fixed step per frame");
    m_maxFixedSteps = steps;
}

// Inside a fixed step the clock and the delta are those of the step, so the same script code works
// from Update and FixedUpdate.
double Player::GetTime() const {
    return m_inFixedStep ? m_fixedTime : m_time;
}

double Player::GetDeltaTime() const {
    return m_inFixedStep ? static_cast<double>(m_fixedDeltaTime) : m_deltaTime;
}

double Player::GetRealtimeSinceStartup() const {
    return (m_clocks.realtime ? m_clocks.realtime() : SteadySeconds()) - m_realtimeOrigin;
}

DateTime Player::Now() const {
    return m_clocks.localNow ? m_clocks.localNow() : detail::SystemNow();
}

std::int64_t Player::UnixTimeMilliseconds() const {
    return m_clocks.unixTimeMilliseconds ? m_clocks.unixTimeMilliseconds() : detail::SystemUnixMilliseconds();
}

// ---------------------------------------------------------------------------------------------------------------
// The frame

void Player::Step(double dt) {
    // Both checks come before the ScopeExit is made. If a nested call threw after that, its
    // cleanup would clear m_inFrame for the outer frame that is still running.
    if (m_inFrame) throw std::logic_error("Player::Step called from inside a frame");
    if (!(dt >= 0.0) || !std::isfinite(dt)) throw std::invalid_argument("frame delta must be a finite number >= 0");
    const ScopeExit frameFlag([this] { m_inFrame = false; });
    m_inFrame = true;
    DispatchScope scope(*this);

    m_unscaledDeltaTime = dt;
    // Scale 0.5 with dt 0.1 advances game time by 0.05 and unscaled time by 0.1. The scale is read
    // once, so a change made during the frame counts from the next one.
    m_deltaTime = dt * static_cast<double>(m_timeScale);
    m_time += m_deltaTime;
    m_unscaledTime += dt;

    FixedSteps();
    DeliverMessages();
    RunHooks(Phase::Input);
    StartAndUpdate();
    RunHooks(Phase::Routines);
    RunRoutines();
    RunTimedCalls();
    RunHooks(Phase::Animation);
    LateUpdatePhase();
    RunHooks(Phase::Late);
    RunHooks(Phase::Render);
    EndOfFrame();
}

// m_enableNotified records that OnEnable has been announced, so a component is not told twice
// without a disable in between.
bool Player::CanEnable(const Component& c) {
    return c.m_created && c.m_enabled && !c.m_pendingDestroy && !c.m_enableNotified &&
           c.m_object->m_activeInHierarchy;
}

// This is the value cached in the ready flags. Code that changes one of these inputs must call
// Refresh afterwards, or the frame loops go on with the old answer.
bool Player::Runnable(const Component& c) {
    return c.m_started && c.m_enabled && !c.m_pendingDestroy && c.m_object->m_activeInHierarchy;
}

void Player::FixedSteps() {
    const double fixed = m_fixedDeltaTime;
    m_fixedAccumulator += m_deltaTime;
    int steps = 0;
    while (m_fixedAccumulator + kTimeEpsilon >= fixed) {
        if (steps == m_maxFixedSteps) {
            // Whole steps beyond the limit are dropped; the fraction carries over.
            m_fixedAccumulator = std::fmod(m_fixedAccumulator, fixed);
            // fmod can return a value a rounding error below a whole step, which the tolerance
            // would count as a full step next frame. With step 0.25, limit 2 and 1.1 to spend, 0.6
            // is left after two steps and 0.1 carries over.
            if (m_fixedAccumulator + kTimeEpsilon >= fixed) m_fixedAccumulator = 0;
            break;
        }
        // The tolerance lets a step start slightly early, which would leave the accumulator just
        // below zero.
        m_fixedAccumulator = std::max(0.0, m_fixedAccumulator - fixed);
        m_fixedTime += fixed;
        ++steps;
        m_inFixedStep = true;
        auto& list = m_lists[Component::kFixed];
        auto& ready = m_ready[Component::kFixed];
        // The count is fixed before the walk, so components added by a callback wait for the next
        // step. Access is by index because an added component may reallocate the vectors. A hole
        // has its ready flag at 0, so list[i] needs no null check.
        const std::size_t n = list.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (!ready[i]) continue;
            Component* c = list[i];
            detail::Guarded([c] { c->FixedUpdate(); });
        }
        RunHooks(Phase::FixedStep);
        m_inFixedStep = false;
    }
}

// Looks through the roots of the active scene, then those of the persistent one, skipping inactive
// and dying objects. The first match wins when names repeat.
SceneObject* Player::FindMessageTarget(const std::string& name) const {
    for (const Scene* scene : {m_activeScene.get(), m_persistentScene.get()}) {
        for (Transform* t : scene->m_roots) {
            SceneObject* o = t->GetSceneObject();
            if (o->m_activeInHierarchy && !o->m_pendingDestroy && o->GetName() == name) return o;
        }
    }
    // Objects that live under a kept root ("Boot/SDKHelper") are addressed by their own name too.
    return SceneObject::Find(name);
}

void Player::DeliverMessages() {
    std::vector<Message> batch;
    {
        std::lock_guard lock(m_messageMutex);
        // The swap keeps the lock short and lets handlers run without it, so a handler may call
        // PostMessage without deadlock. What it posts is delivered next frame.
        batch.swap(m_messages);
    }
    for (const Message& m : batch) {
        SceneObject* target = FindMessageTarget(m.objectName);
        if (!target) {
            Debug::LogWarning("PostMessage: object '" + m.objectName + "' not found for " + m.method);
            continue;
        }
        // A handler may destroy or add components, so the walk uses a copy of handles and checks
        // each one again. Components without the method are passed over silently; the others with
        // it all receive the text.
        std::vector<Ref<Component>> comps;
        for (auto& c : target->m_components) comps.emplace_back(c.get());
        for (auto& r : comps) {
            Component* c = r.Get();
            if (!c || c->m_pendingDestroy) continue;
            if (const ComponentType::Method* h = c->m_type->FindMethod(m.method))
                detail::Guarded([&] { (*h)(*c, m.text); });
        }
    }
}

void Player::StartAndUpdate() {
    auto& starting = m_lists[Component::kStart];
    const std::size_t ns = starting.size();
    for (std::size_t i = 0; i < ns; ++i) {
        Component* c = starting[i];
        // Entries that cannot start yet, for example on an inactive object, stay in the list and
        // are tried again next frame.
        if (!c || !c->m_created || !c->m_enabled || c->m_pendingDestroy || !c->m_object->m_activeInHierarchy) continue;
        starting[i] = nullptr;
        // The slot is cleared along with the entry; otherwise a later Unlist would use an index
        // that Compact may have given to another component.
        c->m_slots[Component::kStart] = -1;
        ++m_listHoles;
        c->m_started = true;
        // m_started is set first because Refresh reads it. The ready flags turn on here, so Update
        // and LateUpdate can follow in this same frame, whereas FixedUpdate waits for the next
        // frame, its phase being over.
        Refresh(*c);
        if (c->m_callbacks & Flag(ComponentCallback::OnStart)) detail::Guarded([c] { c->OnStart(); });
    }
    // Components created from here on are beyond the count taken now, and not started.
    auto& list = m_lists[Component::kUpdate];
    auto& ready = m_ready[Component::kUpdate];
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Read just before the call: a component disabled or destroyed by an earlier Update in
        // this pass is skipped.
        if (!ready[i]) continue;
        Component* c = list[i];
        detail::Guarded([c] { c->Update(); });
    }
}

void Player::LateUpdatePhase() {
    auto& list = m_lists[Component::kLate];
    auto& ready = m_ready[Component::kLate];
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (!ready[i]) continue;
        Component* c = list[i];
        detail::Guarded([c] { c->LateUpdate(); });
    }
}

// Runs the calls that are due, at most once each per frame. With due 1.0, rate 0.5 and time 2.2,
// the call runs once and due becomes 1.5, so it catches up over the next frames. Whether the host
// is active or enabled is not checked here.
void Player::RunTimedCalls() {
    const std::size_t n = m_timedCalls.size();
    for (std::size_t i = 0; i < n; ++i) {
        TimedCall& t = m_timedCalls[i];
        if (t.cancelled || m_time + kTimeEpsilon < t.due) continue;
        Component* host = t.host;
        const ComponentType::Method* h = host->m_type->FindMethod(t.method);
        if (t.rate > 0) {
            t.due += t.rate;
        } else {
            // A one-shot call is marked and taken off the host's count before it runs, so the
            // method sees itself as finished. Entries are erased after the loop to keep the
            // indices stable.
            t.cancelled = true;
            --host->m_timedCallCount;
        }
        // The call may add timed calls: t is not touched after it.
        if (h) detail::Guarded([&] { (*h)(*host, std::string()); });
    }
    std::erase_if(m_timedCalls, [](const TimedCall& t) { return t.cancelled; });
}

void Player::EndOfFrame() {
    RunHooks(Phase::EndOfFrame);
    for (std::size_t i = 0; i < m_delayedDestroys.size();) {
        if (m_time + kTimeEpsilon >= m_delayedDestroys[i].due) {
            // The handle is copied before the erase, which shifts later entries into this slot. An
            // object that has gone in the meantime yields null and is dropped.
            Ref<Object> r = m_delayedDestroys[i].object;
            m_delayedDestroys.erase(m_delayedDestroys.begin() + static_cast<std::ptrdiff_t>(i));
            if (Object* o = r.Get()) Destroy(o);
        } else {
            ++i;
        }
    }
    // OnDestroy callbacks may destroy more: the list grows while it is walked.
    for (std::size_t i = 0; i < m_pendingDestroys.size(); ++i) {
        Object* o = m_pendingDestroys[i].Get();
        if (!o) continue;
        if (auto* so = dynamic_cast<SceneObject*>(o))
            DestroyObjectNow(*so);
        else if (auto* c = dynamic_cast<Component*>(o))
            DestroyComponentNow(*c);
        else
            o->MarkDestroyed();
    }
    m_pendingDestroys.clear();
    if (m_pendingLoad) {
        // The request is taken out first, so a LoadScene made by a callback during this load is
        // kept for the end of the next frame instead of being overwritten or lost.
        std::unique_ptr<PendingLoad> load = std::move(m_pendingLoad);
        DoSceneLoad(std::move(load->name), std::move(load->builder));
    }
    ++m_frameCount;
    // Runs after the walks of this frame: moving entries earlier would shift components under a
    // loop's index.
    Compact();
}

// ---------------------------------------------------------------------------------------------------------------
// Hooks

int Player::AddHook(Phase phase, std::function<void()> hook, int order) {
    if (!hook) throw std::invalid_argument("AddHook: empty hook");
    Hook h{m_nextHookToken++, phase, order, m_nextHookSerial++, std::move(hook)};
    const int token = h.token;
    // While hooks run, a push into m_hooks could reallocate the vector RunHooks is walking. The
    // new hook waits and is merged when the outermost run ends, so one added during Input for Late
    // still runs this frame.
    if (m_hookRunDepth > 0) {
        m_newHooks.push_back(std::move(h));
        m_hooksDirty = true;
    } else {
        m_hooks.push_back(std::move(h));
        MergeHooks();
    }
    return token;
}

void Player::RemoveHook(int token) {
    // Hooks in use are marked rather than erased, so a hook may remove itself without destroying
    // the function being executed. An unknown token changes nothing.
    for (Hook& h : m_hooks)
        if (h.token == token) h.removed = true;
    std::erase_if(m_newHooks, [token](const Hook& h) { return h.token == token; });
    m_hooksDirty = true;
    if (m_hookRunDepth == 0) MergeHooks();
}

void Player::MergeHooks() {
    m_hooksDirty = false;
    std::erase_if(m_hooks, [](const Hook& h) { return h.removed; });
    for (Hook& h : m_newHooks) m_hooks.push_back(std::move(h));
    m_newHooks.clear();
    // Groups by phase, then lower order first; the serial breaks ties so that hooks of equal order
    // run as they were added.
    std::stable_sort(m_hooks.begin(), m_hooks.end(), [](const Hook& a, const Hook& b) {
        if (a.phase != b.phase) return a.phase < b.phase;
        if (a.order != b.order) return a.order < b.order;
        return a.serial < b.serial;
    });
}

void Player::RunHooks(Phase phase) {
    if (m_hooks.empty()) return;
    ++m_hookRunDepth;
    // m_hooks does not change size while hooks run (new ones wait in m_newHooks).
    for (Hook& h : m_hooks) {
        if (h.phase != phase || h.removed) continue;
        detail::Guarded([&h] { h.fn(); });
    }
    // Sorting only after a change keeps a frame of many hooks (directors, animators) linear.
    if (--m_hookRunDepth == 0 && m_hooksDirty) MergeHooks();
}

// ---------------------------------------------------------------------------------------------------------------
// Dispatch lists

void Player::ListFor(Component& c, int list) {
    c.m_slots[list] = static_cast<std::int32_t>(m_lists[list].size());
    m_lists[list].push_back(&c);
    m_ready[list].push_back(Runnable(c) ? 1 : 0);
}

// Updates the cached flags of the three per-frame lists; a slot of -1 means the component is not
// in that list.
void Player::Refresh(Component& c) {
    const std::uint8_t r = c.m_object && Runnable(c) ? 1 : 0;
    for (int l : {Component::kUpdate, Component::kLate, Component::kFixed})
        if (c.m_slots[l] >= 0) m_ready[l][static_cast<std::size_t>(c.m_slots[l])] = r;
}

void Player::Register(Component& c) {
    ++m_componentCount;
    ListFor(c, Component::kAll);
    const std::uint32_t f = c.m_callbacks;
    constexpr std::uint32_t frameCallbacks = ComponentCallback::OnStart | ComponentCallback::Update |
                                             Flag(ComponentCallback::LateUpdate) | Flag(ComponentCallback::FixedUpdate);
    // A component with a per-frame callback goes through the start list even without OnStart,
    // because StartAndUpdate is what marks it started. The rest count as started at once.
    if (f & frameCallbacks)
        ListFor(c, Component::kStart);
    else
        c.m_started = true;
    if (f & Flag(ComponentCallback::Update)) ListFor(c, Component::kUpdate);
    if (f & Flag(ComponentCallback::LateUpdate)) ListFor(c, Component::kLate);
    if (f & Flag(ComponentCallback::FixedUpdate)) ListFor(c, Component::kFixed);
}

// Leaves holes instead of erasing, so loops in progress keep their positions. The flag goes to 0
// with the pointer, since the frame loops test the flag alone.
void Player::Unlist(Component& c) {
    for (int l = 0; l < Component::kListCount; ++l) {
        if (c.m_slots[l] < 0) continue;
        m_lists[l][static_cast<std::size_t>(c.m_slots[l])] = nullptr;
        m_ready[l][static_cast<std::size_t>(c.m_slots[l])] = 0;
        c.m_slots[l] = -1;
        ++m_listHoles;
    }
}

// Closes the holes while keeping the order. From [A, null, C], C moves to index 1, its slot
// becomes 1 and the size 2; list, flags and slots change together.
void Player::Compact() {
    if (m_listHoles == 0) return;
    for (int l = 0; l < Component::kListCount; ++l) {
        auto& list = m_lists[l];
        auto& ready = m_ready[l];
        std::size_t w = 0;
        for (std::size_t i = 0; i < list.size(); ++i) {
            Component* c = list[i];
            if (!c) continue;
            c->m_slots[l] = static_cast<std::int32_t>(w);
            ready[w] = ready[i];
            list[w++] = c;
        }
        list.resize(w);
        ready.resize(w);
    }
    m_listHoles = 0;
}

// ---------------------------------------------------------------------------------------------------------------
// Lifecycle

void Player::NotifyEnabled(Component& c) {
    // Set before the callback, so an OnEnable that disables its own component still gets the
    // matching OnDisable.
    c.m_enableNotified = true;
    if (c.m_callbacks & Flag(ComponentCallback::OnEnable)) detail::Guarded([&c] { c.OnEnable(); });
}

void Player::NotifyDisabled(Component& c) {
    c.m_enableNotified = false;
    if (c.m_callbacks & Flag(ComponentCallback::OnDisable)) detail::Guarded([&c] { c.OnDisable(); });
}

void Player::StartLifecycle(Component& c) {
    DispatchScope scope(*this);
    Ref<Component> alive(&c);
    c.m_created = true;
    if (c.m_callbacks & Flag(ComponentCallback::OnCreate)) detail::Guarded([&c] { c.OnCreate(); });
    // OnCreate may have destroyed, disabled or already enabled the component, so both the handle
    // and the conditions are checked again before OnEnable.
    if (alive && CanEnable(c)) NotifyEnabled(c);
}

void Player::ActivationChanged(SceneObject& moved, bool wasActive) {
    (void)wasActive;
    const Transform* parent = moved.m_transform->m_parent;
    const bool parentActive = parent ? parent->GetSceneObject()->m_activeInHierarchy : true;
    std::vector<SceneObject*> changed;
    // A subtree whose root keeps its state keeps it everywhere below.
    auto walk = [&changed](auto&& self, SceneObject& o, bool parentOn) -> void {
        // An object is on when its ancestors and its own flag are on. Switching a parent off turns
        // off a child whose own flag is set; a child already off by itself does not change, and
        // the walk stops there.
        const bool on = parentOn && o.m_activeSelf;
        if (on == o.m_activeInHierarchy) return;
        o.m_activeInHierarchy = on;
        changed.push_back(&o);
        for (Transform* t : o.m_transform->m_children) self(self, *t->GetSceneObject(), on);
    };
    walk(walk, moved, parentActive);
    if (changed.empty()) return;

    DispatchScope scope(*this);
    std::vector<Ref<Component>> comps;
    // First pass: flags are refreshed and routines stopped for the whole subtree before a callback
    // runs, so callbacks see the tree in its new state.
    for (SceneObject* o : changed) {
        for (auto& c : o->m_components) {
            Refresh(*c);
            if (!o->m_activeInHierarchy) StopRoutinesOf(*c);
            comps.emplace_back(c.get());
        }
    }
    // The current state is read again for each component, because an earlier callback may have
    // switched objects back or destroyed some. m_enableNotified keeps the calls paired.
    for (auto& r : comps) {
        Component* c = r.Get();
        if (!c || c->m_pendingDestroy) continue;
        if (!c->m_object->m_activeInHierarchy) {
            if (c->m_enableNotified) NotifyDisabled(*c);
        } else if (CanEnable(*c)) {
            NotifyEnabled(*c);
        }
    }
}

// From here on the component gets no frame callbacks, and its routines and timed calls end, but it
// stays in memory until it is released. A second call does nothing.
void Player::MarkPending(Component& c) {
    if (c.m_pendingDestroy) return;
    c.m_pendingDestroy = true;
    Refresh(c);
    StopRoutinesOf(c);
    CancelCallsOf(c, nullptr);
}

// Does not return early for an object already pending: children attached since the last call have
// to be marked as well.
void Player::MarkPending(SceneObject& o) {
    o.m_pendingDestroy = true;
    for (auto& c : o.m_components) MarkPending(*c);
    for (Transform* t : o.m_transform->m_children) MarkPending(*t->GetSceneObject());
}

// Pending components included: these are the ones going.
void Player::CollectTree(SceneObject& o, std::vector<Ref<Component>>& out) {
    for (auto& c : o.m_components) out.emplace_back(c.get());
    for (Transform* t : o.m_transform->m_children) CollectTree(*t->GetSceneObject(), out);
}

// Takes a whole tree down at once: OnDisable for the components, then OnDestroy, then Release.
// After the last round, late arrivals are released without callbacks.
void Player::DestroyObjectNow(SceneObject& o) {
    if (o.m_freed) return;
    DispatchScope scope(*this);
    Ref<SceneObject> alive(&o);
    // Callbacks may parent new children under the dying tree: those get their callbacks in a further round.
    for (int round = 0; round < 4 && alive; ++round) {
        MarkPending(o);
        std::vector<Ref<Component>> comps;
        CollectTree(o, comps);
        std::erase_if(comps, [](const Ref<Component>& r) { return !r || r->m_destroyNotified; });
        if (comps.empty()) break;
        // OnDisable goes through the whole tree before the first OnDestroy, so no component is
        // disabled after a neighbour has already been torn down in this round.
        for (auto& r : comps) {
            Component* c = r.Get();
            if (c && !c->m_destroyNotified && c->m_enableNotified) NotifyDisabled(*c);
        }
        for (auto& r : comps) {
            Component* c = r.Get();
            if (!c || c->m_destroyNotified) continue;
            // Set before the callback, so a nested destroy of the same tree does not announce it
            // twice. OnDestroy goes only to components that were created.
            c->m_destroyNotified = true;
            if (c->m_created && (c->m_callbacks & Flag(ComponentCallback::OnDestroy)))
                detail::Guarded([c] { c->OnDestroy(); });
        }
    }
    // A callback may have destroyed this tree itself; the check prevents a second release.
    if (alive && !o.m_freed) Release(o);
}

void Player::Release(SceneObject& o) {
    // The sibling list is fetched while the parent and scene links still stand; they are cleared
    // afterwards.
    auto& siblings = o.m_transform->SiblingList();
    siblings.erase(std::find(siblings.begin(), siblings.end(), o.m_transform));
    if (o.m_transform->m_parent) {
        o.m_transform->m_parent = nullptr;
    }
    o.m_scene = nullptr;
    auto free = [this](auto&& self, SceneObject& so) -> void {
        so.m_freed = true;
        so.m_pendingDestroy = true;
        for (auto& c : so.m_components) {
            Unlist(*c);
            c->MarkDestroyed();
            --m_componentCount;
        }
        so.MarkDestroyed();
        for (Transform* t : so.m_transform->m_children) self(self, *t->GetSceneObject());
        // Read after the children are gone: their removal moves the last object of m_objects into
        // the gap, and that may be this one. An index read earlier could then be stale.
        const auto index = static_cast<std::size_t>(so.m_playerIndex);
        std::unique_ptr<SceneObject> owned = std::move(m_objects[index]);
        // Swap and pop: removing index 1 of 4 moves the object at 3 to 1 and updates its index. If
        // the object is the last one, the slot is already null after the move and must not be
        // dereferenced.
        if (index + 1 != m_objects.size()) {
            m_objects[index] = std::move(m_objects.back());
            m_objects[index]->m_playerIndex = static_cast<std::int32_t>(index);
        }
        m_objects.pop_back();
        so.m_playerIndex = -1;
        // Ownership passes to the detached list, because callers up the stack may still hold
        // references to the object.
        m_detachedObjects.push_back(std::move(owned));
    };
    free(free, o);
}

void Player::DestroyComponentNow(Component& c) {
    if (!c.m_object || c.IsDestroyed()) return;
    DispatchScope scope(*this);
    Ref<Component> alive(&c);
    MarkPending(c);
    if (!c.m_destroyNotified) {
        c.m_destroyNotified = true;
        if (c.m_enableNotified) NotifyDisabled(c);
        if (alive && c.m_created && (c.m_callbacks & Flag(ComponentCallback::OnDestroy)))
            detail::Guarded([&c] { c.OnDestroy(); });
    }
    if (!alive || c.m_object->m_freed) return;
    auto& comps = c.m_object->m_components;
    // Searched for after the callbacks, which may have changed the list. Not finding it means a
    // nested call has removed it already.
    auto it = std::find_if(comps.begin(), comps.end(), [&c](const auto& p) { return p.get() == &c; });
    if (it == comps.end()) return;
    std::unique_ptr<Component> owned = std::move(*it);
    comps.erase(it);
    Unlist(c);
    c.MarkDestroyed();
    --m_componentCount;
    m_detachedComponents.push_back(std::move(owned));
}

void Player::FreeDetached() {
    // Destructors may destroy more; loop until nothing is left.
    while (!m_detachedObjects.empty() || !m_detachedComponents.empty()) {
        // Both lists are moved to locals before anything is freed, so destructors that detach more
        // push into the members and not into a vector being cleared. Components go before objects.
        auto objects = std::move(m_detachedObjects);
        auto comps = std::move(m_detachedComponents);
        m_detachedObjects.clear();
        m_detachedComponents.clear();
        comps.clear();
        objects.clear();
    }
}

// Calls every listed component that asked for the callback, is created and sits on an active
// object. The enabled flag is not consulted, so a disabled component hears these events too.
// Components added during the walk are left out.
template <class F>
void Player::Broadcast(std::uint32_t callback, F&& call) {
    DispatchScope scope(*this);
    auto& list = m_lists[Component::kAll];
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (!c || !(c->m_callbacks & callback) || !c->m_created || c->m_pendingDestroy ||
            !c->m_object->m_activeInHierarchy)
            continue;
        detail::Guarded([&] { call(*c); });
    }
}

void Player::SetApplicationPause(bool paused) {
    // Repeating the current state is ignored, so components hear changes only.
    if (paused == m_paused) return;
    m_paused = paused;
    Broadcast(Flag(ComponentCallback::OnApplicationPause), [paused](Component& c) { c.OnApplicationPause(paused); });
}

void Player::ApplicationQuit() {
    if (m_quitting) return;
    m_quitting = true;
    Broadcast(Flag(ComponentCallback::OnApplicationQuit), [](Component& c) { c.OnApplicationQuit(); });
}

std::size_t Player::GetObjectCount() const {
    return m_objects.size();
}

std::size_t Player::GetComponentCount() const {
    return m_componentCount;
}

std::size_t Player::GetRoutineCount() const {
    // Finished routines may still be in the vector, so unfinished ones are counted instead of
    // taking its size.
    return static_cast<std::size_t>(
        std::count_if(m_routines.begin(), m_routines.end(), [](const auto& s) { return !s->done; }));
}

void Player::PostMessage(std::string objectName, std::string method, std::string text) {
    std::lock_guard lock(m_messageMutex);
    m_messages.push_back({std::move(objectName), std::move(method), std::move(text)});
}

// ---------------------------------------------------------------------------------------------------------------
// Scenes

void Player::LoadScene(std::string name) {
    // Only the request is stored, and a later one in the same frame replaces it. The empty builder
    // makes DoSceneLoad turn to m_sceneLoader.
    m_pendingLoad = std::make_unique<PendingLoad>(PendingLoad{std::move(name), {}});
}

void Player::LoadScene(std::string name, SceneBuilder builder) {
    m_pendingLoad = std::make_unique<PendingLoad>(PendingLoad{std::move(name), std::move(builder)});
}

void Player::LoadSceneNow(std::string name, SceneBuilder builder) {
    // Inside a frame the caller may be a component of the scene that would be torn down, so the
    // load has to wait for EndOfFrame.
    if (m_inFrame) throw std::logic_error("LoadSceneNow inside a frame; use LoadScene");
    DoSceneLoad(std::move(name), std::move(builder));
}

int Player::AddSceneLoadedListener(std::function<void(const Scene&)> listener) {
    if (!listener) throw std::invalid_argument("AddSceneLoadedListener: empty listener");
    const int token = m_nextListenerToken++;
    m_sceneListeners.emplace_back(token, std::move(listener));
    return token;
}

void Player::RemoveSceneLoadedListener(int token) {
    std::erase_if(m_sceneListeners, [token](const auto& p) { return p.first == token; });
}

// Destroys the active scene's objects, swaps in an empty scene, fills it, then tells components
// and listeners. The persistent scene is not touched. OnDestroy callbacks still see the old scene
// as active, because the swap follows them.
void Player::DoSceneLoad(std::string name, SceneBuilder builder) {
    DispatchScope scope(*this);
    for (int round = 0; round < 4 && !m_activeScene->m_roots.empty(); ++round) {
        std::vector<Ref<SceneObject>> roots;
        for (Transform* t : m_activeScene->m_roots) roots.emplace_back(t->GetSceneObject());
        for (auto& r : roots)
            if (SceneObject* o = r.Get()) DestroyObjectNow(*o);
    }
    std::unique_ptr<Scene> old = std::move(m_activeScene);
    old->m_loaded = false;
    m_activeScene = std::make_unique<Scene>(name, m_nextSceneHandle++, false);
    // Roots that kept appearing while the old scene went move on (rather than dangle).
    for (Transform* t : old->m_roots) {
        t->GetSceneObject()->m_scene = m_activeScene.get();
        m_activeScene->m_roots.push_back(t);
    }
    Scene& scene = *m_activeScene;
    detail::Guarded([&] {
        // The given builder has priority over the general loader. With neither, an error is logged
        // and the empty scene is still announced below.
        if (builder)
            builder(scene);
        else if (m_sceneLoader)
            m_sceneLoader(name, scene);
        else
            Debug::LogError("no scene loader to load scene '" + name + "'");
    });
    Broadcast(Flag(ComponentCallback::OnSceneLoaded), [&scene](Component& c) { c.OnSceneLoaded(scene); });
    // A copy, so listeners may add or remove listeners while it is walked. One removed by an
    // earlier listener is still called for this load, and one added waits for the next.
    const auto listeners = m_sceneListeners;
    for (const auto& listener : listeners) detail::Guarded([&] { listener.second(scene); });
}

}  // namespace engine
