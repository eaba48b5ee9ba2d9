#pragma once
// A slider: a value in [minValue, maxValue] (whole numbers when asked) shown by a fill rectangle and a handle.
// Setting the value clamps it (a NaN reads as the lower end); onValueChanged runs when it actually changes.
// A zero range has normalizedValue 0 and pins the value to minValue. Main thread only.
//
//   slider->onValueChanged.AddListener([](float v) { ... });
//   slider->SetNormalizedValue(0.5f);

#include "engine/base/Object.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

void RegisterUITypes();

class Slider : public Selectable {
public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    UIEvent<float> onValueChanged;

    // The fill grows from the start side: its anchors follow the value, or, when its object has a filled
    // Image, that image's fill amount does.
    RectTransform* GetFillRect() const { return m_fillRect.Get(); }
    void SetFillRect(RectTransform* rect);
    // The handle's anchors sit at the value.
    RectTransform* GetHandleRect() const { return m_handleRect.Get(); }
    void SetHandleRect(RectTransform* rect);
    Direction GetDirection() const { return m_direction; }
    void SetDirection(Direction direction);

    // Changing the range or wholeNumbers re-clamps the value (onValueChanged when it moves).
    float GetMinValue() const { return m_minValue; }
    void SetMinValue(float v);
    float GetMaxValue() const { return m_maxValue; }
    void SetMaxValue(float v);
    bool GetWholeNumbers() const { return m_wholeNumbers; }
    void SetWholeNumbers(bool whole);

    float GetValue() const { return m_value; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    // 0..1 across the range; 0 for a zero range.
    float GetNormalizedValue() const;
    void SetNormalizedValue(float n);

    void OnCreate() override;
    void OnEnable() override;

private:
    friend void RegisterUITypes();  // templates set the raw values; OnCreate clamps them together
    float ClampValue(float v) const;
    void Set(float v, bool notify);
    void UpdateVisuals();

    Ref<RectTransform> m_fillRect;
    Ref<RectTransform> m_handleRect;
    Direction m_direction = Direction::LeftToRight;
    float m_minValue = 0.0f;
    float m_maxValue = 1.0f;
    bool m_wholeNumbers = false;
    float m_value = 0.0f;
};

}  // namespace engine
