#pragma once
// Colour inversion of the main camera's picture: full for a set time, then fading back over TOTAL_INVERT_TIME.
// Objects on one layer are drawn again, uninverted, by a second camera "ColorInvertCamera" that renders after
// the main camera (default depth 0, made later).
//
//   velko::ColorInvertEffect::ApplyEffect(invertMaterial, 3.0f, 9);   // layer 9 stays uninverted
//
// Main thread only.

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace velko {

class ColorInvertEffect : public engine::Behaviour {
public:
    static constexpr float TOTAL_INVERT_TIME = 1.0f;

    // Stops the live effect and starts a new one on "Main Camera" with a copy of mat. mat or the camera object
    // missing: nothing. A layer outside 0-31 throws std::invalid_argument before anything changes.
    static void ApplyEffect(engine::Material* mat, float duration, int excludeLayer);
    static ColorInvertEffect* GetInstance() { return s_colorInvertEffect.Get(); }
    // Tears the effect down (and ends it when it is the live one).
    static void StopEffect(ColorInvertEffect* effect);

    // Takes ownership of mat and makes the second camera.
    void Init(engine::Material* mat, float duration, int excludeLayer);

    engine::Material* GetMaterial() const { return m_material.Get(); }
    engine::Camera* GetHelperCamera() const { return m_helperCamera.Get(); }
    float GetInvertAmount() const { return m_invertAmount; }
    float GetDuration() const { return m_duration; }

    void Update() override;
    void OnRenderImage(engine::RenderTexture* source, engine::RenderTexture* destination) override;
    void OnDisable() override;
    void OnDestroy() override;

    float m_blurAmount = 0.8f;

private:
    void Teardown();

    static engine::Ref<ColorInvertEffect> s_colorInvertEffect;
    engine::Ref<engine::Material> m_material;
    float m_duration = 0.0f;
    engine::Ref<engine::Transform> m_helperCameraTrans;
    engine::Ref<engine::Camera> m_helperCamera;
    engine::Ref<engine::Camera> m_mainCamera;
    engine::Ref<engine::RenderTexture> m_accumulationTexture;
    float m_invertAmount = 1.0f;
    float m_invertTime = 0.0f;
};

}  // namespace velko
