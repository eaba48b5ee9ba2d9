#pragma once
// An idle spin: while the actor's animation state machine plays "Base Layer.idle" on layer 0, turns the object
// about its own z axis by dir x rotationSpeedZ degrees per second; other states leave it still.

#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

class RotateY : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> m_tran;  // not read
    engine::Ref<engine::Animator> m_animator;
    bool isPause = false;
    float rotationSpeedZ = 45.0f;
    float dir = -1.0f;

    void OnEnable() override;
    void Update() override;
    void OnDisable() override { m_animator = {}; }
    void OnDestroy() override { m_animator = {}; }
};
