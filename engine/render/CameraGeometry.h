#pragma once
// Renderers whose triangles depend on the camera drawing them: line and trail strips, particle quads. The camera
// pass asks such a renderer for its mesh once per camera render instead of looking a mesh up, draws it seen from
// either side, and does not cull it by bounds (layer mask and distance still apply). Render depends on no
// folder that implements it. Main thread only.

#include "engine/base/Matrix4x4.h"

namespace engine {

class Camera;
class Mesh;

class CameraGeometry {
public:
    virtual ~CameraGeometry() = default;
    // Fills `out` (vertices, colours, uv, triangles of sub-mesh 0) as `camera` sees it and returns the matrix it
    // is drawn with (identity for vertices in world space). An empty mesh draws nothing.
    virtual Matrix4x4 BakeForCamera(Mesh& out, const Camera& camera) const = 0;

protected:
    CameraGeometry() = default;
    CameraGeometry(const CameraGeometry&) = default;
    CameraGeometry& operator=(const CameraGeometry&) = default;
};

}  // namespace engine
