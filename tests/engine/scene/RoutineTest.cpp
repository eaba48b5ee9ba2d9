/*
 * Drives coroutine routines through a Player one Step at a time and checks in which frame they
 * resume and in what order. The small coroutines write frame numbers or lines to storage owned by
 * the test body, so that storage has to outlive them. StartRoutine runs a routine up to its first
 * wait; after that it moves on only while Step runs. Frame numbers start at 0, so what happens
 * before or during the first Step reads 0 and the second Step reads 1. Later tests cover stopping,
 * nesting and exceptions, using the log capture for what the engine reports.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/base/Debug.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Routine.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneObject.h"
#include "tests/engine/scene/Recorder.h"

using namespace engine;
using scenetest::Lines;

namespace {

// Adds nothing to Behaviour; it only gives routines a component to run on and stop with.
struct Host : Behaviour {};

// Frame numbers at which things happened.
using Frames = std::vector<std::int64_t>;

// Needs a current Player, so call it only while the fixture's player is alive, as the routines
// here do.
std::int64_t FrameNow() {
    return Player::Current().GetFrameCount();
}

// Records the frame after each wait, so the list holds resume frames and not the start frame.
Routine Ticks(Frames* at, int count) {
    for (int i = 0; i < count; ++i) {
        co_await NextFrame{};
        at->push_back(FrameNow());
    }
}

// Logs before each wait and once after the last, so 2 steps give a0, a1, "a end" over three runs.
// With 0 steps it ends without waiting. The name is taken by value because the coroutine frame
// must own it across waits; a reference to a temporary would dangle.
Routine Named(Lines* log, std::string name, int steps) {
    for (int i = 0; i < steps; ++i) {
        log->push_back(name + std::to_string(i));
        co_await NextFrame{};
    }
    log->push_back(name + " end");
}

// Has nothing but IsDone(), which is all that co_await needs from a foreign handle.
struct Flag {
    bool done = false;
    bool IsDone() const { return done; }
};

// Members are built in this order: the capture is in place before the player and outlives it, and
// the host object is created once a Player exists.
class RoutineTest : public ::testing::Test {
protected:
    LogCapture capture;
    Player player;
    Host* host = SceneObject::Create("Host")->AddComponent<Host>();
};

TEST_F(RoutineTest, StartRunsAtOnceToTheFirstWaitAndNextFrameResumesInTheNextFrame) {
    Lines log;
    Routine r = Named(&log, "a", 2);
    EXPECT_FALSE(r.IsStarted());
    EXPECT_TRUE(log.empty()) << "created suspended";
    host->StartRoutine(r);
    EXPECT_EQ(log, (Lines{"a0"}));
    EXPECT_TRUE(r.IsRunning());
    player.Step(0.1);
    EXPECT_EQ(log, (Lines{"a0", "a1"}));
    player.Step(0.1);
    EXPECT_EQ(log, (Lines{"a0", "a1", "a end"}));
    EXPECT_TRUE(r.IsDone());
    EXPECT_EQ(player.GetRoutineCount(), 0u);
    // A Routine handle is good for one run; a finished one can't be started again.
    EXPECT_THROW(host->StartRoutine(r), std::logic_error);
}

TEST_F(RoutineTest, NextFrameAwaitedDuringAFrameSkipsTheRestOfThatFrame) {
    Frames at;
    auto* starter = host->GetSceneObject()->AddComponent<scenetest::Recorder>("s");
    // Starting from Update puts the first wait inside a running frame. That frame's later routine
    // phase must not count as the next frame, so the waits end in frames 1 and 2.
    starter->action = [&at](scenetest::Recorder& self, const std::string& what) {
        if (what == "Update" && FrameNow() == 0) self.StartRoutine(Ticks(&at, 2));
    };
    for (int i = 0; i < 4; ++i) player.Step(0.1);
    EXPECT_EQ(at, (Frames{1, 2})) << "started in frame 0's Update";
}

TEST_F(RoutineTest, WaitSecondsUsesScaledTime) {
    // The deltas and scales are exact binary fractions, so the sums reach the limit without
    // rounding. At scale 0.5 a frame adds 0.125, so 1.0 is reached on the eighth frame, which is
    // resumeFrame 7 counted from 0.
    const struct {
        float timeScale;
        double dt;
        float seconds;
        std::int64_t resumeFrame;
    } cases[] = {
        {1.0f, 0.25, 1.0f, 3},   // times 0.25, 0.5, 0.75, 1.0
        {0.5f, 0.25, 1.0f, 7},   // scaled 0.125 per frame
        {2.0f, 0.25, 1.0f, 1},   // 0.5 per frame
        {1.0f, 0.25, 0.0f, 0},   // already reached: the first routine phase
        {1.0f, 0.25, -3.0f, 0},  // negative counts as 0
    };
    for (const auto& c : cases) {
        player.SetTimeScale(c.timeScale);
        // The rows share one player whose frame count keeps growing, so the result is measured
        // from here.
        const std::int64_t start = player.GetFrameCount();
        std::int64_t resumed = -1;
        // The lambda captures nothing and takes its data as parameters, which are copied into the
        // coroutine frame. Captures would live in the temporary closure, which is gone before the
        // routine resumes.
        host->StartRoutine([](float s, std::int64_t* out) -> Routine {
            co_await WaitSeconds{s};
            *out = FrameNow();
        }(c.seconds, &resumed));
        // The limit of 10 steps makes a routine that never resumes fail the check below instead of
        // hanging the test.
        for (int i = 0; i < 10 && resumed < 0; ++i) player.Step(c.dt);
        EXPECT_EQ(resumed - start, c.resumeFrame) << "scale " << c.timeScale << ", " << c.seconds << " s";
    }
}

TEST_F(RoutineTest, WaitUntilChecksFromTheNextFrameOn) {
    bool ready = true;
    std::int64_t resumed = -1;
    host->StartRoutine([](bool* ready, std::int64_t* out) -> Routine {
        // Copies the pointer, not the bool, so the condition sees later changes made by the test
        // body.
        co_await WaitUntil{[ready] { return *ready; }};
        *out = FrameNow();
        co_await WaitUntil{[ready] { return !*ready; }};
        *out = FrameNow();
    }(&ready, &resumed));
    EXPECT_EQ(resumed, -1) << "even when it holds already";
    player.Step(0.1);
    EXPECT_EQ(resumed, 0);
    player.Step(0.1);
    player.Step(0.1);
    EXPECT_EQ(resumed, 0);
    // Frames 0 to 2 have run by now, so the second wait first finds its condition true in frame 3.
    ready = false;
    player.Step(0.1);
    EXPECT_EQ(resumed, 3);
}

TEST_F(RoutineTest, AwaitingANestedRoutineOrAnIsDoneHandle) {
    Lines log;
    // A child that finishes during its start costs no frame; one that waits wakes its parent in the same phase.
    host->StartRoutine([](Lines* log) -> Routine {
        // With 0 steps the child ends inside its own start, so the parent carries on before
        // StartRoutine returns.
        co_await Named(log, "quick", 0);
        log->push_back("after quick, frame " + std::to_string(FrameNow()));
        co_await Named(log, "slow", 1);
        log->push_back("after slow, frame " + std::to_string(FrameNow()));
    }(&log));
    EXPECT_EQ(log, (Lines{"quick end", "after quick, frame 0", "slow0"}));
    player.Step(0.1);
    EXPECT_EQ(log, (Lines{"quick end", "after quick, frame 0", "slow0", "slow end", "after slow, frame 0"}));

    Flag flag;
    auto shared = std::make_shared<Flag>();
    std::shared_ptr<Flag> none;
    std::int64_t step = -1;
    flag.done = true;
    host->StartRoutine([](Flag* f, std::shared_ptr<Flag> s, std::shared_ptr<Flag> n, std::int64_t* out) -> Routine {
        // Awaited through a plain pointer, so flag must stay alive; the shared_ptr below can keep
        // its object alive itself.
        co_await *f;  // done already: no wait
        co_await n;   // a null handle counts as done
        *out = 0;
        co_await s;
        *out = FrameNow();
    }(&flag, shared, none, &step));
    // Both finished handles were passed during StartRoutine, without a Step.
    EXPECT_EQ(step, 0);
    // The first half used frame 0, so these are frames 1 and 2, and the flag set after them is
    // seen in frame 3.
    player.Step(0.1);
    player.Step(0.1);
    shared->done = true;
    player.Step(0.1);
    EXPECT_EQ(step, 3);
}

TEST_F(RoutineTest, RoutinesResumeInStartOrderOverTheRoutinesWaitingWhenThePhaseBegan) {
    Lines log;
    host->StartRoutine(Named(&log, "x", 1));
    host->StartRoutine(Named(&log, "y", 3));
    host->StartRoutine(Named(&log, "z", 2));
    host->StartRoutine([](Lines* log, Host* h) -> Routine {
        co_await NextFrame{};
        log->push_back("spawn");
        h->StartRoutine(Named(log, "w", 3));  // runs to its first wait now, then waits a whole frame
    }(&log, host));
    // Drops x0, y0, z0, written while starting, so the rows below hold one frame each.
    log.clear();
    // In the first row w logs w0 on being started but isn't resumed again, since it joined after
    // the phase began. From the second row on it runs last, in its place in the start order.
    const Lines expected[] = {
        {"x end", "y1", "z1", "spawn", "w0"},
        {"y2", "z end", "w1"},
        {"y end", "w2"},
        {"w end"},
    };
    for (const Lines& frame : expected) {
        player.Step(0.1);
        EXPECT_EQ(log, frame);
        log.clear();
    }
    EXPECT_EQ(player.GetRoutineCount(), 0u);
}

TEST_F(RoutineTest, ARoutineWokenOutOfTurnIsNotResumedAgainInThatPhase) {
    Lines log;
    // The child is started on its own and comes before its awaiter in the order, so its end wakes
    // the parent before the parent's own turn.
    Routine child = host->StartRoutine(Named(&log, "child", 1));
    host->StartRoutine([](Lines* log, Routine c) -> Routine {
        co_await c;
        log->push_back("woken, frame " + std::to_string(FrameNow()));
        co_await WaitSeconds{0.0f};  // over at once, but this phase has resumed it already
        log->push_back("again, frame " + std::to_string(FrameNow()));
    }(&log, child));
    log.clear();
    player.Step(0.1);
    EXPECT_EQ(log, (Lines{"child end", "woken, frame 0"}));
    player.Step(0.1);
    EXPECT_EQ(log, (Lines{"child end", "woken, frame 0", "again, frame 1"}));
}

TEST_F(RoutineTest, RoutinesStopWithTheirHostOrByName) {
    // Its destructor shows that stopping destroys the coroutine's locals and doesn't merely leave
    // it suspended.
    struct Sentinel {
        int* count;
        ~Sentinel() { ++*count; }
    };
    int destructed = 0;
    auto forever = [](int* count) -> Routine {
        Sentinel s{count};
        for (;;) co_await NextFrame{};
    };
    const struct {
        const char* how;
        std::function<void(Host&, SceneObject&)> stop;
    } cases[] = {
        {"StopRoutine(name)", [](Host& h, SceneObject&) { h.StopRoutine("loop"); }},
        {"StopAllRoutines", [](Host& h, SceneObject&) { h.StopAllRoutines(); }},
        {"host object deactivated", [](Host&, SceneObject& o) { o.SetActive(false); }},
        {"host destroyed (deferred)", [](Host& h, SceneObject&) { Destroy(&h); }},
        {"host object destroyed now", [](Host&, SceneObject& o) { DestroyNow(&o); }},
    };
    for (const auto& c : cases) {
        SceneObject* o = SceneObject::Create("H");
        Host* h = o->AddComponent<Host>();
        // The inner routine holds the Sentinel and the outer only awaits it, so the count proves
        // that the stop reaches the child.
        Routine outer = h->StartRoutine("loop", [](Routine inner) -> Routine { co_await inner; }(forever(&destructed)));
        // A control on another host: no way of stopping the first host's routines may touch it.
        Routine other = host->StartRoutine(forever(&destructed));
        // Stopping the control at the end of the previous row also raised the count.
        destructed = 0;
        player.Step(0.1);
        c.stop(*h, *o);
        // Checked without another Step, so even the deferred Destroy has to stop the routines at
        // once.
        EXPECT_TRUE(outer.IsDone()) << c.how;
        EXPECT_EQ(destructed, 1) << c.how << ": the awaited child stops with its parent, locals destructed";
        EXPECT_FALSE(other.IsDone()) << c.how;
        host->StopRoutine(other);
        EXPECT_TRUE(other.IsDone());
        player.Step(0.1);
    }
    // Starting on an inactive object logs and leaves the routine unstarted.
    SceneObject* off = SceneObject::Create("Off");
    Host* h = off->AddComponent<Host>();
    off->SetActive(false);
    Routine r = h->StartRoutine(forever(&destructed));
    EXPECT_FALSE(r.IsStarted());
    EXPECT_EQ(capture.Count(LogType::Error, "inactive"), 1u);
}

TEST_F(RoutineTest, AStopFromInsideTheRoutineTakesEffectAtItsNextWait) {
    Lines log;
    host->StartRoutine("self", [](Lines* log, Host* h) -> Routine {
        co_await NextFrame{};
        // The routine is executing here, so the stop can't cut it off; the next line still runs,
        // and the wait after it never returns.
        h->StopRoutine("self");
        log->push_back("still running");
        co_await NextFrame{};
        log->push_back("never");
    }(&log, host));
    player.Step(0.1);
    player.Step(0.1);
    EXPECT_EQ(log, (Lines{"still running"}));
}

TEST_F(RoutineTest, AnExceptionEndsTheRoutineIsLoggedAndItsAwaiterResumes) {
    Lines log;
    Routine parent = host->StartRoutine([](Lines* log) -> Routine {
        // The exception is not passed on through co_await: the parent goes on as if the child had
        // ended normally, in the same frame.
        co_await [](Lines* log) -> Routine {
            co_await NextFrame{};
            log->push_back("throwing");
            throw std::runtime_error("routine broke");
        }(log);
        log->push_back("parent resumed, frame " + std::to_string(FrameNow()));
    }(&log));
    player.Step(0.1);
    EXPECT_EQ(log, (Lines{"throwing", "parent resumed, frame 0"}));
    EXPECT_TRUE(parent.IsDone());
    // Logged once for the child, and not again for the parent that awaited it.
    EXPECT_EQ(capture.Count(LogType::Exception, "routine broke"), 1u);
}

}  // namespace
