/*
 * Darkens the view around a moving window and blends in a blurred copy, through one component on
 * the main camera that is reused while it lives. Update advances the window size, the blur and the
 * overall darkness; OnPostRender then places the window and draws the dark quads, and
 * OnRenderImage does the blending. Each timed change keeps its full time and the time left, and a
 * time left of 0 or less means that it is idle.
 */
#include "client/effects/EyeVisionEffect.h"

#include <algorithm>

#include "client/effects/ScreenQuad.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/runtime/Screen.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace velko {

void EyeVisionEffect::ApplyEyeVisionEffect(engine::Material* mat, float startTime) {
    if (!mat || mat->IsDestroyed()) return;
    // A live effect keeps its window size, blur and followed target; a further apply replaces the
    // material and camera and restarts the fade-in.
    EyeVisionEffect* effect = instance.Get();
    if (!effect) {
        engine::SceneObject* go = engine::SceneObject::Find("Main Camera");
        if (!go) return;
        effect = go->AddComponent<EyeVisionEffect>();
        instance = engine::Ref<EyeVisionEffect>(effect);
    }
    effect->m_mat = engine::Ref<engine::Material>(mat);
    effect->m_startTime = startTime;
    effect->m_camera = engine::Ref<engine::Camera>(effect->GetComponent<engine::Camera>());
    effect->m_leftStartTime = startTime;
    // No fade-in: the timer is marked idle and the darkness is full at once.
    if (startTime <= 0.0f) {
        effect->m_leftStartTime = -1.0f;
        effect->m_alpha = 1.0f;
    }
}

void EyeVisionEffect::StopEyeVisionEffect(float endTime) {
    if (EyeVisionEffect* effect = instance.Get()) effect->Stop(endTime);
}

// A positive time only starts the fade-out, which Update completes by calling this again with 0;
// any other value tears the effect down now.
void EyeVisionEffect::Stop(float endTime) {
    m_endTime = endTime;
    if (endTime > 0.0f) {
        m_leftEndTime = endTime;
        return;
    }
    // With the darkness and material cleared, OnPostRender draws nothing and OnRenderImage copies
    // plainly, should either still run before the component is gone.
    m_alpha = 0.0f;
    m_mat = nullptr;
    m_camera = nullptr;
    m_leftEndTime = -1.0f;
    engine::Destroy(this);
    if (instance.Get() == this) instance = nullptr;
}

void EyeVisionEffect::Blink(float x, float y, float time) {
    m_changeTime = time;
    if (time < 0.0f) {
        m_sizeX = x;
        m_sizeY = y;
        return;
    }
    m_leftChangeTime = time;
    m_targetX = x;
    m_targetY = y;
    // Starting from the current size lets a call in the middle of a change carry on without a
    // jump.
    m_startX = m_sizeX;
    m_startY = m_sizeY;
}

void EyeVisionEffect::ChangeBlur(float toBLur, float time) {
    m_changeBlurTime = time;
    if (time < 0.0f) {
        m_blur = toBLur;
        return;
    }
    m_targetBlur = toBLur;
    m_leftChangeBlurTime = time;
    m_startBlur = m_blur;
}

void EyeVisionEffect::Update() {
    const float dt = engine::Time::GetDeltaTime();
    if (m_leftChangeTime > 0.0f) {
        m_leftChangeTime -= dt;
        // The last step takes the target itself, so the final frame's overshoot does not carry
        // past it. Testing the full time also keeps zero out of the division below.
        if (m_leftChangeTime <= 0.0f || m_changeTime <= 0.0f) {
            m_sizeX = m_targetX;
            m_sizeY = m_targetY;
            m_leftChangeTime = -1.0f;
        } else {
            // Share of the change already done: with 0.5 s of 2 s left k is 0.75, and a width
            // going from 100 to 300 stands at 250.
            const float k = 1.0f - m_leftChangeTime / m_changeTime;
            m_sizeX = m_startX + (m_targetX - m_startX) * k;
            m_sizeY = m_startY + (m_targetY - m_startY) * k;
        }
    }
    if (m_leftChangeBlurTime > 0.0f) {
        m_leftChangeBlurTime -= dt;
        if (m_leftChangeBlurTime <= 0.0f || m_changeBlurTime <= 0.0f) {
            m_blur = m_targetBlur;
            m_leftChangeBlurTime = -1.0f;
        } else {
            m_blur = m_startBlur + (m_targetBlur - m_startBlur) * (1.0f - m_leftChangeBlurTime / m_changeBlurTime);
        }
    }
    // The fade-in comes first: a stop requested meanwhile begins its countdown only after the
    // fade-in has finished.
    if (m_leftStartTime > 0.0f) {
        m_leftStartTime -= dt;
        if (m_leftStartTime <= 0.0f || m_startTime <= 0.0f) {
            m_leftStartTime = -1.0f;
            m_alpha = 1.0f;
        } else {
            m_alpha = 1.0f - m_leftStartTime / m_startTime;
        }
    } else if (m_leftEndTime > 0.0f) {
        m_leftEndTime -= dt;
        if (m_leftEndTime <= 0.0f || m_endTime <= 0.0f) {
            Stop(0.0f);
        } else {
            m_alpha = m_leftEndTime / m_endTime;
        }
    }
}

