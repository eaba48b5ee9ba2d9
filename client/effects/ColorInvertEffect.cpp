/*
 * Inverts the main camera's picture for a set time, then fades the inversion out, while a helper
 * camera is set up for one excluded layer. ApplyEffect replaces the tracked effect and gives the
 * new one its own material copy. Update keeps the helper aligned and advances the timers, and
 * OnRenderImage passes the current amount to the material. An effect that runs out stops itself,
 * and Teardown frees what it owns.
 */
#include "client/effects/ColorInvertEffect.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "client/effects/MotionBlurEffect.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneObject.h"

namespace velko {

engine::Ref<ColorInvertEffect> ColorInvertEffect::s_colorInvertEffect;

namespace {
// The layer becomes a shift count for a 32-bit mask, and a shift by a negative number or by 32 and
// more is undefined.
void CheckLayer(int layer) {
    if (layer < 0 || layer > 31) {
        throw std::invalid_argument("ColorInvertEffect: excludeLayer " + std::to_string(layer) + " is outside 0-31");
    }
}
}  // namespace

void ColorInvertEffect::ApplyEffect(engine::Material* mat, float duration, int excludeLayer) {
    if (!mat) return;
    // Checked before the live effect is stopped, so a bad layer throws and leaves the running
    // effect as it was.
    CheckLayer(excludeLayer);
    engine::SceneObject* cameraObject = engine::SceneObject::Find("Main Camera");
    if (!cameraObject) return;
    if (ColorInvertEffect* live = s_colorInvertEffect.Get()) StopEffect(live);
    auto* effect = cameraObject->AddComponent<ColorInvertEffect>();
    s_colorInvertEffect = effect;
    // The effect works on a copy, so the values written per image do not reach the caller's
    // material; Teardown destroys the copy.
    effect->Init(engine::Material::Instantiate(*mat), duration, excludeLayer);
}

// The tracked effect is released and its component destroyed; one that is no longer tracked merely
// loses its material and helper camera.
void ColorInvertEffect::StopEffect(ColorInvertEffect* effect) {
    if (!effect) return;
    if (s_colorInvertEffect.Get() == effect) {
        s_colorInvertEffect = nullptr;
        effect->m_mainCamera = nullptr;
        engine::Destroy(effect);
    }
    effect->Teardown();
}

// Can run twice for one effect, from StopEffect and again from OnDestroy; the cleared handles make
// the second run do nothing.
void ColorInvertEffect::Teardown() {
    if (m_material) engine::DestroyNow(m_material.Get());
    m_material = nullptr;
    if (engine::Camera* helper = m_helperCamera.Get()) engine::DestroyNow(helper->GetSceneObject());
    m_helperCamera = nullptr;
    m_helperCameraTrans = nullptr;
}

void ColorInvertEffect::Init(engine::Material* mat, float duration, int excludeLayer) {
    CheckLayer(excludeLayer);
    // Initializing again with the same material must not destroy it, hence the comparison.
    if (m_material && m_material.Get() != mat) engine::DestroyNow(m_material.Get());
    m_material = mat;
    m_duration = duration;
    m_invertAmount = 1.0f;
    m_invertTime = TOTAL_INVERT_TIME;
    if (engine::Camera* old = m_helperCamera.Get()) engine::DestroyNow(old->GetSceneObject());
    engine::SceneObject* helperObject = engine::SceneObject::Create("ColorInvertCamera");
    engine::Transform* own = GetTransform();
    engine::Transform* t = helperObject->GetTransform();
    t->SetLocalPosition(own->GetLocalPosition());
    t->SetLocalRotation(own->GetLocalRotation());
    t->SetLocalScale(own->GetLocalScale());
    auto* helper = helperObject->AddComponent<engine::Camera>();
    m_helperCamera = helper;
    m_helperCameraTrans = t;
    m_mainCamera = GetComponent<engine::Camera>();
    helper->clearFlags = engine::CameraClearFlags::Depth;
    if (engine::Camera* main = m_mainCamera.Get()) helper->fieldOfView = main->fieldOfView;
    // Shifted as unsigned because layer 31 would reach the sign bit of an int. Layer 5 gives a
    // mask of 32.
    helper->cullingMask = static_cast<int>(1u << static_cast<unsigned>(excludeLayer));
}

void ColorInvertEffect::Update() {
    if (m_invertTime <= 0.0f) return;
    engine::Camera* main = m_mainCamera.Get();
    engine::Camera* helper = m_helperCamera.Get();
    if (main && helper) {
        engine::Transform* from = main->GetTransform();
        engine::Transform* to = helper->GetTransform();
        to->SetLocalPosition(from->GetLocalPosition());
        to->SetLocalRotation(from->GetLocalRotation());
        to->SetLocalScale(from->GetLocalScale());
        helper->fieldOfView = main->fieldOfView;
    }
    const float dt = engine::Time::GetDeltaTime();
    // The hold comes first and the fade waits for it. With 0.05 s and steps of 0.02 s, three
    // updates use up the hold and the fade begins in the fourth.
    if (m_duration > 0.0f) {
        m_duration -= dt;
        return;
    }
    m_invertTime -= dt;
    // The amount is the number of fade seconds left, so 0.4 s left gives 0.4; the clamp keeps the
    // last step from going negative.
    m_invertAmount = std::max(m_invertTime, 0.0f);
    if (m_invertTime <= 0.0f) StopEffect(this);
}

void ColorInvertEffect::OnRenderImage(engine::RenderTexture* source, engine::RenderTexture* destination) {
    if (engine::Material* m = m_material.Get()) {
        // The shader value is the complement of the field: a blur amount of 0.3 is passed as 0.7.
        m->SetFloat("_BlurAmount", 1.0f - m_blurAmount);
        m->SetFloat("_InvertAmount", m_invertAmount);
    }
    AccumulationBlend(m_accumulationTexture, m_material.Get(), source, destination);
}

void ColorInvertEffect::OnDisable() {
    engine::RenderTexture::ReleaseTemporary(m_accumulationTexture.Get());
    // The temporary has been given back, so the handle must not lead to it when the effect is
    // enabled again.
    m_accumulationTexture = nullptr;
}

// Also covers an effect destroyed without StopEffect, for example together with its camera object;
// the material copy and helper object would otherwise outlive it.
void ColorInvertEffect::OnDestroy() {
    if (s_colorInvertEffect.Get() == this) s_colorInvertEffect = nullptr;
    m_mainCamera = nullptr;
    Teardown();
}

}  // namespace velko
