#pragma once
// The transform of a UI node: a rectangle placed by anchors (fractions of the parent's rectangle), a pivot
// (fraction of its own rectangle), the pivot's anchored position from the anchor reference point, and the size
// delta (the size beyond the anchors' span).
//
// With a RectTransform parent, the anchor reference point is the parent's rectangle point at
// lerp(anchorMin, anchorMax, pivot) and the local position's x, y are that point plus the anchored position;
// the parent changing its rectangle moves its RectTransform children accordingly. Without one (a root), the
// reference point is the origin and the rectangle's size is the size delta.

#include "engine/base/Rect.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Transform.h"

namespace engine {

class RectTransform final : public Transform {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };

    Vector2 GetAnchorMin() const { return m_anchorMin; }
    void SetAnchorMin(Vector2 v);
    Vector2 GetAnchorMax() const { return m_anchorMax; }
    void SetAnchorMax(Vector2 v);
    Vector2 GetPivot() const { return m_pivot; }
    // Keeps the anchored position, so the rectangle moves around the pivot.
    void SetPivot(Vector2 v);
    Vector2 GetAnchoredPosition() const { return m_anchoredPosition; }
    void SetAnchoredPosition(Vector2 v);
    Vector3 GetAnchoredPosition3D() const;
    void SetAnchoredPosition3D(Vector3 v);
    Vector2 GetSizeDelta() const { return m_sizeDelta; }
    void SetSizeDelta(Vector2 v);
    // Lower-left and upper-right corners relative to the anchors.
    Vector2 GetOffsetMin() const;
    void SetOffsetMin(Vector2 v);
    Vector2 GetOffsetMax() const;
    void SetOffsetMax(Vector2 v);

    // The rectangle in local space, relative to the pivot.
    Rect GetRect() const;
    // Corners in local and in world space: bottom-left, top-left, top-right, bottom-right.
    void GetLocalCorners(Vector3 corners[4]) const;
    void GetWorldCorners(Vector3 corners[4]) const;
    // Sets the size along one axis, keeping the anchors (changes the size delta).
    void SetSizeWithCurrentAnchors(Axis axis, float size);

protected:
    void LocalPositionChanged() override;
    void ParentRectChanged() override;
    void ParentChanged(bool worldPositionStays) override;

private:
    Vector2 AnchorReference() const;  // in the parent's local space
    void RectChanged();               // this rectangle changed: re-place the children
    void PlaceFromAnchors();          // local position x, y from the anchored position

    Vector2 m_anchorMin{0.5f, 0.5f};
    Vector2 m_anchorMax{0.5f, 0.5f};
    Vector2 m_pivot{0.5f, 0.5f};
    Vector2 m_anchoredPosition;
    Vector2 m_sizeDelta{100.0f, 100.0f};
};

}  // namespace engine
