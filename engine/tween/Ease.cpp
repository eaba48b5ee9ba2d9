/*
 * Maps normalised time to progress for the numbered eases. Evaluate resolves the ease and switches
 * to a formula, mostly computed in double and narrowed to float at the end. The families lean on
 * symmetry: an Out ease is its In ease turned about the centre, 1 - f(1 - t), and an InOut ease
 * runs a half-size In up to the middle and a half-size Out after it. Nothing here holds state, so
 * the result depends only on the arguments.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

constexpr double kPi = std::numbers::pi;

// Four parabolas, the later ones shifted in time and raised so that neighbouring arcs meet at 1.
// At t = 0.5 the second arc applies: t becomes about -0.04545, and 7.5625 * t * t + 0.75 gives
// 0.765625.
double OutBounce(double t) {
    constexpr double n = 7.5625, d = 2.75;
    if (t < 1.0 / d) return n * t * t;
    if (t < 2.0 / d) {
        t -= 1.5 / d;
        return n * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return n * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}

// Penner's elastic: amplitude below 1 is raised to 1 (then the phase shift is a quarter period).
double ElasticShift(double& a, double p) {
    // The amplitude is a reference because the caller must use the raised value too. Below 1,
    // asin(1 / a) would be NaN.
    if (a < 1.0) {
        a = 1.0;
        return p / 4.0;
    }
    // This shift makes a * sin(2 * pi * s / p) equal 1, so the wave meets its end value exactly.
    // With a = 2 and p = 0.3 it is 0.025.
    return p / (2.0 * kPi) * std::asin(1.0 / a);
}

double InElastic(double t, double a, double p) {
    // The ends are pinned because the decaying wave is small but not zero at the far end;
    // OutElastic and InOutElastic do the same.
    if (t <= 0.0) return 0.0;
    if (t >= 1.0) return 1.0;
    const double s = ElasticShift(a, p);
    t -= 1.0;
    return -(a * std::pow(2.0, 10.0 * t) * std::sin((t - s) * 2.0 * kPi / p));
}

double OutElastic(double t, double a, double p) {
    if (t <= 0.0) return 0.0;
    if (t >= 1.0) return 1.0;
    const double s = ElasticShift(a, p);
    return a * std::pow(2.0, -10.0 * t) * std::sin((t - s) * 2.0 * kPi / p) + 1.0;
}

double InOutElastic(double t, double a, double p) {
    if (t <= 0.0) return 0.0;
    if (t >= 1.0) return 1.0;
    const double s = ElasticShift(a, p);
    // Time now runs from -1 to 1, with the In half below 0 and the Out half from 0 on. Both halves
    // give 0.5 at 0, so they join.
    t = t * 2.0 - 1.0;
    if (t < 0.0) return -0.5 * (a * std::pow(2.0, 10.0 * t) * std::sin((t - s) * 2.0 * kPi / p));
    return a * std::pow(2.0, -10.0 * t) * std::sin((t - s) * 2.0 * kPi / p) * 0.5 + 1.0;
}

// Multiplies n - 1 times, so n must be at least 1.
double Power(double t, int n) {
    double r = t;
    for (int i = 1; i < n; ++i) r *= t;
    return r;
}

double InPow(double t, int n) { return Power(t, n); }
double OutPow(double t, int n) { return 1.0 - Power(1.0 - t, n); }
// For n = 2, t = 0.25 gives 0.5 * 0.25 = 0.125 and t = 0.75 gives 1 - 0.125 = 0.875.
double InOutPow(double t, int n) { return t < 0.5 ? 0.5 * Power(2.0 * t, n) : 1.0 - 0.5 * Power(2.0 - 2.0 * t, n); }

}  // namespace

Ease Eases::FromNumber(int number) {
    // The cast itself would accept numbers that name no ease, so the range is checked first. The
    // enumerators fill 0 to 31 without gaps.
    if (number < 0 || number > 31) throw std::invalid_argument("unknown ease number " + std::to_string(number));
    return static_cast<Ease>(number);
}

float Eases::DefaultOvershootOrAmplitude(Ease ease) {
    switch (ease) {
        case Ease::InElastic:
        case Ease::OutElastic:
        case Ease::InOutElastic:
            return 1.0f;
        // Also reached by eases that ignore the value.
        default:
            return DefaultOvershoot;
    }
}

float Eases::Evaluate(Ease ease, float time, float overshootOrAmplitude, float period) {
    const double t = time;
    const double s = overshootOrAmplitude;
    switch (Resolve(ease)) {
        // Resolve has already turned Unset into out-quad, so an unset ease does not take this
        // linear branch.
        case Ease::Unset:
        case Ease::Linear:
            return time;
        case Ease::InSine:
            return static_cast<float>(1.0 - std::cos(t * kPi / 2.0));
        case Ease::OutSine:
            return static_cast<float>(std::sin(t * kPi / 2.0));
        case Ease::InOutSine:
            return static_cast<float>(-0.5 * (std::cos(kPi * t) - 1.0));
        // Quad is the default ease: kept in float, it is what 10,000 running tweens evaluate every frame.
        case Ease::InQuad:
            return time * time;
        case Ease::OutQuad:
            // The same curve as 1 - (1 - t) * (1 - t): 0.75 at 0.5.
            return -time * (time - 2.0f);
        case Ease::InOutQuad:
            return static_cast<float>(InOutPow(t, 2));
        case Ease::InCubic:
            return static_cast<float>(InPow(t, 3));
        case Ease::OutCubic:
            return static_cast<float>(OutPow(t, 3));
        case Ease::InOutCubic:
            return static_cast<float>(InOutPow(t, 3));
        case Ease::InQuart:
            return static_cast<float>(InPow(t, 4));
        case Ease::OutQuart:
            return static_cast<float>(OutPow(t, 4));
        case Ease::InOutQuart:
            return static_cast<float>(InOutPow(t, 4));
        case Ease::InQuint:
            return static_cast<float>(InPow(t, 5));
        case Ease::OutQuint:
            return static_cast<float>(OutPow(t, 5));
        case Ease::InOutQuint:
            return static_cast<float>(InOutPow(t, 5));
        case Ease::InExpo:
            // The power is still about 0.001 at t = 0, so the start is pinned to 0; OutExpo pins
            // its end for the same reason.
            return t <= 0.0 ? 0.0f : static_cast<float>(std::pow(2.0, 10.0 * (t - 1.0)));
        case Ease::OutExpo:
            return t >= 1.0 ? 1.0f : static_cast<float>(1.0 - std::pow(2.0, -10.0 * t));
        case Ease::InOutExpo:
            if (t <= 0.0) return 0.0f;
            if (t >= 1.0) return 1.0f;
            return static_cast<float>(t < 0.5 ? 0.5 * std::pow(2.0, 20.0 * t - 10.0)
                                              : 1.0 - 0.5 * std::pow(2.0, -20.0 * t + 10.0));
        case Ease::InCirc:
            // fmax keeps the root's argument from going below zero when t lies slightly outside
            // 0..1, which would give NaN.
            return static_cast<float>(1.0 - std::sqrt(std::fmax(0.0, 1.0 - t * t)));
        case Ease::OutCirc:
            return static_cast<float>(std::sqrt(std::fmax(0.0, 1.0 - (t - 1.0) * (t - 1.0))));
        case Ease::InOutCirc:
            return static_cast<float>(
                t < 0.5 ? 0.5 * (1.0 - std::sqrt(std::fmax(0.0, 1.0 - 4.0 * t * t)))
                        : 0.5 * (std::sqrt(std::fmax(0.0, 1.0 - (2.0 * t - 2.0) * (2.0 * t - 2.0))) + 1.0));
        case Ease::InElastic:
            // The elastic helpers divide by the period, so zero or less is replaced here before
            // the call.
            return static_cast<float>(InElastic(t, s, period > 0.0f ? period : 0.3));
        case Ease::OutElastic:
            return static_cast<float>(OutElastic(t, s, period > 0.0f ? period : 0.3));
        case Ease::InOutElastic:
            return static_cast<float>(InOutElastic(t, s, period > 0.0f ? period : 0.45));
        case Ease::InBack:
            // Dips below 0 first: with s = 1.70158, t = 0.1 gives about -0.0143. OutBack mirrors
            // this and rises above 1 before settling.
            return static_cast<float>(t * t * ((s + 1.0) * t - s));
        case Ease::OutBack: {
            const double u = t - 1.0;
            return static_cast<float>(u * u * ((s + 1.0) * u + s) + 1.0);
        }
        case Ease::InOutBack: {
            const double k = s * 1.525;
            double u = t * 2.0;
            // Both halves give 0.5 at the midpoint whatever k is, so changing the overshoot does
            // not open a gap there.
            if (u < 1.0) return static_cast<float>(0.5 * (u * u * ((k + 1.0) * u - k)));
            u -= 2.0;
            return static_cast<float>(0.5 * (u * u * ((k + 1.0) * u + k) + 2.0));
        }
        case Ease::InBounce:
            return static_cast<float>(1.0 - OutBounce(1.0 - t));
        case Ease::OutBounce:
            return static_cast<float>(OutBounce(t));
        case Ease::InOutBounce:
            return static_cast<float>(t < 0.5 ? 0.5 * (1.0 - OutBounce(1.0 - 2.0 * t))
                                              : 0.5 * OutBounce(2.0 * t - 1.0) + 0.5);
    }
    // Reached only with a value that is not an enumerator, which then behaves as linear.
    return time;
}

}  // namespace engine
