/*
 * Adds up scaled time until the delay is over, then turns the object by rate times frame time, so
 * the speed does not depend on the frame rate.
 */
#include "client/components/scene/RotateThis.h"

#include "engine/runtime/Time.h"
#include "engine/scene/Transform.h"

void RotateThis::Update() {
    if (IsPaused()) return;
    const float dt = engine::Time::GetDeltaTime();
    // Paused frames return before this and do not shorten the delay.
    timeSinceStart += dt;
    if (timeSinceStart < delay) return;
    GetTransform()->Rotate(engine::Vector3(rotationSpeedX, rotationSpeedY, rotationSpeedZ) * dt,
                           local ? engine::Space::Self : engine::Space::World);
}
