/*
 * Implements what a component asks of the current Player: switching on and off, routines and timed
 * calls. The lists live in the Player, and the component keeps counts of its own entries so that
 * cancels, queries and stops by name return at once when there are none. A component that is
 * pending destruction can't start a routine or schedule a call.
 */
#include "engine/scene/Component.h"

#include <stdexcept>

#include "engine/base/Debug.h"
#include "engine/runtime/Player.h"
#include "engine/scene/BlockPool.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"

namespace engine {

Component::Component() = default;
Component::~Component() = default;

void* Component::operator new(std::size_t size) {
    return detail::PoolAllocate(size);
}

// Object's virtual destructor makes the language pass the size of the most derived type, the same
// value operator new got, so the block goes back to the pool class it came from.
void Component::operator delete(void* p, std::size_t size) noexcept {
    detail::PoolFree(p, size);
}

Transform* Component::GetTransform() const {
    return m_object ? m_object->GetTransform() : nullptr;
}

const char* Component::TypeName() const {
    if (m_type && m_type->IsRegistered()) return m_type->GetName().c_str();
    return "engine.Component";
}

bool Component::IsActiveAndEnabled() const {
    return m_object && m_enabled && !m_pendingDestroy && m_object->IsActiveInHierarchy();
}

const std::string& Component::GetTag() const {
    static const std::string none;
    return m_object ? m_object->GetTag() : none;
}

bool Component::CompareTag(std::string_view tag) const {
    return m_object && m_object->CompareTag(tag);
}

void Component::SetEnabledInternal(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    if (!m_object) return;
    Player& p = Player::Current();
    // The flag is set and the player refreshed before a callback can run, so user code in OnEnable
    // or OnDisable sees the new state.
    p.Refresh(*this);
    if (!m_created || m_pendingDestroy) return;
    Player::DispatchScope scope(p);
    if (enabled) {
        if (Player::CanEnable(*this)) p.NotifyEnabled(*this);
    } else if (m_enableNotified) {
        // m_enableNotified keeps the pair matched: a component whose OnEnable never ran gets no
        // OnDisable.
        p.NotifyDisabled(*this);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Routines

Routine Component::StartRoutine(Routine routine) {
    return StartRoutine(std::string(), std::move(routine));
}

Routine Component::StartRoutine(std::string name, Routine routine) {
    if (!routine.IsValid()) throw std::invalid_argument("StartRoutine: an empty routine");
    if (routine.IsStarted()) throw std::logic_error("StartRoutine: the routine was started already");
    if (!m_object || m_pendingDestroy || IsDestroyed()) {
        Debug::LogError("Routine '" + name + "' couldn't be started because its component is being destroyed");
        return routine;
    }
    if (!m_object->IsActiveInHierarchy()) {
        Debug::LogError("Routine '" + name + "' couldn't be started because the object '" + m_object->GetName() +
                        "' is inactive");
        return routine;
    }
    Player::Current().StartState(routine.State(), this, std::move(name));
    return routine;
}

void Component::StopRoutine(std::string_view name) {
    if (m_routineCount == 0) return;
    Player& p = Player::Current();
    // The index and the fresh size() keep the loop valid if the list grows while a routine is
    // stopped. Several routines may share a name, so the search goes on after a hit.
    for (std::size_t i = 0; i < p.m_routines.size(); ++i) {
        detail::RoutineState& s = *p.m_routines[i];
        if (!s.done && s.host == this && s.name == name) p.Stop(s);
    }
}

void Component::StopRoutine(const Routine& routine) {
    const auto& s = routine.State();
    if (s && !s->done && s->host == this) Player::Current().Stop(*s);
}

void Component::StopAllRoutines() {
    if (m_routineCount == 0) return;
    Player::Current().StopRoutinesOf(*this);
}

// ---------------------------------------------------------------------------------------------------------------
// Timed calls

namespace {
void CheckMethod(const Component& c, std::string_view method) {
    // Checked when the call is scheduled, so a wrong name fails at the caller and not later when
    // the call falls due.
    if (!c.GetType().FindMethod(method))
        throw std::invalid_argument(std::string(c.TypeName()) + " has no method '" + std::string(method) +
                                    "' to call by name");
}
}  // namespace

void Component::CallLater(std::string_view method, float delay) {
    CheckMethod(*this, method);
    if (!m_object || m_pendingDestroy) return;
    Player& p = Player::Current();
    // A delay below 0 counts as 0: at time 10, a delay of -2 is due at 10. The last value is the
    // rate, and 0 marks a single call.
    p.m_timedCalls.push_back({this, std::string(method), p.m_time + std::max(0.0f, delay), 0.0});
    ++m_timedCallCount;
}

void Component::CallRepeating(std::string_view method, float delay, float rate) {
    CheckMethod(*this, method);
    // Written as a negation so that NaN is refused too; rate <= 0 would let it through.
    if (!(rate > 0.0f)) throw std::invalid_argument("CallRepeating: the rate must be above 0");
    if (!m_object || m_pendingDestroy) return;
    Player& p = Player::Current();
    p.m_timedCalls.push_back({this, std::string(method), p.m_time + std::max(0.0f, delay), rate});
    ++m_timedCallCount;
}

void Component::CancelCalls() {
    if (m_timedCallCount) Player::Current().CancelCallsOf(*this, nullptr);
}

void Component::CancelCalls(std::string_view method) {
    if (m_timedCallCount) Player::Current().CancelCallsOf(*this, &method);
}

bool Component::IsCallPending() const {
    return m_timedCallCount > 0;
}

bool Component::IsCallPending(std::string_view method) const {
    if (m_timedCallCount == 0) return false;
    for (const auto& t : Player::Current().m_timedCalls)
        if (!t.cancelled && t.host == this && t.method == method) return true;
    return false;
}

void Player::CancelCallsOf(const Component& c, std::string_view* method) {
    if (c.m_timedCallCount == 0) return;
    // A null method matches every call of the component. Entries are only marked, so the list
    // keeps its length here, and the count falls at once, which keeps IsCallPending and the early
    // exits right.
    for (TimedCall& t : m_timedCalls) {
        if (t.cancelled || t.host != &c || (method && t.method != *method)) continue;
        t.cancelled = true;
        --t.host->m_timedCallCount;
    }
}

}  // namespace engine
