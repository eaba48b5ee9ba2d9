#include "engine/runtime/Routine.h"

#include <cmath>
#include <stdexcept>

#include "engine/runtime/Player.h"
#include "engine/scene/Component.h"

namespace engine {

namespace {
constexpr double kTimeEpsilon = 1e-9;
const std::string kNoName;
}  // namespace

namespace detail {

RoutineState::~RoutineState() {
    // A routine never started (or left behind by its player) still owns its frame.
    if (handle) handle.destroy();
}

void BeginWait(RoutineState& self, WaitKind kind, double seconds, std::function<bool()> poll) {
    Player& p = *self.player;
    self.wait = kind;
    self.waitFrame = p.CurrentFrameForWaits();
    if (kind == WaitKind::Seconds) {
        if (std::isnan(seconds) || seconds < 0) seconds = 0;
        self.waitUntilTime = p.GetTime() + seconds;
    }
    self.poll = std::move(poll);
}

bool BeginWaitForRoutine(RoutineState& self, const std::shared_ptr<RoutineState>& child) {
    if (!child || child->done) return true;
    Player& p = *self.player;
    if (!child->started) {
        child->owner = self.weak_from_this();
        p.StartState(child, self.host, std::string());
        if (child->done) return true;
    }
    self.wait = WaitKind::Routine;
    self.waitFrame = p.CurrentFrameForWaits();
    self.child = child;
    child->awaiters.push_back(self.weak_from_this());
    return false;
}

void ReportException(RoutineState&) noexcept {
    LogCallbackException();
}

}  // namespace detail

const std::string& Routine::GetName() const {
    return m_state ? m_state->name : kNoName;
}

void Player::StartState(const std::shared_ptr<detail::RoutineState>& s, Component* host, std::string name) {
    if (s->started) throw std::logic_error("the routine was started already");
    s->started = true;
    s->player = this;
    s->host = host;
    s->name = std::move(name);
    s->startOrder = m_nextRoutineOrder++;
    if (host) ++host->m_routineCount;
    m_routines.push_back(s);
    Resume(*s);
}

void Player::Resume(detail::RoutineState& s) {
    DispatchScope scope(*this);
    // Keeps the state alive through the resume even if every handle goes.
    std::shared_ptr<detail::RoutineState> keep = s.shared_from_this();
    s.running = true;
    s.resumedInPhase = m_routinePhaseSerial;
    s.wait = detail::WaitKind::None;
    s.poll = nullptr;
    s.child.reset();
    s.handle.resume();
    s.running = false;
    if (s.handle.done())
        Finish(s);
    else if (s.stopRequested)
        Stop(s);
}

void Player::MarkDone(detail::RoutineState& s) {
    if (s.done) return;
    s.done = true;
    if (s.host) --s.host->m_routineCount;
}

void Player::Finish(detail::RoutineState& s) {
    MarkDone(s);
    if (s.handle) {
        auto h = s.handle;
        s.handle = {};
        h.destroy();
    }
    auto awaiters = std::move(s.awaiters);
    s.awaiters.clear();
    // An ending routine wakes its awaiters within the same routine phase; elsewhere they find it done later.
    if (!m_inRoutinePhase) return;
    for (auto& w : awaiters) {
        std::shared_ptr<detail::RoutineState> p = w.lock();
        if (p && !p->done && !p->running && p->wait == detail::WaitKind::Routine && p->child.get() == &s) Resume(*p);
    }
}

void Player::Stop(detail::RoutineState& s) {
    if (s.done) return;
    if (s.running) {
        s.stopRequested = true;
        return;
    }
    MarkDone(s);
    std::shared_ptr<detail::RoutineState> child = std::move(s.child);
    s.child.reset();
    s.poll = nullptr;
    s.awaiters.clear();
    if (s.handle) {
        auto h = s.handle;
        s.handle = {};
        h.destroy();
    }
    // A routine started by being awaited belongs to its awaiter.
    if (child && !child->done && child->owner.lock().get() == &s) Stop(*child);
}

bool Player::WaitOver(detail::RoutineState& s) {
    switch (s.wait) {
        case detail::WaitKind::NextFrame: return CurrentFrameForWaits() > s.waitFrame;
        case detail::WaitKind::Seconds: return m_time + kTimeEpsilon >= s.waitUntilTime;
        case detail::WaitKind::Until: return CurrentFrameForWaits() > s.waitFrame && s.poll();
        case detail::WaitKind::Poll: return s.poll();
        case detail::WaitKind::Routine: return !s.child || s.child->done;
        case detail::WaitKind::None: return false;
    }
    return false;
}

void Player::RunRoutines() {
    m_inRoutinePhase = true;
    const std::uint64_t serial = ++m_routinePhaseSerial;
    const std::size_t n = m_routines.size();
    for (std::size_t i = 0; i < n; ++i) {
        detail::RoutineState* s = m_routines[i].get();
        if (s->done || s->running || s->resumedInPhase == serial) continue;
        bool over = false;
        try {
            over = WaitOver(*s);
        } catch (...) {
            // A failing wait condition ends its routine like an exception inside it.
            detail::LogCallbackException();
            Stop(*s);
            continue;
        }
        if (over) Resume(*s);
    }
    m_inRoutinePhase = false;
    std::erase_if(m_routines, [](const auto& s) { return s->done; });
}

void Player::StopRoutinesOf(const Component& c) {
    if (c.m_routineCount == 0) return;
    for (std::size_t i = 0; i < m_routines.size(); ++i) {
        detail::RoutineState& s = *m_routines[i];
        if (!s.done && s.host == &c) Stop(s);
    }
}

}  // namespace engine
