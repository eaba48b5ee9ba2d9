#pragma once
// The raycaster of a canvas (on the canvas's object): finds every raycast-target graphic of that canvas under a
// screen point, topmost (highest drawing depth) first, as the UI event system needs it: those its root canvas's last
// update counted, in that update's drawing order. Graphics of a nested canvas belong to that canvas. The canvas's
// event camera maps the point to a ray (none: an overlay canvas, screen pixels are canvas x, y). With a camera, graphics behind it are skipped, and blocking objects (3D colliders on
// blockingMask) in front of a graphic hide it. Main thread only.
//
//   std::vector<engine::RaycastResult> hits;
//   canvasObject->GetComponent<engine::GraphicRaycaster>()->Raycast({640, 360}, hits);

#include <vector>

#include "engine/base/Object.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/ui/Raycaster.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class Camera;
class Canvas;
class Graphic;
class SceneObject;

class GraphicRaycaster final : public UIBehaviour, public Raycaster {
public:
    // 2D colliders do not exist here, so TwoD blocks nothing and All blocks as ThreeD does.
    enum class BlockingObjects { None = 0, TwoD = 1, ThreeD = 2, All = 3 };

    // Skip graphics facing away from the ray.
    bool ignoreReversedGraphics = true;
    BlockingObjects blockingObjects = BlockingObjects::None;
    int blockingMask = -1;

    // The canvas on the same object (null without one or while it is disabled).
    Canvas* GetCanvas() const;
    Camera* GetEventCamera() const override;
    // Appends the hits, topmost first; nothing while this raycaster is not active and enabled, nor for a point
    // that is not finite.
    void Raycast(Vector2 screenPoint, std::vector<RaycastResult>& results) const override;
    // The first of those without looking further.
    bool RaycastTopmost(Vector2 screenPoint, RaycastResult& result) const override;
    // An overlay canvas's sorting order.
    std::optional<int> OverlayOrder() const override;
    bool IsGraphic() const override { return true; }

    void OnEnable() override;
    void OnDisable() override;

private:
    // Hands each hit, topmost first, to take, which answers whether to go on.
    template <class Take>
    void Scan(Vector2 screenPoint, Take&& take) const;
};

}  // namespace engine
