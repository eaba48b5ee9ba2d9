/*
 * Keeps three independent timed effects on an actor's materials: a list of tints, a brightness
 * power and an alpha. Power and alpha calls write to the materials at once, while a new tint waits
 * for the next periodic refresh. Update ages all three by the frame time, drops what has run out
 * and restores the origin power or alpha 1. Writes go through the renderer list that OnCreate
 * collects, so calls made before it reach no material.
 */
#include "client/components/actor/ActorColor.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <stdexcept>

#include "engine/render/Shader.h"
#include "engine/runtime/Time.h"

namespace Battle_Actor {

const engine::Color ActorColor::NoneColor{0.0f, 0.0f, 0.0f, 0.0f};
const int ActorColor::ShaderID_Power = engine::Shader::PropertyToID("_power");
const int ActorColor::ShaderID_AlphaPower = engine::Shader::PropertyToID("_AlphaPower");
const int ActorColor::ShaderID_EffectColor = engine::Shader::PropertyToID("_EffectColor");

void ActorColor::ColorFactor::UpdateTime(float deltaTime) {
    lifeTime += deltaTime;
    power = CalculatePower();
}

// With inTime 0.2, durationTime 1 and outTime 0.3, a lifeTime of 0.1 gives 0.5, 0.7 gives 1, and
// 1.35 gives 1 - 0.15 / 0.3 = 0.5. Because lifeTime starts at 0.01, a zero inTime skips the
// fade-in.
float ActorColor::ColorFactor::CalculatePower() const {
    // Each branch divides only by a time the previous tests proved above 0.
    if (lifeTime <= inTime) return lifeTime / inTime;
    if (lifeTime <= inTime + durationTime) return 1.0f;
    if (IsFinish()) return 0.0f;
    return 1.0f - (lifeTime - inTime - durationTime) / outTime;
}

bool ActorColor::ColorFactor::IsFinish() const { return lifeTime > inTime + durationTime + outTime; }

int ActorColor::AddColorFactor(engine::Color color, int priority, float durationTime, float inTime, float outTime) {
    if (std::isnan(durationTime) || std::isnan(inTime) || std::isnan(outTime))
        throw std::invalid_argument("AddColorFactor: a time is not a number");
    ColorFactor factor;
    factor.color = color;
    factor.priority = priority;
    factor.durationTime = durationTime;
    factor.inTime = inTime;
    factor.outTime = outTime;
    factor.key = newestKey++;
    m_colorFactorList.push_back(factor);
    // The stable sort puts a new factor behind older ones of equal priority, so the latest of them
    // shows. Its power stays 0 until Update first ages it.
    std::stable_sort(m_colorFactorList.begin(), m_colorFactorList.end(),
                     [](const ColorFactor& a, const ColorFactor& b) { return a.priority < b.priority; });
    return factor.key;
}

void ActorColor::RemoveColorFactorByKey(int key) {
    auto hit = std::find_if(m_colorFactorList.rbegin(), m_colorFactorList.rend(),
                            [key](const ColorFactor& f) { return f.key == key; });
    // base() points one element past its reverse iterator, so stepping on first makes erase hit
    // the match itself. An unknown key erases nothing.
    if (hit != m_colorFactorList.rend()) m_colorFactorList.erase(std::next(hit).base());
    RefleshCurrentColor();
}

void ActorColor::ClearColor() {
    m_colorFactorList.clear();
    RefleshCurrentColor();
    m_finalPower = m_originPower;
    RefleshCurrentColorPower();
}

void ActorColor::RefleshCurrentColor() {
    // Tints are not blended: while the last factor fades out, those below it stay hidden until it
    // is removed.
    finalColor = m_colorFactorList.empty() ? NoneColor : m_colorFactorList.back().GetCurrentColor();
    SetActorColor(finalColor);
}

void ActorColor::SetActorColor(engine::Color color) {
    ForEachMaterialWith(renderList, ShaderID_EffectColor,
                        [color](engine::Material& m) { m.SetColor(ShaderID_EffectColor, color); });
}

void ActorColor::AddColorPowerFactor(float colorPower, float time) {
    m_finalPower = colorPower;
    // With a time of 0 or less the countdown in Update never runs, so this power stays until
    // another call replaces it.
    m_powerLeftS = time;
    RefleshCurrentColorPower();
}

void ActorColor::ClearColorPowerFactor() {
    m_powerLeftS = 0.0f;
    m_finalPower = m_originPower;
    RefleshCurrentColorPower();
}

void ActorColor::RefleshCurrentColorPower() { SetActorColorPower(m_finalPower); }

void ActorColor::SetActorColorPower(float power) {
    ForEachFirstMaterialWith(renderList, ShaderID_Power,
                             [power](engine::Material& m) { m.SetFloat(ShaderID_Power, power); });
}

void ActorColor::SetOriginPower(float power) {
    m_powerLeftS = 0.0f;
    m_originPower = m_finalPower = power;
    RefleshCurrentColorPower();
}

void ActorColor::AddAlphaFactor(float alpha, float time) {
    m_alpha.Hold(alpha, time);
    RefleshCurrentAlpha();
}

void ActorColor::AddAlphaFactor(float alpha, float changeTime, float time) {
    // Passes the alpha now on the materials, which may be midway through an earlier fade.
    m_alpha.Start(alpha, changeTime, time, GetActorAlpha());
    RefleshCurrentAlpha();
}

void ActorColor::ClearAlphaFactor() {
    m_alpha.Settle(1.0f);
    RefleshCurrentAlpha();
}

void ActorColor::RefleshCurrentAlpha() { SetActorAlpha(m_alpha.Current()); }

float ActorColor::GetActorAlpha() const {
    const engine::Material* m = FirstMaterialWith(renderList, ShaderID_AlphaPower);
    return m ? m->GetFloat(ShaderID_AlphaPower) : 1.0f;
}

void ActorColor::SetActorAlpha(float alpha) {
    ForEachMaterialWith(renderList, ShaderID_AlphaPower,
                        [alpha](engine::Material& m) { m.SetFloat(ShaderID_AlphaPower, alpha); });
}

void ActorColor::Clear() {
    isPause = false;
    // The zero countdown lets the next unpaused Update rewrite the tint, which is not touched
    // here.
    m_powerLeftS = m_leftRefleshTime = 0.0f;
    m_alpha.Settle(1.0f);
    m_alpha.oldAlpha = 0.0f;
    SetActorAlpha(1.0f);
    m_finalPower = m_originPower;
    RefleshCurrentColorPower();
}

void ActorColor::OnCreate() {
    objThis = GetSceneObject();
    renderList = CollectRenderers(*GetSceneObject());
}

void ActorColor::Update() {
    if (isPause) return;
    const float dt = engine::Time::GetDeltaTime();
    // Runs backwards so that an erase shifts only factors already aged; forwards, the one after it
    // would be skipped.
    for (auto i = m_colorFactorList.size(); i-- > 0;) {
        m_colorFactorList[i].UpdateTime(dt);
        if (m_colorFactorList[i].IsFinish())
            m_colorFactorList.erase(m_colorFactorList.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (m_powerLeftS > 0.0f) {
        m_powerLeftS -= dt;
        if (m_powerLeftS <= 0.0f) ClearColorPowerFactor();
    }
    if (m_alpha.Advance(dt)) ClearAlphaFactor();
    m_leftRefleshTime -= engine::Time::GetUnscaledDeltaTime();
    if (m_leftRefleshTime < 0.0f) {
        RefleshCurrentColor();
        // Adding the interval keeps the overshoot: -0.05 becomes 0.25. After a long frame the
        // countdown can stay negative, and the next frames refresh too.
        m_leftRefleshTime += REFLESH_INTERVAL;
    }
    if (m_alpha.Changing()) RefleshCurrentAlpha();
}

void ActorColor::OnDestroy() {
    // Clear writes through renderList, so it must run before the list is emptied.
    Clear();
    renderList.clear();
}

}  // namespace Battle_Actor
