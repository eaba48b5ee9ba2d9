/*
 * Sets up a second camera that draws a target into a small texture published to shaders. Prepare
 * only stores the target, mask and size; OnStart reads the mask and size once, while LateUpdate
 * reads the target each frame, so a later Prepare can still change what is followed. OnDestroy
 * gives the texture back.
 */
#include "client/effects/MatcapMaker.h"

#include "client/core/logging/Logger.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Shader.h"

namespace velko {

void MatcapMaker::Prepare(const std::string& targetName, int mask, float size) {
    engine::SceneObject* found = engine::SceneObject::FindWithTag("Matcap");
    if (!found) found = engine::SceneObject::Find(targetName);
    if (!found) {
        Logger::LogError("No matcap target");
        // The earlier target, mask and size stay in place.
        return;
    }
    target = found->GetTransform();
    cullingmask = mask;
    oSize = size;
}

void MatcapMaker::OnStart() {
    mainCam = engine::Camera::GetMain();
    engine::Camera* main = mainCam.Get();
    if (!main) return;
    auto* cam = GetSceneObject()->AddComponent<engine::Camera>();
    matcapCam = cam;
    cam->backgroundColor = {0.5f, 0.5f, 0.5f, 1.0f};
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    cam->cullingMask = cullingmask;
    cam->depth = 1.0f;
    const auto format = engine::RenderPipeline::SupportsRenderTextureFormat(engine::RenderTextureFormat::ARGBHalf)
                            ? engine::RenderTextureFormat::ARGBHalf
                            : engine::RenderTextureFormat::ARGB32;
    engine::RenderTexture* texture = engine::RenderTexture::GetTemporary(128, 128, 0, format);
    texture->SetUseMipMap(false);
    matcapTexture = texture;
    cam->SetTargetTexture(texture);
    engine::Shader::SetGlobalTexture("_SceneMatcap", texture);
    cam->GetTransform()->SetPositionAndRotation(main->GetTransform()->GetPosition(), main->GetTransform()->GetRotation());
    cam->orthographic = true;
    cam->orthographicSize = oSize;
}

void MatcapMaker::LateUpdate() {
    engine::Camera* main = mainCam.Get();
    engine::Camera* cam = matcapCam.Get();
    engine::Transform* t = target.Get();
    if (!main || !cam || !t) return;
    engine::Transform* mainT = main->GetTransform();
    // One unit back along the main camera's view: a target at (2, 1, 5) seen along (0, 0, 1) puts
    // the camera at (2, 1, 4). The projection is orthographic, so this distance does not change
    // the target's size in the picture.
    cam->GetTransform()->SetPositionAndRotation(t->GetPosition() - mainT->GetForward(), mainT->GetRotation());
}

void MatcapMaker::OnDestroy() {
    engine::RenderTexture::ReleaseTemporary(matcapTexture.Get());
    matcapTexture = nullptr;
    target = nullptr;
    mainCam = nullptr;
}

}  // namespace velko
