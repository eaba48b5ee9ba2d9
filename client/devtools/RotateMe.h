#pragma once
// Spins its object about the centre of its renderers: 10 degrees per second around the world up axis, then 15
// around the world forward axis. Without an active renderer the centre is the object's own world position.

#include "engine/base/Vector3.h"
#include "engine/scene/Component.h"

namespace qirn {

class RotateMe : public engine::Behaviour {
public:
    static void RegisterType();
    void OnStart() override;
    void Update() override;

    engine::Vector3 center_to_ratate;
};

}  // namespace qirn
