#pragma once
// A 4x4 float matrix acting on column vectors (p' = M * p), stored column-major: m[col][row], so m[3] is the
// translation column and m[c] is a contiguous column. Element access is (row, col) as in maths.
//
// Projections follow the engine's camera convention: view space is left-handed with the camera looking along +z
// (no z flip), and clip depth runs from -1 at the near plane to +1 at the far plane.

#include <string>

#include "engine/base/Quaternion.h"
#include "engine/base/Vector3.h"
#include "engine/base/Vector4.h"

namespace engine {

struct Matrix4x4 {
    float m[4][4] = {};  // m[col][row]; zero by default

    constexpr Matrix4x4() = default;
    // Built from four columns.
    constexpr Matrix4x4(Vector4 c0, Vector4 c1, Vector4 c2, Vector4 c3)
        : m{{c0.x, c0.y, c0.z, c0.w}, {c1.x, c1.y, c1.z, c1.w}, {c2.x, c2.y, c2.z, c2.w}, {c3.x, c3.y, c3.z, c3.w}} {}

    static const Matrix4x4 zero, identity;

    float& operator()(int row, int col) { return m[col][row]; }
    constexpr float operator()(int row, int col) const { return m[col][row]; }
    float Get(int row, int col) const { return m[col][row]; }
    void Set(int row, int col, float v) { m[col][row] = v; }

    Vector4 GetColumn(int col) const { return {m[col][0], m[col][1], m[col][2], m[col][3]}; }
    void SetColumn(int col, Vector4 v) {
        m[col][0] = v.x; m[col][1] = v.y; m[col][2] = v.z; m[col][3] = v.w;
    }
    Vector4 GetRow(int row) const { return {m[0][row], m[1][row], m[2][row], m[3][row]}; }
    void SetRow(int row, Vector4 v) {
        m[0][row] = v.x; m[1][row] = v.y; m[2][row] = v.z; m[3][row] = v.w;
    }
    // Translation part.
    Vector3 GetPosition() const { return {m[3][0], m[3][1], m[3][2]}; }
    // Rotation of a TRS matrix (scale removed from the columns).
    Quaternion rotation() const;
    // Column lengths of the 3x3 part; a negative determinant flips the x scale.
    Vector3 lossyScale() const;
    bool isIdentity() const { return *this == identity; }

    static Matrix4x4 Translate(Vector3 t);
    static Matrix4x4 Rotate(Quaternion q);
    static Matrix4x4 Scale(Vector3 s);
    // Translate(t) * Rotate(q) * Scale(s).
    static Matrix4x4 TRS(Vector3 t, Quaternion q, Vector3 s);
    void SetTRS(Vector3 t, Quaternion q, Vector3 s) { *this = TRS(t, q, s); }
    // Object-to-world matrix of an object at from looking at to (+z towards to).
    static Matrix4x4 LookAt(Vector3 from, Vector3 to, Vector3 up);

    // fovDeg is the vertical field of view; maps view z = near to clip depth -1 and far to +1, w = view z.
    static Matrix4x4 Perspective(float fovDeg, float aspect, float zNear, float zFar);
    // Maps the box [left, right] x [bottom, top] x [zNear, zFar] to [-1, 1] on every axis.
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    static Matrix4x4 Frustum(float left, float right, float bottom, float top, float zNear, float zFar);

    float determinant() const;
    // The inverse; the zero matrix when this one is singular.
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
    static Matrix4x4 Inverse(const Matrix4x4& a) { return a.inverse(); }
    static Matrix4x4 Transpose(const Matrix4x4& a) { return a.transpose(); }
    static float Determinant(const Matrix4x4& a) { return a.determinant(); }

    // Full projective transform with the divide by w (w == 0 leaves x, y, z undivided).
    Vector3 MultiplyPoint(Vector3 p) const;
    // Affine transform: ignores the bottom row.
    Vector3 MultiplyPoint3x4(Vector3 p) const {
        return {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
                m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1],
                m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2]};
    }
    // Direction: the 3x3 part only.
    Vector3 MultiplyVector(Vector3 v) const {
        return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z, m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
                m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
    }

    Matrix4x4 operator*(const Matrix4x4& b) const;
    Vector4 operator*(Vector4 v) const {
        return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z + m[3][0] * v.w,
                m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z + m[3][1] * v.w,
                m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z + m[3][2] * v.w,
                m[0][3] * v.x + m[1][3] * v.y + m[2][3] * v.z + m[3][3] * v.w};
    }
    bool operator==(const Matrix4x4& o) const;

    // Four rows, tab-separated, F5 ("1.00000\t0.00000\t...\n").
    std::string ToString() const;
};

inline constexpr Matrix4x4 Matrix4x4::zero{};
inline constexpr Matrix4x4 Matrix4x4::identity{Vector4(1, 0, 0, 0), Vector4(0, 1, 0, 0), Vector4(0, 0, 1, 0),
                                               Vector4(0, 0, 0, 1)};

}  // namespace engine
