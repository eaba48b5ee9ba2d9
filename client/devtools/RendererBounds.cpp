/*
 * Picks a local box for the renderer and returns the axis-aligned world box around its eight
 * transformed corners.
 */
#include "client/devtools/RendererBounds.h"

#include <optional>

#include "engine/base/Matrix4x4.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace qirn::devtools {

engine::Bounds WorldBounds(const engine::Renderer& renderer) {
    const engine::Transform* t = renderer.GetTransform();
    std::optional<engine::Bounds> local;
    if (const auto* skinned = dynamic_cast<const engine::SkinnedMeshRenderer*>(&renderer)) {
        local = skinned->GetLocalBounds();
    } else if (const auto* filter = renderer.GetComponent<engine::MeshFilter>()) {
        if (const engine::Mesh* mesh = filter->GetSharedMesh()) local = mesh->GetBounds();
    }
    if (!local) return engine::Bounds(t->GetPosition(), {});
    const engine::Matrix4x4 m = t->GetLocalToWorldMatrix();
    const engine::Vector3 lo = local->min(), hi = local->max();
    // Starts from a real corner with no size; a default box could pull the world origin in.
    engine::Bounds world(m.MultiplyPoint3x4(lo), {});
    for (int corner = 1; corner < 8; ++corner) {
        // Each bit of corner picks hi or lo for one axis: 5 (binary 101) gives hi.x, lo.y, hi.z. A
        // rotation can make any corner the outermost one.
        world.Encapsulate(m.MultiplyPoint3x4({corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z}));
    }
    return world;
}

}  // namespace qirn::devtools
