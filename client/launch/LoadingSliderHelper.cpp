/*
 * Looks the slider up once in OnStart and advances it in Update; at the default speed a 0..1 bar
 * fills in 20 seconds.
 */
#include "client/launch/LoadingSliderHelper.h"

#include "engine/runtime/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Slider.h"

namespace qirn {

void LoadingSliderHelper::RegisterType() {
    static const bool registered = [] {
        engine::ComponentRegistry::Register<LoadingSliderHelper>("qirn.LoadingSliderHelper")
            .Field("speed", &LoadingSliderHelper::speed);
        return true;
    }();
    (void)registered;
}

void LoadingSliderHelper::OnStart() { m_slider = GetComponent<engine::Slider>(); }

void LoadingSliderHelper::Update() {
    // Frame-rate independent: a 0.02 s frame at speed 0.05 adds 0.001.
    if (engine::Slider* slider = m_slider.Get()) slider->SetValue(slider->GetValue() + engine::Time::GetDeltaTime() * speed);
}

}  // namespace qirn
