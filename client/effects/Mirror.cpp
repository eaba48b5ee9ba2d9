/*
 * Renders a mirrored view of a chosen camera into a texture just before the surface is drawn.
 * OnCreate checks the setup, builds the texture and a disabled camera, and gives the texture to
 * the materials; OnWillRenderObject then poses that camera, derives its matrices from the mirror
 * plane and renders it by hand. The plane follows normalTrans, whose up axis is its normal. A
 * static flag stops the nested render from starting another one.
 */
#include "client/effects/Mirror.h"

#include <string>

#include "engine/base/ScopeExit.h"
#include "engine/render/Graphics.h"
#include "engine/render/Shader.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/SceneObject.h"

namespace velko {

bool Mirror::s_InsideRendering = false;

namespace {
constexpr int kMirrorLayer = 4;
}

// The plane (0, 1, 0, -2) is the height y = 2: m(1, 1) becomes -1 and m(1, 3) becomes 4, so a
// point at y = 5 lands at -5 + 4 = -1. A normal that is not of unit length would distort the
// result.
engine::Matrix4x4 ReflectionMatrix(engine::Vector4 plane) {
    engine::Matrix4x4 m = engine::Matrix4x4::identity;
    const float n[3] = {plane.x, plane.y, plane.z};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) m(r, c) = (r == c ? 1.0f : 0.0f) - 2.0f * n[r] * n[c];
        m(r, 3) = -2.0f * plane.w * n[r];
    }
    return m;
}

engine::Vector4 CameraSpacePlane(const engine::Matrix4x4& worldToCamera, engine::Vector3 point, engine::Vector3 normal,
                                 float offset) {
    const engine::Vector3 p = worldToCamera.MultiplyPoint(point + normal * offset);
    const engine::Vector3 n = worldToCamera.MultiplyVector(normal).normalized();
    return {n.x, n.y, n.z, -engine::Vector3::Dot(p, n)};
}

void Mirror::OnCreate() {
    if (!cam) {
        engine::Destroy(this);
        return;
    }
    uniqueTextureID = engine::Shader::PropertyToID(ReflectionSample);
    if (!normalTrans) {
        engine::SceneObject* o = engine::SceneObject::Create("Normal Trans");
        // Identity rotation makes the normal world up, so a surface that is not level needs
        // normalTrans set beforehand.
        o->GetTransform()->SetPositionAndRotation(GetTransform()->GetPosition(), engine::Quaternion::identity);
        o->GetTransform()->SetParent(GetTransform(), true);
        normalTrans = o->GetTransform();
    }
    render = GetComponent<engine::Renderer>();
    engine::Renderer* r = render.Get();
    if (!r || !r->GetSharedMaterial()) {
        engine::Destroy(this);
        return;
    }
    for (engine::Material* m : r->GetDistinctSharedMaterials()) allMats.emplace_back(m);
    // Height over width, despite the name: a 1920x1080 screen gives 0.5625, so 512 texels across
    // get 288 rows.
    widthHeightRate = static_cast<float>(engine::Screen::Height()) / static_cast<float>(engine::Screen::Width());
    const int height = static_cast<int>(widthHeightRate * static_cast<float>(m_TextureSize));
    m_ReflectionTexture = std::make_shared<engine::RenderTexture>(m_TextureSize, height, 24);
    m_ReflectionTexture->SetName("ReflectionTex " + std::to_string(GetInstanceID()));
    m_ReflectionTexture->SetIsPowerOfTwo(true);
    m_ReflectionTexture->SetFilterMode(engine::FilterMode::Trilinear);
    m_ReflectionTexture->SetAntiAliasing(1);

    engine::SceneObject* camObject = engine::SceneObject::Create("MirrorCam");
    camObject->GetTransform()->SetParent(normalTrans.Get(), false);
    camObject->GetTransform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
    auto* reflect = camObject->AddComponent<engine::Camera>();
    reflect->SetEnabled(false);
    reflect->SetTargetTexture(m_ReflectionTexture.get());
    reflect->clearFlags = engine::CameraClearFlags::SolidColor;
    reflect->backgroundColor = {0.0f, 0.0f, 0.0f, 1.0f};
    reflect->cullingMask = m_ReflectLayers & ~(1 << kMirrorLayer);
    reflect->fieldOfView = cam->fieldOfView;
    reflect->SetAspect(cam->GetAspect());
    reflectionCamera = reflect;
    refT = camObject->GetTransform();
    HandTextureToMaterials();
}

void Mirror::HandTextureToMaterials() {
    for (const auto& m : allMats) {
        if (m) m->SetTexture(uniqueTextureID, m_ReflectionTexture.get());
    }
}

void Mirror::OnEnable() { HandTextureToMaterials(); }

void Mirror::OnWillRenderObject() {
    if (s_InsideRendering) return;
    engine::Renderer* r = render.Get();
    engine::Camera* view = cam.Get();
    engine::Camera* reflect = reflectionCamera.Get();
    engine::Transform* normal = normalTrans.Get();
    engine::Transform* reflectT = refT.Get();
    if (!r || !r->IsEnabled() || !view || !reflect || !normal || !reflectT) return;
    s_InsideRendering = true;
    const bool inverted = engine::GL::GetInvertCulling();
    // Runs on every way out below, including the early return, so the flag cannot stay set and
    // block all mirrors.
    const engine::ScopeExit restore([inverted] {
        engine::GL::SetInvertCulling(inverted);
        s_InsideRendering = false;
    });

    const engine::Vector3 p = normal->GetWorldToLocalMatrix().MultiplyPoint(view->GetTransform()->GetPosition());
    if (p.y < 0.0f) return;  // behind the mirror: the texture keeps its contents
    reflectT->SetEulerAngles(view->GetTransform()->GetEulerAngles());
    const engine::Vector3 local = reflectT->GetLocalEulerAngles();
    reflectT->SetLocalEulerAngles({-local.x, local.y, -local.z});
    reflectT->SetLocalPosition({p.x, -p.y, p.z});

    const engine::Vector3 n = normal->GetUp();
    const engine::Vector3 q = normal->GetPosition();
    // Moved along the normal by the offset: a level mirror at y = 2 with 0.01 gives d = -2.01, the
    // plane y = 2.01, where the clip plane below lies too.
    reflectionPlane = {n.x, n.y, n.z, -engine::Vector3::Dot(n, q) - m_ClipPlaneOffset};
    reflection = ReflectionMatrix(reflectionPlane);
    ref_WorldToCam = view->GetWorldToCameraMatrix() * reflection;
    reflect->SetWorldToCameraMatrix(ref_WorldToCam);
    clipPlane = CameraSpacePlane(ref_WorldToCam, q, n, m_ClipPlaneOffset);
    // The oblique projection makes the mirror plane the near plane, so things behind the mirror
    // stay out of the reflection.
    reflect->SetProjectionMatrix(view->CalculateObliqueMatrix(clipPlane));

    // A reflection reverses the winding of triangles; without this flip the front faces would be
    // culled.
    engine::GL::SetInvertCulling(!inverted);
    reflect->Render();
}

void Mirror::OnDestroy() {
    if (m_ReflectionTexture) engine::DestroyNow(m_ReflectionTexture.get());
    m_ReflectionTexture.reset();
    // Its parent normalTrans may be a transform set from outside, so the camera object would not
    // necessarily go with the mirror.
    if (engine::Camera* reflect = reflectionCamera.Get()) engine::DestroyNow(reflect->GetSceneObject());
}

}  // namespace velko