void EyeVisionEffect::UpdateWindow() {
    // At least 1, because both sizes are divisors below.
    const float width = static_cast<float>(std::max(1, engine::Screen::Width()));
    const float height = static_cast<float>(std::max(1, engine::Screen::Height()));
    // On a 1920 x 1080 screen the scale is 1.5, and a m_sizeX of 640 gives 1.5 x 640 / 1920 x 0.5
    // = 0.25, a window half the screen wide. The height uses the same scale, so the window keeps
    // its proportions in pixels.
    m_resolutionScale = width / 1280.0f;
    m_viewPortExtendX = m_resolutionScale * (m_sizeX / width * 0.5f);
    m_viewPortExtendY = m_resolutionScale * (m_sizeY / height * 0.5f);
    // Without a camera the centre stays where it was last.
    if (engine::Camera* camera = m_camera.Get()) {
        const engine::Transform* target = m_targetTransform.Get();
        const engine::Vector3 p = camera->WorldToViewportPoint(target ? target->GetPosition() : m_targetVector);
        m_pos = {p.x, p.y};
    }
    m_topLeft = {m_pos.x - m_viewPortExtendX, m_pos.y - m_viewPortExtendY};
    m_bottomRight = {m_pos.x + m_viewPortExtendX, m_pos.y + m_viewPortExtendY};
}

void EyeVisionEffect::OnPostRender() {
    engine::Material* mat = m_mat.Get();
    if (m_alpha <= 0.01f || !mat) return;
    mat->SetFloat("_Alpha", m_alpha);
    UpdateWindow();
    // Viewport y grows upwards, so the y of m_topLeft is the lower edge.
    const float left = m_topLeft.x, bottom = m_topLeft.y, right = m_bottomRight.x, top = m_bottomRight.y;
    // The four bars must not overlap, as blended quads would darken the shared part twice: left
    // and right take the full height, bottom and top only the width between them. For a window
    // from 0.25 to 0.75 the side bars cover 0 to 0.25 and 0.75 to 1. A bar is skipped where the
    // window reaches the screen's edge.
    if (left > 0.0f) ScreenQuad{0.0f, 0.0f, left, 1.0f}.Draw(mat, 1);
    if (right < 1.0f) ScreenQuad{right, 0.0f, 1.0f, 1.0f}.Draw(mat, 1);
    if (bottom > 0.0f) ScreenQuad{left, 0.0f, right, bottom}.Draw(mat, 1);
    if (top < 1.0f) ScreenQuad{left, top, right, 1.0f}.Draw(mat, 1);
    ScreenQuad{left, bottom, right, top}.Draw(mat, 0);
}

void EyeVisionEffect::OnRenderImage(engine::RenderTexture* source, engine::RenderTexture* destination) {
    engine::Material* mat = m_mat.Get();
    if (!mat) {
        engine::Graphics::Blit(source, destination);
        return;
    }
    // A quarter of each side, so 1920 x 1080 becomes 480 x 270; the lower bound keeps tiny sources
    // at one pixel. Stretching this back with bilinear filtering makes the blur.
    engine::RenderTexture* reduced = engine::RenderTexture::GetTemporary(
        std::max(1, source->GetWidth() / 4), std::max(1, source->GetHeight() / 4), 0, source->GetFormat());
    // Clamping keeps the opposite border from bleeding in when the edges are filtered.
    reduced->SetWrapMode(engine::TextureWrapMode::Clamp);
    reduced->SetFilterMode(engine::FilterMode::Bilinear);
    engine::Graphics::Blit(source, reduced, mat, 2);
    mat->SetTexture("_BlurTex", reduced);
    mat->SetFloat("_Blur", m_blur);
    engine::Graphics::Blit(source, destination, mat, 3);
    // Released only after the last blit, which still samples it as _BlurTex.
    engine::RenderTexture::ReleaseTemporary(reduced);
}

}  // namespace velko
