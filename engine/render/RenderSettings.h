#pragma once
// Scene-wide render settings: fog (mode, density, start, end, colour), the ambient light, the skybox material
// that cameras clearing to the skybox draw, and the lightmap list. The stand-in scene shader reads fog and the
// main light (the first enabled directional light). Main thread only.

#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Object.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"

namespace engine {

enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

struct LightmapData {
    Ref<Texture2D> lightmapColor;
    Ref<Texture2D> lightmapDir;
};

class RenderSettings {
public:
    static bool fog;
    static FogMode fogMode;
    static float fogDensity;
    static float fogStartDistance;
    static float fogEndDistance;
    static Color fogColor;
    static Color ambientLight;
    static Ref<Material> skybox;
    static std::vector<LightmapData> lightmaps;
    // Back to the defaults (tests, scene loads).
    static void Reset();
};

}  // namespace engine
