#pragma once
// Renderers: what draws an object, with its material slots. The shared materials are the assets the slots refer
// to; GetMaterial / GetMaterials hand out the renderer's own copies, made on first use from the shared ones,
// owned by the renderer (freed with it) and put into the slots in place of the shared ones. Main thread only.

#include <memory>
#include <vector>

#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace engine {

class Renderer : public Behaviour {
public:
    // The first slot; none without slots.
    Material* GetSharedMaterial() const;
    // Replaces the first slot (adds one when there is none).
    void SetSharedMaterial(Material* material);
    std::vector<Ref<Material>> GetSharedMaterials() const { return m_sharedMaterials; }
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

class SkinnedMeshRenderer final : public Renderer {
public:
    bool updateWhenOffscreen = false;
};

}  // namespace engine
