/*
 * Implements the Vector2 operations that need square roots, angles or text formatting.
 */
#include "engine/base/Vector2.h"

#include "engine/base/Format.h"

namespace engine {

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
    const Vector2 d = target - current;
    const float m = d.magnitude();
    // Returning target itself avoids overshoot and a division by zero. From (0,0) to (3,4) with a
    // step of 1, m is 5 and the result is (0.6, 0.8).
    if (m <= maxDistanceDelta || m == 0.0f) return target;
    return current + d / m * maxDistanceDelta;
}

float Vector2::Angle(Vector2 from, Vector2 to) {
    const double denom = std::sqrt(static_cast<double>(from.sqrMagnitude()) * to.sqrMagnitude());
    if (denom < 1e-15) return 0.0f;
    // Rounding can push the quotient just past 1, where acos would give NaN.
    const double c = std::clamp(static_cast<double>(Dot(from, to)) / denom, -1.0, 1.0);
    return static_cast<float>(std::acos(c) * (180.0 / 3.14159265358979323846));
}

float Vector2::SignedAngle(Vector2 from, Vector2 to) {
    // A zero cross product counts as positive, so opposite vectors give +180.
    const float sign = from.x * to.y - from.y * to.x >= 0.0f ? 1.0f : -1.0f;
    return Angle(from, to) * sign;
}

Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) {
    const float sq = v.sqrMagnitude();
    if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
    return v;
}

std::string Vector2::ToString() const { return ToString("F2"); }

std::string Vector2::ToString(const char* spec) const {
    const std::string s(spec);
    return Format("({0:" + s + "}, {1:" + s + "})", x, y);
}

}  // namespace engine
