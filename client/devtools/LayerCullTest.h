#pragma once
// Before its first frame gives the main camera per-layer cull distances: the far plane (0) for every layer but
// layer 16, which gets `distance`.

#include "engine/scene/Component.h"

namespace velko {

class LayerCullTest : public engine::Behaviour {
public:
    static constexpr int CulledLayer = 16;
    static void RegisterType();
    void OnStart() override;

    float distance = 60.0f;
};

}  // namespace velko
