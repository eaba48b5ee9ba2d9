#include "client/components/actor/ActorMaterials.h"

namespace Battle_Actor {

RenderList CollectRenderers(const engine::SceneObject& object) {
    RenderList list;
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
    for (const auto& ref : renderers) {
        engine::Renderer* r = ref.Get();
        if (!r) continue;
        engine::Material* m = r->GetMaterial();
        if (m && m->HasProperty(propertyId)) fn(*m);
    }
}

engine::Material* FirstMaterialWith(const RenderList& renderers, int propertyId) {
    for (const auto& ref : renderers) {
        engine::Renderer* r = ref.Get();
        if (!r) continue;
        engine::Material* m = r->GetMaterial();
        if (m && m->HasProperty(propertyId)) return m;
    }
    return nullptr;
}

}  // namespace Battle_Actor
