#pragma once
// Shows a character: places it at (0, 0, -8) facing back, turns it left or right on request, and plays three of
// its animation states from debug GUI buttons.

#include "engine/anim/Animator.h"
#include "engine/base/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace velko {

class ModelTest : public engine::Behaviour {
public:
    static constexpr float TurnSpeed = 200.0f;  // degrees per second
    static void RegisterType();
    void OnCreate() override;
    void OnStart() override;
    void Update() override;

    int modelID = 0;
    engine::Ref<engine::SceneObject> modelGo;
    engine::Ref<engine::Transform> modelTrans;
    engine::Ref<engine::Animator> animator;
    bool leftRotate = false;
    bool rightRotate = false;

private:
    void OnGUI();
};

}  // namespace velko
