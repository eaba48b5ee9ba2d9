#pragma once
// Every frame: `Pos` is the point `away` units behind `rolePos` along this object's facing.

#include "engine/base/Vector3.h"
#include "engine/scene/Component.h"

namespace velko {

class GetDepthCameraPositionTest : public engine::Behaviour {
public:
    static void RegisterType();
    void Update() override;

    engine::Vector3 Pos;
    engine::Vector3 rolePos;
    float away = 10.0f;
};

}  // namespace velko
