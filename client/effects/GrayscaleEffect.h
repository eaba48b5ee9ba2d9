#pragma once
// Grey picture of the main camera until the component is disabled or destroyed (there is no stop).
//
//   velko::GrayscaleEffect::ApplyEffect(greyMaterial);
//
// Main thread only.

#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Component.h"

namespace velko {

class GrayscaleEffect : public engine::Behaviour {
public:
    // Replaces the live effect with one on the main camera's object holding a copy of mat. mat none: nothing;
    // no main camera: std::invalid_argument.
    static void ApplyEffect(engine::Material* mat);
    static GrayscaleEffect* GetInstance() { return s_grayscaleEffect.Get(); }

    // Takes ownership of mat: it is destroyed when the effect ends.
    void Init(engine::Material* mat);
    engine::Material* GetMaterial() const { return m_material.Get(); }

    void OnRenderImage(engine::RenderTexture* source, engine::RenderTexture* destination) override;
    void OnDisable() override;

private:
    static engine::Ref<GrayscaleEffect> s_grayscaleEffect;
    engine::Ref<engine::Material> m_material;
};

}  // namespace velko
