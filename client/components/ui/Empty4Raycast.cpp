/*
 * Registers the component once, with MaskableGraphic as its base and no fields of its own.
 */
#include "client/components/ui/Empty4Raycast.h"

#include "engine/scene/ComponentRegistry.h"

void Empty4Raycast::RegisterType() {
    static const bool registered = [] {
        engine::ComponentRegistry::Register<Empty4Raycast>("Empty4Raycast").Inherits<engine::MaskableGraphic>();
        return true;
    }();
    (void)registered;
}
