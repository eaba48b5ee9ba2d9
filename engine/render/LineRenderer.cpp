/*
 * Stores a polyline's points and turns them into a two-edged strip mesh that faces a given camera.
 * BakeMesh passes the points and style to the static BuildStrip, along with a matrix that brings
 * the camera into the space of the points. BakeForCamera does the same and returns the matrix to
 * draw the result with. The strip depends on where the camera is, so it has to be baked again when
 * the camera, the points or the style change.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

#include "engine/render/Camera.h"

#include <stdexcept>
#include <string>

namespace engine {

namespace {
void CheckIndex(int index, std::size_t count) {
    // The sign is tested first because a negative index cast to size_t would become a huge number.
    // In the message the count is made signed before subtracting, so an empty line reports 0..-1
    // instead of wrapping.
    if (index < 0 || static_cast<std::size_t>(index) >= count)
        throw std::out_of_range("LineRenderer point " + std::to_string(index) + " is outside 0.." +
                                std::to_string(static_cast<long long>(count) - 1));
}
}  // namespace

void LineRenderer::SetPositionCount(int count) {
    if (count < 0) throw std::invalid_argument("LineRenderer point count cannot be negative");
    m_positions.resize(static_cast<std::size_t>(count));
}

void LineRenderer::SetPosition(int index, Vector3 position) {
    CheckIndex(index, m_positions.size());
    m_positions[static_cast<std::size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    CheckIndex(index, m_positions.size());
    return m_positions[static_cast<std::size_t>(index)];
}

void LineRenderer::BakeMesh(Mesh& out, const Camera& camera) const {
    BuildStrip(m_positions, {startWidth, endWidth, startColor, endColor}, camera,
               useWorldSpace ? Matrix4x4::identity : GetTransform()->GetWorldToLocalMatrix(), out);
}

Matrix4x4 LineRenderer::BakeForCamera(Mesh& out, const Camera& camera) const {
    BakeMesh(out, camera);
    return useWorldSpace ? Matrix4x4::identity : GetTransform()->GetLocalToWorldMatrix();
}

void LineRenderer::BuildStrip(const std::vector<Vector3>& points, const StripStyle& style, const Camera& camera,
                              const Matrix4x4& toLine, Mesh& out) {
    // Clearing comes before the early return, so a line with too few points leaves no geometry
    // from an earlier bake.
    out.Clear();
    const std::size_t n = points.size();
    if (n < 2) return;
    const Transform* cam = camera.GetTransform();
    // The camera is moved into the space of the points, so the vertices need no transform here.
    const Vector3 eye = toLine.MultiplyPoint3x4(cam->GetPosition());
    const Vector3 viewDirection = toLine.MultiplyVector(cam->GetForward()).normalized();

    std::vector<float> along(n, 0.0f);
    for (std::size_t i = 1; i < n; ++i) along[i] = along[i - 1] + Vector3::Distance(points[i - 1], points[i]);
    const float length = along.back();

    std::vector<Vector3> vertices;
    std::vector<Color> colors;
    std::vector<Vector2> uv;
    std::vector<int> triangles;
    for (std::size_t i = 0; i < n; ++i) {
        const Vector3 p = points[i];
        // Inner points take the direction from the previous to the next neighbour; the clamped
        // indices make the two ends use their single segment.
        const Vector3 tangent = (points[std::min(i + 1, n - 1)] - points[i == 0 ? 0 : i - 1]).normalized();
        // Perspective cameras look at each point from the eye; orthographic ones all along the view direction.
        const Vector3 toEye = camera.orthographic ? -viewDirection : (eye - p).normalized();
        Vector3 side = Vector3::Cross(tangent, toEye).normalized();
        // The cross product vanishes where the line runs straight along the view, so the up axis
        // takes the place of the view direction.
        if (side == Vector3::zero) side = Vector3::Cross(tangent, Vector3::up).normalized();
        // With distances 0, 3 and 4 the fractions are 0, 0.75 and 1. When all points coincide the
        // length is zero, and the index gives the fraction instead of a division by zero.
        const float t = length > 0.0f ? along[i] / length : static_cast<float>(i) / static_cast<float>(n - 1);
        const float half = (style.startWidth + (style.endWidth - style.startWidth) * t) * 0.5f;
        const Color c = Color::Lerp(style.startColor, style.endColor, t);
        vertices.insert(vertices.end(), {p + side * half, p - side * half});
        colors.insert(colors.end(), {c, c});
        uv.insert(uv.end(), {Vector2(t, 0.0f), Vector2(t, 1.0f)});
        if (i + 1 < n) {
            // Point i owns vertices 2i and 2i + 1. For i = 1 the quad to the next point is 2, 4, 3
            // and 3, 4, 5.
            const int a = static_cast<int>(2 * i);
            triangles.insert(triangles.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
        }
    }
    // Vertices go in first because the mesh checks the other streams and the triangle indices
    // against their count.
    out.SetVertices(std::move(vertices));
    out.SetColors(std::move(colors));
    out.SetUV(std::move(uv));
    out.SetTriangles(std::move(triangles));
}

}  // namespace engine
