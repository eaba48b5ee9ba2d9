#pragma once
// The raycaster of a camera (on the camera's object): the colliders under a screen point, nearest first, as the
// UI event system needs them, so 3D objects take pointer events like graphics do. It sees the layers of the
// camera's culling mask that are also in eventMask, from the near to the far plane, and only points inside the
// camera's pixel rectangle. Main thread only.
//
//   mainCamera->GetSceneObject()->AddComponent<engine::PhysicsRaycaster>();

#include "engine/scene/Component.h"
#include "engine/ui/Raycaster.h"

namespace engine {

class PhysicsRaycaster final : public Behaviour, public Raycaster {
public:
    int eventMask = -1;

    // The camera on the same object (null without one or while it is disabled).
    Camera* GetEventCamera() const override;
    // Appends the hits, nearest first; nothing while this raycaster is not active and enabled, without a camera,
    // or for a point that is not finite.
    void Raycast(Vector2 screenPoint, std::vector<RaycastResult>& results) const override;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
