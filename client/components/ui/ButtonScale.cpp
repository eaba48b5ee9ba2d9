/*
 * Registers the click effect's tunable fields for templates and plays the punch tween on the
 * element's own transform.
 */
#include "client/components/ui/ButtonScale.h"

#include "client/core/tween/TweenCalls.h"
#include "client/core/tween/TweenShortcuts.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"

void ButtonScale::RegisterType() {
    static const bool registered = [] {
        engine::ComponentRegistry::Register<ButtonScale>("ButtonScale")
            .Inherits<engine::Behaviour>()
            .Field("startSize", &ButtonScale::startSize)
            .Field("scale", &ButtonScale::scale)
            .Field("duration", &ButtonScale::duration)
            .Field("vibrato", &ButtonScale::vibrato);
        return true;
    }();
    (void)registered;
}

void ButtonScale::OnPointerClick(engine::PointerEventData&) {
    engine::Transform* t = GetTransform();
    t->SetLocalScale(startSize);
    // Killing without completing keeps the old tween from jumping to its end value over the scale
    // just reset, so quick repeated clicks do not add up.
    velko::TweenCalls::Kill(t, false);
    velko::TweenShortcuts::DOPunchScale(t, scale, duration, vibrato, 1.0f);
}
