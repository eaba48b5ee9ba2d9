#pragma once
// A shadow-map prototype: a child orthographic camera renders the scene with a replacement shader into a
// temporary texture each frame, and the light's matrices, the texture and the bias values become global shader
// values. `isActive` switches it off (the texture goes back to the pool) and on again (a new one).

#include "engine/base/Matrix4x4.h"
#include "engine/base/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/scene/Component.h"

namespace velko {

class GenerateDepthTexture2Test : public engine::Behaviour {
public:
    static void RegisterType();
    void OnCreate() override;
    void Update() override;
    void OnDestroy() override;

    int casterLayer = 0;  // not read
    engine::Ref<engine::Shader> shader;
    float Near = 0.0f;  // not read
    float Far = 0.0f;
    float Size = 0.0f;
    int TextureSize = 512;
    float Bias = 0.0f;  // not read
    float Strength = 0.0f;
    engine::Matrix4x4 biasMatrix = engine::Matrix4x4::identity;
    engine::Ref<engine::Camera> depthCamera;
    engine::Ref<engine::RenderTexture> depthTexture;
    bool isActive = true;
    bool _isActive = true;

private:
    void MakeTexture();
    void ReleaseTexture();
};

}  // namespace velko
