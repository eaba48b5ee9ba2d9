#pragma once
// A renderer of a polyline through its points (world or local space), with widths and colours along it.
// Main thread only.

#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Vector3.h"
#include "engine/render/CameraGeometry.h"
#include "engine/render/Renderer.h"

namespace engine {

class Camera;

// The look of a strip along points: widths and colours blended from the first point to the last.
struct StripStyle {
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    Color startColor = Color::white;
    Color endColor = Color::white;
};

class LineRenderer final : public Renderer, public CameraGeometry {
public:
    int GetPositionCount() const { return static_cast<int>(m_positions.size()); }
    // Growing adds points at the origin; shrinking drops the last ones. Negative counts throw std::invalid_argument.
    void SetPositionCount(int count);
    // Index outside 0..count-1: std::out_of_range.
    void SetPosition(int index, Vector3 position);
    Vector3 GetPosition(int index) const;
    // Replaces every point (and the count).
    void SetPositions(std::vector<Vector3> positions) { m_positions = std::move(positions); }
    const std::vector<Vector3>& GetPositions() const { return m_positions; }

    bool useWorldSpace = true;
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    Color startColor = Color::white;
    Color endColor = Color::white;

    // Fills `out` with the line as a strip facing the camera: two vertices per point (one on each edge),
    // triangles winding towards the camera, widths and colours blended from start to end by the distance along the line, uv.x the
    // same fraction and uv.y 0 / 1 across. Vertices are in world space when useWorldSpace (draw them with the
    // identity matrix), otherwise in this object's local space (draw them with its transform). Fewer than two
    // points give an empty mesh.
    void BakeMesh(Mesh& out, const Camera& camera) const;
    Matrix4x4 BakeForCamera(Mesh& out, const Camera& camera) const override;

    // The strip builder behind BakeMesh, for any renderer drawing a strip: `points` are in the space that
    // `worldToPoints` maps world space into (identity for world points).
    static void BuildStrip(const std::vector<Vector3>& points, const StripStyle& style, const Camera& camera,
                           const Matrix4x4& worldToPoints, Mesh& out);

private:
    std::vector<Vector3> m_positions;
};

}  // namespace engine
