#pragma once
// Renderers: what draws an object, with its material slots. The shared materials are the assets the slots refer
// to; GetMaterial / GetMaterials hand out the renderer's own copies, made on first use from the shared ones,
// owned by the renderer (freed with it) and put into the slots in place of the shared ones. Main thread only.

#include <memory>
#include <vector>

#include "engine/base/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace engine {

class Renderer : public Behaviour {
public:
    // The first slot; none without slots.
    Material* GetSharedMaterial() const;
    // Replaces the first slot (adds one when there is none).
    void SetSharedMaterial(Material* material);
    const std::vector<Ref<Material>>& GetSharedMaterials() const { return m_sharedMaterials; }
    void SetSharedMaterials(std::vector<Ref<Material>> materials) { m_sharedMaterials = std::move(materials); }
    int GetMaterialCount() const { return static_cast<int>(m_sharedMaterials.size()); }

    // The renderer's own copy of the first slot's material (none when that slot is empty).
    Material* GetMaterial();
    void SetMaterial(Material* material) { SetSharedMaterial(material); }
    // Own copies of every slot; empty slots stay none.
    std::vector<Material*> GetMaterials();
    void SetMaterials(const std::vector<Ref<Material>>& materials) { m_sharedMaterials = materials; }
    // The distinct live materials of the slots, in slot order.
    std::vector<Material*> GetDistinctSharedMaterials() const;

    int sortingOrder = 0;
    int sortingLayerID = 0;
    bool receiveShadows = true;
    bool castShadows = true;

protected:
    Renderer() = default;

private:
    Material* OwnCopyOf(std::size_t slot);

    std::vector<Ref<Material>> m_sharedMaterials;
    std::vector<std::shared_ptr<Material>> m_ownCopies;
};

class MeshRenderer final : public Renderer {};

// Draws its shared mesh bent by its bones: each vertex moves by the blend of up to four bones' current pose
// relative to their bind pose (linear blend skinning on the CPU).
class SkinnedMeshRenderer final : public Renderer {
public:
    bool updateWhenOffscreen = false;

    Mesh* GetSharedMesh() const { return m_sharedMesh.Get(); }
    void SetSharedMesh(Mesh* mesh) { m_sharedMesh = mesh; }
    // Bone i of the mesh's weights is bones[i], posed against bind pose i.
    const std::vector<Ref<Transform>>& GetBones() const { return m_bones; }
    void SetBones(std::vector<Ref<Transform>> bones) { m_bones = std::move(bones); }
    // The transform the bounds follow; none means this renderer's own.
    Transform* GetRootBone() const { return m_rootBone.Get(); }
    void SetRootBone(Transform* bone) { m_rootBone = bone; }
    // Bounds of the posed mesh in the root bone's space (the mesh's bounds until set).
    Bounds GetLocalBounds() const;
    void SetLocalBounds(const Bounds& bounds);

    // Fills `out` with the shared mesh as the bones pose it now, in this renderer's local space: vertices and
    // normals skinned, the other streams and the sub-meshes copied, bounds recalculated. Without a shared mesh
    // `out` is cleared. A destroyed bone stands still at its bind pose. A weight naming a bone outside the bones
    // or the bind poses throws std::out_of_range (and leaves `out` as it was).
    void BakeMesh(Mesh& out) const;
    // The mesh as posed now, baked into a mesh the renderer keeps (what the camera pass draws); null without a
    // shared mesh, or when the bones do not fit it (one error line per renderer).
    const Mesh* GetPosedMesh() const;

private:
    Ref<Mesh> m_sharedMesh;
    mutable std::shared_ptr<Mesh> m_posed;
    mutable bool m_posedErrorLogged = false;
    std::vector<Ref<Transform>> m_bones;
    Ref<Transform> m_rootBone;
    Bounds m_localBounds;
    bool m_hasLocalBounds = false;
};

}  // namespace engine
