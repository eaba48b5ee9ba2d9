/*
 * Drives tweens through the static facades and checks the values they write after a known amount
 * of player time. TweenCalls and TweenShortcuts create a tween, TweenOptions shapes it before the
 * first frame, the player's steps advance it, and TweenControls reads or ends it through its
 * handle. The setters write into locals or a transform, which is where the results are read. Frame
 * lengths are binary fractions such as 0.25 and 0.125, so their sums reach delays and ends
 * exactly. Tweens live in state shared by the tests, so the fixture clears them before and after
 * each one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/core/tween/TweenCalls.h"
#include "client/core/tween/TweenControls.h"
#include "client/core/tween/TweenOptions.h"
#include "client/core/tween/TweenShortcuts.h"
#include "engine/base/Debug.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

using namespace engine;
using velko::TweenCalls;
using velko::TweenControls;
using velko::TweenOptions;
using velko::TweenShortcuts;

namespace {

class TweenFacadeTest : public ::testing::Test {
protected:
    TweenFacadeTest() { TweenCalls::Clear(); }
    ~TweenFacadeTest() override { TweenCalls::Clear(); }
    void Frames(int n, double dt) {
        for (int i = 0; i < n; ++i) player.Step(dt);
    }
    LogCapture capture;
    Player player;
};

// The way the eye blink drives its values: a float from 0 to 1, exponential ease-in, a start delay.
TEST_F(TweenFacadeTest, AValueTweenWithEaseNumberAndDelay) {
    // The setter has not run while the delay lasts: x would be 0.5 after a call with v = 0, and y
    // stays 0.
    float x = 0.0f, y = 0.0f;
    Tween t = TweenCalls::To(
        [&](float v) {
            x = v * 0.5f + 0.5f;
            y = v * 2.0f;
        },
        0.0f, 1.0f, 1.0f);
    TweenOptions::SetEase(t, Eases::FromNumber(17));  // in-expo
    TweenOptions::SetDelay(t, 0.5f);
    Frames(2, 0.25);
    EXPECT_EQ(y, 0.0f);
    EXPECT_EQ(TweenControls::Elapsed(t), 0.0f) << "the delay has just ended";
    Frames(2, 0.25);
    // Half a second of the tween has passed, so in-expo gives 2^(10 * (0.5 - 1)) = 2^-5 = 0.03125
    // and y is 0.0625.
    EXPECT_FLOAT_EQ(y, 2.0f * std::pow(2.0f, 10.0f * (0.5f - 1.0f)));
    Frames(2, 0.25);
    EXPECT_FLOAT_EQ(x, 1.0f);
    EXPECT_FALSE(TweenControls::IsActive(t));
}

// The summon track's scale: out-back by number 27 reaches past the end before settling on it.
TEST_F(TweenFacadeTest, ShortcutsWithEaseNumbersAndLoopNumbers) {
    Transform* t = SceneObject::Create("Summoned")->GetTransform();
    Tween scale = TweenShortcuts::DOScale(t, 2.0f, 1.0f);
    TweenOptions::SetEase(scale, Eases::FromNumber(27));
    float peak = 0.0f;
    // The overshoot lies between the ends, so the largest scale has to be collected on each
    // update; the final value alone would not show it.
    TweenOptions::OnUpdate(scale, [&] { peak = std::max(peak, t->GetLocalScale().x); });
    Frames(8, 0.125);
    EXPECT_GT(peak, 2.0f);
    EXPECT_FLOAT_EQ(t->GetLocalScale().x, 2.0f);

    Tween move = TweenShortcuts::DOLocalMove(t, {4, 2, 0}, 0.5f);
    // SetEase returns the tween, which lets the calls nest. Two yoyo loops of 0.5 s take one step
    // out to (4, 2, 0) and one step back to the start.
    TweenOptions::SetLoops(TweenOptions::SetEase(move, Ease::Linear), 2, LoopType::Yoyo);
    player.Step(0.5);
    EXPECT_TRUE(t->GetLocalPosition() == Vector3(4, 2, 0));
    player.Step(0.5);
    EXPECT_TRUE(t->GetLocalPosition() == Vector3(0, 0, 0)) << "out and back";
    // The move is created before SetEase throws, so it is left over for the fixture to clear.
    EXPECT_THROW(TweenOptions::SetEase(TweenShortcuts::DOMoveX(t, 1.0f, 1.0f), static_cast<Ease>(32)),
                 std::invalid_argument);
    EXPECT_THROW(Eases::FromNumber(40), std::invalid_argument);
}

TEST_F(TweenFacadeTest, SequencesControlsAndGlobalCalls) {
    std::vector<std::string> calls;
    float a = 0.0f, b = 0.0f;
    Sequence s = TweenCalls::NewSequence();
    TweenOptions::Append(
        s, TweenOptions::SetEase(TweenCalls::ToFloatValue([&] { return a; }, [&](float v) { a = v; }, 1.0f, 1.0f),
                                 Ease::Linear));
    TweenOptions::AppendCallback(s, [&] { calls.push_back("between"); });
    TweenOptions::Append(s, TweenCalls::ToFloatValue([&] { return b; }, [&](float v) { b = v; }, 1.0f, 1.0f));
    TweenOptions::SetId(s, "intro");
    TweenOptions::OnComplete(s, [&] { calls.push_back("done"); });
    // The callback takes no time of its own: 1 s + 0 + 1 s = 2 s.
    EXPECT_FLOAT_EQ(TweenControls::Duration(s), 2.0f);
    player.Step(0.5);
    EXPECT_FLOAT_EQ(a, 0.5f);
    // The count is 1 because the sequence counts as one tween; its two children are not counted.
    EXPECT_EQ(TweenCalls::Pause("intro"), 1);
    EXPECT_FALSE(TweenControls::IsPlaying(s));
    EXPECT_EQ(TweenCalls::PlayAll(), 1);
    // Completing jumps from 0.5 s to the end: b gets its final value and "done" runs, but the
    // callback passed over at 1 s does not.
    EXPECT_EQ(TweenCalls::Kill("intro", true), 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"done"}));
    EXPECT_FLOAT_EQ(b, 1.0f);
    TweenControls::Kill(s);  // a killed tween's handle is safe
    EXPECT_EQ(TweenControls::Duration(s), 0.0f);
}

struct Host : Behaviour {};

// The handle is copied into the coroutine frame, while after points at the caller's variable,
// which must outlive the routine.
Routine FadeThenMark(Tween t, bool* after) {
    co_await TweenControls::WaitForCompletion(t);
    *after = true;
}

TEST_F(TweenFacadeTest, ARoutineAwaitsATweenFromTheFacade) {
    Host* host = SceneObject::Create("Host")->AddComponent<Host>();
    Color c(1, 1, 1, 1);
    Tween fade = TweenCalls::ToAlpha([&] { return c; }, [&](Color v) { c = v; }, 0.0f, 0.5f);
    bool after = false;
    host->StartRoutine(FadeThenMark(fade, &after));
    Frames(2, 0.25);
    EXPECT_EQ(c.a, 0.0f);
    // The tween ended in the second frame, but the waiting routine resumes one frame later.
    EXPECT_FALSE(after);
    player.Step(0.25);
    EXPECT_TRUE(after);
}

}  // namespace
