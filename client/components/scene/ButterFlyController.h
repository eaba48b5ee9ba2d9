#pragma once
// A butterfly set loose: faces a random way, flies backwards along its own z axis with a jitter in height, and
// ends its own object after destroyTime seconds.

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace velko {

class ButterFlyController : public engine::Behaviour {
public:
    float destroyTime = 20.0f;
    float speed = 2.0f;  // units per second

    void OnCreate() override { m_transform = GetTransform(); }
    void OnStart() override;
    void Update() override;
    void DestroyMySelf();

private:
    engine::Ref<engine::Transform> m_transform;
};

}  // namespace velko
