/*
 * Pins down the conventions of the math types: rotation order, handedness, matrix layout, clip
 * space, edge rules and text forms. Most tests walk a table of hand-computed cases and compare
 * with a tolerance, using exact equality where the result must be exact. Rotations are compared by
 * the angle between them, vectors by component. Later tests build on earlier ones, since the
 * matrix checks take quaternion results as their reference.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/Maths.h"

namespace {

using engine::Bounds;
using engine::Mathf;
using engine::Matrix4x4;
using engine::Quaternion;
using engine::Ray;
using engine::Rect;
using engine::Vector3;
using engine::Vector4;

// The tolerance is absolute and applies to each component. Every message prints both whole
// vectors, so a single bad component is seen in context.
void ExpectNear(Vector3 actual, Vector3 expected, float tol = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tol) << actual.ToString("F5") << " vs " << expected.ToString("F5");
    EXPECT_NEAR(actual.y, expected.y, tol) << actual.ToString("F5") << " vs " << expected.ToString("F5");
    EXPECT_NEAR(actual.z, expected.z, tol) << actual.ToString("F5") << " vs " << expected.ToString("F5");
}

// Measures the angle between the rotations instead of comparing components, because q and -q are
// the same rotation with every sign flipped.
void ExpectSameRotation(Quaternion a, Quaternion b, float tolDeg = 1e-3f) {
    EXPECT_LT(Quaternion::Angle(a, b), tolDeg) << a.ToString() << " vs " << b.ToString();
}

TEST(Quaternion, EulerAppliesZThenXThenY) {
    struct Case {
        // Angles in degrees: x is pitch, y is yaw, z is roll.
        Vector3 euler;
        Vector3 input;
        Vector3 expected;
    };
    const std::vector<Case> cases = {
        {{0, 90, 0}, Vector3::forward, Vector3::right},
        {{90, 0, 0}, Vector3::forward, Vector3::down},
        {{0, 0, 90}, Vector3::right, Vector3::up},
        // Right stays put under the pitch, then the yaw turns it to back; the other order would give up.
        {{90, 90, 0}, Vector3::right, Vector3::back},
        // Roll turns right to up, the pitch then tips up to forward, the yaw turns forward to right.
        {{90, 90, 90}, Vector3::right, Vector3::right},
        {{0, 180, 0}, {1, 2, 3}, {-1, 2, -3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.euler.ToString());
        ExpectNear(Quaternion::Euler(c.euler) * c.input, c.expected);
    }
}

TEST(Quaternion, EulerAnglesRoundTrip) {
    struct Case {
        Vector3 in;
        // For example -45 becomes 315, and 725 loses two full turns to become 5.
        Vector3 out;  // each angle wrapped into [0, 360)
    };
    // Every pitch here lies strictly between -90 and 90. Outside that range another set of three
    // angles can describe the same rotation, and comparing angle by angle would fail on a correct
    // result.
    const std::vector<Case> cases = {
        {{0, 0, 0}, {0, 0, 0}},
        {{10, 20, 30}, {10, 20, 30}},
        {{-45, 200, -10}, {315, 200, 350}},
        {{89, 359, 1}, {89, 359, 1}},
        {{-89.5f, 123.25f, 271}, {270.5f, 123.25f, 271}},
        {{30, 725, 0}, {30, 5, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in.ToString());
        const Vector3 back = Quaternion::Euler(c.in).eulerAngles();
        // Looser than the default, because yaw and roll become sensitive to float rounding as the
        // pitch nears 90 degrees.
        ExpectNear(back, c.out, 2e-3f);
        ExpectSameRotation(Quaternion::Euler(back), Quaternion::Euler(c.in));
    }
    // Straight up or down: the angles differ but the rotation survives.
    for (const Vector3 gimbal : {Vector3(90, 30, 40), Vector3(-90, 10, 75)}) {
        // At a pitch of 90 or -90, yaw and roll turn about the same axis, so only their
        // combination can be recovered. The test therefore compares rotations, with a wider
        // tolerance in degrees.
        ExpectSameRotation(Quaternion::Euler(Quaternion::Euler(gimbal).eulerAngles()), Quaternion::Euler(gimbal), 0.05f);
    }
}

TEST(Quaternion, LookRotationAndFromTo) {
    struct Case {
        Vector3 forward;
        Vector3 up;
        Quaternion expected;
    };
    // The length of forward does not matter, as the (0, 0, -5) row shows, and a zero forward
    // yields identity. With up set to right the view rolls by -90, because that roll carries up
    // onto right.
    const std::vector<Case> cases = {
        {Vector3::forward, Vector3::up, Quaternion::identity},
        {Vector3::right, Vector3::up, Quaternion::Euler(0, 90, 0)},
        {{0, 0, -5}, Vector3::up, Quaternion::Euler(0, 180, 0)},
        {Vector3::down, Vector3::forward, Quaternion::Euler(90, 0, 0)},
        {Vector3::forward, Vector3::right, Quaternion::Euler(0, 0, -90)},
        {Vector3::zero, Vector3::up, Quaternion::identity},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.forward.ToString() + " up " + c.up.ToString());
        ExpectSameRotation(Quaternion::LookRotation(c.forward, c.up), c.expected);
    }
    // Up parallel to forward still looks along forward.
    ExpectNear(Quaternion::LookRotation(Vector3::up, Vector3::up) * Vector3::forward, Vector3::up);
    // A slanted up vector is made perpendicular, keeping its side.
    const Quaternion q = Quaternion::LookRotation({1, 0, 1}, {0.3f, 1, 0});
    ExpectNear(q * Vector3::forward, Vector3(1, 0, 1).normalized());
    EXPECT_NEAR(Vector3::Dot(q * Vector3::up, Vector3(1, 0, 1).normalized()), 0.0f, 1e-5f);
    // Removing the part along forward turns (0.3, 1, 0) into (0.15, 1, -0.15), whose normalized y
    // is about 0.98. A flipped up vector would be negative here.
    EXPECT_GT((q * Vector3::up).y, 0.9f);

    // The last two pairs point in opposite directions. Their cross product is zero and gives no
    // axis, and any perpendicular axis is a valid answer, so only the direction reached is
    // checked.
    for (const auto& [from, to] : std::vector<std::pair<Vector3, Vector3>>{
             {{1, 0, 0}, {0, 1, 0}}, {{1, 2, 3}, {-3, 0.5f, 2}}, {{0, 0, 1}, {0, 0, -2}}, {{1, 1, 0}, {-1, -1, 0}}}) {
        ExpectNear(Quaternion::FromToRotation(from, to) * from.normalized(), to.normalized());
    }
}

TEST(Quaternion, InterpolationAndAngles) {
    const Quaternion a = Quaternion::Euler(0, 10, 0);
    const Quaternion b = Quaternion::Euler(0, 100, 0);
    ExpectSameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 55, 0));
    // Slerp clamps t to 1 and stops at b, while the unclamped form carries on to 10 + 1.5 * 90 =
    // 145 degrees.
    ExpectSameRotation(Quaternion::Slerp(a, b, 1.5f), b);
    ExpectSameRotation(Quaternion::SlerpUnclamped(a, b, 1.5f), Quaternion::Euler(0, 145, 0));
    // The same rotation with the opposite sign still takes the short way.
    const Quaternion negB(-b.x, -b.y, -b.z, -b.w);
    ExpectSameRotation(Quaternion::Slerp(a, negB, 0.5f), Quaternion::Euler(0, 55, 0));
    ExpectSameRotation(Quaternion::Lerp(a, negB, 1.0f), b);
    EXPECT_NEAR(Quaternion::Angle(a, b), 90.0f, 1e-3f);
    // The cosine of half this angle differs from 1 by about 4e-9, which a float cannot hold. An
    // arc cosine of a float dot product would lose the angle, so small angles need a more careful
    // method.
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Euler(0, 10.01f, 0)), 0.01f, 1e-4f);
    ExpectSameRotation(Quaternion::RotateTowards(a, b, 30.0f), Quaternion::Euler(0, 40, 0));
    // A step larger than the remaining 90 degrees lands on b instead of overshooting.
    ExpectSameRotation(Quaternion::RotateTowards(a, b, 500.0f), b);

    // The axis has length 3, and ToAngleAxis is expected to return it with unit length.
    const Quaternion q = Quaternion::AngleAxis(75.0f, {1, 2, -2});
    float angle = 0;
    Vector3 axis;
    q.ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 75.0f, 1e-3f);
    ExpectNear(axis, Vector3(1, 2, -2).normalized());
    ExpectSameRotation(q * Quaternion::Inverse(q), Quaternion::identity);
    ExpectNear(Quaternion::Inverse(q) * (q * Vector3(3, -1, 2)), {3, -1, 2});
    // Composition: a * b applies b first.
    ExpectNear((Quaternion::Euler(0, 90, 0) * Quaternion::Euler(90, 0, 0)) * Vector3::right, Vector3::back);
    // A zero quaternion has no direction to keep, so it normalizes to identity and not to NaN.
    ExpectSameRotation(Quaternion(0, 0, 0, 0).normalized(), Quaternion::identity);
}

TEST(Matrix4x4, TrsTransformsAndInverts) {
    const Vector3 t(1, -2, 3);
    const Quaternion r = Quaternion::Euler(30, 45, 60);
    const Vector3 s(2, 0.5f, 3);
    const Matrix4x4 m = Matrix4x4::TRS(t, r, s);
    const Vector3 p(0.5f, 1.5f, -2);
    // Points are scaled, rotated, then moved; vectors skip the move.
    ExpectNear(m.MultiplyPoint3x4(p), r * Vector3::Scale(p, s) + t);
    // The bottom row of a TRS matrix is (0, 0, 0, 1), so the divide by w in the full point
    // transform changes nothing.
    ExpectNear(m.MultiplyPoint(p), r * Vector3::Scale(p, s) + t);
    ExpectNear(m.MultiplyVector(p), r * Vector3::Scale(p, s));
    EXPECT_EQ(m.GetColumn(3), Vector4(t, 1.0f));
    // The determinant is the product of the scales, 2 * 0.5 * 3 = 3, since rotation contributes 1
    // and translation does not count.
    EXPECT_NEAR(m.determinant(), 3.0f, 1e-4f);
    ExpectNear(m.lossyScale(), s);
    ExpectSameRotation(m.rotation(), r);

    const Matrix4x4 inv = m.inverse();
    ExpectNear(inv.MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p);
    const Matrix4x4 product = inv * m;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) EXPECT_NEAR(product(row, col), row == col ? 1.0f : 0.0f, 1e-5f);
    // A scale of zero on one axis makes the matrix singular. Its inverse is defined as the zero
    // matrix, so callers get no infinities.
    EXPECT_EQ(Matrix4x4::Scale({1, 0, 1}).inverse(), Matrix4x4::zero);
    // Product order: (A * B) p == A (B p).
    const Matrix4x4 a = Matrix4x4::Translate({5, 0, 0});
    const Matrix4x4 b = Matrix4x4::Rotate(Quaternion::Euler(0, 90, 0));
    // The yaw turns forward into (1, 0, 0) and the move then gives x = 6. The other order would
    // give (1, 0, -5).
    ExpectNear((a * b).MultiplyPoint(Vector3::forward), {6, 0, 0});
    EXPECT_EQ(m.transpose().GetRow(3), m.GetColumn(3));
}

TEST(Matrix4x4, ProjectionsMapToClipSpace) {
    const float fov = 90.0f, aspect = 2.0f, n = 1.0f, f = 101.0f;
    const Matrix4x4 persp = Matrix4x4::Perspective(fov, aspect, n, f);
    const Matrix4x4 ortho = Matrix4x4::Ortho(-4, 4, -2, 2, 0.5f, 10.5f);
    struct Case {
        // Points at the matrices above, which outlive the table.
        const Matrix4x4* m;
        Vector3 view;
        Vector3 ndc;
    };
    // View depth runs along positive z, and the near and far planes map to -1 and 1. At depth 10
    // the perspective z is 102/100 - 202/(100 * 10) = 0.818, which shows that depth is not linear.
    // In the orthographic rows the midpoint 5.5 maps to 0.
    const std::vector<Case> cases = {
        {&persp, {0, 0, n}, {0, 0, -1}},
        {&persp, {0, 0, f}, {0, 0, 1}},
        {&persp, {0, 1, 1}, {0, 1, -1}},      // top edge at the near plane (tan 45 = 1)
        {&persp, {2, 0, 1}, {1, 0, -1}},      // right edge is aspect times wider
        {&persp, {-20, -10, 10}, {-1, -1, 0.818f}},
        {&ortho, {-4, -2, 0.5f}, {-1, -1, -1}},
        {&ortho, {4, 2, 10.5f}, {1, 1, 1}},
        {&ortho, {0, 0, 5.5f}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view.ToString());
        // MultiplyPoint divides by w; without that divide the perspective rows would not land in
        // the -1 to 1 range.
        ExpectNear(c.m->MultiplyPoint(c.view), c.ndc, 1e-3f);
    }
    // Perspective keeps the view depth in w.
    EXPECT_NEAR((persp * Vector4(3, 1, 7, 1)).w, 7.0f, 1e-6f);
}

TEST(Maths, ScalarAndVectorHelpers) {
    struct Case {
        float actual;
        float expected;
    };
    // Rows with a less obvious rule: PingPong(7, 3) has a period of 6, so 7 acts as 1. InverseLerp
    // with equal ends returns 0 instead of dividing by zero. Round sends the tie 2.5 to the even
    // 2, unlike the F format, which rounds ties away from zero. The angle to a zero vector is 0.
    const std::vector<Case> cases = {
        {Mathf::Repeat(-1.0f, 3.0f), 2.0f},
        {Mathf::Repeat(7.5f, 2.5f), 0.0f},
        {Mathf::PingPong(4.0f, 3.0f), 2.0f},
        {Mathf::PingPong(7.0f, 3.0f), 1.0f},
        {Mathf::DeltaAngle(350.0f, 10.0f), 20.0f},
        {Mathf::DeltaAngle(10.0f, 350.0f), -20.0f},
        {Mathf::InverseLerp(2.0f, 2.0f, 5.0f), 0.0f},
        {Mathf::InverseLerp(10.0f, 20.0f, 12.5f), 0.25f},
        {Mathf::Lerp(0.0f, 10.0f, 2.0f), 10.0f},
        {Mathf::LerpUnclamped(0.0f, 10.0f, 2.0f), 20.0f},
        {Mathf::MoveTowards(1.0f, -5.0f, 2.0f), -1.0f},
        {Mathf::MoveTowards(1.0f, 1.5f, 2.0f), 1.5f},
        {Mathf::Round(2.5f), 2.0f},
        {Mathf::Clamp01(-3.0f), 0.0f},
        {Vector3::Angle({1, 0, 0}, {1, 1, 0}), 45.0f},
        {Vector3::Angle(Vector3::zero, {1, 1, 0}), 0.0f},
        {Vector3::SignedAngle(Vector3::forward, Vector3::right, Vector3::up), 90.0f},
        {Vector3::Distance({1, 2, 3}, {4, 6, 3}), 5.0f},
    };
    // The rows hold bare floats, so the index is the only way to find the failing one.
    for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_NEAR(cases[i].actual, cases[i].expected, 1e-5f) << "case " << i;
    // SmoothDamp closes in without ever passing the target, and respects the speed limit.
    float value = 0.0f, velocity = 0.0f, previous = 0.0f;
    // 300 frames of 0.02 make 6 seconds, twenty times the smoothing time of 0.3, which is ample to
    // settle.
    for (int frame = 0; frame < 300; ++frame) {
        // velocity is both read and updated by the call, so the same variable must be passed on
        // every frame.
        value = Mathf::SmoothDamp(value, 10.0f, velocity, 0.3f, 20.0f, 0.02f);
        ASSERT_GE(value, previous);
        ASSERT_LE(value, 10.0f);
        // A speed limit of 20 allows at most 0.4 per frame; the small extra covers rounding.
        ASSERT_LE(value - previous, 20.0f * 0.02f + 1e-4f);
        previous = value;
    }
    EXPECT_NEAR(value, 10.0f, 1e-3f);
    // In float the sum rounds to the very next value above 1.
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));

    ExpectNear(Vector3::Cross(Vector3::up, Vector3::forward), Vector3::right);
    ExpectNear(Vector3::Project({3, 4, 5}, {0, 2, 0}), {0, 4, 0});
    ExpectNear(Vector3::ProjectOnPlane({3, 4, 5}, {0, 2, 0}), {3, 0, 5});
    ExpectNear(Vector3::Reflect({1, -1, 0}, Vector3::up), {1, 1, 0});
    ExpectNear(Vector3::MoveTowards({0, 0, 0}, {0, 10, 0}, 3.0f), {0, 3, 0});
    // Direction and length are interpolated separately: halfway between lengths 2 and 4 the result
    // has length 3.
    ExpectNear(Vector3::Slerp({2, 0, 0}, {0, 0, 4}, 0.5f), Vector3(1, 0, 1).normalized() * 3.0f);
    // Vectors too short to give a reliable direction normalize to exactly zero.
    EXPECT_EQ(Vector3(1e-7f, 0, 0).normalized(), Vector3::zero);
}

TEST(Maths, RectAndBounds) {
    const Rect r(0, 0, 10, 5);
    EXPECT_TRUE(r.Contains({0, 0}));
    EXPECT_FALSE(r.Contains({10, 2}));  // maximum edge is outside
    EXPECT_TRUE(r.Overlaps(Rect(9, 4, 5, 5)));
    EXPECT_FALSE(r.Overlaps(Rect(10, 0, 5, 5)));  // only touching
    // Negative sizes describe the same area from its far corner. The plain test treats it as
    // empty, and the extra true argument lets negative sizes count.
    const Rect inverted(10, 5, -10, -5);
    EXPECT_FALSE(inverted.Contains({5, 2}));
    EXPECT_TRUE(inverted.Contains({5, 2}, true));
    Rect edges = r;
    // Moving the left edge keeps the right edge at 10, so the width shrinks to 6.
    edges.SetXMin(4);
    EXPECT_EQ(edges, Rect(4, 0, 6, 5));

    // The second argument is the full size, so this box runs from -1 to 1 on each axis.
    // Encapsulating x = 3 then moves only the maximum x.
    Bounds b(Vector3::zero, {2, 2, 2});
    b.Encapsulate(Vector3(3, 0, 0));
    EXPECT_EQ(b.min(), Vector3(-1, -1, -1));
    EXPECT_EQ(b.max(), Vector3(3, 1, 1));
    // The maximum face belongs to Bounds, in contrast to Rect.
    EXPECT_TRUE(b.Contains({3, 1, 1}));
    EXPECT_FALSE(b.Contains({3.01f, 0, 0}));
    struct RayCase {
        Ray ray;
        bool hit;
        float distance;
    };
    // The box spans x from -1 to 3, so a ray from -5 enters after 4 units. In the diagonal row the
    // direction (1, 1, 0) is not of unit length, yet the distance expected is the true length to
    // (-1, -1, 0), about 5.66.
    const std::vector<RayCase> rays = {
        {Ray({-5, 0, 0}, {1, 0, 0}), true, 4.0f},
        {Ray({-5, 0, 0}, {-1, 0, 0}), false, 0.0f},
        {Ray({0, 0, 0}, {0, 1, 0}), true, 0.0f},   // starts inside
        {Ray({-5, 2, 0}, {1, 0, 0}), false, 0.0f},  // parallel, outside the slab
        {Ray({-5, -5, 0}, {1, 1, 0}), true, Vector3(4, 4, 0).magnitude()},
    };
    for (const RayCase& c : rays) {
        SCOPED_TRACE(c.ray.ToString());
        // Starts at -1 to show that a miss also writes the distance, as 0.
        float d = -1.0f;
        EXPECT_EQ(b.IntersectRay(c.ray, d), c.hit);
        EXPECT_NEAR(d, c.distance, 1e-5f);
    }

    const engine::Plane ground(Vector3::up, Vector3(0, 2, 0));
    float enter = 0;
    EXPECT_TRUE(ground.Raycast(Ray({1, 5, 1}, {0, -1, 0}), enter));
    EXPECT_NEAR(enter, 3.0f, 1e-6f);
    // A ray parallel to the plane never meets it.
    EXPECT_FALSE(ground.Raycast(Ray({1, 5, 1}, {1, 0, 0}), enter));
}

TEST(Maths, TextForms) {
    EXPECT_EQ(Vector3(1, 2, 3).ToString(), "(1.00, 2.00, 3.00)");
    EXPECT_EQ(engine::Vector2(-0.125f, 2).ToString(), "(-0.13, 2.00)");
    EXPECT_EQ(Vector3(1, 2, 3).ToString("F0"), "(1, 2, 3)");
    EXPECT_EQ(Quaternion::identity.ToString(), "(0.00000, 0.00000, 0.00000, 1.00000)");
    EXPECT_EQ(Rect(1, 2, 3, 4).ToString(), "(x:1.00, y:2.00, width:3.00, height:4.00)");
    EXPECT_EQ(engine::Color(1, 0.5f, 0).ToString(), "RGBA(1.000, 0.500, 0.000, 1.000)");
    // 0.5 * 255 = 127.5 rounds up to 128, and channels outside 0 to 1 are clamped, so -1 becomes 0
    // and 2 becomes 255.
    EXPECT_EQ(engine::Color32(engine::Color(1, 0.5f, -1, 2)), engine::Color32(255, 128, 0, 255));
    EXPECT_NEAR(engine::Color(engine::Color32(255, 0, 51, 255)).b, 0.2f, 1e-6f);
    EXPECT_NEAR(engine::Color::white.grayscale(), 1.0f, 1e-6f);
}

}  // namespace
