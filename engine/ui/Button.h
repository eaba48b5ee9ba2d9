#pragma once
// A button: a click runs onClick (its persistent calls, then its listeners; see UIEvent for what a listener
// may do during the dispatch). The event system clicks it through Press; tests and scripts may too.
//
//   auto id = button->onClick.AddListener([] { ... });
//   button->Press();                           // nothing when inactive or not interactable
//
// Main thread only.

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Button : public Selectable {
public:
    UIEvent<> onClick;

    // A click: runs onClick when the button is active and interactable. Returns whether it ran.
    bool Press();
};

}  // namespace engine
