#pragma once
// Rotations as unit quaternions (x, y, z, w). Left-handed, y up, +z forward; Euler angles are degrees applied
// z first, then x, then y (roll, pitch, yaw), so Euler(0, 90, 0) * forward == right and Euler(90, 0, 0) * forward
// == down. `==` compares components exactly (q and -q are the same rotation but compare unequal; use Dot or
// Angle to compare rotations).

#include <string>

#include "engine/base/Vector3.h"

namespace engine {

struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    // Identity.
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static const Quaternion identity;

    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }

    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    // Each angle in [0, 360); Euler(q.eulerAngles()) is q (or -q). At pitch +-90 the roll is folded into the yaw.
    Vector3 eulerAngles() const;
    void SetEulerAngles(Vector3 degrees) { *this = Euler(degrees); }

    // Rotation of angle degrees about axis (normalized here); identity for a zero axis.
    static Quaternion AngleAxis(float angleDeg, Vector3 axis);
    // Angle in [0, 360] degrees and a unit axis; the identity gives angle 0 and axis right.
    void ToAngleAxis(float& angleDeg, Vector3& axis) const;
    // Rotation whose +z looks along forward and whose +y lies in the plane of forward and upwards. Identity for a
    // zero forward; when upwards is parallel to forward, the shortest rotation from +z to forward.
    static Quaternion LookRotation(Vector3 forward, Vector3 upwards = Vector3::up);
    void SetLookRotation(Vector3 forward, Vector3 upwards = Vector3::up) { *this = LookRotation(forward, upwards); }
    // Shortest rotation taking direction from onto direction to; identity when either is zero.
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    void SetFromToRotation(Vector3 from, Vector3 to) { *this = FromToRotation(from, to); }

    // Interpolations take the short way round; t is clamped to [0, 1] except in the Unclamped forms.
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);

    static Quaternion Inverse(Quaternion q);
    static constexpr float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // Angle in degrees between two rotations.
    static float Angle(Quaternion a, Quaternion b);
    // Unit length; identity when the quaternion is (nearly) zero.
    static Quaternion Normalize(Quaternion q);
    Quaternion normalized() const { return Normalize(*this); }
    void Normalize() { *this = Normalize(*this); }

    // a * b rotates by b first, then by a.
    constexpr Quaternion operator*(Quaternion b) const {
        return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y + y * b.w + z * b.x - x * b.z,
                w * b.z + z * b.w + x * b.y - y * b.x, w * b.w - x * b.x - y * b.y - z * b.z};
    }
    Quaternion& operator*=(Quaternion b) { return *this = *this * b; }
    // The point rotated by this quaternion (assumed unit length).
    constexpr Vector3 operator*(Vector3 v) const {
        const float tx = 2.0f * (y * v.z - z * v.y);
        const float ty = 2.0f * (z * v.x - x * v.z);
        const float tz = 2.0f * (x * v.y - y * v.x);
        return {v.x + w * tx + (y * tz - z * ty), v.y + w * ty + (z * tx - x * tz), v.z + w * tz + (x * ty - y * tx)};
    }
    constexpr bool operator==(const Quaternion&) const = default;

    // "(0.00000, 0.00000, 0.00000, 1.00000)"
    std::string ToString() const;
    std::string ToString(const char* spec) const;
};

inline constexpr Quaternion Quaternion::identity{0.0f, 0.0f, 0.0f, 1.0f};

}  // namespace engine
