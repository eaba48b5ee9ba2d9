/*
 * Builds one mesh for all live particles of the system on the same object, rebuilt from scratch
 * for the camera given. Each particle adds four corners and two triangles to local arrays, which
 * are then moved into the mesh.
 */
#include "engine/particles/ParticleSystemRenderer.h"

#include <vector>

#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/scene/SceneObject.h"

namespace engine {

Matrix4x4 ParticleSystemRenderer::BakeForCamera(Mesh& out, const Camera& camera) const {
    // Cleared before the early return, so a missing or empty system leaves an empty mesh, not
    // earlier quads.
    out.Clear();
    const auto* system = GetSceneObject()->GetComponent<ParticleSystem>();
    if (!system || system->GetParticleCount() == 0) return Matrix4x4::identity;
    const Transform* eye = camera.GetTransform();
    const Vector3 right = eye->GetRight(), up = eye->GetUp();
    std::vector<Vector3> vertices;
    std::vector<Color> colors;
    std::vector<Vector2> uv;
    std::vector<int> triangles;
    const auto n = static_cast<std::size_t>(system->GetParticleCount());
    vertices.reserve(4 * n);
    colors.reserve(4 * n);
    uv.reserve(4 * n);
    triangles.reserve(6 * n);
    for (const Particle& p : system->GetParticles()) {
        const Vector3 r = right * (p.size * 0.5f), u = up * (p.size * 0.5f);
        const int a = static_cast<int>(vertices.size());
        vertices.insert(vertices.end(), {p.position - r - u, p.position - r + u, p.position + r + u, p.position + r - u});
        colors.insert(colors.end(), {p.color, p.color, p.color, p.color});
        uv.insert(uv.end(), {Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)});
        // The two triangles share the diagonal from a to a + 2 and wind the same way. The second
        // particle has a = 4 and gives 4, 5, 6 and 4, 6, 7.
        triangles.insert(triangles.end(), {a, a + 1, a + 2, a, a + 2, a + 3});
    }
    out.SetVertices(std::move(vertices));
    out.SetColors(std::move(colors));
    out.SetUV(std::move(uv));
    out.SetTriangles(std::move(triangles));
    // The vertices are already in world space, so no further transform applies.
    return Matrix4x4::identity;
}

}  // namespace engine
