#pragma once
// Spins the object at fixed rates (degrees per second of scaled time) after a delay, about its own axes or the
// world's.

#include "client/components/scene/ResScriptBase.h"

class RotateThis : public ResScriptBase {
public:
    float rotationSpeedX = 90.0f;
    float rotationSpeedY = 0.0f;
    float rotationSpeedZ = 0.0f;
    float delay = 0.0f;
    bool local = true;
    float timeSinceStart = 0.0f;

    void Update() override;
};
