#pragma once
// A reflecting surface: whenever a camera is about to draw it, the view of `cam` mirrored in the surface's
// plane is rendered into the mirror's texture, which the surface's materials read as "_ReflectionTex". Placed on
// the surface in the scene with `cam` set; without camera, renderer or material it removes itself. A mirror
// seen inside any mirror's reflection is not rendered again (one flag for all mirrors). Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Matrix4x4.h"
#include "engine/base/Vector3.h"
#include "engine/base/Vector4.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace velko {

// The reflection in the plane (a, b, c, d) with unit normal (a, b, c): I - 2nn^T with translation -2dn.
engine::Matrix4x4 ReflectionMatrix(engine::Vector4 plane);
// The plane through `point` with normal `normal`, offset along it, in the space of worldToCamera.
engine::Vector4 CameraSpacePlane(const engine::Matrix4x4& worldToCamera, engine::Vector3 point, engine::Vector3 normal,
                                 float offset);

class Mirror : public engine::Behaviour {
public:
    void OnCreate() override;
    void OnEnable() override;
    void OnWillRenderObject() override;
    void OnDestroy() override;

    engine::RenderTexture* GetReflectionTexture() const { return m_ReflectionTexture.get(); }
    engine::Camera* GetReflectionCamera() const { return reflectionCamera.Get(); }
    static bool IsInsideRendering() { return s_InsideRendering; }

    std::string ReflectionSample = "_ReflectionTex";
    int m_TextureSize = 512;
    float m_ClipPlaneOffset = 0.01f;
    engine::Ref<engine::Transform> normalTrans;
    std::vector<float> layerCullingDistances = std::vector<float>(32, 0.0f);
    engine::Ref<engine::Renderer> render;
    engine::Ref<engine::Camera> cam;
    int m_ReflectLayers = -1;

private:
    void HandTextureToMaterials();

    static bool s_InsideRendering;
    int uniqueTextureID = -1;
    std::shared_ptr<engine::RenderTexture> m_ReflectionTexture;
    engine::Ref<engine::Camera> reflectionCamera;
    engine::Ref<engine::Transform> refT;
    engine::Ref<engine::Transform> camT;
    std::vector<engine::Ref<engine::Material>> allMats;
    float widthHeightRate = 0.0f;
    engine::Vector4 reflectionPlane;
    engine::Vector4 clipPlane;
    engine::Matrix4x4 reflection = engine::Matrix4x4::identity;
    engine::Matrix4x4 ref_WorldToCam = engine::Matrix4x4::identity;
};

}  // namespace velko
