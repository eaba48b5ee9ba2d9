/*
 * Blends each picture into an accumulation texture and shows the result. ApplyEffect registers one
 * effect in a static reference and Init gives it its material copy, time and strength; Update
 * counts the time down, and OnRenderImage passes the kept texture to AccumulationBlend. OnDestroy
 * gives back the texture and the copy.
 */
#include "client/effects/MotionBlurEffect.h"

#include <stdexcept>

#include "engine/base/Debug.h"
#include "engine/render/Graphics.h"
#include "engine/runtime/Time.h"

namespace velko {

engine::Ref<MotionBlurEffect> MotionBlurEffect::instance;

void AccumulationBlend(engine::Ref<engine::RenderTexture>& accumulation, engine::Material* material,
                       engine::RenderTexture* source, engine::RenderTexture* destination) {
    using engine::RenderTexture;
    RenderTexture* from = source;
    if (material) {
        RenderTexture* acc = accumulation.Get();
        if (!acc || acc->GetWidth() != source->GetWidth() || acc->GetHeight() != source->GetHeight()) {
            if (acc) RenderTexture::ReleaseTemporary(acc);
            acc = RenderTexture::GetTemporary(source->GetWidth(), source->GetHeight(), 0);
            accumulation = acc;
            // A temporary texture can hold old contents, so it is seeded with the source before
            // the first blend; otherwise those contents could show in the picture.
            engine::Graphics::Blit(source, acc);
        }
        engine::Graphics::Blit(source, acc, material, -1);
        from = acc;
    }
    engine::Graphics::Blit(from, destination);
}

void MotionBlurEffect::ApplyEffect(engine::SceneObject* cameraGO, engine::Material* mat, float duration,
                                   float blurAmount) {
    if (!mat) return;
    if (MotionBlurEffect* live = instance.Get()) {
        instance = nullptr;
        engine::Destroy(live);
    }
    if (!cameraGO) throw std::invalid_argument("MotionBlurEffect.ApplyEffect needs a camera object");
    auto* effect = cameraGO->AddComponent<MotionBlurEffect>();
    instance = effect;
    effect->Init(engine::Material::Instantiate(*mat), duration, blurAmount);
}

void MotionBlurEffect::StopEffect() {
    MotionBlurEffect* live = instance.Get();
    instance = nullptr;
    if (live) engine::Destroy(live);
}

void MotionBlurEffect::Init(engine::Material* mat, float duration, float blurAmount) {
    if (m_material && m_material.Get() != mat) engine::Destroy(m_material.Get());
    m_material = mat;
    m_duration = duration;
    m_blurAmount = blurAmount;
}

void MotionBlurEffect::Update() {
    // Tested before the subtraction: a time of zero or less from the start never expires, while a
    // positive one is caught below in the frame that uses it up.
    if (m_duration <= 0.0f) return;
    m_duration -= engine::Time::GetDeltaTime();
    if (m_duration > 0.0f) return;
    // An effect a script added itself ends itself rather than the live one.
    if (instance.Get() == this) {
        StopEffect();
    } else {
        engine::Destroy(this);
    }
}

void MotionBlurEffect::OnRenderImage(engine::RenderTexture* source, engine::RenderTexture* destination) {
    // An amount of 0.8 reaches the shader as about 0.2. It is written for each picture, so a
    // change to the public m_blurAmount shows in the next one.
    if (engine::Material* m = m_material.Get()) m->SetFloat("_BlurAmount", 1.0f - m_blurAmount);
    AccumulationBlend(m_accumulationTexture, m_material.Get(), source, destination);
}

void MotionBlurEffect::OnDestroy() {
    engine::Debug::Log("MotionBlurEffect OnDestroy");
    if (m_material) engine::Destroy(m_material.Get());
    m_material = nullptr;
    engine::RenderTexture::ReleaseTemporary(m_accumulationTexture.Get());
    m_accumulationTexture = nullptr;
    // A replaced effect may be destroyed after a newer one has registered, so it clears the
    // reference only if it is still its own.
    if (instance.Get() == this) instance = nullptr;
}

}  // namespace velko
