#pragma once
// Bobs a boat on unscaled time (it keeps moving while the game's time scale is reduced or 0): heave along y
// (and optionally x and z) on a sine, a roll about z that lags the heave by 1.5 radians, and a jump back to the
// start once the x drift reaches moveLoopDisX.

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

class BoatRandomMove : public engine::Behaviour {
public:
    float orgY = 0.0f;
    float orgX = 0.0f;
    float orgZ = 0.0f;
    float rotateZ = 0.0f;  // degrees
    float rotateX = 0.0f;
    float waveSpeed = 1.0f;
    float moveDis = 0.1f;
    float moveAngle = 3.0f;  // degrees
    float moveDisX = 0.0f;
    float moveDisZ = 0.0f;
    float moveLoopDisX = 0.0f;
    float passedTime = 0.0f;

    void OnCreate() override { myTrans = GetTransform(); }
    void OnStart() override;
    void Update() override;

private:
    engine::Ref<engine::Transform> myTrans;
};
