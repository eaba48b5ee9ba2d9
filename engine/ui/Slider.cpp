/*
 * Keeps a number inside a range and shows it through the anchors of a fill and a handle. Value
 * changes run through Set, which clamps, stores, updates the visuals and then notifies.
 * UpdateVisuals works from the normalized value alone, so it can be repeated at any time.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Mathf.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"

namespace engine {

namespace {
bool NearlyEqual(float a, float b) {
    // The tolerance is absolute up to 1 and relative above: at 1000 it is 0.001.
    return std::fabs(b - a) <= 1e-6f * std::max({1.0f, std::fabs(a), std::fabs(b)});
}
}  // namespace

void Slider::SetFillRect(RectTransform* rect) {
    m_fillRect = Ref<RectTransform>(rect);
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
    m_handleRect = Ref<RectTransform>(rect);
    UpdateVisuals();
}

void Slider::SetDirection(Direction direction) {
    m_direction = direction;
    UpdateVisuals();
}

void Slider::SetMinValue(float v) {
    if (m_minValue == v) return;
    m_minValue = v;
    Set(m_value, true);
    // Set returns early if the value still fits, yet its place in the range has moved: 5 is
    // halfway in 0..10 but a quarter of the way in 0..20.
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    if (m_maxValue == v) return;
    m_maxValue = v;
    Set(m_value, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
    if (m_wholeNumbers == whole) return;
    m_wholeNumbers = whole;
    Set(m_value, true);
    UpdateVisuals();
}

float Slider::ClampValue(float v) const {
    // A reversed range is still a range; NaN (a script's 0/0) goes to its lower end.
    const float lo = std::min(m_minValue, m_maxValue);
    const float hi = std::max(m_minValue, m_maxValue);
    if (std::isnan(v)) v = lo;
    v = Mathf::Clamp(v, lo, hi);
    // Rounding can leave the range, hence the second clamp: in 0..2.7, 2.7 rounds to 3 and comes
    // back to 2.7.
    if (m_wholeNumbers) v = Mathf::Clamp(Mathf::Round(v), lo, hi);
    return v;
}

void Slider::Set(float v, bool notify) {
    const float clamped = ClampValue(v);
    // This also ends the recursion when a listener sets the same value again. Listeners run last,
    // so they read the new value.
    if (m_value == clamped) return;
    m_value = clamped;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(clamped);
}

float Slider::GetNormalizedValue() const {
    if (NearlyEqual(m_minValue, m_maxValue)) return 0.0f;
    return Mathf::InverseLerp(m_minValue, m_maxValue, m_value);
}

void Slider::SetNormalizedValue(float n) {
    if (std::isnan(n)) n = 0.0f;
    SetValue(Mathf::Lerp(m_minValue, m_maxValue, n));
}

void Slider::OnCreate() {
    Selectable::OnCreate();
    m_value = ClampValue(m_value);
    UpdateVisuals();
}

void Slider::OnEnable() {
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const float n = GetNormalizedValue();
    const bool horizontal = m_direction == Direction::LeftToRight || m_direction == Direction::RightToLeft;
    const bool reverse = m_direction == Direction::RightToLeft || m_direction == Direction::TopToBottom;
    const int axis = horizontal ? 0 : 1;
    if (RectTransform* fill = m_fillRect.Get()) {
        Vector2 anchorMin = Vector2::zero;
        Vector2 anchorMax = Vector2::one;
        Image* image = fill->GetSceneObject()->GetComponent<Image>();
        // A filled image keeps the full 0..1 anchors and is cut by its fill amount. Otherwise one
        // anchor moves: n = 0.25 with RightToLeft gives anchorMin.x = 0.75, the right-hand
        // quarter.
        if (image && image->GetType() == Image::Type::Filled)
            image->SetFillAmount(n);
        else if (reverse)
            anchorMin[axis] = 1.0f - n;
        else
            anchorMax[axis] = n;
        if (fill->GetAnchorMin() != anchorMin) fill->SetAnchorMin(anchorMin);
        if (fill->GetAnchorMax() != anchorMax) fill->SetAnchorMax(anchorMax);
    }
    if (RectTransform* handle = m_handleRect.Get()) {
        Vector2 anchorMin = Vector2::zero;
        Vector2 anchorMax = Vector2::one;
        // Both anchors meet at the value along the slider's axis and stay stretched 0..1 across
        // it.
        anchorMin[axis] = anchorMax[axis] = reverse ? 1.0f - n : n;
        if (handle->GetAnchorMin() != anchorMin) handle->SetAnchorMin(anchorMin);
        if (handle->GetAnchorMax() != anchorMax) handle->SetAnchorMax(anchorMax);
    }
}

}  // namespace engine
