/*
 * Builds, converts and blends rotations. The maths widens float arguments to the double types
 * QuatD and Vec3D, works there and narrows on return. Directions become rotations through
 * FromBasis or, for the shortest arc, FromToD. Euler and AngleAxis share AxisAngleD, and
 * eulerAngles reads its angles from the matrix of Euler's multiplication order, so those two have
 * to change together. Degenerate input such as a zero axis yields the identity instead of a
 * division by a length near zero.
 */
#include "engine/base/Quaternion.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Format.h"

namespace engine {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg2Rad = kPi / 180.0;
constexpr double kRad2Deg = 180.0 / kPi;

// Intermediate maths in double so that round trips through angles keep single precision intact.
struct QuatD {
    double x, y, z, w;

    static QuatD From(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
    Quaternion ToFloat() const {
        return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z), static_cast<float>(w)};
    }
    QuatD operator*(const QuatD& b) const {
        return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y + y * b.w + z * b.x - x * b.z,
                w * b.z + z * b.w + x * b.y - y * b.x, w * b.w - x * b.x - y * b.y - z * b.z};
    }
    double Dot(const QuatD& b) const { return x * b.x + y * b.y + z * b.z + w * b.w; }
    QuatD Normalized() const {
        const double n = std::sqrt(Dot(*this));
        if (n < 1e-12) return {0, 0, 0, 1};
        return {x / n, y / n, z / n, w / n};
    }
};

struct Vec3D {
    double x, y, z;
    static Vec3D From(Vector3 v) { return {v.x, v.y, v.z}; }
    double Dot(const Vec3D& b) const { return x * b.x + y * b.y + z * b.z; }
    Vec3D Cross(const Vec3D& b) const { return {y * b.z - z * b.y, z * b.x - x * b.z, x * b.y - y * b.x}; }
    double Length() const { return std::sqrt(Dot(*this)); }
    Vec3D operator/(double s) const { return {x / s, y / s, z / s}; }
};

QuatD AxisAngleD(double x, double y, double z, double radians) {
    // Half the angle goes in because a rotation applies its quaternion twice, as q * v * conj(q).
    // The axis must already have unit length, or the result is not a unit quaternion.
    const double s = std::sin(radians * 0.5);
    return {x * s, y * s, z * s, std::cos(radians * 0.5)};
}

