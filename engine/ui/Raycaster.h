#pragma once
// What the event system asks of a raycaster (a canvas's GraphicRaycaster, a camera's PhysicsRaycaster): the
// objects under a screen point, topmost first, and where its hits rank against other raycasters' hits. A
// raycaster takes part while it is enabled on an active object (it registers itself in OnEnable). Main thread only.

#include <optional>
#include <utility>
#include <vector>

#include "engine/base/Object.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"

namespace engine {

class Camera;
class Component;
class Graphic;
class SceneObject;

struct RaycastResult {
    Ref<SceneObject> gameObject;
    Ref<Graphic> graphic;   // none for a 3D hit
    Ref<Component> module;  // the raycaster that found it
    float distance = 0.0f;  // along the camera's ray from its start on the near plane; 0 without a camera
    int depth = 0;          // the graphic's drawing depth
    int sortingOrder = 0;   // the canvas's
    Vector2 screenPosition;
    Vector3 worldPosition;
};

class Raycaster {
public:
    virtual ~Raycaster() = default;
    // The camera that maps points to rays; none for an overlay canvas.
    virtual Camera* GetEventCamera() const = 0;
    // Appends the hits, topmost first.
    virtual void Raycast(Vector2 screenPoint, std::vector<RaycastResult>& results) const = 0;
    // The first hit Raycast would give; a raycaster that can stop early overrides it.
    virtual bool RaycastTopmost(Vector2 screenPoint, RaycastResult& result) const {
        std::vector<RaycastResult> hits;
        Raycast(screenPoint, hits);
        if (hits.empty()) return false;
        result = std::move(hits.front());
        return true;
    }
    // Set for what is drawn over every camera (an overlay canvas): the value orders such raycasters, higher on top.
    virtual std::optional<int> OverlayOrder() const { return std::nullopt; }
    // Graphics rank over 3D hits of the same camera.
    virtual bool IsGraphic() const { return false; }
};

}  // namespace engine
