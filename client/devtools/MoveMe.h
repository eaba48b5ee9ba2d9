#pragma once
// A ping-pong mover: steps `delta` per frame along its own z axis, backwards until the world z is below -260, then
// forwards until it is above 0.

#include "engine/scene/Component.h"

namespace qirn {

class MoveMe : public engine::Behaviour {
public:
    static void RegisterType();
    void Update() override;

    bool forwarding = false;
    float delta = 0.5f;
};

}  // namespace qirn
