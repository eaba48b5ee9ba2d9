#pragma once
// Copies the world position of a target transform into `Pos` every frame.

#include "engine/base/Object.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace qirn {

class GetFirePositionTest : public engine::Behaviour {
public:
    static void RegisterType();
    void Update() override;

    engine::Ref<engine::Transform> targetTransform;
    engine::Vector3 Pos;
};

}  // namespace qirn
