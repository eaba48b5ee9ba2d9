#include "engine/runtime/Routine.h"

#include <cmath>
#include <stdexcept>

#include "engine/runtime/Player.h"
#include "engine/scene/BlockPool.h"
#include "engine/scene/Component.h"

namespace engine {

namespace {
constexpr double kTimeEpsilon = 1e-9;

const std::string kNoName;

Routine::Handle HandleOf(detail::RoutineHot& hot) {
    return Routine::Handle::from_promise(static_cast<Routine::promise_type&>(hot));
}
}  // namespace

namespace detail {

RoutineState::~RoutineState() {
    // A routine never started (or left behind by its player) still owns its frame.
    if (handle) handle.destroy();
}

void* AllocateFrame(std::size_t size) {
    return PoolAllocate(size);
}

void FreeFrame(void* p, std::size_t size) noexcept {
    PoolFree(p, size);
}

void BeginWait(RoutineHot& self, WaitKind kind, double seconds, std::function<bool()> poll) {
    self.wait = kind;
    if (kind != WaitKind::Seconds && !poll) return;
    Player& p = Player::Current();
    if (kind == WaitKind::Seconds) {
        if (std::isnan(seconds) || seconds < 0) seconds = 0;
        self.waitUntilTime = p.GetTime() + seconds;
    }
    if (poll) p.m_routines[self.slot]->poll = std::move(poll);
}

bool BeginWaitForRoutine(RoutineHot& hot, const std::shared_ptr<RoutineState>& child) {
    if (!child || child->done) return true;
    Player& p = Player::Current();
    // Keep the state: starting the child may grow the routine list.
    std::shared_ptr<RoutineState> self = p.m_routines[hot.slot];
    if (!child->started) {
        child->owner = self;
        p.StartState(child, self->host, std::string());
        if (child->done) return true;
    }
    hot.wait = WaitKind::Routine;
    self->child = child;
    child->awaiters.push_back(self);
    return false;
}

void ReportException() noexcept {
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
    s->slot = m_routines.size();
    s->hot->slot = static_cast<std::uint32_t>(s->slot);
    m_routines.push_back(s);
    m_routineHot.push_back(s->hot);
    m_routineResumed.push_back(0);
    Resume(s->slot);
}

// The routine list keeps the state alive through the resume.
void Player::Resume(std::size_t slot) {
    DispatchScope scope(*this);
    ResumeInScope(slot);
}

// Every resumption comes through here, so the frame a wait counts from is stamped here.
inline void Player::ResumeInScope(std::size_t slot) {
    detail::RoutineHot& h = *m_routineHot[slot];
    if (h.wait >= detail::WaitKind::Until) {
        detail::RoutineState& s = *m_routines[slot];
        s.poll = nullptr;
        s.child.reset();
    }
    h.wait = detail::WaitKind::Running;
    const Routine::Handle handle = HandleOf(h);
    handle.resume();
    if (handle.done()) {
        // The slot may have moved if the list grew: the state knows it.
        Finish(*m_routines[h.slot]);
        return;
    }
    if (h.wait == detail::WaitKind::NextFrame || h.wait == detail::WaitKind::Until) h.waitFrame = CurrentFrameForWaits();
    if (h.stopRequested) Stop(*m_routines[h.slot]);
}

void Player::MarkDone(detail::RoutineState& s) {
    if (s.done) return;
    s.done = true;
    ++m_routinesEnded;
    if (s.host) --s.host->m_routineCount;
    if (s.slot < m_routines.size() && m_routines[s.slot].get() == &s) m_routineHot[s.slot] = nullptr;
    s.hot = nullptr;
    s.poll = nullptr;
    if (s.handle) {
        auto h = s.handle;
        s.handle = {};
        h.destroy();
    }
}

void Player::Finish(detail::RoutineState& s) {
    MarkDone(s);
    s.child.reset();
    auto awaiters = std::move(s.awaiters);
    s.awaiters.clear();
    // An ending routine wakes its awaiters within the same routine phase; elsewhere they find it done later.
    if (!m_inRoutinePhase) return;
    for (auto& w : awaiters) {
        std::shared_ptr<detail::RoutineState> p = w.lock();
        if (p && !p->done && p->hot && p->hot->wait == detail::WaitKind::Routine && p->child.get() == &s) {
            // Resumed out of turn: the rest of this phase passes it by.
            m_routineResumed[p->slot] = static_cast<std::uint32_t>(m_routinePhaseSerial);
            Resume(p->slot);
        }
    }
}

void Player::Stop(detail::RoutineState& s) {
    if (s.done || !s.started) return;
    if (s.hot && s.hot->wait == detail::WaitKind::Running) {
        s.hot->stopRequested = true;
        return;
    }
    std::shared_ptr<detail::RoutineState> child = std::move(s.child);
    s.child.reset();
    s.awaiters.clear();
    MarkDone(s);
    // A routine started by being awaited belongs to its awaiter.
    if (child && !child->done && child->owner.lock().get() == &s) Stop(*child);
}

bool Player::WaitOver(std::size_t slot) {
    const detail::RoutineHot& h = *m_routineHot[slot];
    const detail::RoutineState& s = *m_routines[slot];
    switch (h.wait) {
        case detail::WaitKind::NextFrame: return CurrentFrameForWaits() > h.waitFrame;
        case detail::WaitKind::Seconds: return m_time + kTimeEpsilon >= h.waitUntilTime;
        case detail::WaitKind::Until: return CurrentFrameForWaits() > h.waitFrame && s.poll();
        case detail::WaitKind::Poll: return s.poll();
        case detail::WaitKind::Routine: return !s.child || s.child->done;
        case detail::WaitKind::None:
        case detail::WaitKind::Running: return false;
    }
    return false;
}

void Player::RunRoutines() {
    m_inRoutinePhase = true;
    const auto serial = static_cast<std::uint32_t>(++m_routinePhaseSerial);
    const std::int64_t frame = CurrentFrameForWaits();
    const std::size_t n = m_routineHot.size();
    for (std::size_t i = 0; i < n; ++i) {
        const detail::RoutineHot* h = m_routineHot[i];
        if (!h) continue;
        // A NextFrame wait begun in this frame is never over in it, so only the other waits need the check for
        // routines already resumed out of turn in this phase.
        if (h->wait == detail::WaitKind::NextFrame) {
            // The frame holds a dispatch scope already.
            if (frame > h->waitFrame) ResumeInScope(i);
            continue;
        }
        if (h->wait == detail::WaitKind::Running || m_routineResumed[i] == serial) continue;
        bool over = false;
        try {
            over = WaitOver(i);
        } catch (...) {
            // A failing wait condition ends its routine like an exception inside it.
            detail::LogCallbackException();
            Stop(*m_routines[i]);
            continue;
        }
        if (over) Resume(i);
    }
    m_inRoutinePhase = false;
    if (m_routinesEnded > 0) {
        std::erase_if(m_routines, [](const auto& s) { return s->done; });
        m_routineHot.resize(m_routines.size());
        m_routineResumed.assign(m_routines.size(), serial);
        for (std::size_t i = 0; i < m_routines.size(); ++i) {
            m_routines[i]->slot = i;
            m_routineHot[i] = m_routines[i]->hot;
            m_routineHot[i]->slot = static_cast<std::uint32_t>(i);
        }
        m_routinesEnded = 0;
    }
}

void Player::StopRoutinesOf(const Component& c) {
    if (c.m_routineCount == 0) return;
    for (std::size_t i = 0; i < m_routines.size(); ++i) {
        detail::RoutineState& s = *m_routines[i];
        if (!s.done && s.host == &c) Stop(s);
    }
}

}  // namespace engine
