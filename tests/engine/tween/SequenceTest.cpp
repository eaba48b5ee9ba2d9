/*
 * Builds timelines out of tweens, intervals, callbacks and other sequences, then steps the player
 * and checks what each part wrote and when. The parts write into local values whose write counts
 * show whether a part has begun, which a value of 0 alone could not tell. Step sizes are binary
 * fractions such as 0.25, so the sums land exactly on the boundaries being tested. A sequence has
 * to be put together before it starts and before it is nested; the misuse test pins down those
 * limits.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/engine/tween/TweenFixture.h"

using namespace engine;
using tweentest::TweenTest;
using tweentest::Value;

namespace {

using Calls = std::vector<std::string>;

TEST_F(TweenTest, AppendJoinIntervalAppendStartAtZeroZeroAndTwo) {
    Value a, b, c;
    int completes = 0;
    Sequence s = Tweens::NewSequence();
    s.Append(a.To(1.0f, 1.0f).SetEase(Ease::Linear))
        .Join(b.To(1.0f, 0.5f).SetEase(Ease::Linear))
        .AppendInterval(1.0f)
        .Append(c.To(1.0f, 1.0f).SetEase(Ease::Linear))
        .OnComplete([&] { ++completes; });
    // 1 s for the first tween, 1 s of interval and 1 s for the last. The joined tween runs inside
    // the first second and adds nothing.
    EXPECT_FLOAT_EQ(s.Duration(), 3.0f);
    player.Step(0.25);
    EXPECT_FLOAT_EQ(a.v, 0.25f);
    EXPECT_FLOAT_EQ(b.v, 0.5f) << "the joined tween starts with the first";
    Frames(7, 0.25);  // t = 2
    EXPECT_EQ(a.v, 1.0f);
    EXPECT_EQ(b.v, 1.0f);
    // The time is exactly the last tween's start, and reaching that boundary does not write a
    // value yet.
    EXPECT_EQ(c.writes, 0) << "nothing during the interval";
    player.Step(0.25);
    EXPECT_FLOAT_EQ(c.v, 0.25f) << "the last tween starts at 2 s";
    Frames(2, 0.25);
    // Only 2.75 s have passed, so completion must not be reported early.
    EXPECT_EQ(completes, 0);
    player.Step(0.25);  // t = 3
    EXPECT_EQ(c.v, 1.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, InsertAndPrependPlaceTweensInTime) {
    Value a, b, p;
    Sequence s = Tweens::NewSequence();
    // Append and Insert give a span of 3 s, then each prepend pushes everything already placed
    // later. The final places are p at 0.5 to 1, a at 1 to 2 and b at 3 to 4.
    s.Append(a.To(1.0f, 1.0f).SetEase(Ease::Linear))
        .Insert(2.0f, b.To(1.0f, 1.0f).SetEase(Ease::Linear))
        .Prepend(p.To(1.0f, 0.5f).SetEase(Ease::Linear))
        .PrependInterval(0.5f);
    EXPECT_FLOAT_EQ(s.Duration(), 4.0f);  // 0.5 + 0.5 + 3
    Frames(2, 0.5);                       // t = 1: the prepended tween is done, the first one starts
    EXPECT_EQ(p.v, 1.0f);
    EXPECT_EQ(a.writes, 0);
    player.Step(0.5);
    EXPECT_FLOAT_EQ(a.v, 0.5f);
    Frames(3, 0.5);  // t = 3: the tween inserted at 2 s, moved 1 s later by the prepends, starts
    EXPECT_EQ(b.writes, 0);
    player.Step(0.5);
    EXPECT_FLOAT_EQ(b.v, 0.5f);
}

TEST_F(TweenTest, SequenceCallbacksFireWhenPassedAndOnCompleteWithCallbacks) {
    Calls calls;
    // The list is captured by reference and the text as a pointer, which is fine for string
    // literals because they live as long as the program.
    auto note = [&](const char* s) { return [&calls, s] { calls.push_back(s); }; };
    Value a;
    Sequence s = Tweens::NewSequence();
    s.PrependCallback(note("start"))
        .Append(a.To(1.0f, 1.0f))
        .InsertCallback(0.5f, note("half"))
        .AppendCallback(note("end"));
    player.Step(0.25);
    EXPECT_EQ(calls, Calls{"start"});
    // This step goes from 0.25 to 0.75, so the callback at 0.5 fires although no frame lands on
    // it.
    player.Step(0.5);
    EXPECT_EQ(calls, (Calls{"start", "half"}));
    player.Step(0.5);
    EXPECT_EQ(calls, (Calls{"start", "half", "end"}));

    struct Case {
        bool withCallbacks;
        Calls expected;
    } cases[] = {{false, {"start"}}, {true, {"start", "half", "end"}}};
    for (const Case& c : cases) {
        calls.clear();
        Value b;
        Sequence q = Tweens::NewSequence();
        q.PrependCallback(note("start"))
            .Append(b.To(1.0f, 1.0f))
            .InsertCallback(0.5f, note("half"))
            .AppendCallback(note("end"));
        player.Step(0.25);
        // Completing at 0.25 leaves "half" and "end" still ahead. They fire just when callbacks
        // are asked for, while the tween's end value is set in both cases.
        q.Complete(c.withCallbacks);
        EXPECT_EQ(calls, c.expected) << c.withCallbacks;
        EXPECT_EQ(b.v, 1.0f);
    }
}

TEST_F(TweenTest, ChainedTweensOfOneValueStartWhereThePreviousEnded) {
    for (bool jump : {false, true}) {
        Value x;
        Sequence s = Tweens::NewSequence();
        // The second tween must take its start from the value at the time it begins, which is 1,
        // and not from the 0 present when it was made. At 1.5 s that gives 1 + 2 * 0.5 = 2, where
        // a start of 0 would give 1.5.
        s.Append(x.To(1.0f, 1.0f).SetEase(Ease::Linear)).Append(x.To(3.0f, 1.0f).SetEase(Ease::Linear));
        if (jump) {
            s.Complete();
        } else {
            Frames(6, 0.25);
            EXPECT_FLOAT_EQ(x.v, 2.0f);
            Frames(2, 0.25);
        }
        EXPECT_FLOAT_EQ(x.v, 3.0f) << (jump ? "completed at once" : "played");
    }
}

TEST_F(TweenTest, SequenceLoopsReplayOrRunBackTheirTweens) {
    // The second entry of perFrame falls exactly on the loop boundary: Restart already shows the
    // new loop's start, 0, while Yoyo shows the turning point, 1. The callback in the middle
    // counts once per loop, also when the loop runs backwards.
    struct Case {
        LoopType type;
        std::vector<float> perFrame;
        int callbackCount;
    } cases[] = {
        {LoopType::Restart, {0.5f, 0.0f, 0.5f, 1.0f}, 2},
        {LoopType::Yoyo, {0.5f, 1.0f, 0.5f, 0.0f}, 2},
    };
    for (const Case& c : cases) {
        Value x;
        int half = 0;
        Sequence s = Tweens::NewSequence();
        s.Append(x.To(1.0f, 1.0f).SetEase(Ease::Linear)).InsertCallback(0.5f, [&] { ++half; }).SetLoops(2, c.type);
        std::vector<float> seen;
        for (int i = 0; i < 4; ++i) {
            player.Step(0.5);
            seen.push_back(x.v);
        }
        EXPECT_EQ(seen, c.perFrame) << static_cast<int>(c.type);
        EXPECT_EQ(half, c.callbackCount) << static_cast<int>(c.type);
    }
}

TEST_F(TweenTest, NestedSequencesAndASequenceEase) {
    Value a, b;
    Sequence inner = Tweens::NewSequence();
    inner.Append(a.To(1.0f, 1.0f).SetEase(Ease::Linear));
    Sequence outer = Tweens::NewSequence();
    // The interval fills 0 to 1, the inner sequence 1 to 2 and b 2 to 3. At 1.5 s a is therefore
    // halfway, and at 2.5 s b is.
    outer.AppendInterval(1.0f).Append(inner).Append(b.To(1.0f, 1.0f).SetEase(Ease::Linear));
    Frames(6, 0.25);
    EXPECT_FLOAT_EQ(a.v, 0.5f);
    EXPECT_EQ(b.writes, 0);
    Frames(4, 0.25);
    EXPECT_FLOAT_EQ(a.v, 1.0f);
    EXPECT_FLOAT_EQ(b.v, 0.5f);

    Value c;
    Sequence eased = Tweens::NewSequence();
    eased.Append(c.To(1.0f, 1.0f).SetEase(Ease::Linear)).SetEase(Ease::InQuad);
    player.Step(0.5);
    // Half the time becomes 0.5^2 = 0.25 of the sequence, and the linear tween inside follows that
    // eased time.
    EXPECT_FLOAT_EQ(c.v, 0.25f) << "the sequence's ease maps its own time";
}

TEST_F(TweenTest, KillingASequenceKillsItsTweens) {
    Value a, b;
    Calls calls;
    FloatTweener ta = a.To(1.0f, 1.0f).OnKill([&] { calls.push_back("a"); });
    FloatTweener tb = b.To(1.0f, 1.0f).OnKill([&] { calls.push_back("b"); });
    Sequence s = Tweens::NewSequence();
    s.Append(ta).Append(tb).OnKill([&] { calls.push_back("sequence"); });
    // Once appended, a tween is driven by its sequence, so it does not count as playing on its
    // own.
    EXPECT_TRUE(ta.IsNested());
    EXPECT_FALSE(ta.IsPlaying());
    player.Step(0.5);
    s.Kill();
    // The nested tweens report their kill in the order they were appended, and the sequence
    // reports last.
    EXPECT_EQ(calls, (Calls{"a", "b", "sequence"}));
    EXPECT_FALSE(ta.IsActive());
    EXPECT_FALSE(tb.IsActive());
    EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
}

TEST_F(TweenTest, SequenceMisuseThrows) {
    Value a, b;
    FloatTweener ta = a.To(1.0f, 1.0f);
    Sequence s = Tweens::NewSequence();
    s.Append(ta);
    // The tween already belongs to s, so a second, fresh sequence must refuse it.
    EXPECT_THROW(Tweens::NewSequence().Append(ta), std::logic_error) << "nested twice";
    EXPECT_THROW(ta.Kill(), std::logic_error) << "controls go through the sequence";
    EXPECT_THROW(ta.SetDelay(1.0f), std::logic_error);
    EXPECT_THROW(s.Append(s), std::logic_error) << "in itself";
    Sequence outer = Tweens::NewSequence();
    outer.Append(s);
    EXPECT_THROW(s.Append(b.To(1.0f, 1.0f)), std::logic_error) << "a nested sequence is fixed";
    FloatTweener dead = a.To(1.0f, 1.0f);
    dead.Kill();
    Sequence other = Tweens::NewSequence();
    EXPECT_THROW(other.Append(dead), std::invalid_argument);
    EXPECT_THROW(other.AppendInterval(-1.0f), std::invalid_argument);
    // The first advance freezes the timeline; after it even an interval can't be appended.
    player.Step(0.25);
    EXPECT_THROW(outer.AppendInterval(1.0f), std::logic_error) << "started";
    // The refused call leaves the running sequence alive.
    EXPECT_TRUE(outer.IsActive());
}

TEST_F(TweenTest, EndlessNestedTweensCountAsOneLoop) {
    Value a;
    Sequence s = Tweens::NewSequence();
    s.Append(a.To(1.0f, 1.0f).SetLoops(-1));
    // An endless loop would give the sequence no finite length, so the nested tween is counted as
    // a single 1 s pass.
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
}

}  // namespace
