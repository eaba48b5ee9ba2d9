/*
 * Turns a screen point into a ray from the camera on the same object and reports the colliders it
 * meets as event system results. It is registered with the EventSystem just while enabled, so
 * OnEnable and OnDisable must stay paired.
 */
#include "engine/ui/PhysicsRaycaster.h"

#include <cmath>

#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/EventSystem.h"

namespace engine {

Camera* PhysicsRaycaster::GetEventCamera() const {
    Camera* c = GetSceneObject()->GetComponent<Camera>();
    return c && c->IsActiveAndEnabled() ? c : nullptr;
}

void PhysicsRaycaster::Raycast(Vector2 screenPoint, std::vector<RaycastResult>& results) const {
    if (!IsActiveAndEnabled() || !screenPoint.IsFinite()) return;
    const Camera* camera = GetEventCamera();
    if (!camera || !camera->GetPixelRect().Contains(screenPoint)) return;
    const Ray ray = camera->ScreenPointToRay(Vector3(screenPoint));
    const float reach = camera->farClipPlane - camera->nearClipPlane;
    // A layer must be in both masks; the default eventMask of -1 has all bits set and leaves the
    // culling mask as it is.
    for (const RaycastHit& hit : Physics::RaycastAll(ray.origin, ray.direction, reach, camera->cullingMask & eventMask)) {
        RaycastResult r;
        r.gameObject = hit.GetSceneObject();
        if (!r.gameObject) continue;
        // Raycast is const, but the result needs a non-const reference to its raycaster.
        r.module = Ref<Component>(const_cast<PhysicsRaycaster*>(this));
        r.distance = hit.distance;
        r.screenPosition = screenPoint;
        r.worldPosition = hit.point;
        results.push_back(r);
    }
}

void PhysicsRaycaster::OnEnable() {
    EventSystem::AddRaycaster(*this, *this);
}

void PhysicsRaycaster::OnDisable() {
    EventSystem::RemoveRaycaster(*this);
}

}  // namespace engine
