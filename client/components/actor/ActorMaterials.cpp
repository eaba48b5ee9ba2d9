/*
 * Collects an actor's renderers once as weakly held references, then applies a callback to their
 * materials or looks one up, checking on each walk that the renderer still exists and the material
 * has the property.
 */
#include "client/components/actor/ActorMaterials.h"

namespace Battle_Actor {

namespace {

// The renderer's first material when the renderer still lives and the material has the property.
engine::Material* FirstMaterialOf(const engine::Ref<engine::Renderer>& ref, int propertyId) {
    engine::Renderer* r = ref.Get();
    if (!r) return nullptr;
    engine::Material* m = r->GetMaterial();
    return m && m->HasProperty(propertyId) ? m : nullptr;
}

}  // namespace

RenderList CollectRenderers(const engine::SceneObject& object) {
    RenderList list;
    // The true argument brings in inactive children, which could not be added later because the
    // list is a snapshot.
    for (engine::Renderer* r : object.GetComponentsInChildren<engine::Renderer>(true)) list.emplace_back(r);
    return list;
}

void ForEachMaterialWith(const RenderList& renderers, int propertyId,
                         const std::function<void(engine::Material&)>& fn) {
    for (const auto& ref : renderers) {
        engine::Renderer* r = ref.Get();
        if (!r) continue;
        for (engine::Material* m : r->GetMaterials())
            if (m && m->HasProperty(propertyId)) fn(*m);
    }
}

void ForEachFirstMaterialWith(const RenderList& renderers, int propertyId,
                              const std::function<void(engine::Material&)>& fn) {
    for (const auto& ref : renderers)
        if (engine::Material* m = FirstMaterialOf(ref, propertyId)) fn(*m);
}

engine::Material* FirstMaterialWith(const RenderList& renderers, int propertyId) {
    // Only first materials are tested: a renderer with the property on its second material alone
    // is passed over here, though ForEachMaterialWith reaches it.
    for (const auto& ref : renderers)
        if (engine::Material* m = FirstMaterialOf(ref, propertyId)) return m;
    return nullptr;
}

}  // namespace Battle_Actor
