#pragma once
// Runs the object along `direction` from where it started, jumping back every `distance` seconds of game time,
// and optionally fades the particle material's alpha in over the first and out over the last tenth of the run.

#include "engine/base/Vector3.h"
#include "engine/scene/Component.h"

class AnimationSpriteMove : public engine::Behaviour {
public:
    bool isLocal = true;
    bool fadeIn = false;
    bool fadeOut = false;
    engine::Vector3 direction;
    float speed = 1.0f;  // not read: the run advances one unit of the repeat per second
    float distance = 10.0f;
    engine::Vector3 orgPos;
    float realDistance = 0.0f;

    void OnStart() override;
    void Update() override;

private:
    void SetAlpha(float alpha);
};
