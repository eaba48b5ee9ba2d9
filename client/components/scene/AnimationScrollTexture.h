#pragma once
// Scrolls the main texture of the first renderer under the object along one axis, in fixed steps, after a
// start delay; the elapsed time counts from enabling, so the delay is part of the first offset.

#include "client/components/scene/ResScriptBase.h"
#include "engine/render/Renderer.h"

class AnimationScrollTexture : public ResScriptBase {
public:
    float Speed = 0.25f;
    float tmpTime = 0.0f;  // start delay
    float delayTime = 0.0f;
    float startTime = 0.0f;

    void OnCreate() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void OnDestroy() override;

protected:
    explicit AnimationScrollTexture(bool alongY) : m_alongY(alongY) {}

private:
    engine::Ref<engine::Renderer> m_renderer;
    bool m_alongY;
};

class AnimationScrollTextureX final : public AnimationScrollTexture {
public:
    AnimationScrollTextureX() : AnimationScrollTexture(false) {}
};

class AnimationScrollTextureY final : public AnimationScrollTexture {
public:
    AnimationScrollTextureY() : AnimationScrollTexture(true) {}
};
