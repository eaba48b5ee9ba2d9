#pragma once
// A billboard: turns the object towards a camera (the scene's main camera unless one is set) every frame.

#include "client/components/scene/ResScriptBase.h"
#include "engine/render/Camera.h"

class FaceToCamara : public ResScriptBase {
public:
    engine::Ref<engine::Camera> _camera;

    void OnStart() override;
    void Update() override;
};
