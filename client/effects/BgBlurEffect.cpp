/*
 * Blurs a camera's picture at reduced size and manages the one live component that does so.
 * ApplyEffect creates or reuses it with a private material copy, OnRenderImage runs the blur, and
 * both ways of ending it go through Release.
 */
#include "client/effects/BgBlurEffect.h"

#include <algorithm>

#include "engine/render/Graphics.h"
#include "engine/scene/SceneObject.h"

namespace velko {

engine::Ref<BgBlurEffect> BgBlurEffect::s_instance;

BlurPlan PlanDownsampleBlur(int sourceWidth, int sourceHeight, int downSample, int iterations, float blurSpread) {
    BlurPlan plan;
    const int divisor = std::max(1, downSample);
    plan.width = std::max(1, sourceWidth / divisor);
    plan.height = std::max(1, sourceHeight / divisor);
    // A 1920 x 1080 source with downSample 2, 3 iterations and spread 3 gives 960 x 540 and sizes
    // 1, 4, 7. With no iterations the picture is just scaled down and up.
    for (int i = 0; i < iterations; ++i) plan.blurSizes.push_back(blurSpread * static_cast<float>(i) + 1.0f);
    return plan;
}

void DownsampleBlur(engine::RenderTexture* source, engine::RenderTexture* destination, engine::Material* material,
                    int downSample, int iterations, float blurSpread) {
    using engine::RenderTexture;
    if (!material) {
        engine::Graphics::Blit(source, destination);
        return;
    }
    const BlurPlan plan = PlanDownsampleBlur(source->GetWidth(), source->GetHeight(), downSample, iterations, blurSpread);
    RenderTexture* a = RenderTexture::GetTemporary(plan.width, plan.height, 0);
    a->SetFilterMode(engine::FilterMode::Bilinear);
    engine::Graphics::Blit(source, a);
    for (const float size : plan.blurSizes) {
        material->SetFloat("_BlurSize", size);
        // Each pass reads one temporary and writes another. Releasing the one just read keeps at
        // most two held at a time.
        RenderTexture* b = RenderTexture::GetTemporary(plan.width, plan.height, 0);
        engine::Graphics::Blit(a, b, material, 0);
        RenderTexture::ReleaseTemporary(a);
        a = RenderTexture::GetTemporary(plan.width, plan.height, 0);
        engine::Graphics::Blit(b, a, material, 1);
        RenderTexture::ReleaseTemporary(b);
    }
    engine::Graphics::Blit(a, destination);
    RenderTexture::ReleaseTemporary(a);
}

void BgBlurEffect::ApplyEffect(engine::Material* mat, engine::Camera* blurCamera) {
    if (!mat) return;
    if (!s_instance) {
        if (!blurCamera) return;
        s_instance = blurCamera->GetSceneObject()->AddComponent<BgBlurEffect>();
    }
    BgBlurEffect* effect = s_instance.Get();
    // A re-apply replaces the copy the effect made before.
    if (effect->m_material) engine::Destroy(effect->m_material.Get());
    // The copy keeps the "_BlurSize" writes and the later destruction away from the caller's
    // material.
    effect->m_material = engine::Material::Instantiate(*mat);
    effect->m_mainCamera = blurCamera;
}

void BgBlurEffect::StopBgBlurEffect() {
    BgBlurEffect* effect = s_instance.Get();
    if (!effect) return;
    effect->Release();
    // Cleared at once, so that a following ApplyEffect adds a new component instead of reusing
    // this one.
    s_instance = nullptr;
    engine::Destroy(effect);
}

void BgBlurEffect::Init(engine::Material* mat, engine::Camera* blurCamera) {
    // Being given the material it already holds must not destroy it.
    if (m_material && m_material.Get() != mat) engine::Destroy(m_material.Get());
    m_material = mat;
    m_mainCamera = blurCamera;
}

void BgBlurEffect::OnRenderImage(engine::RenderTexture* source, engine::RenderTexture* destination) {
    DownsampleBlur(source, destination, m_material.Get(), downSample, iterations, blurSpread);
}

void BgBlurEffect::Release() {
    m_mainCamera = nullptr;
    if (m_material) engine::Destroy(m_material.Get());
    m_material = nullptr;
}

void BgBlurEffect::OnDestroy() {
    Release();
    // A newer effect may already be in s_instance, and it must stay.
    if (s_instance.Get() == this) s_instance = nullptr;
}

}  // namespace velko
