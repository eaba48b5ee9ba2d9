/*
 * Sets the main camera's cull distances once at start, so a later change of `distance` or of the
 * main camera has no effect.
 */
#include "client/devtools/LayerCullTest.h"

#include <vector>

#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"

namespace velko {

void LayerCullTest::RegisterType() {
    engine::ComponentRegistry::Register<LayerCullTest>("velko.LayerCullTest")
        .TemplateOnly()
        .Field("distance", &LayerCullTest::distance);
}

void LayerCullTest::OnStart() {
    engine::Camera* camera = engine::Camera::GetMain();
    if (!camera) return;
    // One entry per layer, indexed by layer number.
    std::vector<float> distances(32, 0.0f);
    distances[CulledLayer] = distance;
    camera->layerCullDistances = distances;
}

}  // namespace velko
