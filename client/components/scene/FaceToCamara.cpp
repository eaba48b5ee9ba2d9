#include "client/components/scene/FaceToCamara.h"

#include "engine/scene/Transform.h"

void FaceToCamara::OnStart() {
    if (!_camera) _camera = engine::Camera::GetMain();
}

void FaceToCamara::Update() {
    if (IsPaused()) return;
    engine::Camera* camera = _camera.Get();
    if (!camera) return;
    // LookAt keeps the rotation when the camera stands at the object's own position.
    GetTransform()->LookAt(camera->GetTransform()->GetPosition());
}
