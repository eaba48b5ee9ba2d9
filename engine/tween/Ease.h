#pragma once
// Eases: how a tween's time maps to its progress. The numbers are a contract with the scripts and never change:
// 0 unset (the default ease, out-quad), 1 linear, then In, Out and InOut of Sine 2-4, Quad 5-7, Cubic 8-10,
// Quart 11-13, Quint 14-16, Expo 17-19, Circ 20-22, Elastic 23-25, Back 26-28 and Bounce 29-31.

#include <functional>

namespace engine {

enum class Ease : int {
    Unset = 0,
    Linear = 1,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};
static_assert(static_cast<int>(Ease::OutBack) == 27 && static_cast<int>(Ease::InOutBounce) == 31);

// A native ease: (elapsed time, duration, overshoot or amplitude, period) -> progress, 0 at the start, 1 at
// the end (it may leave 0..1 in between).
using EaseFunction = std::function<float(float time, float duration, float overshootOrAmplitude, float period)>;

struct Eases {
    static constexpr Ease Default = Ease::OutQuad;
    // The back eases' standard overshoot.
    static constexpr float DefaultOvershoot = 1.70158f;

    static bool IsValid(Ease ease) { return static_cast<int>(ease) >= 0 && static_cast<int>(ease) <= 31; }
    // std::invalid_argument for a number outside 0..31.
    static Ease FromNumber(int number);
    // Unset reads as the default ease.
    static Ease Resolve(Ease ease) { return ease == Ease::Unset ? Default : ease; }
    // The overshoot (back) or amplitude (elastic) an ease uses when none is given.
    static float DefaultOvershootOrAmplitude(Ease ease);

    // Progress at normalised time t (0..1). overshootOrAmplitude: the back overshoot, or the elastic amplitude
    // (below 1 counts as 1); period: the elastic period as a fraction of the duration (0 or less: 0.3, and
    // 0.45 for in-out). Other eases ignore both.
    static float Evaluate(Ease ease, float t, float overshootOrAmplitude, float period);
    static float Evaluate(Ease ease, float t) { return Evaluate(ease, t, DefaultOvershootOrAmplitude(ease), 0.0f); }
};

}  // namespace engine
