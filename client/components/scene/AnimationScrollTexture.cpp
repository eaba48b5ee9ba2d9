/*
 * Works the texture offset out afresh from the time since enabling instead of adding to it, so
 * rounding errors do not build up. Only the delay is counted step by step.
 */
#include "client/components/scene/AnimationScrollTexture.h"

#include "engine/render/Shader.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneObject.h"

namespace {
// Interned once: every fixed step asks for it.
const int kMainTex = engine::Shader::PropertyToID("_MainTex");
}  // namespace

void AnimationScrollTexture::OnCreate() {
    m_renderer = GetSceneObject()->GetComponentInChildren<engine::Renderer>(true);
}

void AnimationScrollTexture::OnEnable() {
    delayTime = tmpTime;
    startTime = engine::Time::GetTime();
}

void AnimationScrollTexture::FixedUpdate() {
    // A pause stops the delay countdown but not the clock behind the offset, so after Resume the
    // texture jumps to where it would have been.
    if (IsPaused()) return;
    engine::Renderer* renderer = m_renderer.Get();
    if (!renderer) return;
    engine::Material* material = renderer->GetMaterial();
    if (!material || !material->HasProperty(kMainTex)) return;
    delayTime -= engine::Time::GetFixedDeltaTime();
    if (delayTime >= 0.0f) return;
    // With Speed 0.25, 2 seconds after enabling the shift is -0.5.
    const float shift = -Speed * (engine::Time::GetTime() - startTime);
    material->SetMainTextureOffset(m_alongY ? engine::Vector2(0.0f, shift) : engine::Vector2(shift, 0.0f));
}

void AnimationScrollTexture::OnDestroy() { m_renderer = {}; }
