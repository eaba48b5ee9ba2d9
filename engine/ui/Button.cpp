/*
 * Funnels a left click into Press, which returns true even when onClick has no listeners.
 */
#include "engine/ui/Button.h"

namespace engine {

bool Button::Press() {
    if (!IsActive() || !IsInteractable()) return false;
    onClick.Invoke();
    return true;
}

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button == PointerEventData::InputButton::Left) Press();
}

}  // namespace engine
