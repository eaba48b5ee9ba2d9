#pragma once
// What both actor colouring components share: the renderers under the actor, taken once, and the walks over
// their own material instances (never the shared ones, so only this actor changes). Renderers destroyed since
// are skipped; so are materials without the property.

#include <functional>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"

namespace Battle_Actor {

using RenderList = std::vector<engine::Ref<engine::Renderer>>;

// Every renderer on the object and below it, inactive ones included.
RenderList CollectRenderers(const engine::SceneObject& object);

// Each material of each renderer that has the property.
void ForEachMaterialWith(const RenderList& renderers, int propertyId, const std::function<void(engine::Material&)>& fn);
// The first material of each renderer, when it has the property.
void ForEachFirstMaterialWith(const RenderList& renderers, int propertyId,
                              const std::function<void(engine::Material&)>& fn);
// The first material, in renderer order, of the first renderer whose first material has the property; null when none.
engine::Material* FirstMaterialWith(const RenderList& renderers, int propertyId);

}  // namespace Battle_Actor
