/*
 * Covers the life of a single tween: delay, start, updates, loops, completion and kill, together
 * with the controls, queries, waits and error handling around it. A test makes tweens on local
 * values, advances them with the player's frames, and checks the values, the write counts and the
 * order in which callbacks arrive. Tweens are killed on completion unless SetAutoKill(false) is
 * set, so tests that go on using a finished tween turn that off. Handles may outlive their tween,
 * and several tests depend on such a handle being inert. The step sizes are mostly exact binary
 * fractions, so frames meet loop ends and delays precisely.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/runtime/Routine.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenWait.h"
#include "tests/engine/tween/TweenFixture.h"

using namespace engine;
using tweentest::TweenTest;
using tweentest::Value;

namespace {

TEST_F(TweenTest, ATweenEasesEachFrameCompletesOnceAndIsKilled) {
    Value linear, quad;
    int completes = 0, kills = 0;
    FloatTweener t =
        linear.To(1.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
    quad.To(1.0f, 1.0f);  // the default ease is out-quad
    player.Step(0.5);
    EXPECT_FLOAT_EQ(linear.v, 0.5f);
    // Out-quad at half time is 1 - 0.5^2 = 0.75.
    EXPECT_FLOAT_EQ(quad.v, 0.75f);
    EXPECT_FLOAT_EQ(t.Elapsed(), 0.5f);
    EXPECT_TRUE(t.IsPlaying());
    player.Step(0.5);
    EXPECT_FLOAT_EQ(linear.v, 1.0f);
    EXPECT_EQ(completes, 1);
    // Nobody calls Kill here; completion does it, and the kill callback reports that as well.
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(t.IsActive());
    Frames(2, 0.5);
    // Two frames moved the tween, so two writes are expected even after two further frames.
    EXPECT_EQ(linear.writes, 2) << "a killed tween never writes again";
}

TEST_F(TweenTest, LoopTypesRestartYoyoAndIncrement) {
    // A frame that lands on a loop end shows the next loop's start, except after the last loop.
    // Restart thus reads 0 at 1 s but 1 at 2 s. Incremental starts each loop where the last one
    // ended, so its second loop runs from 1 to 2.
    struct Case {
        LoopType type;
        std::vector<float> perFrame;
    } cases[] = {
        {LoopType::Restart, {0.5f, 0.0f, 0.5f, 1.0f}},
        {LoopType::Yoyo, {0.5f, 1.0f, 0.5f, 0.0f}},
        {LoopType::Incremental, {0.5f, 1.0f, 1.5f, 2.0f}},
    };
    for (const Case& c : cases) {
        Value x;
        int steps = 0, completes = 0;
        x.To(1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(2, c.type).OnStepComplete([&] { ++steps; }).OnComplete([&] {
            ++completes;
        });
        std::vector<float> seen;
        for (int i = 0; i < 4; ++i) {
            player.Step(0.5);
            seen.push_back(x.v);
        }
        EXPECT_EQ(seen, c.perFrame) << static_cast<int>(c.type);
        // The last loop's end counts as a step too, so two loops give two step callbacks but one
        // completion.
        EXPECT_EQ(steps, 2) << static_cast<int>(c.type);
        EXPECT_EQ(completes, 1) << static_cast<int>(c.type);
    }
}

TEST_F(TweenTest, EndlessLoopsKeepCountingAndBigStepsCrossSeveralLoops) {
    Value x;
    int steps = 0;
    FloatTweener t =
        x.To(1.0f, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).OnStepComplete([&] { ++steps; });
    Frames(5, 0.25);
    // 1.25 s is two and a half loops of 0.5 s. The third loop runs forward, so the value is 0.5.
    EXPECT_EQ(t.CompletedLoops(), 2);
    EXPECT_FLOAT_EQ(x.v, 0.5f);
    player.Step(1.25);  // 2.5 loops at once
    EXPECT_EQ(t.CompletedLoops(), 5);
    // The three loop ends crossed in the single long step are each reported, which brings the
    // total from 2 to 5.
    EXPECT_EQ(steps, 5);
    EXPECT_FLOAT_EQ(x.v, 1.0f) << "an odd yoyo loop starts at the end value";
    t.Complete();
    EXPECT_TRUE(t.IsActive()) << "endless tweens cannot complete";

    // A loop far shorter than a frame: the loops are counted, but a step reports at most 1000 loop ends.
    Value y;
    int tinySteps = 0;
    // One second holds about a million of these loops. The duration is a float, so the check below
    // asks for a lower bound and not an exact count.
    FloatTweener tiny = y.To(1.0f, 1e-6f).SetLoops(-1).OnStepComplete([&] { ++tinySteps; });
    player.Step(1.0);
    EXPECT_GT(tiny.CompletedLoops(), 900000);
    EXPECT_EQ(tinySteps, 1000);
}

TEST_F(TweenTest, DelayHoldsTheStartValuesAndTheStartCallback) {
    Value x;
    x.v = 7.0f;
    std::vector<double> startedAt;
    FloatTweener t =
        x.To(8.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f).OnStart([&] { startedAt.push_back(Time::GetTime()); });
    player.Step(0.25);
    x.v = 0.0f;  // changed during the delay: the tween starts from here
    // During the delay the start value has not been read yet, which is why the change above still
    // counts.
    EXPECT_FALSE(t.IsInitialized());
    player.Step(0.25);
    // The delay ends exactly with the second frame, and the start callback fires in that frame,
    // not when the tween is made.
    EXPECT_EQ(startedAt, std::vector<double>{0.5});
    EXPECT_FLOAT_EQ(x.v, 0.0f);
    player.Step(0.5);
    // Halfway from 0 to 8. Had the 7 been captured at creation, this would be 7.5.
    EXPECT_FLOAT_EQ(x.v, 4.0f);
    // Elapsed time leaves out the delay: one second has passed since creation, but only half of it
    // inside the tween.
    EXPECT_FLOAT_EQ(t.Elapsed(), 0.5f);
    EXPECT_FLOAT_EQ(t.Delay(), 0.5f);
}

TEST_F(TweenTest, KillAndCompleteSetValuesAndFireCallbacksInOrder) {
    enum class Do { Kill, KillCompleting, Complete, GlobalKillCompleting };
    // Each row names an action taken at 0.25 s, then the value, the callbacks in order and whether
    // the tween is still alive. Without auto-kill, completing reports a pause, because the tween
    // stops but stays. With auto-kill, the kill takes the place of that pause.
    struct Case {
        const char* name;
        Do action;
        bool autoKill;
        float value;
        std::vector<std::string> calls;
        bool active;
    } cases[] = {
        {"kill", Do::Kill, true, 0.25f, {"kill"}, false},
        {"kill completing", Do::KillCompleting, true, 1.0f, {"complete", "kill"}, false},
        {"kill completing, no auto-kill", Do::KillCompleting, false, 1.0f, {"complete", "pause", "kill"}, false},
        {"complete", Do::Complete, true, 1.0f, {"complete", "kill"}, false},
        {"complete, no auto-kill", Do::Complete, false, 1.0f, {"complete", "pause"}, true},
        {"global kill completing", Do::GlobalKillCompleting, true, 1.0f, {"complete", "kill"}, false},
    };
    for (const Case& c : cases) {
        Value x;
        std::vector<std::string> calls;
        FloatTweener t = x.To(1.0f, 1.0f)
                             .SetEase(Ease::Linear)
                             .SetId("hud")
                             .SetAutoKill(c.autoKill)
                             .OnComplete([&] { calls.push_back("complete"); })
                             .OnKill([&] { calls.push_back("kill"); })
                             .OnPause([&] { calls.push_back("pause"); });
        player.Step(0.25);
        switch (c.action) {
            case Do::Kill:
                t.Kill();
                break;
            case Do::KillCompleting:
                t.Kill(true);
                break;
            case Do::Complete:
                t.Complete();
                break;
            case Do::GlobalKillCompleting:
                // The id set above selects the tween. The count of 1 also shows that no tween of
                // an earlier row is left under the same id.
                EXPECT_EQ(Tweens::Kill("hud", true), 1);
                break;
        }
        EXPECT_FLOAT_EQ(x.v, c.value) << c.name;
        EXPECT_EQ(calls, c.calls) << c.name;
        EXPECT_EQ(t.IsActive(), c.active) << c.name;
        // Counting the writes catches a tween that keeps writing the same value, which comparing
        // values would miss.
        const int writes = x.writes;
        player.Step(0.25);
        EXPECT_EQ(x.writes, writes) << c.name << ": nothing moves afterwards";
        // The row without auto-kill still has a live tween whose functions refer to this pass's
        // locals, so it must end before they do.
        t.Kill();
    }
    // Without any callbacks set, the same calls are just as safe.
    Value y;
    FloatTweener plain = y.To(2.0f, 1.0f);
    plain.Kill(true);
    EXPECT_FLOAT_EQ(y.v, 2.0f);
}

TEST_F(TweenTest, AnUpdateCallbackMayKillAnotherTweenAndItself) {
    Value a, b, c;
    // Declared ahead so that the callback can capture it by reference. It is filled in below,
    // before the first frame runs the callback.
    FloatTweener tb;
    FloatTweener ta = a.To(1.0f, 1.0f).OnUpdate([&] {
        tb.Kill();
        // A tween that kills itself inside its own update must not upset the pass over the list
        // that is still under way.
        ta.Kill();
    });
    tb = b.To(1.0f, 1.0f);
    // Later in the list: kills one already updated this frame, then itself.
    FloatTweener tc;
    Value d;
    // Made before tc, so it has already written in this frame when tc kills it. That explains its
    // one write, where tb has none.
    FloatTweener td = d.To(1.0f, 1.0f);
    tc = c.To(1.0f, 1.0f).OnUpdate([&] {
        td.Kill();
        tc.Kill();
    });
    Frames(3, 0.25);
    EXPECT_EQ(a.writes, 1);
    EXPECT_EQ(b.writes, 0) << "killed before its turn";
    EXPECT_EQ(c.writes, 1);
    EXPECT_EQ(d.writes, 1);
    for (const FloatTweener* t : {&ta, &tb, &tc, &td}) EXPECT_FALSE(t->IsActive());
    EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
}

TEST_F(TweenTest, TweensMadeInACallbackStartInTheNextFrame) {
    Value a, b;
    FloatTweener made;
    a.To(1.0f, 1.0f).SetEase(Ease::Linear).OnStart([&] { made = b.To(1.0f, 1.0f).SetEase(Ease::Linear); });
    player.Step(0.25);
    EXPECT_TRUE(made.IsActive());
    // The new tween is not picked up by the pass that was running when the callback created it.
    EXPECT_EQ(b.writes, 0);
    player.Step(0.25);
    // Its first frame counts in full, so it is at 0.25 and has lost no time.
    EXPECT_FLOAT_EQ(b.v, 0.25f);
}

TEST_F(TweenTest, SpeedBasedAndRelativeTweens) {
    // With speedBased the duration is read as units per second, so 4 units at 2 take 2 s. With
    // relative the end is an offset from the start value. Both together, -2 at speed 1 from 5,
    // take 2 s and end at 3, the distance counting without its sign.
    struct Case {
        const char* name;
        float start, end, duration;
        bool speedBased, relative;
        float afterOneSecond, totalDuration, finalValue;
    } cases[] = {
        {"speed 2 over 4 units", 0.0f, 4.0f, 2.0f, true, false, 2.0f, 2.0f, 4.0f},
        {"relative +3", 5.0f, 3.0f, 2.0f, false, true, 6.5f, 2.0f, 8.0f},
        {"relative at speed 1", 5.0f, -2.0f, 1.0f, true, true, 4.0f, 2.0f, 3.0f},
    };
    for (const Case& c : cases) {
        Value x;
        x.v = c.start;
        FloatTweener t =
            x.To(c.end, c.duration).SetEase(Ease::Linear).SetSpeedBased(c.speedBased).SetRelative(c.relative);
        Frames(4, 0.25);
        EXPECT_FLOAT_EQ(x.v, c.afterOneSecond) << c.name;
        EXPECT_FLOAT_EQ(t.Duration(), c.totalDuration) << c.name;
        // Three seconds in all, past the 2 s each row needs, so the end value must hold after
        // completion.
        Frames(8, 0.25);
        EXPECT_FLOAT_EQ(x.v, c.finalValue) << c.name;
        EXPECT_FALSE(t.IsActive()) << c.name;
    }
}

TEST_F(TweenTest, IndependentTweensRunWhileTimeIsStopped) {
    Value scaled, independent;
    scaled.To(1.0f, 1.0f).SetEase(Ease::Linear);
    independent.To(1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
    // With the scale at 0, frames still pass but scaled time stands still. The tween set to update
    // independently uses the unscaled step.
    player.SetTimeScale(0.0f);
    Frames(2, 0.25);
    EXPECT_EQ(scaled.v, 0.0f);
    EXPECT_FLOAT_EQ(independent.v, 0.5f);
    player.SetTimeScale(2.0f);
    player.Step(0.25);
    // The scale doubles the 0.25 s frame for the scaled tween, while the independent one goes from
    // 0.5 to 0.75.
    EXPECT_FLOAT_EQ(scaled.v, 0.5f);
    EXPECT_FLOAT_EQ(independent.v, 0.75f);
}

// Notes both values at the moment LateUpdate runs, which shows on which side of that phase each
// tween was advanced. The pointers are read without a check and must be set before the first
// frame.
struct PhaseProbe : Behaviour {
    const Value* normal = nullptr;
    const Value* late = nullptr;
    std::vector<std::pair<float, float>> seenInLateUpdate;
    void LateUpdate() override { seenInLateUpdate.emplace_back(normal->v, late->v); }
};

TEST_F(TweenTest, UpdateTypesAdvanceInTheirPhases) {
    Value normal, late, fixed;
    normal.To(1.0f, 1.0f).SetEase(Ease::Linear);
    late.To(1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(UpdateType::Late);
    fixed.To(1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(UpdateType::Fixed);
    auto* probe = SceneObject::Create("Probe")->AddComponent<PhaseProbe>();
    probe->normal = &normal;
    probe->late = &late;
    player.Step(0.05);  // two fixed steps of 0.02
    EXPECT_FLOAT_EQ(normal.v, 0.05f);
    EXPECT_FLOAT_EQ(late.v, 0.05f);
    // Fixed tweens move in whole fixed steps: 2 * 0.02 = 0.04, with 0.01 s of the frame left over.
    EXPECT_NEAR(fixed.v, 0.04f, 1e-6);
    // Has to stop the test on failure, because the next lines read the first entry.
    ASSERT_EQ(probe->seenInLateUpdate.size(), 1u);
    EXPECT_FLOAT_EQ(probe->seenInLateUpdate[0].first, 0.05f) << "normal tweens run before LateUpdate";
    EXPECT_EQ(probe->seenInLateUpdate[0].second, 0.0f) << "late tweens run after it";
}

TEST_F(TweenTest, ADestroyedTargetKillsItsTweenBeforeItWrites) {
    Value x;
    int kills = 0;
    SceneObject* go = SceneObject::Create("Target");
    // The setter writes to x and does not use the object. The link made by SetTarget is the sole
    // reason for the tween to end with it.
    FloatTweener t = x.To(1.0f, 1.0f).SetTarget(go).OnKill([&] { ++kills; });
    player.Step(0.25);
    EXPECT_EQ(x.writes, 1);
    DestroyNow(go);
    Frames(2, 0.25);
    // The dead target is noticed before the next write, so the count stays at the one made while
    // it was alive.
    EXPECT_EQ(x.writes, 1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(kills, 1);
}

TEST_F(TweenTest, AKeptHandleNeverReachesTheTweenThatReusesItsSlot) {
    Value a, b;
    FloatTweener old = a.To(1.0f, 1.0f);
    old.Kill();
    FloatTweener fresh = b.To(1.0f, 1.0f).SetEase(Ease::Linear);
    // The rest of the test means nothing unless the slot really is shared, so a difference stops
    // it here.
    ASSERT_EQ(fresh.Slot(), old.Slot()) << "the slot (and the pooled core) is reused";
    // A handle must tell its own tween from a later one in the same slot, so the slot number alone
    // does not identify a tween.
    EXPECT_FALSE(old.IsActive());
    old.Pause();
    old.Kill();
    old.Complete();
    // Setters on a dead handle have no effect but can still be chained. If one reached the slot,
    // fresh would bounce, loop three times or fail in this callback.
    old.SetEase(Ease::InBounce).SetLoops(3).OnComplete([] { FAIL() << "reached the new tween"; });
    EXPECT_EQ(old.Duration(), 0.0f);
    player.Step(0.5);
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_FLOAT_EQ(b.v, 0.5f);
    EXPECT_EQ(fresh.Loops(), 1);
    EXPECT_EQ(a.writes, 0);
    // A default-made handle belongs to no tween and answers in the same way as a dead one.
    Tween none;
    EXPECT_FALSE(none.IsActive());
    none.Kill();
}

TEST_F(TweenTest, ControlsMoveAndStopTheTween) {
    Value x;
    std::vector<std::string> calls;
    // Auto-kill is off because the tween reaches its end below and has to be rewound from there.
    FloatTweener t =
        x.To(1.0f, 1.0f).SetEase(Ease::Linear).SetAutoKill(false).OnRewind([&] { calls.push_back("rewind"); });
    t.Goto(0.5f);
    EXPECT_FLOAT_EQ(x.v, 0.5f);
    EXPECT_FALSE(t.IsPlaying());
    player.Step(0.25);
    EXPECT_FLOAT_EQ(x.v, 0.5f) << "Goto pauses";
    t.PlayBackwards();
    player.Step(0.25);
    EXPECT_FLOAT_EQ(x.v, 0.25f);
    EXPECT_TRUE(t.IsBackwards());
    // Only 0.25 s is left on the way back, so this step goes past the start and the value stops at
    // 0.
    player.Step(0.5);
    EXPECT_EQ(x.v, 0.0f);
    EXPECT_FALSE(t.IsPlaying()) << "playing backwards stops at the start";
    // Arriving at the start by playing backwards counts as a rewind, not just an explicit call.
    EXPECT_EQ(calls, std::vector<std::string>{"rewind"});
    t.PlayForward();
    Frames(2, 0.25);
    EXPECT_FLOAT_EQ(x.v, 0.5f);
    t.Flip();
    player.Step(0.25);
    EXPECT_FLOAT_EQ(x.v, 0.25f);
    // Restart returns to the start at once, before a frame runs, and also undoes the reversed
    // direction left by Flip.
    t.Restart();
    EXPECT_EQ(x.v, 0.0f);
    EXPECT_FALSE(t.IsBackwards());
    player.Step(0.25);
    EXPECT_FLOAT_EQ(x.v, 0.25f);
    t.TogglePause();
    player.Step(0.25);
    EXPECT_FLOAT_EQ(x.v, 0.25f);
    t.TogglePause();
    t.Goto(1.0f);
    EXPECT_TRUE(t.IsComplete());
    // Unlike Rewind, this plays back over several frames, here the 1 s from the end to the start.
    t.SmoothRewind();
    Frames(4, 0.25);
    EXPECT_EQ(x.v, 0.0f);
    t.Rewind();
    // Restart, SmoothRewind and Rewind have together added a single call to the one made by
    // PlayBackwards.
    EXPECT_EQ(calls, (std::vector<std::string>{"rewind", "rewind"})) << "already at the start: no second rewind";
}

TEST_F(TweenTest, QueriesReportLoopsAndPercentages) {
    Value x;
    FloatTweener t = x.To(1.0f, 1.0f).SetLoops(3, LoopType::Yoyo).SetDelay(0.5f);
    // Three loops of 1 s; the delay is not part of the duration. Passing false asks for one loop.
    EXPECT_FLOAT_EQ(t.Duration(), 3.0f);
    EXPECT_FLOAT_EQ(t.Duration(false), 1.0f);
    Frames(3, 0.5);  // delay, then 1 s in
    EXPECT_EQ(t.CompletedLoops(), 1);
    EXPECT_FLOAT_EQ(t.Elapsed(), 1.0f);
    EXPECT_FLOAT_EQ(t.ElapsedPercentage(), 1.0f / 3.0f);
    player.Step(0.25);
    // The time is 1.25 s, so the second loop is at 0.25. That loop runs backwards, which makes the
    // directional figure 1 - 0.25 = 0.75.
    EXPECT_FLOAT_EQ(t.ElapsedPercentage(false), 0.25f);
    EXPECT_FLOAT_EQ(t.ElapsedDirectionalPercentage(), 0.75f) << "the second yoyo loop runs back";
    EXPECT_EQ(t.Loops(), 3);
}

// Waits resume a routine in the first routine phase that finds them done (routines run before tweens).
struct Host : Behaviour {};

// The wait is taken by value because a coroutine copies its parameters into its own frame. A
// reference to a temporary wait would dangle after the first suspension. The counter is a pointer,
// so the caller must keep it alive until the routine resumes.
Routine Await(TweenWait wait, std::int64_t* resumedIn) {
    co_await wait;
    *resumedIn = Player::Current().GetFrameCount();
}

TEST_F(TweenTest, RoutinesAwaitTweenWaits) {
    Host* host = SceneObject::Create("Host")->AddComponent<Host>();
    struct Case {
        const char* name;
        TweenWait::Kind kind;
        std::int64_t expectedFrame;  // the frame (0-based) whose routine phase resumes
    } cases[] = {
        {"completion", TweenWait::Kind::Completion, 3},  {"start after a delay", TweenWait::Kind::Start, 1},
        {"two loops", TweenWait::Kind::ElapsedLoops, 3}, {"kill", TweenWait::Kind::Kill, 3},
        {"position 0.25", TweenWait::Kind::Position, 2},
    };
    for (const Case& c : cases) {
        Value x;
        // Delay 0.25 s, then two loops of 0.25 s, in frames of 0.25 s: the tween starts in frame 0, ends its first
        // loop in frame 1 and completes (and dies) in frame 2; a routine sees each in the next frame.
        FloatTweener t = x.To(1.0f, 0.25f).SetDelay(0.25f).SetLoops(2);
        // The player is shared by the rows and its count keeps rising, so frames are measured from
        // here.
        const std::int64_t first = player.GetFrameCount();
        TweenWait wait = c.kind == TweenWait::Kind::Completion     ? t.WaitForCompletion()
                         : c.kind == TweenWait::Kind::Start        ? t.WaitForStart()
                         : c.kind == TweenWait::Kind::ElapsedLoops ? t.WaitForElapsedLoops(2)
                         : c.kind == TweenWait::Kind::Kill         ? t.WaitForKill()
                                                                   : t.WaitForPosition(0.25f);
        std::int64_t resumed = -1;
        host->StartRoutine(Await(wait, &resumed));
        // Four frames cover 0 to 3, the latest frame any row expects.
        Frames(4, 0.25);
        EXPECT_EQ(resumed - first, c.expectedFrame) << c.name;
    }
    // A wait on a tween already gone is done at once.
    std::int64_t resumed = -1;
    host->StartRoutine(Await(FloatTweener().WaitForCompletion(), &resumed));
    // No frame has been stepped since the routine began, so it must have run through within
    // StartRoutine.
    EXPECT_EQ(resumed, player.GetFrameCount());
}

TEST_F(TweenTest, RewindWaitEndsWhenTheTweenIsRewound) {
    Host* host = SceneObject::Create("Host")->AddComponent<Host>();
    Value x;
    FloatTweener t = x.To(1.0f, 1.0f);
    std::int64_t resumed = -1;
    host->StartRoutine(Await(t.WaitForRewind(), &resumed));
    Frames(2, 0.25);
    // Still at -1: the tween has been playing for two frames, and playing forward does not satisfy
    // this wait.
    EXPECT_EQ(resumed, -1);
    t.Rewind();
    player.Step(0.25);
    // The count has already moved on when Step returns, so the frame in which the routine resumed
    // is one less.
    EXPECT_EQ(resumed, player.GetFrameCount() - 1);
}

TEST_F(TweenTest, BadArgumentsAreClearErrors) {
    Value x;
    EXPECT_THROW(x.To(1.0f, -1.0f), std::invalid_argument);
    EXPECT_THROW(x.To(1.0f, NAN), std::invalid_argument);
    EXPECT_THROW(Tweens::To<float>(
                     nullptr, [](float) {}, 1.0f, 1.0f),
                 std::invalid_argument);
    EXPECT_THROW(Tweens::To<float>([] { return 0.0f; }, nullptr, 1.0f, 1.0f), std::invalid_argument);
    // One end value comes with two durations. Each segment needs both, so lists of different
    // lengths are refused.
    EXPECT_THROW(Tweens::ToArray([] { return Vector3(); }, [](Vector3) {}, {{1, 0, 0}}, {1.0f, 2.0f}),
                 std::invalid_argument);
    FloatTweener t = x.To(1.0f, 1.0f);
    // 32 is one past InOutBounce, the last number that Eases::FromNumber accepts.
    EXPECT_THROW(t.SetEase(static_cast<Ease>(32)), std::invalid_argument);
    EXPECT_THROW(t.SetDelay(-0.5f), std::invalid_argument);
    EXPECT_THROW(t.SetLoops(2, static_cast<LoopType>(3)), std::invalid_argument);
    EXPECT_THROW(Tweens::SetTweensCapacity(-1, 10), std::invalid_argument);
    // The tween made above survives its rejected setters, and the creations that threw have left
    // nothing behind.
    EXPECT_EQ(Tweens::TotalActiveTweens(), 1) << "a failed call loses nothing";
}

TEST_F(TweenTest, AThrowingSetterIsLoggedAndItsTweenKilled) {
    int calls = 0;
    FloatTweener t = Tweens::To([] { return 0.0f; },
                                [&](float) {
                                    ++calls;
                                    throw std::runtime_error("setter broke");
                                },
                                1.0f, 1.0f);
    Frames(3, 0.25);
    // The exception does not come out of Step. It is logged, and the tween is dropped after its
    // first write instead of failing in each frame.
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(capture.Contains("setter broke"));
}

TEST_F(TweenTest, GlobalControlsMatchTargetsAndIds) {
    SceneObject* a = SceneObject::Create("A");
    SceneObject* b = SceneObject::Create("B");
    Value x, y, z;
    x.To(1.0f, 1.0f).SetTarget(a);
    y.To(1.0f, 1.0f).SetTarget(b).SetId(7);
    z.To(1.0f, 1.0f).SetId(7);
    // Matches y and z by id, whatever their targets are, and leaves x as the one still playing.
    EXPECT_EQ(Tweens::Pause(7), 2);
    EXPECT_EQ(Tweens::TotalPlayingTweens(), 1);
    EXPECT_TRUE(Tweens::IsTweening(a));
    // Given both a target and an id, a tween must match the two, so z with the same id is left
    // out.
    EXPECT_EQ(Tweens::Restart(b, 7), 1);
    EXPECT_EQ(Tweens::Kill(a), 1);
    EXPECT_EQ(Tweens::Kill(std::string("none")), 0);
    // x is already gone, leaving y and z. Both are completed first, z even though it is still
    // paused.
    EXPECT_EQ(Tweens::KillAll(true), 2);
    EXPECT_FLOAT_EQ(z.v, 1.0f);
    EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
}

TEST_F(TweenTest, FromStartsAtTheGivenValueAtOnce) {
    Value x;
    x.v = 10.0f;
    // From swaps the ends: the value jumps to 2 right away, without waiting for a frame, and runs
    // back to 10. Halfway it is at 6.
    x.To(2.0f, 1.0f).SetEase(Ease::Linear).From();
    EXPECT_FLOAT_EQ(x.v, 2.0f);
    player.Step(0.5);
    EXPECT_FLOAT_EQ(x.v, 6.0f);
    Value y;
    y.v = 10.0f;
    // Passing true makes the given value an offset from the current one, so the start is 10 + 2 =
    // 12.
    y.To(2.0f, 1.0f).SetEase(Ease::Linear).From(true);
    EXPECT_FLOAT_EQ(y.v, 12.0f);
}

TEST_F(TweenTest, ClearDropsEverythingWithoutCallbacks) {
    Value x;
    bool called = false;
    x.To(1.0f, 1.0f).OnKill([&] { called = true; });
    // Unlike a kill, Clear drops the tweens without telling them. The fixture relies on this,
    // since it clears after a test's locals, and whatever its callbacks captured, are gone.
    Tweens::Clear();
    EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
    EXPECT_FALSE(called);
    // Killed tweens can be kept for reuse, so an empty active list is not enough; the pool must be
    // empty too.
    EXPECT_EQ(TweenManager::Instance().PooledTweens(), 0);
}

}  // namespace
