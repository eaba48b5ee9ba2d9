/*
 * Places the object from the game clock on every frame, as orgPos plus an offset, so no movement
 * accumulates. The phase comes from the global time, not from the object's start: objects with the
 * same distance run in step, and one that appears late begins in the middle of a run.
 */
#include "client/components/scene/AnimationSpriteMove.h"

#include <cmath>

#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleSystemRenderer.h"
#include "engine/render/Shader.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace {
// Interned once: the fades write it every frame.
const int kColor = engine::Shader::PropertyToID("_Color");
}  // namespace

void AnimationSpriteMove::OnStart() {
    engine::Transform* t = GetTransform();
    orgPos = isLocal ? t->GetLocalPosition() : t->GetPosition();
    // direction need not have length 1: (0, 0, 2) with distance 10 gives a run of 20 units. The
    // fades measure against this length, which is taken once at the start.
    realDistance = (direction * distance).magnitude();
}

void AnimationSpriteMove::Update() {
    // A repeat of length 0 (or NaN) has no place to be in.
    if (!(distance != 0.0f) || !std::isfinite(distance)) return;
    float along = std::fmod(engine::Time::GetTime(), distance);
    // fmod keeps the sign of the time, so a negative distance needs a shift into its own range:
    // time 12 and distance -10 give 2, then -8.
    if (along != 0.0f && (along < 0.0f) != (distance < 0.0f)) along += distance;
    const engine::Vector3 offset = direction * along;
    const float m = offset.magnitude();
    if (realDistance > 0.0f) {
        // On a run of 20 units, m = 1 gives 1 / 20 * 10 = 0.5, and m = 19 gives 0.5 on the way
        // out. Between the two zones the alpha is not written and keeps its last value.
        if (fadeIn && realDistance * 0.1f > m) SetAlpha(m / realDistance * 10.0f);
        if (fadeOut && m > realDistance * 0.9f) SetAlpha((1.0f - m / realDistance) * 10.0f);
    }
    engine::Transform* t = GetTransform();
    if (isLocal)
        t->SetLocalPosition(orgPos + offset);
    else
        t->SetPosition(orgPos + offset);
}

void AnimationSpriteMove::SetAlpha(float alpha) {
    if (!GetComponent<engine::ParticleSystem>()) return;
    auto* renderer = GetComponent<engine::ParticleSystemRenderer>();
    engine::Material* material = renderer ? renderer->GetMaterial() : nullptr;
    if (!material || !material->HasProperty(kColor)) return;
    engine::Color c = material->GetColor(kColor);
    c.a = alpha;
    material->SetColor(kColor, c);
}
