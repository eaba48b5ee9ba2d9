/*
 * Moves its object to and fro, with the direction kept in one flag from frame to frame.
 */
#include "client/devtools/MoveMe.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"

namespace qirn {

void MoveMe::RegisterType() {
    engine::ComponentRegistry::Register<MoveMe>("qirn.MoveMe")
        .TemplateOnly()
        .Field("forwarding", &MoveMe::forwarding)
        .Field("delta", &MoveMe::delta);
}

void MoveMe::Update() {
    engine::Transform* t = GetTransform();
    const float z = t->GetPosition().z;
    // Tested before the step: at z = 0.5 the flag flips and this same frame already moves
    // backwards.
    if (forwarding && z > 0.0f)
        forwarding = false;
    else if (!forwarding && z < -260.0f)
        forwarding = true;
    t->Translate({0.0f, 0.0f, forwarding ? delta : -delta});
}

}  // namespace qirn
