/*
 * Overlays a tinted quad by opacity: Apply puts a component on the chosen camera and into a slot,
 * Update moves alpha through the running phase, and DoPostRender draws with it. Stop and Tween
 * find the component through its slot and set the timers that Update counts down. Removal empties
 * the slot at once, while the component itself goes through engine::Destroy and takes its material
 * copy and chain entry with it in OnDestroy.
 */
#include "client/effects/ScreenColorEffect.h"

#include <stdexcept>
#include <string>

#include "client/effects/ScreenQuad.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneObject.h"

namespace velko {

int ScreenColorEffect::CheckSlot(int slot) {
    if (slot < 0 || slot >= kSlotCount)
        throw std::out_of_range("ScreenColorEffect: slot " + std::to_string(slot) + " is outside 0 to 3");
    return slot;
}

ScreenColorEffect* ScreenColorEffect::Instance(int slot) { return instance[static_cast<std::size_t>(CheckSlot(slot))].Get(); }

void ScreenColorEffect::ApplyScreenColorEffect(engine::Material* mat, float startTime, engine::Color color, bool coverUI,
                                               int priority) {
    auto& slot = instance[static_cast<std::size_t>(CheckSlot(priority))];
    // Tested before the old overlay is dropped, so a null or destroyed material leaves the slot as
    // it was. The camera is looked up only after the old overlay has been given up.
    if (!mat || mat->IsDestroyed()) return;
    if (ScreenColorEffect* old = slot.Get()) {
        engine::Destroy(old);
        slot = nullptr;
    }
    engine::SceneObject* go = engine::SceneObject::Find(coverUI ? "UIRoot/UICamera" : "Main Camera");
    auto* camera = go ? go->GetComponent<engine::Camera>() : nullptr;
    if (!camera) return;
    auto* effect = go->AddComponent<ScreenColorEffect>();
    slot = engine::Ref<ScreenColorEffect>(effect);
    effect->whiteMat = engine::Ref<engine::Material>(engine::Material::Instantiate(*mat));
    effect->coverUI = coverUI;
    effect->color = color;
    effect->priority = priority;
    effect->startTime = startTime;
    // A negative time skips the fade-in and shows full opacity at once.
    if (startTime < 0.0f) {
        effect->alpha = 1.0f;
    } else {
        effect->leftStartTime = startTime;
    }
    effect->AddPostRenderEffect(camera, static_cast<int>(PostRenderPriority::ScreenColorEffect0) + priority);
}

void ScreenColorEffect::StopScreenColorEffect(float endTime, int priority) {
    if (ScreenColorEffect* effect = instance[static_cast<std::size_t>(CheckSlot(priority))].Get()) effect->Recover(endTime);
}

void ScreenColorEffect::TweenScreenColorAlpha(float duration, float fromAlpha, float toAlpha, int priority) {
    ScreenColorEffect* e = instance[static_cast<std::size_t>(CheckSlot(priority))].Get();
    if (!e) return;
    // Update prefers the fades to the tween, so both are cancelled here. That also calls off the
    // removal at the end of a running fade-out: the overlay then stays until it is stopped again.
    e->leftStartTime = 0.0f;
    e->leftEndTime = 0.0f;
    e->alpha = fromAlpha;
    e->alphaDuration = duration;
    e->leftAlphaDuration = duration;
    e->toAlpha = toAlpha;
    e->fromAlpha = fromAlpha;
    // leftAlphaDuration is negative as well, so no phase runs and this value holds.
    if (duration < 0.0f) e->alpha = toAlpha;
}

void ScreenColorEffect::Recover(float time) {
    endTime = time;
    leftEndTime = time;
    // A fade of no length ends at once, like a negative one.
    if (time <= 0.0f) {
        alpha = 0.0f;
        Remove();
    } else {
        alpha = 1.0f;
    }
}

void ScreenColorEffect::Remove() {
    engine::Destroy(this);
    for (auto& slot : instance) {
        if (slot.Get() == this) slot = nullptr;
    }
}

void ScreenColorEffect::Update() {
    const float dt = engine::Time::GetDeltaTime();
    if (leftStartTime > 0.0f) {
        leftStartTime -= dt;
        // The startTime test guards the division below. With startTime 2 and 0.5 left, alpha is 1
        // - 0.5 / 2 = 0.75.
        if (leftStartTime <= 0.0f || startTime <= 0.0f) {
            leftStartTime = -1.0f;
            alpha = 1.0f;
        } else {
            alpha = 1.0f - leftStartTime / startTime;
        }
    } else if (leftEndTime > 0.0f) {
        leftEndTime -= dt;
        if (leftEndTime <= 0.0f || endTime <= 0.0f) {
            alpha = 0.0f;
            leftEndTime = -1.0f;
            Remove();
        } else {
            alpha = leftEndTime / endTime;
        }
    } else if (leftAlphaDuration > 0.0f) {
        leftAlphaDuration -= dt;
        if (leftAlphaDuration <= 0.0f || alphaDuration <= 0.0f) {
            alpha = toAlpha;
        } else {
            // From 1 to 0.2 over 2 seconds with 0.5 left: 0.2 + 0.8 * 0.5 / 2 = 0.4.
            alpha = toAlpha + (fromAlpha - toAlpha) * leftAlphaDuration / alphaDuration;
        }
    }
}

void ScreenColorEffect::DoPostRender() {
    engine::Material* mat = whiteMat.Get();
    if (alpha <= 0.01f || !mat) return;
    mat->SetFloat("_R", color.r);
    mat->SetFloat("_G", color.g);
    mat->SetFloat("_B", color.b);
    // The colour's own alpha caps the fade: 0.5 at half fade gives 0.25.
    mat->SetFloat("_Alpha", color.a * alpha);
    ScreenQuad{}.Draw(mat, 0);
}

void ScreenColorEffect::OnDestroy() {
    if (engine::Material* mat = whiteMat.Get()) engine::Destroy(mat);
    whiteMat = nullptr;
    DelPostRenderEffect();
    // A replacement may hold the slot by now, so only an entry that still points here is cleared.
    for (auto& slot : instance) {
        if (slot.Get() == this) slot = nullptr;
    }
}

}  // namespace velko
