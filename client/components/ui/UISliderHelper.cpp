/*
 * Lets scripts read, set and animate a slider through one component. Every access fetches the
 * slider from its handle afresh and checks it, so a helper without one stays harmless. The tween
 * is found again by its target, the slider, which is why no tween is stored here.
 */
#include "client/components/ui/UISliderHelper.h"

#include "client/core/tween/TweenCalls.h"
#include "client/core/tween/TweenShortcutsUI.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Slider.h"

namespace qirn {

namespace {
constexpr float kTweenDelay = 0.2f;
}

void UISliderHelper::RegisterType() {
    static const bool registered = [] {
        engine::ComponentRegistry::Register<UISliderHelper>("qirn.UISliderHelper")
            .Inherits<engine::Behaviour>()
            .Field("slider", &UISliderHelper::slider);
        return true;
    }();
    (void)registered;
}

void UISliderHelper::OnCreate() { m_transThis = GetTransform(); }

float UISliderHelper::GetSliderValue() const {
    const engine::Slider* s = slider.Get();
    return s ? s->GetValue() : 0.0f;
}

// Leaves a running tween alone; call StopSliderTween first if the value has to stay.
void UISliderHelper::UpdateSliderImmediately(float value) {
    if (engine::Slider* s = slider.Get()) s->SetValue(value);
}

void UISliderHelper::TweenUpdateSlider(float to, float duration) {
    engine::Slider* s = slider.Get();
    if (!s) return;
    // Removes the previous tween first, so that two of them never drive the slider at once. The
    // kill does not complete it, so the new one starts from the value reached so far.
    velko::TweenCalls::Kill(s, false);
    // The tween may outlive this helper: the callback reaches it through a handle.
    velko::TweenShortcutsUI::DOValue(s, to, duration, false)
        .SetDelay(kTweenDelay)
        .OnUpdate([self = engine::Ref<UISliderHelper>(this)] {
            if (UISliderHelper* h = self.Get()) h->OnTweenUpdate();
        });
}

void UISliderHelper::StopSliderTween() {
    if (engine::Slider* s = slider.Get()) velko::TweenCalls::Kill(s, false);
}

void UISliderHelper::Dispose() { StopSliderTween(); }

}  // namespace qirn
