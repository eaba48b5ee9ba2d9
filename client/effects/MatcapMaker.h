#pragma once
// Captures a lighting ball for matcap shading: a small orthographic camera looking at a target from the main
// camera's direction renders into a 128x128 texture every shader reads as the global "_SceneMatcap".
//
//   auto* maker = cameraObject->AddComponent<velko::MatcapMaker>();
//   maker->Prepare("Hero");   // before its first frame: the mask and size apply then
//
// Main thread only.

#include <string>

#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace velko {

class MatcapMaker : public engine::Behaviour {
public:
    // The first object tagged "Matcap", else the one named targetName; neither logs "No matcap target".
    void Prepare(const std::string& targetName, int cullingmask = 256, float oSize = 0.36f);

    engine::Camera* GetMatcapCamera() const { return matcapCam.Get(); }
    engine::RenderTexture* GetMatcapTexture() const { return matcapTexture.Get(); }
    engine::Transform* GetTarget() const { return target.Get(); }

    void OnStart() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::Camera> matcapCam;
    engine::Ref<engine::Camera> mainCam;
    engine::Ref<engine::RenderTexture> matcapTexture;
    engine::Ref<engine::Transform> target;
    engine::Ref<engine::SceneObject> matcapCamObj;
    int cullingmask = 256;
    float oSize = 0.36f;
};

}  // namespace velko
