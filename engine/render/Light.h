#pragma once
// A light's settings; lighting itself is the renderer's. Main thread only.

#include "engine/base/Color.h"
#include "engine/scene/Component.h"

namespace engine {

enum class LightType { Spot = 0, Directional = 1, Point = 2 };

class Light : public Behaviour {
public:
    LightType type = LightType::Directional;
    Color color = Color::white;
    float intensity = 1.0f;
    float shadowStrength = 1.0f;  // 0..1
    float range = 10.0f;
    float spotAngle = 30.0f;  // degrees
    int cullingMask = -1;
};

}  // namespace engine
