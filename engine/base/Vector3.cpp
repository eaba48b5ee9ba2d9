/*
 * Computes the Vector3 operations that need more than componentwise arithmetic: interpolation,
 * damping, projection, angles and text. Inputs go in by value and results come back as return
 * values, except that SmoothDamp also updates the caller's velocity. Near-zero lengths and
 * directions that line up get branches of their own, because the general formulas would divide by
 * almost nothing there.
 */
#include "engine/base/Vector3.h"

#include "engine/base/Format.h"

namespace engine {

namespace {
constexpr double kRad2Deg = 180.0 / 3.14159265358979323846;
}

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

// Splits both vectors into length and unit direction, turns the direction through a fraction t of
// the angle and blends the lengths separately. From (1,0,0) to (0,3,0) at t = 0.5 the length is 2
// and the angle 45 degrees, giving about (1.41, 1.41, 0).
Vector3 Vector3::SlerpUnclamped(Vector3 a, Vector3 b, float t) {
    const float ma = a.magnitude();
    const float mb = b.magnitude();
    if (ma < 1e-6f || mb < 1e-6f) return LerpUnclamped(a, b, t);
    const Vector3 da = a / ma;
    const Vector3 db = b / mb;
    const float length = Mathf::LerpUnclamped(ma, mb, t);
    // Rounding can push the dot product of two unit vectors just past 1, where acos returns NaN.
    const float dot = Mathf::Clamp(Dot(da, db), -1.0f, 1.0f);
    // What is left of db without its part along da is the second axis of the plane of rotation.
    Vector3 ortho = db - da * dot;
    if (ortho.sqrMagnitude() < 1e-12f) {
        if (dot > 0.0f) return LerpUnclamped(da, db, t).normalized() * length;
        // Opposite directions: any perpendicular plane will do; prefer one containing the up axis.
        ortho = Cross(da, std::fabs(da.y) < 0.99f ? up : right);
    }
    ortho.Normalize();
    const float theta = std::acos(dot) * t;
    return (da * std::cos(theta) + ortho * std::sin(theta)) * length;
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    const Vector3 d = target - current;
    const float m = d.magnitude();
    // The zero test matters for a negative step, which would otherwise reach 0 / 0 when already at
    // the target.
    if (m <= maxDistanceDelta || m == 0.0f) return target;
    return current + d / m * maxDistanceDelta;
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // A rational approximation of e^-x, so the decay stays below 1 for positive x.
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const Vector3 originalTarget = target;
    const Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    // Moved along with the clamped change, so that target + change is still current.
    target = current - change;
    const Vector3 temp = (currentVelocity + change * omega) * deltaTime;
    currentVelocity = (currentVelocity - temp * omega) * exp;
    Vector3 output = target + (change + temp) * exp;
    // A positive product means the step went past the real target; it then lands there and stops.
    if (Dot(originalTarget - current, output - originalTarget) > 0.0f) {
        output = originalTarget;
        currentVelocity = zero;
    }
    return output;
}

Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
    const float sq = Dot(onNormal, onNormal);
    if (sq < 1e-20f) return zero;
    return onNormal * (Dot(v, onNormal) / sq);
}

Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) { return v - Project(v, planeNormal); }

float Vector3::Angle(Vector3 from, Vector3 to) {
    // Widened before multiplying: two squared lengths of 1e20 would overflow a float.
    const double denom = std::sqrt(static_cast<double>(from.sqrMagnitude()) * to.sqrMagnitude());
    if (denom < 1e-15) return 0.0f;
    const double dot = static_cast<double>(from.x) * to.x + static_cast<double>(from.y) * to.y +
                       static_cast<double>(from.z) * to.z;
    return static_cast<float>(std::acos(std::clamp(dot / denom, -1.0, 1.0)) * kRad2Deg);
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    // A zero product counts as positive, so opposite vectors give 180, not -180.
    const float sign = Dot(axis, Cross(from, to)) >= 0.0f ? 1.0f : -1.0f;
    return Angle(from, to) * sign;
}

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
    const float sq = v.sqrMagnitude();
    if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
    return v;
}

std::string Vector3::ToString() const { return ToString("F2"); }

std::string Vector3::ToString(const char* spec) const {
    const std::string s(spec);
    return Format("({0:" + s + "}, {1:" + s + "}, {2:" + s + "})", x, y, z);
}

}  // namespace engine
