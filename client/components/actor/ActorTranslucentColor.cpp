#include "client/components/actor/ActorTranslucentColor.h"

#include "engine/render/Shader.h"
#include "engine/runtime/Time.h"

namespace Battle_Actor {

namespace {
const int kTintColor = engine::Shader::PropertyToID("_TintColor");
}

void ActorTranslucentColor::ReturnToOldAlpha() {
    m_alpha.Settle(m_alpha.oldAlpha);
    RefleshCurrentAlpha();
}

void ActorTranslucentColor::Clear() {
    isPause = false;
    ReturnToOldAlpha();
}

void ActorTranslucentColor::ClearAlphaFactor() { ReturnToOldAlpha(); }

void ActorTranslucentColor::AddAlphaFactor(float alpha, float changeTime, float time) {
    m_alpha.Start(alpha, changeTime, time, GetActorAlpha());
    RefleshCurrentAlpha();
}

void ActorTranslucentColor::RefleshCurrentAlpha() { SetActorAlpha(m_alpha.Current()); }

float ActorTranslucentColor::GetActorAlpha() {
    const engine::Material* m = FirstMaterialWith(renderList, kTintColor);
    if (!m) return 1.0f;
    vector4 = m->GetVector(kTintColor);
    m_tintRead = true;
    return vector4.w;
}

void ActorTranslucentColor::SetActorAlpha(float alpha) {
    // Before any read the remembered tint is only its white default: take the actor's own first, so an alpha
    // write (a Clear when the component goes, say) never turns a coloured tint white.
    if (!m_tintRead) GetActorAlpha();
    vector4.w = alpha;
    const engine::Vector4 tint = vector4;
    ForEachFirstMaterialWith(renderList, kTintColor, [tint](engine::Material& m) { m.SetVector(kTintColor, tint); });
}

void ActorTranslucentColor::OnCreate() {
    objThis = GetSceneObject();
    renderList = CollectRenderers(*GetSceneObject());
}

void ActorTranslucentColor::Update() {
    if (isPause) return;
    if (m_alpha.Advance(engine::Time::GetDeltaTime())) ReturnToOldAlpha();
    if (m_alpha.Changing()) RefleshCurrentAlpha();
}

void ActorTranslucentColor::OnDestroy() {
    Clear();
    renderList.clear();
}

}  // namespace Battle_Actor
