#pragma once
// A script's front-end to a slider: read and set its value, or move it there by a tween that starts after 0.2 s.
// Without a slider every member does nothing (GetSliderValue answers 0). The tween belongs to the tweening
// library, with the slider as its target; the next TweenUpdateSlider, StopSliderTween or Dispose kills it
// without completing it. Main thread only.
#include "engine/base/Object.h"
#include "engine/scene/Component.h"

namespace engine {
class Slider;
class Transform;
}  // namespace engine

namespace qirn {

class UISliderHelper : public engine::Behaviour {
public:
    // Registers "qirn.UISliderHelper" (field "slider"); idempotent.
    static void RegisterType();

    float GetSliderValue() const;
    void UpdateSliderImmediately(float value);
    // From the current value to `to` over `duration` seconds, after a delay of 0.2 s, calling OnTweenUpdate on
    // each update. A negative or non-finite duration throws std::invalid_argument.
    void TweenUpdateSlider(float to, float duration);
    void OnTweenUpdate() {}
    void StopSliderTween();
    void Dispose();

    void OnCreate() override;

    engine::Ref<engine::Slider> slider;

private:
    engine::Ref<engine::Transform> m_transThis;
};

}  // namespace qirn
