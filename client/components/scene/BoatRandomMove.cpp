/*
 * Sets the pose on each frame from the one OnStart recorded, so the sway stays centred on it and
 * does not drift.
 */
#include "client/components/scene/BoatRandomMove.h"

#include <cmath>

#include "engine/runtime/Time.h"

void BoatRandomMove::OnStart() {
    engine::Transform* t = myTrans.Get();
    if (!t) return;
    const engine::Vector3 p = t->GetLocalPosition();
    orgX = p.x;
    orgY = p.y;
    orgZ = p.z;
    const engine::Vector3 euler = t->GetLocalEulerAngles();
    rotateX = euler.x;
    rotateZ = euler.z;
}

void BoatRandomMove::Update() {
    engine::Transform* t = myTrans.Get();
    if (!t) return;
    passedTime += engine::Time::GetUnscaledDeltaTime();
    const float s = std::sin(passedTime * waveSpeed);
    t->SetLocalPosition({orgX + s * moveDisX, orgY + s * moveDis, orgZ + s * moveDisZ});
    // The y angle is read back from the transform, so a heading set elsewhere survives.
    t->SetLocalEulerAngles(
        {rotateX, t->GetLocalEulerAngles().y, rotateZ + moveAngle * std::sin(passedTime * waveSpeed + 1.5f)});
    // The sine limits the drift to moveDisX, so the jump needs moveDisX to reach moveLoopDisX:
    // with 2 and 1 it comes once the sine reaches 0.5.
    if (moveLoopDisX > 0.0f && std::fabs(t->GetLocalPosition().x - orgX) >= moveLoopDisX) {
        t->SetLocalPosition({orgX, orgY, orgZ});
        passedTime = 0.0f;
    }
}
