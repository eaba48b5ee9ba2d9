/*
 * Runs tweens over many value kinds and compares the values they produce at chosen moments with
 * figures worked out by hand. A test binds a getter and setter to a tween, moves time on through
 * the fixture's player, and reads back what the setter stored. Most tweens use a linear ease, so
 * the share of time passed is also the share of the change. The setters write to locals of the
 * test, so those locals have to outlive every step that still runs the tween.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/tween/TweenManager.h"
#include "tests/engine/tween/TweenFixture.h"

using namespace engine;
using tweentest::TweenTest;

namespace {

// A value of T with a getter and setter, tweened linearly over 1 s; Half and End step the player.
template <class T>
struct Box {
    T v{};
    TweenGetter<T> Get() {
        // Both lambdas hold the address of this Box, not a copy, so the Box must stay in place
        // while its tween runs.
        return [this] { return v; };
    }
    TweenSetter<T> Set() {
        return [this](T x) { v = x; };
    }
};

TEST_F(TweenTest, NumbersRoundIntoTheirTypes) {
    Box<int> i;
    Box<std::uint32_t> u;
    Box<std::int64_t> l;
    Box<std::uint64_t> ul;
    Box<double> d;
    u.v = 10;
    // Above the signed 64-bit maximum of about 9.22e18, so the fall to 0 comes out right only if
    // the value is never squeezed into a signed integer.
    ul.v = 18000000000000000000ull;
    Tweens::To<int>(i.Get(), i.Set(), 3, 1.0f).SetEase(Ease::Linear);
    // The end lies below the start: 0u - 10u would wrap to 4294967286, so the change has to be
    // handled as a signed amount for the halfway value to be 5.
    Tweens::To<std::uint32_t>(u.Get(), u.Set(), 0u, 1.0f).SetEase(Ease::Linear);
    Tweens::To<std::int64_t>(l.Get(), l.Set(), 4000000000000LL, 1.0f).SetEase(Ease::Linear);
    Tweens::To<std::uint64_t>(ul.Get(), ul.Set(), 0ull, 1.0f).SetEase(Ease::Linear);
    // Far beyond the range of float (about 3.4e38); a float anywhere in the sum would turn the
    // result into infinity.
    Tweens::To<double>(d.Get(), d.Set(), 1e300, 1.0f).SetEase(Ease::Linear);
    player.Step(0.5);
    EXPECT_EQ(i.v, 2) << "1.5 rounds away from zero";
    EXPECT_EQ(u.v, 5u) << "an unsigned value may fall";
    EXPECT_EQ(l.v, 2000000000000LL);
    EXPECT_EQ(ul.v, 9000000000000000000ull);
    EXPECT_DOUBLE_EQ(d.v, 5e299);
    player.Step(0.5);
    EXPECT_EQ(i.v, 3);
    EXPECT_EQ(u.v, 0u);
    EXPECT_EQ(ul.v, 0u);
}

TEST_F(TweenTest, TextsReplaceCharacterByCharacter) {
    struct Case {
        const char* name;
        std::string start, end;
        bool richText;
        // The text expected at half time. Progress counts positions of the longer text: of the six
        // in "abcdef" three are done, so "abc" has given way to "XY" and "def" remains. A half
        // position rounds up, as 2.5 of "hello" gives "hel". With rich text the four letters count
        // and the tags do not, so two letters follow a complete opening tag.
        std::string half;
    } cases[] = {
        {"longer start", "abcdef", "XY", false, "XYdef"},
        {"from empty", "", "hello", false, "hel"},
        {"code points", "", "\xC3\xA9t\xC3\xA9!", false, "\xC3\xA9t"},  // "été!"
        {"rich text tags are whole", "", "<b>abcd</b>", true, "<b>ab"},
    };
    for (const Case& c : cases) {
        Box<std::string> s;
        s.v = c.start;
        Tweens::To<std::string>(s.Get(), s.Set(), c.end, 1.0f).SetEase(Ease::Linear).SetOptions(c.richText);
        player.Step(0.5);
        EXPECT_EQ(s.v, c.half) << c.name;
        // Brings the tween to its full second before s goes out of scope, as the setter still
        // points into s.
        player.Step(0.5);
        EXPECT_EQ(s.v, c.end) << c.name;
    }
    Box<std::string> scrambled;
    Tweens::To<std::string>(scrambled.Get(), scrambled.Set(), "ABCD", 1.0f)
        .SetEase(Ease::Linear)
        .SetOptions(false, ScrambleMode::Numerals);
    player.Step(0.5);
    // The text has its full length from the start of scrambling, with digits filling the places
    // not yet reached. The size is asserted because the checks below index up to 3.
    ASSERT_EQ(scrambled.v.size(), 4u);
    EXPECT_EQ(scrambled.v.substr(0, 2), "AB");
    // The cast matters because isdigit is undefined for negative char values.
    EXPECT_TRUE(isdigit(static_cast<unsigned char>(scrambled.v[2])) &&
                isdigit(static_cast<unsigned char>(scrambled.v[3])));
}

TEST_F(TweenTest, ColoursRectsAndVectorsWithTheirOptions) {
    Box<Color> col, alpha;
    col.v = alpha.v = Color(1, 0, 0, 1);
    Box<Rect> rect;
    Box<RectOffset> offset;
    Box<Vector2> v2;
    Box<Vector3> axis;
    Tweens::To<Color>(col.Get(), col.Set(), Color(0, 0, 1, 0), 1.0f).SetEase(Ease::Linear);
    Tweens::ToAlpha(alpha.Get(), alpha.Set(), 0.0f, 1.0f).SetEase(Ease::Linear);
    Tweens::To<Rect>(rect.Get(), rect.Set(), Rect(1, 3, 5, 7), 1.0f).SetEase(Ease::Linear).SetOptions(true);
    Tweens::To<RectOffset>(offset.Get(), offset.Set(), RectOffset(2, 4, -6, 9), 1.0f).SetEase(Ease::Linear);
    Tweens::To<Vector2>(v2.Get(), v2.Set(), Vector2(2, 4), 1.0f).SetEase(Ease::Linear).SetOptions(AxisConstraint::Y);
    Tweens::ToAxis(axis.Get(), axis.Set(), 4.0f, 1.0f, AxisConstraint::Z).SetEase(Ease::Linear);
    player.Step(0.5);
    // The axis tween must fetch the current vector at its next write and replace z alone; writing
    // back a remembered start would reset x to 0.
    axis.v.x = 9.0f;  // something else moves another axis meanwhile
    player.Step(0.25);
    EXPECT_EQ(col.v, Color(0.25f, 0, 0.75f, 0.25f));
    EXPECT_EQ(alpha.v, Color(1, 0, 0, 0.25f)) << "alpha only";
    EXPECT_EQ(rect.v, Rect(1, 2, 4, 5)) << "snapped: 0.75, 2.25, 3.75, 5.25";
    // Whole-number fields round halves away from zero: 1.5 becomes 2, -4.5 becomes -5, and 6.75
    // becomes 7.
    EXPECT_EQ(offset.v, RectOffset(2, 3, -5, 7));
    // The Y constraint leaves x at its start of 0, although the end value names 2.
    EXPECT_EQ(v2.v, Vector2(0, 3));
    EXPECT_EQ(axis.v, Vector3(9, 0, 3));
}

TEST_F(TweenTest, RotationsTakeTheShortOrTheFullWay) {
    struct Case {
        const char* name;
        Vector3 start, end;
        bool shortest;
        // The short way to 270 is -90, so a quarter gives -22.5, which is 337.5; the full way
        // gives 270 / 4 = 67.5. From 350 to 30 the short way is +40, and a quarter of it lands on
        // 360, the same as 0.
        float quarterY;  // the yaw after a quarter of the time
    } cases[] = {
        {"shortest", {0, 0, 0}, {0, 270, 0}, true, 337.5f},
        {"full angle", {0, 0, 0}, {0, 270, 0}, false, 67.5f},
        {"across zero", {0, 350, 0}, {0, 30, 0}, true, 0.0f},
    };
    for (const Case& c : cases) {
        Box<Quaternion> q;
        q.v = Quaternion::Euler(c.start);
        // The end is passed as Euler angles, because a quaternion cannot tell a turn of 270
        // degrees from one of -90.
        Tweens::To(q.Get(), q.Set(), c.end, 1.0f).SetEase(Ease::Linear).SetOptions(c.shortest);
        player.Step(0.25);
        // Compares the angle between rotations, since one rotation can be written with different
        // Euler angles or with a negated quaternion.
        EXPECT_LT(Quaternion::Angle(q.v, Quaternion::Euler(0, c.quarterY, 0)), 0.01f) << c.name;
        player.Step(0.75);
        EXPECT_LT(Quaternion::Angle(q.v, Quaternion::Euler(c.end)), 0.01f) << c.name;
    }
    Box<Quaternion> slerp;
    Tweens::To<Quaternion>(slerp.Get(), slerp.Set(), Quaternion::Euler(90, 0, 0), 1.0f).SetEase(Ease::Linear);
    player.Step(0.5);
    EXPECT_LT(Quaternion::Angle(slerp.v, Quaternion::Euler(45, 0, 0)), 0.01f);
}

TEST_F(TweenTest, ArraysPunchesAndShakesEndWhereTheyShould) {
    Box<Vector3> arr, punch, shake;
    arr.v = {0, 0, 0};
    punch.v = shake.v = {5, 5, 5};
    // The segments last 1 s and 3 s, so the whole tween takes 4 s, while the punch and the shake
    // finish after the first.
    Tweens::ToArray(arr.Get(), arr.Set(), {{1, 0, 0}, {1, 2, 0}}, {1.0f, 3.0f}).SetEase(Ease::Linear);
    Vector3 furthest;
    Tweens::Punch(punch.Get(), punch.Set(), {0, 2, 0}, 1.0f, 4, 0.5f).SetEase(Ease::Linear);
    Tweens::Shake(shake.Get(), shake.Set(), 1.0f, 0.5f).OnUpdate([&] {
        const Vector3 d = shake.v - Vector3(5, 5, 5);
        // Keeps the largest offset seen. The last update is back at the start, so the halfway step
        // has to supply it.
        if (d.magnitude() > furthest.magnitude()) furthest = d;
    });
    player.Step(0.5);
    EXPECT_EQ(arr.v, Vector3(0.5f, 0, 0));
    player.Step(0.5);
    EXPECT_EQ(arr.v, Vector3(1, 0, 0)) << "first point after its second";
    EXPECT_EQ(punch.v, Vector3(5, 5, 5)) << "a punch ends where it began";
    EXPECT_EQ(shake.v, Vector3(5, 5, 5));
    // Without this check a shake that never moved would pass as well.
    EXPECT_GT(furthest.magnitude(), 0.0f);
    EXPECT_LE(furthest.magnitude(), 0.5f * 1.0001f);
    EXPECT_EQ(furthest.z, 0.0f) << "the uniform shake stays in its plane";
    Frames(4, 0.75);
    EXPECT_EQ(arr.v, Vector3(1, 2, 0));
}

TEST_F(TweenTest, PathsMeasureTheirLengthAndReportWaypoints) {
    Box<Vector3> pos;
    std::vector<int> reached;
    PathTweener t = Tweens::ToPath(pos.Get(), pos.Set(), {{1, 0, 0}, {1, 1, 0}}, 2.0f)
                        .SetEase(Ease::Linear)
                        .OnWaypointChange([&](int i) { reached.push_back(i); });
    // The path begins at the current position, so two given points make two legs of length 1 and
    // three draw points. Three quarters of the length is 1.5: all of the first leg and half of the
    // second.
    EXPECT_FLOAT_EQ(t.PathLength(), 2.0f);
    EXPECT_EQ(t.PathGetPoint(0.75f), Vector3(1, 0.5f, 0));
    EXPECT_EQ(t.PathGetDrawPoints().size(), 3u);
    player.Step(0.5);
    EXPECT_EQ(pos.v, Vector3(0.5f, 0, 0));
    player.Step(1.5);
    EXPECT_EQ(pos.v, Vector3(1, 1, 0));
    // Index 0 is the start and 1 is the first given point. The single 1.5 s step passes the corner
    // and reaches the end, yet both are reported, in order.
    EXPECT_EQ(reached, (std::vector<int>{0, 1, 2}));

    Box<Vector3> curve;
    PathTweener spline = Tweens::ToPath(curve.Get(), curve.Set(), {{1, 1, 0}, {2, 0, 0}}, 1.0f, PathType::CatmullRom)
                             .SetEase(Ease::Linear);
    const float atWaypoint = 0.5f;  // symmetric path: the middle waypoint is half way along
    EXPECT_LT(Vector3::Distance(spline.PathGetPoint(atWaypoint), Vector3(1, 1, 0)), 1e-3f);
    EXPECT_GT(spline.PathLength(), 2.0f * 1.41421f) << "a curve is longer than its chords";
    spline.GotoWaypoint(1);
    EXPECT_LT(Vector3::Distance(curve.v, Vector3(1, 1, 0)), 1e-3f);
    // The call compiles on a tweener of any kind shown here, so the misuse appears only at run
    // time, as an exception.
    EXPECT_THROW(Tweens::To<float>([] { return 0.0f; }, [](float) {}, 1.0f, 1.0f).PathLength(), std::logic_error);
}

TEST_F(TweenTest, EaseByCurveAndByFunction) {
    Box<float> curve, func;
    // An infinite outgoing tangent holds a key's value until the next key. At 0.75 the curve still
    // gives 0.5, hence 5, where a straight line would give 7.5.
    const AnimationCurve steps({{0, 0, 0, INFINITY}, {0.5f, 0.5f, 0, INFINITY}, {1, 1, 0, 0}});
    Tweens::To<float>(curve.Get(), curve.Set(), 10.0f, 1.0f).SetEase(steps);
    Tweens::To<float>(func.Get(), func.Set(), 10.0f, 2.0f).SetEase([](float time, float duration, float, float) {
        // The function receives elapsed seconds, not a fraction: 0.75 / 2 = 0.375 gives 0, and
        // 1.25 / 2 = 0.625 gives 1.
        return time / duration >= 0.5f ? 1.0f : 0.0f;
    });
    player.Step(0.75);
    EXPECT_FLOAT_EQ(curve.v, 5.0f);
    EXPECT_EQ(func.v, 0.0f);
    player.Step(0.5);
    EXPECT_FLOAT_EQ(func.v, 10.0f);
}

template <class T>
T Scaled(T v, float s) {
    return v * s;
}
// Overload resolution prefers this non-template version for a Rect, so position and size are both
// scaled.
Rect Scaled(Rect r, float s) { return {r.x * s, r.y * s, r.width * s, r.height * s}; }

// Inside a loop every plain kind takes the same short step (inlined for the commonest kinds): the loop type's
// value, OnUpdate, and a setter that throws or kills its own tween mid-loop.
TEST_F(TweenTest, EveryPlainKindStepsAlikeInsideALoop) {
    const auto check = [&]<class T>(T end, const char* kind) {
        SCOPED_TRACE(kind);
        const struct {
            LoopType type;
            // Seven quarter steps cover 1.75 of the two loops. At step 5 Yoyo is on its way back
            // at 0.75, while Incremental carries on from the first loop's end to 1.25.
            std::vector<float> perStep;  // of the change, at steps of a quarter loop
        } cases[] = {
            {LoopType::Yoyo, {0.25f, 0.5f, 0.75f, 1.0f, 0.75f, 0.5f, 0.25f}},
            {LoopType::Incremental, {0.25f, 0.5f, 0.75f, 1.0f, 1.25f, 1.5f, 1.75f}},
        };
        for (const auto& c : cases) {
            Box<T> box;
            int updates = 0;
            TweenerFor<T> t =
                Tweens::To<T>(box.Get(), box.Set(), end, 1.0f).SetEase(Ease::Linear).SetLoops(2, c.type).OnUpdate([&] {
                    ++updates;
                });
            for (std::size_t i = 0; i < c.perStep.size(); ++i) {
                player.Step(0.25);
                // Exact comparison works because quarters and the chosen end values have exact
                // binary forms.
                EXPECT_EQ(box.v, Scaled(end, c.perStep[i]))
                    << "loop type " << static_cast<int>(c.type) << ", step " << i;
            }
            EXPECT_EQ(updates, static_cast<int>(c.perStep.size()));
            // The tween still refers to box and updates, which are destroyed at the end of this
            // pass.
            t.Kill();  // a quarter loop short of its end
        }

        Box<T> thrown;
        int writes = 0, updates = 0;
        TweenerFor<T> t = Tweens::To<T>(
                              thrown.Get(),
                              [&](T x) {
                                  if (++writes == 3) throw std::runtime_error("third write broke");
                                  thrown.v = x;
                              },
                              end, 1.0f)
                              .OnUpdate([&] { ++updates; });
        // Only 0.625 s of the 1 s pass, so an inactive tween here was stopped by the exception and
        // did not simply finish. Writes staying at 3 shows that later frames do not retry it.
        Frames(5, 0.125);
        EXPECT_EQ(writes, 3);
        EXPECT_EQ(updates, 2) << "no OnUpdate for the step that threw";
        EXPECT_FALSE(t.IsActive());
        EXPECT_TRUE(capture.Contains("third write broke"));

        Box<T> killed;
        writes = updates = 0;
        t = Tweens::To<T>(
                killed.Get(),
                [&](T x) {
                    killed.v = x;
                    // The setter reads t by reference when it runs, by which time t holds the new
                    // handle and not the tween that threw.
                    if (++writes == 2) t.Kill();
                },
                end, 1.0f)
                .OnUpdate([&] { ++updates; });
        Frames(4, 0.125);
        EXPECT_EQ(writes, 2);
        EXPECT_EQ(updates, 1) << "no OnUpdate after the setter killed its tween";
        EXPECT_FALSE(t.IsActive());
    };
    check(4.0f, "float");
    check(Vector2(4, 8), "Vector2");
    check(Vector3(4, 8, 12), "Vector3");
    // Components above 1 would reveal any clamping of colours.
    check(Color(0.5f, 1, 2, 4), "Color");
    check(Rect(4, 8, 12, 16), "Rect");
    check(4.0, "double");
}

TEST_F(TweenTest, RecyclingKeepsAtMostTheCapacityPooled) {
    Tweens::SetTweensCapacity(3, 1);
    Box<float> x;
    std::vector<FloatTweener> made;
    for (int i = 0; i < 5; ++i) made.push_back(Tweens::To<float>(x.Get(), x.Set(), 1.0f, 1.0f));
    // Leaves four recyclable tweens for a capacity of three, so the limit decides the count.
    made[4].SetRecyclable(false);
    Tweens::KillAll();
    EXPECT_EQ(TweenManager::Instance().PooledTweens(), 3);
    Tweens::ClearCachedTweens();
    EXPECT_EQ(TweenManager::Instance().PooledTweens(), 0);
}

}  // namespace
