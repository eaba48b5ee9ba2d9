#include "client/components/actor/ActorTranslucentColor.h"

#include "engine/render/Shader.h"
#include "engine/runtime/Time.h"

namespace Battle_Actor {

namespace {
const int kTintColor = engine::Shader::PropertyToID("_TintColor");
}

void ActorTranslucentColor::ReturnToOldAlpha() {
    m_finalAlpha = m_oldAlpha;
    m_alphaLeftS = 0.0f;
    m_alphaChangeTimeS = m_alphaChangeLeftS = -1.0f;
    RefleshCurrentAlpha();
}

void ActorTranslucentColor::Clear() {
    isPause = false;
    ReturnToOldAlpha();
}

void ActorTranslucentColor::ClearAlphaFactor() { ReturnToOldAlpha(); }

void ActorTranslucentColor::AddAlphaFactor(float alpha, float changeTime, float time) {
    m_finalAlpha = alpha;
    m_alphaLeftS = time;
    m_alphaChangeTimeS = m_alphaChangeLeftS = changeTime;
    m_oldAlpha = GetActorAlpha();
    RefleshCurrentAlpha();
}

void ActorTranslucentColor::RefleshCurrentAlpha() {
    SetActorAlpha(CurrentAlpha(m_oldAlpha, m_finalAlpha, m_alphaChangeTimeS, m_alphaChangeLeftS));
}

float ActorTranslucentColor::GetActorAlpha() {
    const engine::Material* m = FirstMaterialWith(renderList, kTintColor);
    if (!m) return 1.0f;
    vector4 = m->GetVector(kTintColor);
    return vector4.w;
}

void ActorTranslucentColor::SetActorAlpha(float alpha) {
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
    if (m_alphaLeftS > 0.0f) {
        const float dt = engine::Time::GetDeltaTime();
        m_alphaLeftS -= dt;
        m_alphaChangeLeftS -= dt;
        if (m_alphaLeftS <= 0.0f) ReturnToOldAlpha();
    }
    if (m_alphaChangeTimeS > 0.0f && m_alphaChangeLeftS > 0.0f) RefleshCurrentAlpha();
}

void ActorTranslucentColor::OnDestroy() {
    Clear();
    renderList.clear();
}

}  // namespace Battle_Actor
