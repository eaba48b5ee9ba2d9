#pragma once
// Tints, brightens and fades a battle actor for the Lua scripts: timed colour factors stacked by priority (the
// highest shows, refreshed every REFLESH_INTERVAL of unscaled time), a timed brightness power and a timed,
// optionally gradual alpha, written into "_EffectColor", "_power" and "_AlphaPower" of the own materials of
// every renderer the actor had when the component was created. Main thread only.
//
//   auto* tint = actor->AddComponent<Battle_Actor::ActorColor>();
//   int key = tint->AddColorFactor(engine::Color::red, 5, 1.0f, 0.2f, 0.3f);   // hold 1 s, in 0.2 s, out 0.3 s
//   tint->AddAlphaFactor(0.3f, 0.5f, 2.0f);                                    // fade to 0.3, back to 1 after 2 s
//   tint->RemoveColorFactorByKey(key);

#include <vector>

#include "client/components/actor/ActorMaterials.h"
#include "client/components/actor/TimedAlpha.h"
#include "engine/base/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace Battle_Actor {

class ActorColor : public engine::Behaviour {
public:
    // One timed tint: fades in over inTime, holds for durationTime, fades out over outTime.
    struct ColorFactor {
        engine::Color color;
        int priority = 0;
        float inTime = 0.0f;
        float durationTime = 0.0f;
        float outTime = 0.0f;
        int key = 0;
        float lifeTime = 0.01f;
        float power = 0.0f;

        void UpdateTime(float deltaTime);
        float CalculatePower() const;
        bool IsFinish() const;
        float GetPower() const { return power; }
        engine::Color GetCurrentColor() const { return color * power; }
    };

    static const engine::Color NoneColor;
    static constexpr float REFLESH_INTERVAL = 0.3f;
    static const int ShaderID_Power;
    static const int ShaderID_AlphaPower;
    static const int ShaderID_EffectColor;

    // The hold time comes before the fade-in time. Returns the factor's key. A NaN time is refused
    // (std::invalid_argument): such a factor would never finish.
    int AddColorFactor(engine::Color color, int priority, float durationTime, float inTime, float outTime);
    void RemoveColorFactorByKey(int key);
    void ClearColor();
    void RefleshCurrentColor();
    void SetActorColor(engine::Color color);

    void AddColorPowerFactor(float colorPower, float time);
    void ClearColorPowerFactor();
    void RefleshCurrentColorPower();
    void SetActorColorPower(float power);
    void SetOriginPower(float power);

    void AddAlphaFactor(float alpha, float time);
    void AddAlphaFactor(float alpha, float changeTime, float time);
    void ClearAlphaFactor();
    void RefleshCurrentAlpha();
    float GetActorAlpha() const;
    void SetActorAlpha(float alpha);

    // Ready for reuse: timing and overrides reset, alpha 1 and the origin power applied; the factors stay and
    // keys keep counting, so a key handed out earlier never names a new factor.
    void Clear();
    void Pause() { isPause = true; }
    void Resume() { isPause = false; }

    const std::vector<ColorFactor>& GetColorFactors() const { return m_colorFactorList; }
    engine::Color GetFinalColor() const { return finalColor; }
    bool IsPaused() const { return isPause; }

    void OnCreate() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::vector<ColorFactor> m_colorFactorList;  // ascending priority; equal priorities keep insertion order
    engine::Color finalColor;
    int newestKey = 1;
    float m_originPower = 1.0f;
    float m_finalPower = 0.0f;
    float m_powerLeftS = 0.0f;
    TimedAlpha m_alpha;  // returns to 1 when its time runs out
    float m_leftRefleshTime = 0.0f;
    engine::Ref<engine::SceneObject> objThis;
    RenderList renderList;
    bool isPause = false;
};

}  // namespace Battle_Actor
