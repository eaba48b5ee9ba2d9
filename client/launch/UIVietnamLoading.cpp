/*
 * Filters slider calls through IsChgLoading() before they reach the base setters; hiding the
 * circle passes straight through.
 */
#include "client/launch/UIVietnamLoading.h"

void UIVietnamLoading::SetSliderActive(bool value) { SetSliderShown(IsChgLoading() ? false : value); }

void UIVietnamLoading::UpdateSliderValue(float value) {
    if (IsChgLoading()) return;
    SetSliderNormalizedValue(value);
}

void UIVietnamLoading::HideCircleAnimation() { UILoading::HideCircleAnimation(); }
