/*
 * Builds, combines, inverts and decomposes 4x4 transforms that act on column vectors. Storage is
 * m[column][row] while the call operator takes (row, column), so the two index orders are
 * mirrored. Translation sits in column 3 and the scaled axes in columns 0 to 2, which TRS writes
 * and rotation and lossyScale read back. The projections look along +Z and map depth to -1 at the
 * near plane and 1 at the far plane.
 */
#include "engine/base/Matrix4x4.h"

#include <cmath>

#include "engine/base/Format.h"

namespace engine {

// Rebuilds the orientation from the Z column as forward and the Y column as up. The X column is
// not consulted, so mirroring or shear held there is lost.
Quaternion Matrix4x4::rotation() const {
    return Quaternion::LookRotation(GetColumn(2).xyz(), GetColumn(1).xyz());
}

Vector3 Matrix4x4::lossyScale() const {
    Vector3 s(GetColumn(0).xyz().magnitude(), GetColumn(1).xyz().magnitude(), GetColumn(2).xyz().magnitude());
    const float det3 = Vector3::Dot(Vector3::Cross(GetColumn(0).xyz(), GetColumn(1).xyz()), GetColumn(2).xyz());
    // Column lengths cannot show a sign, so a mirrored matrix has it put on x: Scale(2, -3, 4) has
    // determinant -24 and reports (-2, 3, 4). Two negative axes cancel and report as positive.
    if (det3 < 0.0f) s.x = -s.x;
    return s;
}

Matrix4x4 Matrix4x4::Translate(Vector3 t) {
    Matrix4x4 r = identity;
    r.m[3][0] = t.x;
    r.m[3][1] = t.y;
    r.m[3][2] = t.z;
    return r;
}

// Expects a unit quaternion; the formula does not normalise, so another length would mix scale and
// skew into the axes.
Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    Matrix4x4 r = identity;
    r(0, 0) = 1.0f - 2.0f * (y * y + z * z);
    r(0, 1) = 2.0f * (x * y - w * z);
    r(0, 2) = 2.0f * (x * z + w * y);
    r(1, 0) = 2.0f * (x * y + w * z);
    r(1, 1) = 1.0f - 2.0f * (x * x + z * z);
    r(1, 2) = 2.0f * (y * z - w * x);
    r(2, 0) = 2.0f * (x * z - w * y);
    r(2, 1) = 2.0f * (y * z + w * x);
    r(2, 2) = 1.0f - 2.0f * (x * x + y * y);
    return r;
}

Matrix4x4 Matrix4x4::Scale(Vector3 s) {
    Matrix4x4 r = identity;
    r.m[0][0] = s.x;
    r.m[1][1] = s.y;
    r.m[2][2] = s.z;
    return r;
}

Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion q, Vector3 s) {
    Matrix4x4 r = Rotate(q);
    for (int row = 0; row < 3; ++row) {
        // Scaling the columns of the rotation equals multiplying by a scale matrix on its right,
        // so points are scaled, then rotated, then moved, without full matrix products.
        r.m[0][row] *= s.x;
        r.m[1][row] *= s.y;
        r.m[2][row] *= s.z;
    }
    r.m[3][0] = t.x;
    r.m[3][1] = t.y;
    r.m[3][2] = t.z;
    return r;
}

// Gives the pose of an object at from whose Z axis faces to. A view matrix would be the inverse of
// this.
Matrix4x4 Matrix4x4::LookAt(Vector3 from, Vector3 to, Vector3 up) {
    return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::one);
}

Matrix4x4 Matrix4x4::Frustum(float left, float right, float bottom, float top, float zNear, float zFar) {
    // Elements not assigned below keep their default-constructed values, and the projection needs
    // them to be zero.
    Matrix4x4 r;
    r(0, 0) = 2.0f * zNear / (right - left);
    r(0, 2) = -(right + left) / (right - left);
    r(1, 1) = 2.0f * zNear / (top - bottom);
    r(1, 2) = -(top + bottom) / (top - bottom);
    r(2, 2) = (zFar + zNear) / (zFar - zNear);
    r(2, 3) = -2.0f * zFar * zNear / (zFar - zNear);
    // Copies z into w, so the later divide shrinks with distance. At z = zNear the depth row gives
    // -zNear, which divided by w is -1; at zFar it gives zFar, hence 1.
    r(3, 2) = 1.0f;
    return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovDeg, float aspect, float zNear, float zFar) {
    // The angle is the full vertical field of view, halved here: 90 degrees with zNear 1 gives top
    // 1, and aspect 2 gives right 2.
    const float top = zNear * std::tan(fovDeg * Mathf::Deg2Rad * 0.5f);
    const float right = top * aspect;
    return Frustum(-right, right, -top, top, zNear, zFar);
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    // The identity's bottom row keeps w at 1, so size does not change with depth. With planes at 0
    // and 10, z = 5 maps to 1 - 1 = 0.
    Matrix4x4 r = identity;
    r(0, 0) = 2.0f / (right - left);
    r(0, 3) = -(right + left) / (right - left);
    r(1, 1) = 2.0f / (top - bottom);
    r(1, 3) = -(top + bottom) / (top - bottom);
    r(2, 2) = 2.0f / (zFar - zNear);
    r(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return r;
}

namespace {

// Cofactor expansion on the column-major elements, in double; returns the determinant.
double Cofactors(const Matrix4x4& src, double inv[16]) {
    // Widened first so the triple products and their cancelling sums lose less precision than in
    // float.
    double a[16];
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) a[c * 4 + r] = src.m[c][r];
    // inv receives the adjugate in the same column-major layout, not yet divided by the
    // determinant; inverse does that.
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Row 0 of the adjugate times column 0 of the source, which equals the determinant.
    return a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
}

}  // namespace

float Matrix4x4::determinant() const {
    double inv[16];
    return static_cast<float>(Cofactors(*this, inv));
}

Matrix4x4 Matrix4x4::inverse() const {
    double inv[16];
    const double det = Cofactors(*this, inv);
    // A singular or non-finite matrix yields the zero matrix instead of an error. A tiny nonzero
    // determinant still goes through the division.
    if (det == 0.0 || !std::isfinite(det)) return zero;
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) r.m[c][row] = static_cast<float>(inv[c * 4 + row] / det);
    return r;
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) r.m[row][c] = m[c][row];
    return r;
}

// Uses w = 1 so translation applies, then divides by the resulting w, which projections need. When
// w is 0 the undivided coordinates are returned.
Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    const Vector4 v = *this * Vector4(p, 1.0f);
    if (v.w == 0.0f) return v.xyz();
    return v.xyz() / v.w;
}

// Column c of the result is this matrix applied to column c of b, so in a * b the transform b acts
// first.
Matrix4x4 Matrix4x4::operator*(const Matrix4x4& b) const {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row)
            r.m[c][row] = m[0][row] * b.m[c][0] + m[1][row] * b.m[c][1] + m[2][row] * b.m[c][2] +
                          m[3][row] * b.m[c][3];
    return r;
}

// Exact comparison without tolerance: 0 equals -0, and a matrix holding NaN does not equal itself.
bool Matrix4x4::operator==(const Matrix4x4& o) const {
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row)
            if (m[c][row] != o.m[c][row]) return false;
    return true;
}

std::string Matrix4x4::ToString() const {
    std::string out;
    for (int row = 0; row < 4; ++row)
        out += Format("{0:F5}\t{1:F5}\t{2:F5}\t{3:F5}\n", m[0][row], m[1][row], m[2][row], m[3][row]);
    return out;
}

}  // namespace engine
