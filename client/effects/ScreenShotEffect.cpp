/*
 * Apply finds or adds the component on the main camera and gives it its own material copy;
 * InitEffect then captures the picture and starts the countdown. Update turns the time left into
 * m_alpha, and OnPostRender draws the captured texture with it. When the countdown ends, or on a
 * stop, Finished destroys the copy and the component at once, so its callers must not touch
 * members afterwards.
 */
#include "client/effects/ScreenShotEffect.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "client/effects/RenderTextureMgr.h"
#include "client/effects/ScreenQuad.h"
#include "engine/base/ScopeExit.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneObject.h"

namespace velko {

void ScreenShotEffect::ApplyScreenShotEffect(engine::Material* matAsset, float startTime) {
    engine::SceneObject* go = engine::SceneObject::Find("Main Camera");
    if (!go || !matAsset || matAsset->IsDestroyed()) return;
    ScreenShotEffect* effect = instance.Get();
    if (!effect) {
        effect = go->GetComponent<ScreenShotEffect>();
        // A component waiting for destruction can't be reused, as it would take the new effect
        // away with it.
        if (!effect || effect->IsPendingDestroy()) effect = go->AddComponent<ScreenShotEffect>();
        instance = engine::Ref<ScreenShotEffect>(effect);
    }
    effect->InitEffect(engine::Material::Instantiate(*matAsset), startTime);
}

void ScreenShotEffect::StopScreenShotEffect() {
    if (ScreenShotEffect* effect = instance.Get()) effect->Finished();
}

void ScreenShotEffect::InitEffect(engine::Material* copy, float startTime) {
    // A re-apply replaces the copy of the last one.
    if (engine::Material* old = m_mat.Get(); old && old != copy) engine::Destroy(old);
    m_mat = engine::Ref<engine::Material>(copy);
    m_startTime = startTime;
    // Must come before the capture, which can render this camera too: at 0 OnPostRender draws
    // nothing, so a re-apply doesn't freeze the old overlay into the new picture.
    m_alpha = 0.0f;
    if (startTime <= 0.0f) {
        Finished();
        return;
    }
    CaptureScreensShotTex();
    m_leftStartTime = startTime;
}

engine::RenderTexture* ScreenShotEffect::CaptureScreensShotTex() {
    std::vector<engine::Camera*> cameras = engine::Camera::GetAllCameras();
    // Depths are compared by their whole part, so 1.2 and 1.9 tie, and the stable sort leaves ties
    // in the order GetAllCameras gave.
    std::stable_sort(cameras.begin(), cameras.end(), [](const engine::Camera* a, const engine::Camera* b) {
        return std::trunc(a->depth) < std::trunc(b->depth);
    });
    // Handles instead of raw pointers let the loop skip a camera destroyed while another one
    // renders.
    const std::vector<engine::Ref<engine::Camera>> kept(cameras.begin(), cameras.end());
    engine::RenderTexture* screen = RenderTextureMgr::GetInstance().CreateScreenRT();
    const engine::Ref<engine::RenderTexture> screenRef(screen);
    for (const auto& ref : kept) {
        engine::Camera* camera = ref.Get();
        if (!camera || !screenRef || !camera->IsEnabled() || !camera->GetSceneObject()->IsActiveInHierarchy() ||
            camera->orthographic)
            continue;
        const engine::Ref<engine::RenderTexture> previous(camera->GetTargetTexture());
        camera->SetTargetTexture(screen);
        // Runs when the loop body is left, even by an exception, so the camera gets its own target
        // back.
        const engine::ScopeExit restore([&ref, &previous] {
            if (engine::Camera* c = ref.Get()) c->SetTargetTexture(previous.Get());
        });
        camera->Render();
    }
    return screenRef.Get();
}

void ScreenShotEffect::Update() {
    if (m_leftStartTime > 0.0f) {
        m_leftStartTime -= engine::Time::GetDeltaTime();
        if (m_leftStartTime <= 0.0f || m_startTime <= 0.0f) {
            m_leftStartTime = -1.0f;
            Finished();
        } else {
            // With m_startTime 2 and 0.5 left this is 0.25, which OnPostRender scales to an
            // opacity of 0.15.
            m_alpha = m_leftStartTime / m_startTime;
        }
    }
}

void ScreenShotEffect::OnPostRender() {
    engine::Material* mat = m_mat.Get();
    if (m_alpha <= 0.01f || !mat) return;
    mat->SetFloat("_Alpha", m_alpha * 0.6f);
    mat->SetTexture("_ScreenShotTex", RenderTextureMgr::GetInstance().CreateScreenRT());
    ScreenQuad{}.Draw(mat, 0);
}

void ScreenShotEffect::Finished() {
    m_alpha = 0.0f;
    if (instance.Get() == this) instance = nullptr;
    if (engine::Material* mat = m_mat.Get()) engine::Destroy(mat);
    m_mat = nullptr;
    engine::DestroyNow(this);
}

void ScreenShotEffect::OnDestroy() {
    if (engine::Material* mat = m_mat.Get()) engine::Destroy(mat);
    m_mat = nullptr;
    if (instance.Get() == this) instance = nullptr;
}

}  // namespace velko
