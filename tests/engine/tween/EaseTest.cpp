/*
 * Checks easing values and keyframe curves against formulas worked out in the test itself. A table
 * gives each family an in form, and the first test derives the out and in-out values from it by
 * symmetry, unless the family brings its own in-out form. The expected values are computed in
 * double and compared with the engine's result for the same point as a float, hence the small
 * tolerances. The curve tests at the end stand apart from the table and cover evaluation between
 * and beyond keys, and how key indices shift on edits.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <stdexcept>

#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"

using namespace engine;

namespace {

constexpr double kPi = std::numbers::pi;
// Shared by the in and in-out Back forms. Evaluate is called there without an overshoot argument,
// so its default has to agree with this value.
constexpr double c1 = 1.70158;

double OutBounce(double t) {
    const double n1 = 7.5625, d1 = 2.75;
    if (t < 1 / d1) return n1 * t * t;
    if (t < 2 / d1) return n1 * (t - 1.5 / d1) * (t - 1.5 / d1) + 0.75;
    if (t < 2.5 / d1) return n1 * (t - 2.25 / d1) * (t - 2.25 / d1) + 0.9375;
    return n1 * (t - 2.625 / d1) * (t - 2.625 / d1) + 0.984375;
}

// One row per family. An empty inOutForm is tested as a bool in the loop, so a family whose in-out
// curve is not a mirror must fill it in or it is compared with the wrong values.
struct Family {
    const char* name;
    Ease in, out, inOut;
    std::function<double(double)> inForm;
    std::function<double(double)> inOutForm;  // empty: mirrored from the in form
};

// Closed forms written independently of the library (the in form of each family, plus the two in-out forms
// that are not a mirror of it), and the identities out(t) = 1 - in(1 - t), inOut(t) = in(2t) / 2 mirrored.
const Family kFamilies[] = {
    {"Sine", Ease::InSine, Ease::OutSine, Ease::InOutSine, [](double t) { return 1 - std::cos(t * kPi / 2); }, {}},
    {"Quad", Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, [](double t) { return t * t; }, {}},
    {"Cubic", Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, [](double t) { return t * t * t; }, {}},
    {"Quart", Ease::InQuart, Ease::OutQuart, Ease::InOutQuart, [](double t) { return std::pow(t, 4); }, {}},
    {"Quint", Ease::InQuint, Ease::OutQuint, Ease::InOutQuint, [](double t) { return std::pow(t, 5); }, {}},
    {"Expo",
     Ease::InExpo,
     Ease::OutExpo,
     Ease::InOutExpo,
     [](double t) { return t == 0 ? 0.0 : std::pow(2, 10 * t - 10); },
     {}},
    {"Circ", Ease::InCirc, Ease::OutCirc, Ease::InOutCirc, [](double t) { return 1 - std::sqrt(1 - t * t); }, {}},
    {"Elastic", Ease::InElastic, Ease::OutElastic, Ease::InOutElastic,
     [](double t) {
         // The ends are returned exactly: at t = 0 the formula below gives about -0.0005, far
         // outside the 1e-5 tolerance.
         if (t == 0 || t == 1) return t;
         return -std::pow(2, 10 * t - 10) * std::sin((t * 10 - 10.75) * (2 * kPi / 3));
     },
     [](double t) {
         if (t == 0 || t == 1) return t;
         // The divisor is 4.5 here but 3 in the in form, so the in-out wave has another period and
         // mirroring would not reproduce it.
         const double c5 = 2 * kPi / 4.5;
         return t < 0.5 ? -(std::pow(2, 20 * t - 10) * std::sin((20 * t - 11.125) * c5)) / 2
                        : std::pow(2, -20 * t + 10) * std::sin((20 * t - 11.125) * c5) / 2 + 1;
     }},
    {"Back", Ease::InBack, Ease::OutBack, Ease::InOutBack, [](double t) { return (c1 + 1) * t * t * t - c1 * t * t; },
     [](double t) {
         // The in-out form widens the overshoot by 1.525, which is why it can't be built from the
         // in form that uses plain c1.
         const double c2 = c1 * 1.525;
         return t < 0.5 ? (std::pow(2 * t, 2) * ((c2 + 1) * 2 * t - c2)) / 2
                        : (std::pow(2 * t - 2, 2) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
     }},
    {"Bounce", Ease::InBounce, Ease::OutBounce, Ease::InOutBounce, [](double t) { return 1 - OutBounce(1 - t); }, {}},
};

TEST(EaseTest, EveryFamilyMatchesItsClosedFormsAtFivePoints) {
    for (const Family& f : kFamilies) {
        for (double t : {0.0, 0.25, 0.5, 0.75, 1.0}) {
            const float ft = static_cast<float>(t);
            const double in = f.inForm(t);
            const double out = 1 - f.inForm(1 - t);
            // The first half is the in form at double speed and half height, the second half its
            // point reflection. For Quad, t = 0.25 gives 0.5^2 / 2 = 0.125 and t = 0.75 gives 1 -
            // 0.125 = 0.875.
            const double inOut =
                f.inOutForm ? f.inOutForm(t) : (t < 0.5 ? f.inForm(2 * t) / 2 : 1 - f.inForm(2 - 2 * t) / 2);
            EXPECT_NEAR(Eases::Evaluate(f.in, ft), in, 1e-5) << f.name << " in at " << t;
            EXPECT_NEAR(Eases::Evaluate(f.out, ft), out, 1e-5) << f.name << " out at " << t;
            EXPECT_NEAR(Eases::Evaluate(f.inOut, ft), inOut, 1e-5) << f.name << " in-out at " << t;
        }
    }
}

TEST(EaseTest, NumbersAreTheScriptsTableAndUnsetIsOutQuad) {
    EXPECT_EQ(Eases::FromNumber(1), Ease::Linear);
    EXPECT_EQ(Eases::FromNumber(6), Ease::OutQuad);
    EXPECT_EQ(Eases::FromNumber(18), Ease::OutExpo);
    EXPECT_EQ(Eases::FromNumber(27), Ease::OutBack);
    EXPECT_EQ(Eases::FromNumber(31), Ease::InOutBounce);
    for (double t : {0.25, 0.5, 0.75}) {
        // Unset has to follow the out-quad curve, for example 1 - 0.75^2 = 0.4375 at t = 0.25.
        EXPECT_FLOAT_EQ(Eases::Evaluate(Ease::Unset, static_cast<float>(t)), static_cast<float>(1 - (1 - t) * (1 - t)));
        EXPECT_FLOAT_EQ(Eases::Evaluate(Ease::Linear, static_cast<float>(t)), static_cast<float>(t));
    }
    // 31 is accepted above, so 32 probes the first number past the end of the range.
    for (int bad : {-1, 32, 1000}) EXPECT_THROW(Eases::FromNumber(bad), std::invalid_argument) << bad;
}

TEST(EaseTest, OvershootAmplitudeAndPeriodChangeTheCurve) {
    // Back with overshoot 0 is a plain cubic; a larger overshoot dips further below 0.
    EXPECT_NEAR(Eases::Evaluate(Ease::InBack, 0.5f, 0.0f, 0.0f), 0.125, 1e-6);
    // With overshoot 4 the value at 0.3 is 5 * 0.027 - 4 * 0.09 = -0.225, against about -0.08 with
    // the default.
    EXPECT_LT(Eases::Evaluate(Ease::InBack, 0.3f, 4.0f, 0.0f), Eases::Evaluate(Ease::InBack, 0.3f));
    // Elastic with amplitude 2 and period 0.5 against its closed form.
    const double a = 2, p = 0.5, s = p / (2 * kPi) * std::asin(1 / a), t = 0.4;
    const double expected = a * std::pow(2, -10 * t) * std::sin((t - s) * 2 * kPi / p) + 1;
    EXPECT_NEAR(Eases::Evaluate(Ease::OutElastic, 0.4f, 2.0f, 0.5f), expected, 1e-5);
}

TEST(AnimationCurveTest, HermiteSegmentsStepsAndClamping) {
    const AnimationCurve line = AnimationCurve::Linear(0, 0, 2, 4);
    const AnimationCurve smooth = AnimationCurve::EaseInOut(0, 0, 1, 1);
    // The infinite tangent between the two keys turns off interpolation: the value stays 1 up to
    // time 1 and is 5 from that time on.
    const AnimationCurve step({{0, 1, 0, INFINITY}, {1, 5, 0, 0}});
    struct Case {
        const AnimationCurve* curve;
        float at, expected;
    } cases[] = {
        {&line, 0.5f, 1.0f},   {&line, 1.5f, 3.0f},        {&line, -1.0f, 0.0f},
        {&line, 3.0f, 4.0f},   {&smooth, 0.25f, 0.15625f},  // 3u^2 - 2u^3
        {&smooth, 0.5f, 0.5f}, {&step, 0.99f, 1.0f},       {&step, 1.0f, 5.0f},
    };
    // Times outside the keys take the value of the nearest end key, so the line gives 0 at -1 and
    // 4 at 3.
    for (const Case& c : cases) EXPECT_NEAR(c.curve->Evaluate(c.at), c.expected, 1e-5) << c.at;
    EXPECT_EQ(AnimationCurve().Evaluate(0.3f), 0.0f);
}

TEST(AnimationCurveTest, KeysStaySortedAndDuplicateTimesAreRefused) {
    AnimationCurve c;
    EXPECT_EQ(c.AddKey(1, 10), 0);
    // An earlier time is inserted in front, so the key at time 1 moves from index 0 to 1. Indices
    // kept from before an AddKey may be stale.
    EXPECT_EQ(c.AddKey(0, 0), 0);
    // -1 reports the refusal, and the stored value stays 10 rather than becoming 99.
    EXPECT_EQ(c.AddKey(1, 99), -1);
    EXPECT_EQ(c.length(), 2);
    EXPECT_EQ(c[1].value, 10.0f);
    // Moving the key from time 0 to 2 puts it behind the key at time 1, and the call returns the
    // new index.
    EXPECT_EQ(c.MoveKey(0, Keyframe(2, 20)), 1);
    EXPECT_EQ(c[0].time, 1.0f);
    EXPECT_THROW(c.RemoveKey(5), std::out_of_range);
}

}  // namespace
