#pragma once
// An editor probe: shows the object's forward direction in `forward` while running inside the editor; on
// devices (and in the headless player) it does nothing.

#include "engine/base/Vector3.h"
#include "engine/runtime/Application.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

class GetForward : public engine::Behaviour {
public:
    engine::Vector3 forward;

    void Update() override {
        if (engine::Application::IsEditor()) forward = GetTransform()->GetForward();
    }
};
