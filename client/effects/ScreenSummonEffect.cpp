/*
 * Moves the curtain through a single number, texValue: Update advances it from the time left, and
 * DoPostRender turns it into the vertical span of each band, crops what lies off screen and draws
 * the rest through DrawBand. Apply replaces a running curtain and starts the slide-in. A slide-out
 * asked for meanwhile waits until the slide-in has finished, because Update runs one phase at a
 * time, and its end destroys the component at once.
 */
#include "client/effects/ScreenSummonEffect.h"

#include "client/effects/ScreenQuad.h"
#include "engine/base/Debug.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneObject.h"

namespace velko {

void ScreenSummonEffect::ApplyScreenColorEffect(engine::Material* matAsset, float startTime, engine::Color color) {
    // Done before the material is tested, so a call with a null material still takes down the
    // running curtain.
    if (ScreenSummonEffect* old = instance.Get()) {
        engine::Destroy(old);
        instance = nullptr;
    }
    if (!matAsset || matAsset->IsDestroyed()) return;
    engine::SceneObject* go = engine::SceneObject::Find("UIRoot/UICamera");
    auto* camera = go ? go->GetComponent<engine::Camera>() : nullptr;
    if (!camera) return;
    engine::Material* copy = engine::Material::Instantiate(*matAsset);
    auto* effect = go->AddComponent<ScreenSummonEffect>();
    instance = engine::Ref<ScreenSummonEffect>(effect);
    effect->color = color;
    effect->startTime = startTime;
    if (startTime < 0.0f) {
        effect->texValue = effect->Travel() / 2.0f;
    } else {
        effect->leftStartTime = startTime;
    }
    effect->texMat = engine::Ref<engine::Material>(copy);
    // Kept apart because DrawBand clears _AlphaTex on the copy for the centre band and must put it
    // back for the edges.
    effect->image = engine::Ref<engine::Texture>(copy->GetTexture("_AlphaTex"));
    if (!effect->image) {
        engine::Debug::LogError("ScreenSummonEffect no _AlphaTex");
        return;
    }
    effect->AddPostRenderEffect(camera, PostRenderPriority::ScreenSummonEffect);
}

void ScreenSummonEffect::StopScreenColorEffect(float endTime) {
    if (ScreenSummonEffect* effect = instance.Get()) effect->Recover(endTime);
}

void ScreenSummonEffect::Recover(float time) {
    endTime = time;
    leftEndTime = time;
    if (time < 0.0f) {
        texValue = Travel();
        DestroyAtOnce();
    }
}

void ScreenSummonEffect::DestroyAtOnce() {
    if (instance.Get() == this) instance = nullptr;
    engine::DestroyNow(this);
}

void ScreenSummonEffect::Update() {
    const float dt = engine::Time::GetDeltaTime();
    const float half = Travel() / 2.0f;
    if (leftStartTime > 0.0f) {
        leftStartTime -= dt;
        if (leftStartTime <= 0.0f || startTime <= 0.0f) {
            leftStartTime = -1.0f;
            texValue = half;
        } else {
            // With both heights 1, Travel is 4 and half is 2; a quarter of the time left gives 2 *
            // 0.75 = 1.5.
            texValue = half * (1.0f - leftStartTime / startTime);
        }
    } else if (leftEndTime > 0.0f) {
        leftEndTime -= dt;
        if (leftEndTime <= 0.0f || endTime <= 0.0f) {
            leftEndTime = -1.0f;
            texValue = Travel();
            // The component is gone after this call, so nothing that uses its members may follow.
            DestroyAtOnce();
        } else {
            // Goes on from where the slide-in ended: with half at 2 and half the time left, 2 *
            // 1.5 = 3.
            texValue = half * (2.0f - leftEndTime / endTime);
        }
    }
}

void ScreenSummonEffect::DrawBand(bool edge, float bandBottom, float bandTop, float bandTexBottom, float bandTexTop) {
    engine::Material* mat = texMat.Get();
    if (!mat) return;
    bottom = bandBottom;
    top = bandTop;
    texBottom = bandTexBottom;
    texTop = bandTexTop;
    mat->SetColor("_Color", color);
    mat->SetTexture("_AlphaTex", edge ? image.Get() : nullptr);
    ScreenQuad{0.0f, bottom, 1.0f, top, 0.0f, texBottom, 1.0f, texTop}.Draw(mat, 0);
}

void ScreenSummonEffect::DoPostRender() {
    // Bands stack upwards from 1 - v: lower edge, centre, upper edge. With b and c at 1 and v at 2
    // they span -1 to 0, 0 to 1 and 1 to 2, so the centre fills the screen.
    const float v = texValue, b = borderH, c = centerH;
    const auto visible = [](float lo, float hi) { return !(lo >= 1.0f || hi <= 0.0f); };
    const auto clip = [](float x) { return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x); };
    // Divisors: a band height of 0 or less draws nothing.
    if (b > 0.0f) {
        const float lo = 1.0f - v + b + c, hi = 1.0f - v + 2.0f * b + c;
        if (visible(lo, hi)) {
            // The upper edge runs from texture 1 at its bottom to 0 at its top. At v 2.5 it spans
            // 0.5 to 1.5, so the cropped top samples (1.5 - 1) / 1 = 0.5.
            const float tTop = hi > 1.0f ? (hi - 1.0f) / b : 0.0f;
            const float tBottom = lo < 0.0f ? lo / b + 1.0f : 1.0f;
            DrawBand(true, clip(lo), clip(hi), tBottom, tTop);
        }
    }
    {
        const float lo = 1.0f - v + b, hi = 1.0f - v + b + c;
        // The centre is drawn with no texture set, so its coordinates are left uncropped.
        if (c > 0.0f && visible(lo, hi)) DrawBand(false, clip(lo), clip(hi), 0.0f, 1.0f);
    }
    if (b > 0.0f) {
        const float lo = 1.0f - v, hi = 1.0f - v + b;
        if (visible(lo, hi)) {
            // Here the texture runs the other way, 0 to 1 upwards: at v 0.5 the band spans 0.5 to
            // 1.5 and its visible half ends at 0.5.
            const float tTop = hi > 1.0f ? (b - (hi - 1.0f)) / b : 1.0f;
            const float tBottom = lo < 0.0f ? -lo / b : 0.0f;
            DrawBand(true, clip(lo), clip(hi), tBottom, tTop);
        }
    }
}

void ScreenSummonEffect::OnDestroy() {
    if (engine::Material* mat = texMat.Get()) engine::Destroy(mat);
    texMat = nullptr;
    image = nullptr;
    DelPostRenderEffect();
    // A replaced curtain can be destroyed after its successor is registered, so the successor's
    // entry must be left alone.
    if (instance.Get() == this) instance = nullptr;
}

}  // namespace velko
