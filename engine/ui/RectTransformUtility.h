#pragma once
// Screen points against UI rectangles, as raycasts and drags need them. A camera maps screen pixels to rays;
// without one (a screen-space overlay canvas) screen pixels are world x, y and the ray runs along +z.
// Main thread only.

#include "engine/base/Bounds.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"

namespace engine {

class Camera;
class RectTransform;
class Transform;

struct RectTransformUtility {
    // Where the screen point's ray meets the rectangle's plane; false when it runs parallel to the plane (or,
    // with a camera, meets it behind the camera).
    static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint, const Camera* cam,
                                                   Vector3& worldPoint);
    // The same point in the rectangle's local space (relative to its pivot).
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint, const Camera* cam,
                                                   Vector2& localPoint);
    // Minimum edges inclusive, maximum edges exclusive.
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint, const Camera* cam);
    // A world point in screen pixels (x, y).
    static Vector2 WorldToScreenPoint(const Camera* cam, Vector3 worldPoint);
    // The box, in root's local space, around the world corners of every rectangle from child down (child
    // included, inactive objects left out); zero bounds when there is none.
    static Bounds CalculateRelativeRectTransformBounds(const Transform& root, const Transform& child);
    static Bounds CalculateRelativeRectTransformBounds(const Transform& trans) {
        return CalculateRelativeRectTransformBounds(trans, trans);
    }
};

}  // namespace engine
