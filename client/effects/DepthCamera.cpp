/*
 * Gives the water a screen-sized depth picture of the current view. The handles are looked up at
 * creation and checked once at start; then each pre-render copies the live camera onto a helper
 * camera and draws through it with the replacement shader. The texture stays held between frames
 * and goes back to the pool only at the next pre-render.
 */
#include "client/effects/DepthCamera.h"

#include "client/core/logging/Logger.h"

namespace velko {

void DepthCamera::OnCreate() {
    mCam = GetComponent<engine::Camera>();
    m_depthShader = engine::Shader::Find("Custom/GenerateDepthTex");
}

void DepthCamera::OnStart() {
    if (!m_waterRender || !m_depthShader) {
        Logger::LogError(!m_waterRender ? "DepthCamera: no water renderer is set"
                                        : "DepthCamera: the shader Custom/GenerateDepthTex is missing");
        SetEnabled(false);
        return;
    }
    if (m_OpenDepthTexture && mCam) mCam->depthTextureMode = engine::DepthTextureMode::Depth;
}

void DepthCamera::OnPreRender() {
    engine::Camera* own = mCam.Get();
    engine::Renderer* water = m_waterRender.Get();
    engine::Shader* shader = m_depthShader.Get();
    if (!own || !water || !shader) return;
    // Returned here and not right after rendering, because the water material still samples it
    // while the camera draws its picture.
    engine::RenderTexture::ReleaseTemporary(depthTexture.Get());
    depthTexture = nullptr;
    if (!depthCamObj) {
        engine::SceneObject* o = engine::SceneObject::Create("DepthCamera");
        // Disabled so that the engine does not render it by itself; only the explicit
        // RenderWithShader call below draws through it.
        o->AddComponent<engine::Camera>()->SetEnabled(false);
        depthCamObj = o;
    }
    auto* cam = depthCamObj->GetComponent<engine::Camera>();
    if (!cam) return;
    // Copied anew each time so that the helper follows the live camera; it must precede the
    // overrides below, which it would otherwise overwrite.
    cam->CopyFrom(*own);
    engine::RenderTexture* texture =
        engine::RenderTexture::GetTemporary(own->GetPixelWidth(), own->GetPixelHeight(), 16);
    depthTexture = texture;
    cam->backgroundColor = {1.0f, 1.0f, 1.0f, 1.0f};
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    cam->depthTextureMode = engine::DepthTextureMode::None;
    cam->SetTargetTexture(texture);
    cam->RenderWithShader(shader, "RenderType");
    if (engine::Material* m = water->GetMaterial()) m->SetTexture("_DepthTexture", texture);
}

}  // namespace velko
