#pragma once
// Before each render of its camera, draws the scene's opaque objects with the depth shader
// "Custom/GenerateDepthTex" into a new temporary and hands it to the water renderer's own material as
// "_DepthTexture". Placed on a camera in the scene. Without water renderer or shader it logs one error line
// before its first frame and disables itself. Main thread only.

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace velko {

class DepthCamera : public engine::Behaviour {
public:
    void OnCreate() override;
    void OnStart() override;
    void OnPreRender() override;

    engine::RenderTexture* GetDepthTexture() const { return depthTexture.Get(); }
    engine::SceneObject* GetDepthCameraObject() const { return depthCamObj.Get(); }

    bool m_OpenDepthTexture = true;
    engine::Ref<engine::Renderer> m_waterRender;

private:
    engine::Ref<engine::SceneObject> depthCamObj;
    engine::Ref<engine::Camera> mCam;
    engine::Ref<engine::RenderTexture> depthTexture;
    engine::Ref<engine::Shader> m_depthShader;
};

}  // namespace velko
