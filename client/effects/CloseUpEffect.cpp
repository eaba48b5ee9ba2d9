/*
 * Draws two darkening masks and two layers over the main camera's finished picture, and manages
 * the single live effect that does it. The static calls reach that effect through a shared handle,
 * while the timed colour change runs down in Update. Drawing starts from the post-render chain,
 * which RealEffect joins and OnDestroy leaves.
 */
#include "client/effects/CloseUpEffect.h"

#include "client/effects/ScreenQuad.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Transform.h"

namespace velko {

namespace {
constexpr float kVisibleAlpha = 0.01f;
}

void SetCloseUpColors(engine::Color& background, engine::Color& foreground, engine::Color color) {
    background = color;
    foreground = {color.r * 0.5f, color.g * 0.5f, color.b * 0.5f, color.a * 0.5f};
}

// With 0.1 s left and steps of 0.04 s, the time goes 0.06, 0.02, then below zero: the third call
// sets it to 0 and returns true. Later calls return false until a new time is set.
bool CountDownColorChange(float& secondsLeft, float dt) {
    if (secondsLeft <= 0.0f) return false;
    secondsLeft -= dt;
    if (secondsLeft > 0.0f) return false;
    secondsLeft = 0.0f;
    return true;
}

void CloseUpEffect::ApplyCloseUpEffect(engine::Material* mat) {
    if (!mat) return;
    if (!instance) {
        engine::SceneObject* go = engine::SceneObject::Find("Main Camera");
        if (!go || !go->GetComponent<engine::Camera>()) return;
        auto* effect = go->AddComponent<CloseUpEffect>();
        instance = effect;
        effect->RealEffect(mat);
    }
    SetCloseUpEffectColor(MaskBGColor);
}

// The handle is cleared before the destroy, so an ApplyCloseUpEffect that follows at once adds a
// new effect and does not reuse the one going away.
void CloseUpEffect::StopCloseUpEffect() {
    CloseUpEffect* live = instance.Get();
    instance = nullptr;
    if (live) engine::Destroy(live);
}

void CloseUpEffect::SetCloseUpEffectColor(engine::Color color) {
    CloseUpEffect* live = instance.Get();
    if (live) SetCloseUpColors(live->maskBGColor, live->maskFGColor, color);
}

// A new call restarts the countdown. A time of 0 or less never counts as running out, so the
// colour then stays until something else changes it.
void CloseUpEffect::AdjustBGColor(engine::Camera* camera, engine::Color color, float time) {
    (void)camera;
    SetCloseUpEffectColor(color);
    if (CloseUpEffect* live = instance.Get()) live->chgShaderLeftS = time;
}

void CloseUpEffect::AdjustBGColorComplete() { SetCloseUpEffectColor(MaskBGColor); }

void CloseUpEffect::OnCreate() {
    mCacheCamera = GetComponent<engine::Camera>();
    engine::SceneObject* o = engine::SceneObject::Create("ScreenColorEffectObjCamera");
    // Disabled so that the engine does not render it by itself; RenderLayer calls Render when its
    // turn comes.
    o->AddComponent<engine::Camera>()->SetEnabled(false);
    engine::Transform* parent = mCacheCamera ? mCacheCamera->GetTransform() : GetTransform();
    o->GetTransform()->SetParent(parent, false);
    o->GetTransform()->SetLocalPositionAndRotation({0.0f, 0.0f, 0.0f}, engine::Quaternion::identity);
    mCameraObj = o;
}

void CloseUpEffect::RealEffect(engine::Material* mat) {
    maskMat = mat;
    engine::SceneObject* go = engine::SceneObject::Find("Main Camera");
    if (!go) return;
    if (auto* camera = go->GetComponent<engine::Camera>()) AddPostRenderEffect(camera, PostRenderPriority::CloseUpEffect);
}

engine::Camera* CloseUpEffect::GetLayerCamera() const {
    engine::SceneObject* o = mCameraObj.Get();
    return o ? o->GetComponent<engine::Camera>() : nullptr;
}

void CloseUpEffect::Update() {
    // The colour operations act on the live effect; an effect that is not live restores its own.
    if (CountDownColorChange(chgShaderLeftS, engine::Time::GetDeltaTime())) {
        SetCloseUpColors(maskBGColor, maskFGColor, MaskBGColor);
    }
}

// A mask with alpha up to 0.01 is skipped as invisible. Both masks share one material, so all four
// values are written before each draw.
void CloseUpEffect::DrawMask(engine::Color color) {
    engine::Material* m = maskMat.Get();
    if (!m || color.a <= kVisibleAlpha) return;
    m->SetFloat("_R", color.r);
    m->SetFloat("_G", color.g);
    m->SetFloat("_B", color.b);
    m->SetFloat("_Alpha", color.a);
    ScreenQuad{}.Draw(m, 0);
}

void CloseUpEffect::RenderLayer(int layer, engine::CameraClearFlags clear) {
    engine::Camera* main = mCacheCamera.Get();
    engine::Camera* cam = GetLayerCamera();
    if (!main || !cam) return;
    // The copy comes first, because it would overwrite the settings below with the main camera's.
    cam->CopyFrom(*main);
    // Nested, without a target of its own it draws into the main camera's working target.
    cam->SetTargetTexture(nullptr);
    cam->clearFlags = clear;
    cam->depthTextureMode = engine::DepthTextureMode::None;
    // One bit per layer: layer 20 gives 1 << 20 = 1048576, so nothing outside that layer is drawn.
    cam->cullingMask = 1 << layer;
    cam->Render();
}

// The order makes the picture. The low layer clears depth, so the scene cannot hide it; the high
// layer keeps that depth and is still tested against the low one.
void CloseUpEffect::DoPostRender() {
    DrawMask(maskBGColor);
    RenderLayer(kLowLayer, engine::CameraClearFlags::Depth);
    DrawMask(maskFGColor);
    RenderLayer(kHighLayer, engine::CameraClearFlags::Nothing);
}

void CloseUpEffect::OnDestroy() {
    maskMat = nullptr;
    if (engine::SceneObject* o = mCameraObj.Get()) engine::DestroyNow(o);
    mCameraObj = nullptr;
    DelPostRenderEffect();
    // A newer effect may already hold the handle by now, and it must not be cleared for it.
    if (instance.Get() == this) instance = nullptr;
}

}  // namespace velko
