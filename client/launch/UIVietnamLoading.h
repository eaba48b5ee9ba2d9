#pragma once
// The loading screen of the Vietnamese edition and of review mode: in review mode the progress bar stays hidden
// and still.
#include "client/launch/UILoading.h"

class UIVietnamLoading : public UILoading {
public:
    using UILoading::UILoading;

    void SetSliderActive(bool value) override;
    void UpdateSliderValue(float value) override;
    void HideCircleAnimation() override;
};
