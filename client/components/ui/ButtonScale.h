#pragma once
// Click feedback placed on a UI element by its template: each click resets the element's scale to startSize and
// punches it by `scale` (the running scale tweens of the transform are killed first, not completed). Every click
// counts: the click listeners' global switch does not apply. Main thread only.
#include "engine/base/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventHandlers.h"

class ButtonScale : public engine::Behaviour, public engine::IPointerClickHandler {
public:
    // Registers "ButtonScale" (fields "startSize", "scale", "duration", "vibrato"); idempotent.
    static void RegisterType();

    void OnPointerClick(engine::PointerEventData& eventData) override;

    engine::Vector3 startSize{1.0f, 1.0f, 1.0f};
    engine::Vector3 scale{0.1f, 0.1f, 0.1f};
    float duration = 0.3f;
    int vibrato = 5;
};
