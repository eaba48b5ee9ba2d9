/*
 * Converts between screen points, world points and a rectangle's local space, and measures
 * rectangle trees. The hit test is a chain: screen point to world point on the rectangle's plane,
 * then to local space, then a check against the rectangle; a failure at the first step passes
 * through as false. The functions hold no state.
 */
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/base/Plane.h"
#include "engine/base/Ray.h"
#include "engine/render/Camera.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"

namespace engine {

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                              const Camera* cam, Vector3& worldPoint) {
    // Written before any test, so a false return leaves zero and not the caller's old value.
    worldPoint = Vector3::zero;
    const Plane plane(rect.GetRotation() * Vector3::back, rect.GetPosition());
    if (cam) {
        const Ray ray = cam->ScreenPointToRay(Vector3(screenPoint));
        float enter = 0.0f;
        if (!plane.Raycast(ray, enter)) return false;
        worldPoint = ray.GetPoint(enter);
        return true;
    }
    // A line through the screen point along z, both ways: overlay canvases sit at z = 0 or anywhere on it.
    const Vector3 origin(screenPoint);
    const float facing = Vector3::Dot(plane.normal, Vector3::forward);
    // The rectangle is seen edge-on, and the division below would blow up.
    if (std::fabs(facing) < 1e-6f) return false;
    // For a rectangle at z = 5 facing back, the normal is (0, 0, -1), so facing is -1, the
    // distance from z = 0 is 5 and t is -5 / -1 = 5.
    const float t = -plane.GetDistanceToPoint(origin) / facing;
    worldPoint = origin + Vector3::forward * t;
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                              const Camera* cam, Vector2& localPoint) {
    localPoint = Vector2::zero;
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, cam, world)) return false;
    const Vector3 local = rect.InverseTransformPoint(world);
    localPoint = {local.x, local.y};
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                                        const Camera* cam) {
    Vector2 local;
    return ScreenPointToLocalPointInRectangle(rect, screenPoint, cam, local) && rect.GetRect().Contains(local);
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* cam, Vector3 worldPoint) {
    if (!cam) return {worldPoint.x, worldPoint.y};
    const Vector3 s = cam->WorldToScreenPoint(worldPoint);
    return {s.x, s.y};
}

namespace {
void EncapsulateCorners(const Transform& t, const Transform& root, bool& any, Bounds& out) {
    const SceneObject* o = t.GetSceneObject();
    // Returning here skips the whole subtree. A plain Transform, in contrast, adds no corners but
    // its children are still visited.
    if (o && !o->IsActiveInHierarchy()) return;
    if (const auto* rect = dynamic_cast<const RectTransform*>(&t)) {
        Vector3 corners[4];
        rect->GetWorldCorners(corners);
        for (const Vector3& c : corners) {
            const Vector3 p = root.InverseTransformPoint(c);
            // The first corner starts the box; growing a default one would pull root's origin into
            // it.
            if (!any) out = Bounds(p, Vector3::zero);
            else out.Encapsulate(p);
            any = true;
        }
    }
    for (int i = 0; i < t.GetChildCount(); ++i) EncapsulateCorners(*t.GetChild(i), root, any, out);
}
}  // namespace

Bounds RectTransformUtility::CalculateRelativeRectTransformBounds(const Transform& root, const Transform& child) {
    Bounds out;
    bool any = false;
    EncapsulateCorners(child, root, any, out);
    return any ? out : Bounds();
}

}  // namespace engine
