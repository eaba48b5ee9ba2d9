/*
 * Provides stateless float and int helpers for interpolation, stepping, angles, wrapping and
 * powers of two. The angle functions work in degrees and build on DeltaAngle, which in turn rests
 * on Repeat, so a change to the wrapping reaches them too. SmoothDamp is the one helper that
 * carries something between calls, through the velocity the caller keeps.
 */
#pragma once
// Scalar helpers in single precision, named as game scripts know them.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

struct Mathf {
    static constexpr float PI = 3.14159265358979f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();
    // Smallest positive subnormal, as Unity-style scripts expect.
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();

    static float Abs(float v) { return std::fabs(v); }
    static int Abs(int v) { return v < 0 ? -v : v; }
    // If either operand is NaN the comparison fails and b is returned, so operand order matters;
    // Max behaves alike.
    static constexpr float Min(float a, float b) { return a < b ? a : b; }
    static constexpr float Max(float a, float b) { return a > b ? a : b; }
    static constexpr int Min(int a, int b) { return a < b ? a : b; }
    static constexpr int Max(int a, int b) { return a > b ? a : b; }
    static float Sqrt(float v) { return std::sqrt(v); }
    static float Sin(float v) { return std::sin(v); }
    static float Cos(float v) { return std::cos(v); }
    static float Tan(float v) { return std::tan(v); }
    static float Asin(float v) { return std::asin(v); }
    static float Acos(float v) { return std::acos(v); }
    static float Atan(float v) { return std::atan(v); }
    static float Atan2(float y, float x) { return std::atan2(y, x); }
    static float Pow(float b, float e) { return std::pow(b, e); }
    static float Exp(float v) { return std::exp(v); }
    static float Log(float v) { return std::log(v); }
    static float Log(float v, float base) { return std::log(v) / std::log(base); }
    static float Log10(float v) { return std::log10(v); }
    static float Floor(float v) { return std::floor(v); }
    static float Ceil(float v) { return std::ceil(v); }
    // Halves round to the even neighbour (1.5 -> 2, 2.5 -> 2), as in .NET.
    static float Round(float v) { return std::nearbyint(v); }
    // The rounded value must fit in int for this and the two conversions below, as C++ leaves
    // other float-to-int casts undefined.
    static int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
    static int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
    static int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
    // 1 for zero and positive values, -1 for negative ones.
    static constexpr float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }

    // The lower bound is tested first and wins if the bounds are swapped. NaN fails both tests and
    // passes through.
    static constexpr float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static constexpr int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static constexpr float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }

    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // 0 when a == b.
    static constexpr float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
    // Takes the short way round and does not wrap the result: from 350 to 10 at t = 0.5 the
    // difference is 20, giving 360.
    static float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

    // Returns target itself once within reach, so repeated steps end exactly on it. A negative
    // maxDelta moves away from target.
    static float MoveTowards(float current, float target, float maxDelta) {
        if (std::fabs(target - current) <= maxDelta) return target;
        return current + Sign(target - current) * maxDelta;
    }
    // Steps along the shorter arc: 350 towards 10 by 5 has delta 20 and gives 355. Within reach it
    // returns target as passed, not an equivalent angle.
    static float MoveTowardsAngle(float current, float target, float maxDelta) {
        const float delta = DeltaAngle(current, target);
        if (-maxDelta < delta && delta < maxDelta) return target;
        return MoveTowards(current, current + delta, maxDelta);
    }
    // Shortest signed difference between two angles in degrees, in (-180, 180].
    static float DeltaAngle(float current, float target) {
        // From 10 to 350 this wraps to 340, and subtracting 360 gives -20.
        float delta = Repeat(target - current, 360.0f);
        if (delta > 180.0f) delta -= 360.0f;
        return delta;
    }

    // Eases with 3t^2 - 2t^3, which is flat at both ends: from 0 to 10 at t = 0.25 the weight is
    // 0.15625 and the result 1.5625.
    static constexpr float SmoothStep(float from, float to, float t) {
        t = Clamp01(t);
        t = -2.0f * t * t * t + 3.0f * t * t;
        return to * t + from * (1.0f - t);
    }

    // Critically damped spring towards target (Game Programming Gems 4, 1.10); deltaTime is explicit because the
    // maths layer knows no clock. Never overshoots the target.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                            float deltaTime) {
        // The floor keeps the division below finite for a zero or negative smoothTime.
        smoothTime = Max(0.0001f, smoothTime);
        const float omega = 2.0f / smoothTime;
        const float x = omega * deltaTime;
        // A rational approximation of e^-x, which avoids calling the exponential function.
        const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
        const float originalTarget = target;
        const float maxChange = maxSpeed * smoothTime;
        float change = Clamp(current - target, -maxChange, maxChange);
        // Pulls the working target closer when the distance was clamped, which is how maxSpeed
        // takes effect; the real one stays in originalTarget for the overshoot test.
        target = current - change;
        const float temp = (currentVelocity + omega * change) * deltaTime;
        currentVelocity = (currentVelocity - omega * temp) * exp;
        float output = target + (change + temp) * exp;
        // True when rising and already above the target, or when not rising and at or below it.
        // Both mean the target was reached or passed, so the value snaps and the velocity is
        // cleared.
        if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
            output = originalTarget;
            currentVelocity = 0.0f;
        }
        return output;
    }

    // Equal within a relative tolerance (or a tiny absolute one near zero).
    static bool Approximately(float a, float b) {
        // The comparison is strict, so without the absolute term 0 would not equal 0.
        return std::fabs(b - a) < Max(1e-6f * Max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
    }

    // t wrapped into [0, length).
    static float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
    // t bounced between 0 and length.
    static float PingPong(float t, float length) {
        // With length 3 and t = 4, the period is 6, t stays 4 and the result is 3 - |4 - 3| = 2.
        t = Repeat(t, length * 2.0f);
        return length - std::fabs(t - length);
    }

    // v & (v - 1) clears the lowest set bit, leaving nothing when there was one: 8 & 7 is 0, 6 & 5
    // is 4.
    static constexpr bool IsPowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }
    static constexpr int NextPowerOfTwo(int v) {
        if (v <= 1) return 1;
        // Starting from v - 1 keeps exact powers unchanged. The shifts fill the bits below the
        // highest one: 9 gives 8, then 15, then 16. The result fits in int for v up to 2^30.
        std::uint32_t u = static_cast<std::uint32_t>(v - 1);
        u |= u >> 1; u |= u >> 2; u |= u >> 4; u |= u >> 8; u |= u >> 16;
        return static_cast<int>(u + 1);
    }
    static constexpr int ClosestPowerOfTwo(int v) {
        if (v <= 1) return 1;
        const int next = NextPowerOfTwo(v);
        const int prev = next >> 1;
        // A tie goes up: 6 lies 2 from both 4 and 8 and returns 8, while 5 returns 4.
        return (v - prev) < (next - v) ? prev : next;
    }
};

}  // namespace engine
