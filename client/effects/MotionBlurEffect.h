#pragma once
// Motion blur: each new picture is blended into an accumulated one kept across frames, for a set time.
//
//   velko::MotionBlurEffect::ApplyEffect(cameraObject, motionBlurMaterial, 2.0f, 0.8f);   // 0 s: until stopped
//
// Main thread only.

#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace velko {

// The accumulation step shared with the colour inversion: with a material, (re)takes the accumulation texture
// at the source's size when it is missing or of another size (starting from a copy of the source), blends the
// source into it through every pass of the material, and copies it to the destination; without, copies the
// source.
void AccumulationBlend(engine::Ref<engine::RenderTexture>& accumulation, engine::Material* material,
                       engine::RenderTexture* source, engine::RenderTexture* destination);

class MotionBlurEffect : public engine::Behaviour {
public:
    // Replaces the live effect with a new one on cameraGO holding a copy of mat. mat none: nothing; cameraGO
    // none (after the live effect is destroyed): std::invalid_argument.
    static void ApplyEffect(engine::SceneObject* cameraGO, engine::Material* mat, float duration, float blurAmount);
    static void StopEffect();
    static MotionBlurEffect* GetInstance() { return instance.Get(); }

    // Takes ownership of mat: it is destroyed with the effect.
    void Init(engine::Material* mat, float duration, float blurAmount);
    engine::Material* GetMaterial() const { return m_material.Get(); }
    engine::RenderTexture* GetAccumulationTexture() const { return m_accumulationTexture.Get(); }

    void Update() override;
    void OnRenderImage(engine::RenderTexture* source, engine::RenderTexture* destination) override;
    void OnDestroy() override;

    float m_blurAmount = 0.8f;
    float m_duration = 0.0f;  // seconds left; 0 or less from the start: until stopped

private:
    static engine::Ref<MotionBlurEffect> instance;
    engine::Ref<engine::RenderTexture> m_accumulationTexture;
    engine::Ref<engine::Material> m_material;
};

}  // namespace velko
