/*
 * Plays one blink at a time, tracked by the static instance handle. Applying adds the component to
 * the UI camera and starts the eyelid tween; Update counts delay and duration down and derives the
 * blur, and OnRenderImage passes both to the shader. The tween and the countdown run separately on
 * the same times, and the countdown is what ends the blink.
 */
#include "client/effects/EyeBlinkEffect.h"

#include <exception>
#include <utility>

#include "client/core/tween/TweenCalls.h"
#include "engine/base/Debug.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneObject.h"

namespace velko {

void EyeBlinkEffect::ApplyBlinkEffect(engine::Material* mat, float delay, float duration, Callback callback) {
    if (!mat || mat->IsDestroyed()) return;
    // The running blink goes before the camera is looked up, so it ends even when no new one can
    // start.
    if (EyeBlinkEffect* old = instance.Get()) {
        engine::Destroy(old);
        instance = nullptr;
    }
    engine::SceneObject* go = engine::SceneObject::Find("UIRoot/UICamera");
    auto* camera = go ? go->GetComponent<engine::Camera>() : nullptr;
    if (!camera) return;
    auto* effect = go->AddComponent<EyeBlinkEffect>();
    instance = engine::Ref<EyeBlinkEffect>(effect);
    // The effect owns this copy and destroys it in OnDestroy; the values set for each image never
    // reach the caller's material.
    effect->m_mat = engine::Ref<engine::Material>(engine::Material::Instantiate(*mat));
    effect->Init(delay, duration, std::move(callback));
    effect->AddPostRenderEffect(camera, PostRenderPriority::EyeBlinkEffect);
}

void EyeBlinkEffect::StopBlinkEffect() {
    if (EyeBlinkEffect* effect = instance.Get()) {
        engine::Destroy(effect);
        instance = nullptr;
    }
}

void EyeBlinkEffect::Init(float delay, float duration, Callback callback) {
    if (delay < 0.0f) delay = 1.0f;
    if (duration < 0.0f) duration = 1.0f;
    m_delay = delay;
    m_duration = duration;
    m_totalDuration = duration;
    m_blinkX = 1.0f;
    m_blinkY = 0.0f;
    m_callback = std::move(callback);
    // The setter holds a handle: a blink gone before its tween ends is never written to.
    const engine::Ref<EyeBlinkEffect> self(this);
    // The eyelids go from shut at v 0 (x 0.5, y 0) through x 0.75, y 1 at v 0.5 to fully open at v
    // 1 (x 1, y 2). InExpo keeps them nearly shut for much of the time and opens them quickly at
    // the end.
    m_tween = TweenCalls::To(
                  [self](float v) {
                      if (EyeBlinkEffect* e = self.Get()) {
                          e->m_blinkX = v * 0.5f + 0.5f;
                          e->m_blinkY = v * 2.0f;
                      }
                  },
                  0.0f, 1.0f, duration)
                  .SetEase(engine::Ease::InExpo)
                  .SetDelay(delay);
}

void EyeBlinkEffect::Update() {
    const float dt = engine::Time::GetDeltaTime();
    m_delay -= dt;
    if (m_delay > 0.0f) return;
    if (m_duration <= 0.0f) return;
    m_duration -= dt;
    // Linear in the time left: with 0.5 s of 2 s remaining the blur is 0.5 x 30 / 2 = 7.5.
    m_blurAmount = m_totalDuration > 0.0f ? m_duration * 30.0f / m_totalDuration : 0.0f;
    if (m_duration > 0.0f) return;
    // Destroyed first, then called: the callback may start the next blink.
    Callback callback = std::move(m_callback);
    m_callback = nullptr;
    engine::Destroy(this);
    // Cleared before the callback runs, so that a blink started there finds no old one to remove.
    if (instance.Get() == this) instance = nullptr;
    if (!callback) return;
    // A std::exception from the callback is logged here and does not travel on into the caller of
    // Update.
    try {
        callback();
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("EyeBlinkEffect callback: ") + e.what());
    }
}

void EyeBlinkEffect::OnRenderImage(engine::RenderTexture* source, engine::RenderTexture* destination) {
    engine::Material* mat = m_mat.Get();
    if (!mat) {
        // The filter must still fill the destination, so without a material the picture passes
        // through unchanged.
        engine::Graphics::Blit(source, destination);
        return;
    }
    mat->SetFloat("_BlurAmount", m_blurAmount);
    mat->SetFloat("_BlinkX", m_blinkX);
    mat->SetFloat("_BlinkY", m_blinkY);
    engine::Graphics::Blit(source, destination, mat, -1);
}

void EyeBlinkEffect::OnDestroy() {
    m_tween.Kill();
    if (engine::Material* mat = m_mat.Get()) engine::Destroy(mat);
    m_mat = nullptr;
    m_callback = nullptr;
    DelPostRenderEffect();
    // Compared first because a newer blink may already hold the handle.
    if (instance.Get() == this) instance = nullptr;
}

}  // namespace velko
