#pragma once
// Lets a progress bar creep forward by itself: each frame adds the frame delta times `speed` to the value of the
// slider on the same scene object (clamped by the slider). Without a slider it does nothing.
#include "engine/base/Object.h"
#include "engine/scene/Component.h"

namespace engine {
class Slider;
}

namespace qirn {

class LoadingSliderHelper : public engine::Behaviour {
public:
    // Registers "qirn.LoadingSliderHelper" (field "speed"); idempotent, before templates load.
    static void RegisterType();

    void OnStart() override;
    void Update() override;

    float speed = 0.05f;

private:
    engine::Ref<engine::Slider> m_slider;
};

}  // namespace qirn
