#pragma once
// Plays a sprite sheet of uvX columns by uvY rows on the main texture of the renderer on the object, fps cells
// per second after a delay; cells run left to right, rows from the top.

#include "client/components/scene/ResScriptBase.h"

class AnimationSpriteSheet : public ResScriptBase {
public:
    int uvX = 4;  // columns
    int uvY = 2;  // rows
    int fps = 24;
    float delay = 0.0f;
    float timeSinceStart = 0.0f;
    float timeAfterDelay = 0.0f;

    void Update() override;
};
