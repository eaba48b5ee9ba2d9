/*
 * Draws the main camera's picture through a private copy of a material: ApplyEffect registers a
 * single effect in a static reference, OnRenderImage draws with its copy, and OnDisable gives up
 * both the registration and the copy.
 */
#include "client/effects/GrayscaleEffect.h"

#include <stdexcept>

#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/scene/SceneObject.h"

namespace velko {

engine::Ref<GrayscaleEffect> GrayscaleEffect::s_grayscaleEffect;

void GrayscaleEffect::ApplyEffect(engine::Material* mat) {
    if (!mat) return;
    engine::Camera* main = engine::Camera::GetMain();
    if (!main) throw std::invalid_argument("GrayscaleEffect.ApplyEffect: there is no main camera");
    if (GrayscaleEffect* live = s_grayscaleEffect.Get()) {
        // Unregistered before Destroy, so the old effect's OnDisable does not find itself
        // registered and only frees its own material, leaving the new registration alone.
        s_grayscaleEffect = nullptr;
        engine::Destroy(live);
    }
    auto* effect = main->GetSceneObject()->AddComponent<GrayscaleEffect>();
    s_grayscaleEffect = effect;
    effect->Init(engine::Material::Instantiate(*mat));
}

void GrayscaleEffect::Init(engine::Material* mat) {
    if (m_material && m_material.Get() != mat) engine::Destroy(m_material.Get());
    m_material = mat;
}

void GrayscaleEffect::OnRenderImage(engine::RenderTexture* source, engine::RenderTexture* destination) {
    engine::Graphics::Blit(source, destination, m_material.Get(), -1);
}

void GrayscaleEffect::OnDisable() {
    if (s_grayscaleEffect.Get() == this) {
        s_grayscaleEffect = nullptr;
        if (!IsPendingDestroy()) engine::Destroy(this);
    }
    if (m_material) engine::Destroy(m_material.Get());
    m_material = nullptr;
}

}  // namespace velko
