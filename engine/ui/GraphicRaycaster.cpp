/*
 * Finds which graphics of one canvas lie under a screen point. Both public casts run the same Scan
 * and differ only in the callback they pass: one collects every hit, the other stops at the first.
 * Scan walks the root canvas's draw order backwards and drops graphics that fail its checks.
 * Enabling and disabling the component registers it with the event system and removes it again.
 */
#include "engine/ui/GraphicRaycaster.h"

#include <cmath>
#include <limits>

#include "engine/base/Plane.h"
#include "engine/base/Ray.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

Canvas* GraphicRaycaster::GetCanvas() const {
    Canvas* c = GetSceneObject()->GetComponent<Canvas>();
    return c && c->IsActiveAndEnabled() ? c : nullptr;
}

Camera* GraphicRaycaster::GetEventCamera() const {
    const Canvas* c = GetCanvas();
    return c ? c->GetEventCamera() : nullptr;
}

template <class Take>
void GraphicRaycaster::Scan(Vector2 screenPoint, Take&& take) const {
    if (!IsActiveAndEnabled() || !screenPoint.IsFinite()) return;
    Canvas* canvas = GetCanvas();
    if (!canvas) return;
    const Camera* camera = canvas->GetEventCamera();

    // Infinity means nothing blocks, which stays so without a camera, with blocking off or when
    // the physics ray misses.
    float blockDistance = std::numeric_limits<float>::infinity();
    const bool blocks = blockingObjects == BlockingObjects::ThreeD || blockingObjects == BlockingObjects::All;
    // Without a camera this ray only supplies the direction for the facing test below.
    Ray ray(Vector3(screenPoint), Vector3::forward);
    if (camera) {
        ray = camera->ScreenPointToRay(Vector3(screenPoint));
        if (blocks) {
            RaycastHit hit;
            if (Physics::Raycast(ray, &hit, camera->farClipPlane - camera->nearClipPlane, blockingMask))
                blockDistance = hit.distance;
        }
    }

    // The root's last update lists its tree's graphics in drawing order: walked backwards, topmost first.
    const std::vector<Ref<Graphic>>& drawn = canvas->GetRootCanvas()->GetDrawOrder();
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
        Graphic* g = it->Get();
        // The list dates from the last canvas update, so entries may have been destroyed or
        // disabled since.
        if (!g || g->GetDepth() < 0 || !g->IsActiveAndEnabled()) continue;
        // The root's list also holds graphics of nested canvases, which are left to a raycaster on
        // their own canvas.
        if (!g->Raycast(screenPoint, camera) || g->GetCanvas() != canvas) continue;
        const RectTransform* rt = g->GetRectTransform();
        const Vector3 facing = rt->GetRotation() * Vector3::forward;
        // A graphic turned 180 degrees about y faces (0,0,-1), giving -1 against a forward ray, so
        // it is skipped; one seen exactly edge-on gives 0 and is skipped too.
        if (ignoreReversedGraphics && Vector3::Dot(ray.direction, facing) <= 0.0f) continue;
        RaycastResult r;
        r.gameObject = g->GetSceneObject();
        r.graphic = g;
        r.module = Ref<Component>(const_cast<GraphicRaycaster*>(this));
        r.depth = g->GetDepth();
        r.sortingOrder = canvas->sortingOrder;
        r.screenPosition = screenPoint;
        RectTransformUtility::ScreenPointToWorldPointInRectangle(*rt, screenPoint, camera, r.worldPosition);
        if (camera) {
            r.distance = Vector3::Dot(r.worldPosition - ray.origin, ray.direction);
            // With a collider at distance 5, a graphic at 7 is hidden, while one at exactly 5
            // still counts.
            if (r.distance < 0.0f || r.distance > blockDistance) continue;
        }
        if (!take(std::move(r))) return;
    }
}

void GraphicRaycaster::Raycast(Vector2 screenPoint, std::vector<RaycastResult>& results) const {
    Scan(screenPoint, [&](RaycastResult&& r) {
        results.push_back(std::move(r));
        return true;
    });
}

// When nothing is hit, result keeps whatever the caller had in it.
bool GraphicRaycaster::RaycastTopmost(Vector2 screenPoint, RaycastResult& result) const {
    bool found = false;
    Scan(screenPoint, [&](RaycastResult&& r) {
        result = std::move(r);
        found = true;
        return false;
    });
    return found;
}

std::optional<int> GraphicRaycaster::OverlayOrder() const {
    const Canvas* c = GetCanvas();
    // No value means either no usable canvas or one that has an event camera.
    if (!c || c->GetEventCamera()) return std::nullopt;
    return c->sortingOrder;
}

void GraphicRaycaster::OnEnable() {
    EventSystem::AddRaycaster(*this, *this);
}

void GraphicRaycaster::OnDisable() {
    EventSystem::RemoveRaycaster(*this);
}

}  // namespace engine
