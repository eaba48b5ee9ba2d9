/*
 * Redraws chosen objects over the camera's picture, with a coloured mask drawn ahead of each of
 * two layers. ApplyCloseUpEffect finds or adds the single instance, SetParameters stores the
 * inputs and copies the materials, and DoEffect records the draws into a command buffer attached
 * to the camera. SetParameters must come first, because recording reads what it stores.
 * OnRenderImage separately copies or blurs the picture. Release takes away the buffer, the plane
 * and the copies, both on a stop and on destruction.
 */
#include "client/effects/NewCloseUpEffect.h"

#include "client/effects/BgBlurEffect.h"
#include "client/effects/CloseUpEffect.h"
#include "engine/render/Graphics.h"
#include "engine/render/MeshFilter.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Transform.h"

namespace velko {

namespace {

constexpr int kMaskLayer = 30;

void DestroyCopy(engine::Ref<engine::Material>& copy) {
    if (copy) engine::Destroy(copy.Get());
    copy = nullptr;
}

}  // namespace

void NewCloseUpEffect::ApplyCloseUpEffect(engine::Material* mat, const std::vector<engine::Ref<engine::SceneObject>>& gos,
                                          int lowLayer, int highLayer, int isPrepareDazhao, engine::Material* blurMat) {
    if (!mat) return;
    // A live instance is reused with its command buffer and plane; the camera is looked up only
    // when there is none, and a failed lookup ends the call silently.
    if (!instance) {
        engine::SceneObject* go = engine::SceneObject::Find("Main Camera");
        if (!go || !go->GetComponent<engine::Camera>()) return;
        instance = go->AddComponent<NewCloseUpEffect>();
    }
    NewCloseUpEffect* effect = instance.Get();
    // Only the value 1 turns the blur on; 2, for example, counts as off.
    effect->SetParameters(mat, gos, lowLayer, highLayer, isPrepareDazhao == 1, blurMat);
    effect->DoEffect();
}

void NewCloseUpEffect::StopCloseUpEffect() {
    NewCloseUpEffect* live = instance.Get();
    if (!live) return;
    // Released here rather than left to OnDestroy, so the drawing ends now, whenever the component
    // itself goes. With the reference cleared, a later apply adds a new component instead of
    // reusing this one.
    live->Release();
    instance = nullptr;
    engine::Destroy(live);
}

void NewCloseUpEffect::SetCloseUpEffectColor(engine::Color color) {
    if (NewCloseUpEffect* live = instance.Get()) SetCloseUpColors(live->maskBGColor, live->maskFGColor, color);
}

void NewCloseUpEffect::AdjustBGColor(engine::Camera* camera, engine::Color color, float time) {
    (void)camera;
    SetCloseUpEffectColor(color);
    if (NewCloseUpEffect* live = instance.Get()) live->chgShaderLeftS = time;
}

void NewCloseUpEffect::AdjustBGColorComplete() { SetCloseUpEffectColor(MaskBGColor); }

void NewCloseUpEffect::OnCreate() { mCacheCamera = GetComponent<engine::Camera>(); }

void NewCloseUpEffect::Update() {
    if (CountDownColorChange(chgShaderLeftS, engine::Time::GetDeltaTime())) {
        // MaskBGColor is the colour returned to, not the maskBGColor field; the two names differ
        // only in the case of the first letter.
        SetCloseUpColors(maskBGColor, maskFGColor, MaskBGColor);
    }
}

void NewCloseUpEffect::SetParameters(engine::Material* mat, const std::vector<engine::Ref<engine::SceneObject>>& gos,
                                     int lowLayer, int highLayer, bool isPrepareDazhao, engine::Material* blurMat) {
    // A re-apply replaces the copies of the one before.
    DestroyCopy(m_maskMat);
    m_maskMat = engine::Material::Instantiate(*mat);
    m_gos.clear();
    for (const auto& go : gos) {
        if (go) m_gos.push_back(go);
    }
    m_lowLayer = lowLayer;
    m_highLayer = highLayer;
    m_isPrepareDazhao = isPrepareDazhao;
    // Without a new blur material, the copy from an earlier apply is kept.
    if (blurMat) {
        DestroyCopy(m_blurMat);
        m_blurMat = engine::Material::Instantiate(*blurMat);
    }
    if (!m_maskGo) MakeMaskPlane();
}

void NewCloseUpEffect::MakeMaskPlane() {
    if (!m_planeMesh) m_planeMesh = engine::Mesh::CreatePlane();
    if (!m_planeMaterial) m_planeMaterial = std::make_shared<engine::Material>(engine::Shader::Find("Standard"));
    engine::SceneObject* plane = engine::SceneObject::Create("Plane");
    engine::Transform* t = plane->GetTransform();
    t->SetParent(GetTransform(), false);
    t->SetLocalPosition({0.0f, 0.0f, 12.0f});
    t->SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    t->SetLocalScale({50.0f, 1.0f, 50.0f});
    plane->SetLayer(kMaskLayer);
    plane->AddComponent<engine::MeshFilter>()->SetSharedMesh(m_planeMesh.get());
    plane->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(m_planeMaterial.get());
    m_maskGo = plane;
}

void NewCloseUpEffect::DoEffect() {
    if (m_cmdBuf) {
        // The buffer is already attached to the camera, so it is only refilled; attaching it again
        // would run it twice per frame.
        m_cmdBuf->Clear();
        Record();
        return;
    }
    m_cmdBuf = std::make_shared<engine::CommandBuffer>();
    m_cmdBuf->SetName("NewCloseUp");
    Record();
    if (engine::Camera* cam = mCacheCamera.Get()) cam->AddCommandBuffer(engine::CameraEvent::AfterImageEffects, m_cmdBuf.get());
}

void NewCloseUpEffect::RecordMask(engine::Color color) {
    engine::SceneObject* plane = m_maskGo.Get();
    engine::Material* mask = m_maskMat.Get();
    if (!plane || !mask) return;
    auto* renderer = plane->GetComponent<engine::MeshRenderer>();
    if (!renderer) return;
    mask->SetFloat("_R", color.r);
    mask->SetFloat("_G", color.g);
    mask->SetFloat("_B", color.b);
    mask->SetFloat("_Alpha", color.a);
    m_cmdBuf->DrawRenderer(renderer, mask, 0, -1);
}

// Tests each renderer's own layer, not that of the listed object: with a body on layer 8 and its
// weapon on 9, the weapon is drawn only in the call for 9. Renderers are looked up while
// recording, so one added later is missing until the next apply.
void NewCloseUpEffect::RecordLayer(int layer) {
    for (const auto& ref : m_gos) {
        engine::SceneObject* go = ref.Get();
        if (!go) continue;
        for (engine::Renderer* r : go->GetComponentsInChildren<engine::Renderer>(false)) {
            if (!r->IsActiveAndEnabled() || r->GetSceneObject()->GetLayer() != layer) continue;
            if (engine::Material* shared = r->GetSharedMaterial()) m_cmdBuf->DrawRenderer(r, shared, 0, 0);
        }
    }
}

// The order matters, as later draws go over earlier ones: the second mask comes between the
// low-layer objects and the high-layer ones, which end up on top.
void NewCloseUpEffect::Record() {
    RecordMask(maskBGColor);
    RecordLayer(m_lowLayer);
    RecordMask(maskFGColor);
    RecordLayer(m_highLayer);
}

void NewCloseUpEffect::OnRenderImage(engine::RenderTexture* source, engine::RenderTexture* destination) {
    if (m_isPrepareDazhao && m_blurMat) {
        DownsampleBlur(source, destination, m_blurMat.Get(), downSample, iterations, blurSpread);
    } else {
        engine::Graphics::Blit(source, destination);
    }
}

// Can run twice, since OnDestroy calls it again after StopCloseUpEffect; each reference is emptied
// once its object is freed, so the second run has nothing left to free.
void NewCloseUpEffect::Release() {
    if (m_cmdBuf) {
        // The camera was given a raw pointer, so the buffer is detached before its owner lets go
        // of it.
        if (engine::Camera* cam = mCacheCamera.Get()) cam->RemoveCommandBuffer(engine::CameraEvent::AfterImageEffects, m_cmdBuf.get());
        m_cmdBuf->Clear();
        m_cmdBuf.reset();
    }
    m_gos.clear();
    if (engine::SceneObject* plane = m_maskGo.Get()) engine::DestroyNow(plane);
    m_maskGo = nullptr;
    DestroyCopy(m_maskMat);
    m_isPrepareDazhao = false;
    DestroyCopy(m_blurMat);
}

void NewCloseUpEffect::OnDestroy() {
    Release();
    if (instance.Get() == this) instance = nullptr;
}

}  // namespace velko
