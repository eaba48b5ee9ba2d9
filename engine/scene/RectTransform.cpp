/*
 * Derives a UI node's rectangle and local position from its anchors, pivot, anchored position and
 * size delta. The rectangle is not stored: GetRect works it out per call, asking RectTransform
 * parents up the chain. Setters that can alter the rectangle store their value and go through
 * ParentRectChanged, which places this node first and its children after it. LocalPositionChanged
 * runs the other way, from a local position back to the anchored one.
 */
#include "engine/scene/RectTransform.h"

namespace engine {

namespace {
const RectTransform* RectParent(const Transform* parent) {
    return dynamic_cast<const RectTransform*>(parent);
}
Vector2 Lerp2(Vector2 a, Vector2 b, Vector2 t) {
    return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}
}  // namespace

Rect RectTransform::GetRect() const {
    Vector2 size = m_sizeDelta;
    if (const RectTransform* p = RectParent(GetParent())) {
        const Rect pr = p->GetRect();
        // A parent 200 wide with anchors 0.25 to 0.75 and a size delta of 10 gives 200 * 0.5 + 10
        // = 110.
        size = Vector2::Scale(pr.size(), m_anchorMax - m_anchorMin) + m_sizeDelta;
    }
    // The pivot is the local origin: size 100 with pivot 0.5 spans -50 to 50.
    return {-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y};
}

Vector2 RectTransform::AnchorReference() const {
    const RectTransform* p = RectParent(GetParent());
    if (!p) return Vector2::zero;
    const Rect pr = p->GetRect();
    return pr.min() + Vector2::Scale(pr.size(), Lerp2(m_anchorMin, m_anchorMax, m_pivot));
}

void RectTransform::PlaceFromAnchors() {
    const Vector2 at = AnchorReference() + m_anchoredPosition;
    m_localPosition.x = at.x;
    m_localPosition.y = at.y;
}

void RectTransform::RectChanged() {
    for (Transform* c : GetChildren()) c->ParentRectChanged();
}

// The inverse of PlaceFromAnchors: the local position stands and the anchored position follows it.
void RectTransform::LocalPositionChanged() {
    const Vector2 ref = AnchorReference();
    m_anchoredPosition = {m_localPosition.x - ref.x, m_localPosition.y - ref.y};
}

void RectTransform::ParentRectChanged() {
    PlaceFromAnchors();
    RectChanged();
}

// Children are re-placed in both cases, since stretched anchors give another size under another
// parent.
void RectTransform::ParentChanged(bool worldPositionStays) {
    if (worldPositionStays)
        LocalPositionChanged();
    else
        PlaceFromAnchors();
    RectChanged();
}

void RectTransform::SetAnchorMin(Vector2 v) {
    m_anchorMin = v;
    ParentRectChanged();
}

void RectTransform::SetAnchorMax(Vector2 v) {
    m_anchorMax = v;
    ParentRectChanged();
}

void RectTransform::SetPivot(Vector2 v) {
    m_pivot = v;
    ParentRectChanged();
}

// Leaves the children alone: the rectangle is relative to the pivot, so moving the node does not
// change it.
void RectTransform::SetAnchoredPosition(Vector2 v) {
    m_anchoredPosition = v;
    PlaceFromAnchors();
}

Vector3 RectTransform::GetAnchoredPosition3D() const {
    return {m_anchoredPosition.x, m_anchoredPosition.y, m_localPosition.z};
}

void RectTransform::SetAnchoredPosition3D(Vector3 v) {
    m_localPosition.z = v.z;
    SetAnchoredPosition({v.x, v.y});
}

void RectTransform::SetSizeDelta(Vector2 v) {
    m_sizeDelta = v;
    ParentRectChanged();
}

Vector2 RectTransform::GetOffsetMin() const {
    return m_anchoredPosition - Vector2::Scale(m_sizeDelta, m_pivot);
}

Vector2 RectTransform::GetOffsetMax() const {
    return m_anchoredPosition + Vector2::Scale(m_sizeDelta, Vector2::one - m_pivot);
}

void RectTransform::SetOffsetMin(Vector2 v) {
    const Vector2 d = v - GetOffsetMin();
    // Keeps the upper-right offset in place. With size delta 100, pivot 0.5 and position 0, moving
    // the minimum from -50 to -40 gives size delta 90 and position 5; the maximum stays 5 + 45 =
    // 50.
    m_sizeDelta -= d;
    m_anchoredPosition += Vector2::Scale(d, Vector2::one - m_pivot);
    ParentRectChanged();
}

void RectTransform::SetOffsetMax(Vector2 v) {
    const Vector2 d = v - GetOffsetMax();
    m_sizeDelta += d;
    m_anchoredPosition += Vector2::Scale(d, m_pivot);
    ParentRectChanged();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = static_cast<int>(axis);
    float parentSize = 0.0f;
    if (const RectTransform* p = RectParent(GetParent())) parentSize = p->GetRect().size()[i];
    Vector2 sd = m_sizeDelta;
    // Inverts GetRect: size 300 in a parent of 400 with anchors 0 to 1 needs a delta of -100.
    sd[i] = size - parentSize * (m_anchorMax[i] - m_anchorMin[i]);
    SetSizeDelta(sd);
}

void RectTransform::GetLocalCorners(Vector3 corners[4]) const {
    const Rect r = GetRect();
    corners[0] = {r.xMin(), r.yMin(), 0.0f};
    corners[1] = {r.xMin(), r.yMax(), 0.0f};
    corners[2] = {r.xMax(), r.yMax(), 0.0f};
    corners[3] = {r.xMax(), r.yMin(), 0.0f};
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    GetLocalCorners(corners);
    const Matrix4x4 m = GetLocalToWorldMatrix();
    for (int i = 0; i < 4; ++i) corners[i] = m.MultiplyPoint3x4(corners[i]);
}

}  // namespace engine
