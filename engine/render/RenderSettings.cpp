/*
 * Defines the process-wide fog, ambient, skybox and lightmap values with their starting defaults,
 * which callers read and write directly, without setters or checks.
 */
#include "engine/render/RenderSettings.h"

namespace engine {

bool RenderSettings::fog = false;
FogMode RenderSettings::fogMode = FogMode::ExponentialSquared;
float RenderSettings::fogDensity = 0.01f;
float RenderSettings::fogStartDistance = 0.0f;
float RenderSettings::fogEndDistance = 300.0f;
Color RenderSettings::fogColor{0.5f, 0.5f, 0.5f, 1.0f};
Color RenderSettings::ambientLight{0.2f, 0.2f, 0.2f, 1.0f};
Ref<Material> RenderSettings::skybox;
std::vector<LightmapData> RenderSettings::lightmaps;

// Repeats the initial values above by hand, so a default changed there must be changed here too.
void RenderSettings::Reset() {
    fog = false;
    fogMode = FogMode::ExponentialSquared;
    fogDensity = 0.01f;
    fogStartDistance = 0.0f;
    fogEndDistance = 300.0f;
    fogColor = {0.5f, 0.5f, 0.5f, 1.0f};
    ambientLight = {0.2f, 0.2f, 0.2f, 1.0f};
    skybox = {};
    lightmaps.clear();
}

}  // namespace engine
