#pragma once
// Frame-stepped routines: C++20 coroutines of type engine::Routine.
//
//   engine::Routine Blink(engine::SceneObject* lamp) {
//       for (int i = 0; i < 3; ++i) {
//           lamp->SetActive(!lamp->IsActiveSelf());
//           co_await engine::WaitSeconds{0.5f};          // scaled time
//       }
//       co_await engine::NextFrame{};
//       co_await engine::WaitUntil{[&] { return ready; }};
//       co_await LoadStep();                              // a nested routine: runs at once, waited for
//       co_await download;                                // anything with IsDone(), or a pointer/handle to one
//   }
//   engine::Routine r = Blink(lamp);                      // created suspended: can be kept and started later
//   host->StartRoutine("blink", r);                       // runs at once, on this stack, to the first wait
//
// Rules:
// - NextFrame resumes in the routine phase of the next frame; WaitSeconds{s} in the first routine phase whose
//   scaled time is at least the time of the call plus s; WaitUntil{pred} in the first routine phase, from the
//   next frame on, where pred() holds.
// - Awaiting a routine, or anything with IsDone(), continues at once when it is done already; otherwise the
//   routine resumes in the first routine phase that finds it done. A routine that ends wakes a routine awaiting
//   it within the same phase. An unstarted routine that is awaited starts under the awaiting routine's host and
//   stops with it.
// - Routines resume in start order, over the routines waiting when the phase began.
// - A routine stops when its host component is destroyed or its host object deactivated, or by StopRoutine /
//   StopAllRoutines. Stopping destroys its frame (locals are destructed); a stop requested while the routine
//   runs takes effect at its next wait.
// - An exception escaping a routine is logged with Debug::LogException; the routine ends, and a routine awaiting
//   it resumes without seeing the exception.
// A Routine is a shared handle: copies refer to one routine. Main thread only.

#include <concepts>
#include <cstddef>
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class Component;
class Player;
class Routine;

struct NextFrame {};
struct WaitSeconds {
    float seconds = 0.0f;
};
struct WaitUntil {
    std::function<bool()> predicate;
};

// Anything a routine can wait for by polling.
template <class T>
concept HasIsDone = requires(const T& t) {
    { t.IsDone() } -> std::convertible_to<bool>;
};
// A pointer or handle to such a thing; a null (or destroyed) one counts as done.
template <class T>
concept PointsToIsDone = !HasIsDone<T> && requires(const T& p) {
    { p->IsDone() } -> std::convertible_to<bool>;
    { static_cast<bool>(p) };
};

namespace detail {

// Running: the routine is executing (or starting a routine it awaits); its next wait replaces it.
enum class WaitKind : std::uint8_t { None, NextFrame, Seconds, Until, Poll, Routine, Running };

struct RoutineState;

// Scheduling data inside the coroutine frame (the promise), small enough that a simple routine's frame fills one
// cache line: the routine phase then touches one line per routine, the one it resumes anyway.
struct RoutineHot {
    union {
        std::int64_t waitFrame = 0;  // NextFrame, Until: the frame in which the wait began (set by the scheduler)
        double waitUntilTime;        // Seconds
    };
    std::uint32_t slot = 0;  // index in the player's routine list, once started
    WaitKind wait = WaitKind::None;
    bool stopRequested = false;
};

// What outlives the frame and is shared by every Routine handle.
struct RoutineState : std::enable_shared_from_this<RoutineState> {
    ~RoutineState();

