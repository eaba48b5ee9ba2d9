#pragma once
// A button: a click runs onClick (its persistent calls, then its listeners; see UIEvent for what a listener
// may do during the dispatch). The event system clicks it through OnPointerClick, which calls Press; tests and
// scripts may call either.
//
//   auto id = button->onClick.AddListener([] { ... });
//   button->Press();                           // nothing when inactive or not interactable
//
// Main thread only.

#include "engine/ui/EventHandlers.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    UIEvent<> onClick;

    // A click: runs onClick when the button is active and interactable. Returns whether it ran.
    bool Press();
    // A click of the left button (or a finger) presses it.
    void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace engine