// Rotation whose columns are the unit basis vectors right, up and forward.
QuatD FromBasis(const Vec3D& r, const Vec3D& u, const Vec3D& f) {
    const double m00 = r.x, m01 = u.x, m02 = f.x;
    const double m10 = r.y, m11 = u.y, m12 = f.y;
    const double m20 = r.z, m21 = u.z, m22 = f.z;
    const double trace = m00 + m11 + m22;
    QuatD q;
    // Each branch makes s four times one component and divides by it, so the branches pick a
    // component that is well away from zero. The identity has trace 3, so s = 4 and w = 1; a half
    // turn about y has trace -1 and m11 = 1, so s = 4 and y = 1 while w is 0.
    if (trace > 0.0) {
        const double s = std::sqrt(trace + 1.0) * 2.0;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25 * s};
    } else if (m00 > m11 && m00 > m22) {
        const double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
        q = {0.25 * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
        q = {(m01 + m10) / s, 0.25 * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25 * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

QuatD FromToD(Vec3D from, Vec3D to) {
    const double lf = from.Length();
    const double lt = to.Length();
    if (lf < 1e-12 || lt < 1e-12) return {0, 0, 0, 1};
    from = from / lf;
    to = to / lt;
    // Rounding can push the dot product of two unit vectors slightly past 1, which would make the
    // square root below invalid near -1.
    const double d = std::clamp(from.Dot(to), -1.0, 1.0);
    if (d > 1.0 - 1e-12) return {0, 0, 0, 1};
    if (d < -1.0 + 1e-9) {
        // Half turn about any axis perpendicular to from.
        Vec3D axis = Vec3D{1, 0, 0}.Cross(from);
        // The cross product with x vanishes when from itself lies along x, so y is used instead.
        if (axis.Length() < 1e-6) axis = Vec3D{0, 1, 0}.Cross(from);
        axis = axis / axis.Length();
        return {axis.x, axis.y, axis.z, 0.0};
    }
    const Vec3D c = from.Cross(to);
    // s is twice the cosine of the half angle. The cross product has length sin(angle), so
    // dividing by s leaves the sine of the half angle, and s * 0.5 is w. For a right angle d = 0,
    // s = 1.414 and w = 0.707.
    const double s = std::sqrt((1.0 + d) * 2.0);
    return QuatD{c.x / s, c.y / s, c.z / s, s * 0.5}.Normalized();
}

float WrapDegrees(double deg) {
    deg = std::fmod(deg, 360.0);
    if (deg < 0.0) deg += 360.0;
    float f = static_cast<float>(deg);
    // A tiny negative angle such as -1e-9 becomes just under 360 in double but rounds to 360 as a
    // float; this keeps the result below 360.
    if (f >= 360.0f) f = 0.0f;
    return f;
}

}  // namespace

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    const QuatD qx = AxisAngleD(1, 0, 0, xDeg * kDeg2Rad);
    const QuatD qy = AxisAngleD(0, 1, 0, yDeg * kDeg2Rad);
    const QuatD qz = AxisAngleD(0, 0, 1, zDeg * kDeg2Rad);
    return (qy * qx * qz).ToFloat();
}

Vector3 Quaternion::eulerAngles() const {
    const QuatD q = QuatD::From(*this).Normalized();
    // Elements of the rotation matrix R = Ry * Rx * Rz (row, column).
    const double m00 = 1.0 - 2.0 * (q.y * q.y + q.z * q.z);
    const double m02 = 2.0 * (q.x * q.z + q.w * q.y);
    const double m10 = 2.0 * (q.x * q.y + q.w * q.z);
    const double m11 = 1.0 - 2.0 * (q.x * q.x + q.z * q.z);
    const double m12 = 2.0 * (q.y * q.z - q.w * q.x);
    const double m20 = 2.0 * (q.x * q.z - q.w * q.y);
    const double m22 = 1.0 - 2.0 * (q.x * q.x + q.y * q.y);
    const double sinX = std::clamp(-m12, -1.0, 1.0);
    // m10 and m11 are cos(x) times the sine and cosine of z, so their length is |cos(x)|. Being
    // non-negative, it keeps pitch within -90 to 90: Euler(100, 0, 0) comes back as (80, 180,
    // 180), the same rotation.
    const double cosX = std::sqrt(m10 * m10 + m11 * m11);
    double x, y, z;
    if (cosX > 1e-6) {
        x = std::atan2(sinX, cosX);
        y = std::atan2(m02, m22);
        z = std::atan2(m10, m11);
    } else {
        // Looking straight up or down: yaw and roll share an axis, so all of it goes to the yaw.
        x = sinX > 0.0 ? kPi / 2.0 : -kPi / 2.0;
        // With cos(x) near zero, m02 and m22 vanish too and cannot supply the yaw. Once roll is
        // set to 0, m00 and -m20 are the cosine and sine of y.
        y = std::atan2(-m20, m00);
        z = 0.0;
    }
    return {WrapDegrees(x * kRad2Deg), WrapDegrees(y * kRad2Deg), WrapDegrees(z * kRad2Deg)};
}

Quaternion Quaternion::AngleAxis(float angleDeg, Vector3 axis) {
    const Vec3D a = Vec3D::From(axis);
    const double len = a.Length();
    if (len < 1e-12) return identity;
    return AxisAngleD(a.x / len, a.y / len, a.z / len, angleDeg * kDeg2Rad).ToFloat();
}

void Quaternion::ToAngleAxis(float& angleDeg, Vector3& axis) const {
    const QuatD q = QuatD::From(*this).Normalized();
    const double s = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
    if (s < 1e-9) {
        angleDeg = 0.0f;
        axis = Vector3::right;
        return;
    }
    // s is not negative, so atan2 lies in [0, pi] and a negative w gives more than 180 degrees:
    // the negated quaternion of 90 about +y reads as 270 about -y.
    angleDeg = static_cast<float>(2.0 * std::atan2(s, q.w) * kRad2Deg);
    axis = {static_cast<float>(q.x / s), static_cast<float>(q.y / s), static_cast<float>(q.z / s)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 upwards) {
    Vec3D f = Vec3D::From(forward);
    const double lf = f.Length();
    if (lf < 1e-12) return identity;
    f = f / lf;
    Vec3D r = Vec3D::From(upwards).Cross(f);
    const double lr = r.Length();
    // A zero upwards also lands here, since its cross product has no length.
    if (lr < 1e-9) return FromToD({0, 0, 1}, f).ToFloat();
    r = r / lr;
    // f and r are perpendicular unit vectors, so u needs no normalizing.
    const Vec3D u = f.Cross(r);
    return FromBasis(r, u, f).ToFloat();
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    return FromToD(Vec3D::From(from), Vec3D::From(to)).ToFloat();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    const QuatD qa = QuatD::From(a).Normalized();
    QuatD qb = QuatD::From(b).Normalized();
    double d = qa.Dot(qb);
    // q and -q are the same rotation, so flipping one sign selects the shorter arc.
    if (d < 0.0) {
        qb = {-qb.x, -qb.y, -qb.z, -qb.w};
        d = -d;
    }
    double wa, wb;
    if (d > 0.9999995) {
        // Nearly the same rotation: linear blend avoids dividing by a vanishing sine.
        wa = 1.0 - t;
        wb = t;
    } else {
        const double theta = std::acos(std::min(d, 1.0));
        const double s = std::sin(theta);
        // The weights keep the turning speed constant in t. With theta = 60 degrees and t = 0.5,
        // both are 0.5 / 0.866 = 0.577.
        wa = std::sin((1.0 - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    return QuatD{qa.x * wa + qb.x * wb, qa.y * wa + qb.y * wb, qa.z * wa + qb.z * wb, qa.w * wa + qb.w * wb}
        .Normalized()
        .ToFloat();
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
    const QuatD qa = QuatD::From(a);
    QuatD qb = QuatD::From(b);
    if (qa.Dot(qb) < 0.0) qb = {-qb.x, -qb.y, -qb.z, -qb.w};
    const double s = 1.0 - t;
    // Blending along the chord makes the turning speed vary with t, unlike Slerp: a quarter of the
    // way from 0 to 90 degrees about one axis gives about 21.6 degrees, not 22.5.
    return QuatD{qa.x * s + qb.x * t, qa.y * s + qb.y * t, qa.z * s + qb.z * t, qa.w * s + qb.w * t}
        .Normalized()
        .ToFloat();
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    // Equal rotations must leave here, before the division by angle.
    if (angle == 0.0f) return to;
    // For rotations 90 degrees apart and a limit of 30, t is 1/3. The cap at 1 prevents overshoot;
    // a negative limit gives a negative t and turns away from the target.
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

Quaternion Quaternion::Inverse(Quaternion q) {
    // n is the squared length, so non-unit input also gets its true inverse: length 2 gives length
    // 0.5.
    const double n = QuatD::From(q).Dot(QuatD::From(q));
    if (n == 0.0) return identity;
    return QuatD{-q.x / n, -q.y / n, -q.z / n, q.w / n}.ToFloat();
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    const QuatD qa = QuatD::From(a).Normalized();
    const QuatD qb = QuatD::From(b).Normalized();
    // Angle of the relative rotation conj(a) * b; atan2 keeps small angles exact where acos of a dot would not.
    const QuatD r = QuatD{-qa.x, -qa.y, -qa.z, qa.w} * qb;
    const double s = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
    // Taking |w| treats q and -q alike and limits the result to 0 to 180 degrees.
    return static_cast<float>(2.0 * std::atan2(s, std::fabs(r.w)) * kRad2Deg);
}

Quaternion Quaternion::Normalize(Quaternion q) {
    const double n = std::sqrt(QuatD::From(q).Dot(QuatD::From(q)));
    if (n < 1e-6) return identity;
    return QuatD{q.x / n, q.y / n, q.z / n, q.w / n}.ToFloat();
}

std::string Quaternion::ToString() const { return ToString("F5"); }

std::string Quaternion::ToString(const char* spec) const {
    // The spec is spliced into each placeholder: "F2" produces "{0:F2}" and so on.
    const std::string s(spec);
    return Format("({0:" + s + "}, {1:" + s + "}, {2:" + s + "}, {3:" + s + "})", x, y, z, w);
}

}  // namespace engine
