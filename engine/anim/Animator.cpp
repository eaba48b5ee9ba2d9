/*
 * Runs a layered state machine over time and poses the transforms below its object. Play and
 * CrossFade only queue a request per layer; the per-frame hook calls Advance, which applies
 * requests, moves the playing states, finishes fades, poses, and last of all sends the animation
 * events that were passed. State times are normalized: 1 is one pass of the clip, and looping
 * states keep counting beyond it. Clip data bound by name is cached per state in each layer, so a
 * change of controller or binding must resolve the samplers again.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "engine/base/Debug.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

// Negative infinity is the marker for "no start time given", which Apply treats differently from
// an explicit 0.
bool IsNoTime(float t) { return std::isinf(t) && t < 0.0f; }

void CheckTime(float t, const char* what) {
    if (std::isnan(t) || (std::isinf(t) && t > 0.0f))
        throw std::invalid_argument(std::string(what) + ": normalizedTime must be a finite number or -infinity");
}

}  // namespace

// A hash of 0 marks the empty info returned when no state is playing. Otherwise either the full
// path or the short name matches.
bool AnimatorStateInfo::IsName(std::string_view name) const {
    if (fullPathHash == 0) return false;
    const std::int32_t h = AnimatorController::StringToHash(name);
    return h == fullPathHash || h == shortNameHash;
}

void Animator::SetRuntimeAnimatorController(AnimatorControllerAsset* asset) {
    // Set before SetController, which clears it again when the controller is null, so an asset
    // that fails to load leaves no asset behind.
    m_asset = asset;
    if (!asset) {
        SetController(nullptr);
        return;
    }
    try {
        SetController(AnimatorController::FromAsset(*asset));
    } catch (const AnimatorControllerError& e) {
        Debug::LogError(e.what());
        SetController(nullptr);
    }
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    m_controller = std::move(controller);
    if (!m_controller) m_asset = nullptr;
    // Even setting the same controller again restarts every layer and drops queued requests.
    Reset();
}

// Puts each layer in its default state at time 0. Bound clips and the speed are kept.
void Animator::Reset() {
    m_layers.clear();
    if (!m_controller) return;
    for (const auto& layer : m_controller->Layers()) {
        LayerRun run;
        run.current.state = layer.defaultState;
        m_layers.push_back(std::move(run));
    }
    ResolveSamplers();
}

void Animator::ResolveSamplers() {
    if (!m_controller) return;
    for (std::size_t l = 0; l < m_layers.size(); ++l) {
        const auto& states = m_controller->Layers()[l].states;
        auto& samplers = m_layers[l].samplers;
        // The samplers run parallel to the layer's states, with null where no usable clip is
        // bound.
        samplers.assign(states.size(), nullptr);
        for (std::size_t s = 0; s < states.size(); ++s) {
            if (states[s].clip.empty()) continue;
            const auto it = m_clips.find(states[s].clip);
            if (it == m_clips.end()) continue;
            const float length = it->second->Length();
            // An unusable length is filtered out here because ClipSeconds feeds a division in
            // Move; such a state falls back to the controller's length.
            if (std::isfinite(length) && length > 0.0f) samplers[s] = it->second;
        }
    }
}

void Animator::SetClip(const std::string& name, std::shared_ptr<const AnimationSampler> clip) {
    if (clip) m_clips[name] = std::move(clip);
    else m_clips.erase(name);
    // Playing states keep their normalized time, so a clip of another length continues at the same
    // fraction.
    ResolveSamplers();
}

// Reports the bound clip's length where it is usable, otherwise the length the controller gives.
std::vector<AnimatorClipInfo> Animator::GetAnimationClips() const {
    std::vector<AnimatorClipInfo> out;
    if (!m_controller) return out;
    for (const auto& clip : m_controller->Clips()) {
        AnimatorClipInfo info{clip.name, clip.length};
        if (const auto it = m_clips.find(clip.name); it != m_clips.end()) {
            const float length = it->second->Length();
            if (std::isfinite(length) && length > 0.0f) info.length = length;
        }
        out.push_back(std::move(info));
    }
    return out;
}

void Animator::SetSpeed(float speed) {
    // Negative speeds are allowed and play backward.
    if (!std::isfinite(speed)) throw std::invalid_argument("Animator.speed must be a finite number");
    m_speed = speed;
}

double Animator::ClipSeconds(int layer, int state) const {
    const auto& run = m_layers[static_cast<std::size_t>(layer)];
    if (const auto& sampler = run.samplers[static_cast<std::size_t>(state)]) return sampler->Length();
    return m_controller->Layers()[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)].length;
}

double Animator::StateSeconds(int layer, int state) const {
    const float speed =
        std::fabs(m_controller->Layers()[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)].speed);
    const double clip = ClipSeconds(layer, state);
    return speed > 0.0f ? clip / speed : clip;
}

// Checks the request now but leaves the change to the next Advance. Layer -1 searches the layers
// in order and takes the first that has the state. Failures only log a warning, leaving the layers
// as they were.
void Animator::Queue(std::int32_t hash, int layer, Request request, const char* what, std::string_view name) {
    const auto describe = [&] { return name.empty() ? "hash " + std::to_string(hash) : "'" + std::string(name) + "'"; };
    const std::string who = GetSceneObject() ? GetSceneObject()->GetName() : std::string();
    if (!m_controller) {
        Debug::LogWarning(std::string(what) + " on '" + who + "': the animator has no controller; state " +
                          describe() + " not played");
        return;
    }
    if (layer < -1 || layer >= GetLayerCount()) {
        Debug::LogWarning(std::string(what) + " on '" + who + "': layer " + std::to_string(layer) +
                          " does not exist; state " + describe() + " not played");
        return;
    }
    const int first = layer < 0 ? 0 : layer;
    const int last = layer < 0 ? GetLayerCount() - 1 : layer;
    for (int l = first; l <= last; ++l) {
        const int state = m_controller->Layers()[static_cast<std::size_t>(l)].FindState(hash);
        if (state < 0) continue;
        request.state = state;
        // One slot per layer: a second request before the next Advance replaces the first.
        m_layers[static_cast<std::size_t>(l)].request = request;
        m_layers[static_cast<std::size_t>(l)].hasRequest = true;
        return;
    }
    Debug::LogWarning(std::string(what) + " on '" + who + "': state " + describe() + " could not be found");
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    CheckTime(normalizedTime, "Animator.Play");
    // The state index of -1 is a placeholder that Queue fills in once it has found the layer.
    Queue(AnimatorController::StringToHash(stateName), layer, {false, -1, 0.0f, normalizedTime}, "Animator.Play",
          stateName.empty() ? std::string_view("\"\"") : stateName);
}

void Animator::Play(std::int32_t stateHash, int layer, float normalizedTime) {
    CheckTime(normalizedTime, "Animator.Play");
    Queue(stateHash, layer, {false, -1, 0.0f, normalizedTime}, "Animator.Play", {});
}

void Animator::CrossFade(std::string_view stateName, float normalizedDuration, int layer, float normalizedTime) {
    // Only the hash travels on, so a warning from Queue shows the hash and not the name.
    CrossFade(AnimatorController::StringToHash(stateName), normalizedDuration, layer, normalizedTime);
}

void Animator::CrossFade(std::int32_t stateHash, float normalizedDuration, int layer, float normalizedTime) {
    CheckTime(normalizedTime, "Animator.CrossFade");
    // Infinity is let through; Apply turns it into an immediate switch.
    if (std::isnan(normalizedDuration))
        throw std::invalid_argument("Animator.CrossFade: normalizedDuration must be a number");
    Queue(stateHash, layer, {true, -1, normalizedDuration, normalizedTime}, "Animator.CrossFade", {});
}

// Turns the queued request into a new current state or a fade, at the start of a step.
void Animator::Apply(LayerRun& run) {
    if (!run.hasRequest) return;
    run.hasRequest = false;
    const Request r = run.request;
    const bool noTime = IsNoTime(r.normalizedTime);
    const double start = noTime ? 0.0 : r.normalizedTime;
    const bool fading = run.next.state >= 0;
    // Switches at once and discards any fade in progress.
    const auto jump = [&](double time) {
        run.current = {r.state, time};
        run.next = {};
        run.fadeSeconds = run.fadeElapsed = 0.0;
    };
    if (!r.crossFade) {
        // Without a start time, playing the state already under way does not restart it: a fade
        // toward it ends early at the time reached, and a current state keeps its time. Any other
        // state starts at 0.
        if (!noTime) jump(start);
        else if (fading && run.next.state == r.state) jump(run.next.time);
        else if (!fading && run.current.state == r.state) jump(run.current.time);
        else jump(0.0);
        return;
    }
    // Fading without a start time to the state already being entered, or already playing with no
    // fade, changes nothing.
    if (noTime && (fading ? run.next.state == r.state : run.current.state == r.state)) return;
    // The index comes from the element's address, so run must be an element of m_layers.
    const int layer = static_cast<int>(&run - m_layers.data());
    // The duration is a fraction of the current state's pass: 0.25 of a 2 second state fades for
    // 0.5 seconds.
    const double seconds = std::isinf(r.duration) ? 0.0 : r.duration * StateSeconds(layer, run.current.state);
    // Zero and negative durations switch at once. This also keeps fadeSeconds above 0 while a next
    // state exists, which the division in Pose relies on.
    if (!(seconds > 0.0)) {
        jump(start);
        return;
    }
    // A cross-fade requested during another replaces its target; the source stays the present state.
    run.next = {r.state, start};
    run.fadeSeconds = seconds;
    run.fadeElapsed = 0.0;
}

// Advances one playing state and collects the events it passes, without sending them.
void Animator::Move(int layer, Playing& p, double seconds, std::vector<Due>& due) const {
    const auto& state = m_controller->Layers()[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(p.state)];
    const double clip = ClipSeconds(layer, p.state);
    const double a = p.time;
    // From 0.9, a step of 0.2 seconds at speed 1 on a 2 second clip reaches 1.0.
    double b = a + seconds * state.speed / clip;
    // A state that does not loop stops at 0 going backward, but forward its time runs on past 1.
    if (!state.loop) b = std::max(b, 0.0);
    p.time = b;
    if (a == b || state.events.empty()) return;
    const bool forward = b > a;
    // A step over very many passes (a huge dt from a script) fires the events of its last kMaxPasses only.
    constexpr double kMaxPasses = 16.0;
    const double lo = forward ? std::max(a, b - kMaxPasses) : b;
    const double hi = forward ? b : std::min(a, b + kMaxPasses);
    // Forward the passes are [a, b); backward (b, a]: an event on a pass boundary fires once per pass.
    const auto passed = [&](double x) { return forward ? (x >= lo && x < hi) : (x > lo && x <= hi); };
    for (const auto& e : state.events) {
        // An event placed beyond the clip's length counts as being at its end. In a forward state
        // that does not loop, an event at 1 fires once the time goes beyond 1, not when it lands
        // on it.
        const double at = std::min(e.time / clip, 1.0);
        if (!state.loop) {
            if (passed(at)) due.push_back({at, layer, p.state, &e});
            continue;
        }
        // Starts one pass early because an event at 1 belongs to the next boundary: with lo at
        // 3.0, only k = 2 gives 2 + 1 = 3.0. Going from 2.9 to 3.2, an event at 0.1 is tried at
        // 1.1, 2.1 and 3.1, and just 3.1 fires.
        for (double k = std::floor(lo) - 1.0; k <= std::floor(hi); k += 1.0) {
            if (passed(k + at)) due.push_back({k + at, layer, p.state, &e});
        }
    }
}

// Applies requests before moving, so a newly requested state already advances by this step. A
// negative dt throws; backward play comes from the speed.
void Animator::Advance(float dt) {
    if (!std::isfinite(dt) || dt < 0.0f)
        throw std::invalid_argument("Animator.Update: the time step must be a finite number at least 0");
    if (!m_controller) return;
    const double seconds = static_cast<double>(dt) * m_speed;
    std::vector<Due> due;
    for (std::size_t l = 0; l < m_layers.size(); ++l) {
        LayerRun& run = m_layers[l];
        Apply(run);
        const int layer = static_cast<int>(l);
        // Marks where this layer's events begin, so the sort below leaves earlier layers' events
        // ahead of them.
        const std::size_t before = due.size();
        Move(layer, run.current, seconds, due);
        if (run.next.state >= 0) {
            Move(layer, run.next, seconds, due);
            // Uses the absolute step so a fade also completes when playing backward. At speed 0
            // the fade stands still.
            run.fadeElapsed += std::fabs(seconds);
            if (run.fadeElapsed >= run.fadeSeconds) {
                // The target takes over with the time it reached during the fade.
                run.current = run.next;
                run.next = {};
                run.fadeSeconds = run.fadeElapsed = 0.0;
            }
        }
        // Mixes the events of the current and next state by normalized time, descending when the
        // step is backward; equal times keep the order they were collected in.
        std::stable_sort(due.begin() + static_cast<std::ptrdiff_t>(before), due.end(),
                         [forward = seconds >= 0](const Due& x, const Due& y) { return forward ? x.at < y.at : x.at > y.at; });
    }
    // Posed before events go out, so receivers see the transforms of this step.
    Pose();
    // Receivers may play states, change the controller or destroy the object: the events are copied first.
    std::vector<FiredEvent> fire;
    fire.reserve(due.size());
    for (const Due& d : due) {
        fire.push_back({m_controller->Layers()[static_cast<std::size_t>(d.layer)].states[static_cast<std::size_t>(d.state)].name,
                        d.event->function, d.event->argument});
    }
    // The handle tells whether a receiver has destroyed this animator, in which case no member may
    // be touched.
    const Ref<Animator> self(this);
    for (FiredEvent& e : fire) {
        if (!self || IsPendingDestroy()) return;
        SceneObject* receiver = nullptr;
        // Walks from this object up through its parents and stops at the first one with a
        // component that has the method.
        for (Transform* t = GetTransform(); t && !receiver; t = t->GetParent()) {
            SceneObject* o = t->GetSceneObject();
            const auto& comps = o->GetAllComponents();
            for (Component* c : comps) {
                if (c->GetType().FindMethod(e.function)) {
                    receiver = o;
                    break;
                }
            }
        }
        if (!receiver) {
            // The insert succeeds once per function name, which limits the warning to the first
            // miss.
            if (m_warnedReceivers.insert(e.function).second) {
                Debug::LogWarning("animation event '" + e.function + "' of state '" + e.state + "' on '" +
                                  GetSceneObject()->GetName() + "' has no receiver");
            }
            continue;
        }
        detail::Guarded([&] { receiver->SendMessage(e.function, e.argument); });
        // Must come before the log is written, since the message may have destroyed this object.
        if (!self) return;
        // The log keeps the newest kEventLogSize events and drops the oldest.
        if (m_firedEvents.size() == kEventLogSize) m_firedEvents.erase(m_firedEvents.begin());
        m_firedEvents.push_back(std::move(e));
    }
}

void Animator::Pose() const {
    Transform* root = GetTransform();
    if (!root) return;
    // Layers are sampled in order, each blending over the result of those before it.
    for (std::size_t l = 0; l < m_layers.size(); ++l) {
        const LayerRun& run = m_layers[l];
        const float weight = m_controller->Layers()[l].weight;
        const auto sample = [&](const Playing& p, float w) {
            const auto& sampler = run.samplers[static_cast<std::size_t>(p.state)];
            if (!sampler || w <= 0.0f) return;
            const bool loop = m_controller->Layers()[l].states[static_cast<std::size_t>(p.state)].loop;
            // A looping time of 2.25 samples at 0.25, which is 0.5 seconds into a 2 second clip. A
            // state that does not loop holds its last pose after 1.
            const double pass = loop ? p.time - std::floor(p.time) : std::clamp(p.time, 0.0, 1.0);
            sampler->Sample(static_cast<float>(pass * sampler->Length()), w, *root);
        };
        sample(run.current, weight);
        if (run.next.state >= 0) {
            // The next state is laid over the current one, which keeps its full layer weight: 0.1
            // seconds into a 0.4 second fade the next state gets a quarter of the layer's weight.
            const double blend = std::clamp(run.fadeElapsed / run.fadeSeconds, 0.0, 1.0);
            sample(run.next, static_cast<float>(weight * blend));
        }
    }
}

AnimatorStateInfo Animator::Info(int layer, const Playing& p) const {
    AnimatorStateInfo info;
    // No state, as for next outside a fade, gives the default info.
    if (p.state < 0) return info;
    const auto& state = m_controller->Layers()[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(p.state)];
    info.fullPathHash = state.fullPathHash;
    info.shortNameHash = state.shortNameHash;
    // Not wrapped: the whole part counts the passes of a looping state.
    info.normalizedTime = static_cast<float>(p.time);
    info.length = static_cast<float>(StateSeconds(layer, p.state));
    info.speed = state.speed;
    info.loop = state.loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= GetLayerCount()) return {};
    return Info(layer, m_layers[static_cast<std::size_t>(layer)].current);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= GetLayerCount()) return {};
    return Info(layer, m_layers[static_cast<std::size_t>(layer)].next);
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < GetLayerCount() && m_layers[static_cast<std::size_t>(layer)].next.state >= 0;
}

std::string Animator::GetLayerName(int layer) const {
    if (layer < 0 || layer >= GetLayerCount()) return {};
    return m_controller->Layers()[static_cast<std::size_t>(layer)].name;
}

int Animator::GetLayerIndex(std::string_view name) const {
    for (int l = 0; l < GetLayerCount(); ++l)
        if (m_controller->Layers()[static_cast<std::size_t>(l)].name == name) return l;
    return -1;
}

bool Animator::HasState(int layer, std::int32_t stateHash) const {
    return layer >= 0 && layer < GetLayerCount() &&
           m_controller->Layers()[static_cast<std::size_t>(layer)].FindState(stateHash) >= 0;
}

void Animator::OnEnable() {
    // A nonzero hook means this is already registered; a second hook would advance the animator
    // twice a frame.
    if (m_hook != 0) return;
    const Ref<Animator> self(this);
    m_hook = Player::Current().AddHook(
        Phase::Animation,
        [self] {
            // The hook holds a handle instead of the bare pointer, so it does nothing if the
            // animator is gone.
            if (Animator* a = self.Get()) a->Advance(Time::GetDeltaTime());
        },
        HookOrder::Animator);
}

void Animator::OnDisable() {
    if (m_hook == 0) return;
    // The player may no longer exist here, so it is asked for without requiring one.
    if (Player* p = Player::TryCurrent()) p->RemoveHook(m_hook);
    m_hook = 0;
}

}  // namespace engine