    std::coroutine_handle<> handle;  // owns the frame until the routine ends
    RoutineHot* hot = nullptr;       // inside the frame; null once the frame is gone
    Player* player = nullptr;
    Component* host = nullptr;
    std::string name;
    std::uint64_t startOrder = 0;
    std::size_t slot = 0;  // index in the player's routine list (also in the frame)
    std::function<bool()> poll;
    std::shared_ptr<RoutineState> child;
    // Routines waiting for this one to end.
    std::vector<std::weak_ptr<RoutineState>> awaiters;
    // Set when this routine was started by being awaited: it stops with its parent.
    std::weak_ptr<RoutineState> owner;
    bool started = false;
    bool done = false;
};

// Wait registration, implemented by the player's scheduler.
void BeginWait(RoutineHot& self, WaitKind kind, double seconds, std::function<bool()> poll);
// True when the routine continues at once (the child ended already or during its start).
bool BeginWaitForRoutine(RoutineHot& self, const std::shared_ptr<RoutineState>& child);
void ReportException() noexcept;
// Frames come from the same pools as components.
void* AllocateFrame(std::size_t size);
void FreeFrame(void* p, std::size_t size) noexcept;

}  // namespace detail

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    // Awaits one thing; made by promise_type::await_transform.
    struct Awaiter {
        detail::RoutineHot* self;
        detail::WaitKind kind;
        double seconds = 0;
        std::function<bool()> poll;
        std::shared_ptr<detail::RoutineState> child;

        bool await_ready() const noexcept {
            if (kind == detail::WaitKind::Routine) return !child || child->done;
            if (kind == detail::WaitKind::Poll) return poll();
            return false;
        }
        bool await_suspend(std::coroutine_handle<>) {
            if (kind == detail::WaitKind::Routine) return !detail::BeginWaitForRoutine(*self, child);
            detail::BeginWait(*self, kind, seconds, std::move(poll));
            return true;
        }
        void await_resume() const noexcept {}
    };

    // The common wait: no state of its own, no allocation, no call.
    struct NextFrameAwaiter {
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle h) const noexcept { h.promise().wait = detail::WaitKind::NextFrame; }
        void await_resume() const noexcept {}
    };

    struct promise_type : detail::RoutineHot {
        static void* operator new(std::size_t size) { return detail::AllocateFrame(size); }
        static void operator delete(void* p, std::size_t size) noexcept { detail::FreeFrame(p, size); }

        Routine get_return_object();
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { detail::ReportException(); }

        NextFrameAwaiter await_transform(NextFrame) { return {}; }
        Awaiter await_transform(WaitSeconds w) { return {this, detail::WaitKind::Seconds, w.seconds, {}, {}}; }
        Awaiter await_transform(WaitUntil w) {
            return {this, detail::WaitKind::Until, 0, std::move(w.predicate), {}};
        }
        Awaiter await_transform(const Routine& r) { return {this, detail::WaitKind::Routine, 0, {}, r.m_state}; }
        // The operand of co_await lives until the routine continues, so it is polled in place.
        template <class T>
            requires HasIsDone<std::remove_cvref_t<T>> && (!std::is_same_v<std::remove_cvref_t<T>, Routine>)
        Awaiter await_transform(T&& t) {
            const auto* p = &t;
            return {this, detail::WaitKind::Poll, 0, [p] { return static_cast<bool>(p->IsDone()); }, {}};
        }
        template <class T>
            requires PointsToIsDone<std::remove_cvref_t<T>>
        Awaiter await_transform(T&& t) {
            const auto* p = &t;
            return {this, detail::WaitKind::Poll, 0,
                    [p] { return !static_cast<bool>(*p) || static_cast<bool>((*p)->IsDone()); }, {}};
        }
    };

    Routine() = default;

    bool IsValid() const { return m_state != nullptr; }
    explicit operator bool() const { return IsValid(); }
    bool IsStarted() const { return m_state && m_state->started; }
    // Ended, failed or stopped. An unstarted routine is not done.
    bool IsDone() const { return m_state && m_state->done; }
    bool IsRunning() const { return IsStarted() && !IsDone(); }
    const std::string& GetName() const;
    // The component it runs under (null before the start and after the end).
    Component* GetHost() const { return m_state && !m_state->done ? m_state->host : nullptr; }

    bool operator==(const Routine& other) const { return m_state == other.m_state; }

    const std::shared_ptr<detail::RoutineState>& State() const { return m_state; }

private:
    explicit Routine(std::shared_ptr<detail::RoutineState> s) : m_state(std::move(s)) {}
    std::shared_ptr<detail::RoutineState> m_state;
};

inline Routine Routine::promise_type::get_return_object() {
    auto s = std::make_shared<detail::RoutineState>();
    s->handle = Handle::from_promise(*this);
    s->hot = this;
    return Routine(std::move(s));
}

}  // namespace engine
