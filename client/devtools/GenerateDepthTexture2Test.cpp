/*
 * Drives a child camera by hand to render depth into a pooled texture, then publishes the result
 * as global shader values. Creation sets up the camera, the first texture and the bias matrix;
 * each update first handles an on/off switch, then renders and publishes. The texture is held by
 * both this component and the camera, so the two helpers change both references together.
 * Destruction returns the texture to the pool.
 */
#include "client/devtools/GenerateDepthTexture2Test.h"

#include "engine/base/Debug.h"
#include "engine/base/Format.h"
#include "engine/base/Vector4.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace velko {

void GenerateDepthTexture2Test::RegisterType() {
    engine::ComponentRegistry::Register<GenerateDepthTexture2Test>("velko.GenerateDepthTexture2Test")
        .TemplateOnly()
        .Field("casterLayer", &GenerateDepthTexture2Test::casterLayer)
        .Field("shader", &GenerateDepthTexture2Test::shader)
        .Field("Near", &GenerateDepthTexture2Test::Near)
        .Field("Far", &GenerateDepthTexture2Test::Far)
        .Field("Size", &GenerateDepthTexture2Test::Size)
        .Field("TextureSize", &GenerateDepthTexture2Test::TextureSize)
        .Field("Bias", &GenerateDepthTexture2Test::Bias)
        .Field("Strength", &GenerateDepthTexture2Test::Strength)
        .Field("isActive", &GenerateDepthTexture2Test::isActive);
}

void GenerateDepthTexture2Test::OnCreate() {
    engine::SceneObject* child = engine::SceneObject::Create("depthCamera");
    // Parented without keeping the world pose, then zeroed, so the camera sits exactly on this
    // object and looks where it faces.
    child->GetTransform()->SetParent(GetTransform(), false);
    child->GetTransform()->SetLocalPosition({});
    child->GetTransform()->SetLocalRotation(engine::Quaternion::identity);
    engine::Camera* camera = child->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = {1.0f, 1.0f, 1.0f, 1.0f};
    camera->SetReplacementShader(shader.Get(), "RenderType");
    camera->SetEnabled(false);  // renders only when asked
    depthCamera = camera;
    MakeTexture();
    // Maps clip space -1..1 to texture space 0..1.
    for (int i = 0; i < 3; ++i) {
        // Each of x, y and z becomes 0.5 * v + 0.5, so -1 gives 0, 0 gives 0.5 and 1 gives 1. The
        // last row stays that of the identity, which leaves w alone.
        biasMatrix.Set(i, i, 0.5f);
        biasMatrix.Set(i, 3, 0.5f);
    }
}

// Runs at creation and when the component is switched back on, so a changed TextureSize reaches
// the texture only at the next switch-on. A size below 1 leaves the reference empty, and the
// update then skips rendering.
void GenerateDepthTexture2Test::MakeTexture() {
    if (TextureSize < 1) {
        engine::Debug::LogError(engine::Format("GenerateDepthTexture2Test: TextureSize {0} is not a size; no texture", TextureSize));
        return;
    }
    engine::RenderTexture* texture = engine::RenderTexture::GetTemporary(TextureSize, TextureSize, 16);
    texture->SetFilterMode(engine::FilterMode::Point);
    depthTexture = texture;
    if (engine::Camera* camera = depthCamera.Get()) camera->SetTargetTexture(texture);
}

// Works without a texture too, as when it is destroyed while switched off. The camera's target is
// cleared as well, so that it does not keep pointing at a texture the pool may hand out again.
void GenerateDepthTexture2Test::ReleaseTexture() {
    if (engine::RenderTexture* texture = depthTexture.Get()) engine::RenderTexture::ReleaseTemporary(texture);
    depthTexture = nullptr;
    if (engine::Camera* camera = depthCamera.Get()) camera->SetTargetTexture(nullptr);
}

void GenerateDepthTexture2Test::Update() {
    // `_isActive` remembers the last state acted on, so a texture is released or made only on a
    // change. If the template sets `isActive` to false, the texture made at creation is released
    // in the first update.
    if (isActive != _isActive) {
        _isActive = isActive;
        ReleaseTexture();
        if (!isActive) return;
        MakeTexture();
    }
    if (!isActive) return;
    engine::Camera* camera = depthCamera.Get();
    // Without a texture the camera has no target of its own, so it must not render.
    if (!camera || !depthTexture) return;
    camera->cullingMask = -1;
    // Size and far plane are set before the render and before the projection matrix is read, so
    // the published matrices match the picture just drawn.
    camera->orthographicSize = Size;
    camera->farClipPlane = Far;
    camera->Render();
    const engine::Matrix4x4 view = camera->GetWorldToCameraMatrix();
    const engine::Matrix4x4 vp = camera->GetProjectionMatrix() * view;
    // The product applies the view-projection first and the bias last, taking a world position
    // straight to texture space.
    engine::Shader::SetGlobalMatrix("_depthVPBias", biasMatrix * vp);
    engine::Shader::SetGlobalMatrix("_depthVP", vp);
    engine::Shader::SetGlobalMatrix("_depthV", view);
    engine::Shader::SetGlobalTexture("_kkShadowMap", camera->GetTargetTexture());
    const engine::Vector3 p = camera->GetTransform()->GetPosition();
    engine::Shader::SetGlobalVector("_lightWorldPos", {p.x, p.y, p.z, 1.0f});
    engine::Shader::SetGlobalFloat("_bias", 0.003f);
    // Published inverted: a Strength of 0.3 gives 0.7.
    engine::Shader::SetGlobalFloat("_strength", 1.0f - Strength);
    // The width of one texel in texture coordinates, 1/512 at the default size.
    engine::Shader::SetGlobalFloat("_texmapScale", 1.0f / static_cast<float>(TextureSize));
    // A far plane of 0 would divide by zero: the scale stays 0 then.
    engine::Shader::SetGlobalFloat("_farplaneScale", Far != 0.0f ? 1.0f / Far : 0.0f);
}

void GenerateDepthTexture2Test::OnDestroy() { ReleaseTexture(); }

}  // namespace velko
