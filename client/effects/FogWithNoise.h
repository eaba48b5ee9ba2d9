#pragma once
// Distance fog with scrolling noise as a camera's image filter: positions come back from the camera depth
// texture along the four frustum-corner rays. Placed on a camera in the scene; scripts tune the fields.
// Without image-effect support, material or camera it disables itself before its first frame. Main thread only.

#include "engine/base/Color.h"
#include "engine/base/Matrix4x4.h"
#include "engine/base/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace velko {

// The corner rays of a view: rows 0 bottom-left, 1 bottom-right, 2 top-right, 3 top-left (w 0), each pointing
// at its near-plane corner with length |corner| / near, so that eye depth x ray is the offset from the camera.
engine::Matrix4x4 FrustumCornerRays(float fieldOfViewDeg, float nearPlane, float aspect, engine::Vector3 forward,
                                engine::Vector3 right, engine::Vector3 up);

class FogWithNoise : public engine::Behaviour {
public:
    engine::Camera* GetThisCamera();
    engine::Transform* GetCameraTransform();

    void OnStart() override;
    void OnRenderImage(engine::RenderTexture* source, engine::RenderTexture* destination) override;
    void OnDestroy() override;

    engine::Ref<engine::Material> fogMaterial;
    float fogDensity = 1.0f;
    engine::Color fogColor{1.0f, 1.0f, 1.0f, 1.0f};
    float fogStart = 0.0f;
    float fogEnd = 2.0f;
    float fogXSpeed = 0.1f;
    float fogYSpeed = 0.1f;
    float noiseAmount = 1.0f;

private:
    engine::Ref<engine::Camera> myCamera;
    engine::Ref<engine::Transform> myCameraTransform;
};

}  // namespace velko
