#pragma once
// ActorColor's method set for actors whose materials carry "_TintColor": only the alpha operations act (on the
// tint's fourth component), the others do nothing, so a script can drive either component with the same calls.
// A timed alpha returns to the alpha read when it was set. Main thread only.

#include "client/components/actor/ActorMaterials.h"
#include "client/components/actor/TimedAlpha.h"
#include "engine/base/Color.h"
#include "engine/base/Vector4.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace Battle_Actor {

class ActorTranslucentColor : public engine::Behaviour {
public:
    void Clear();
    void ClearAlphaFactor();
    void AddAlphaFactor(float alpha, float changeTime, float time);
    void RefleshCurrentAlpha();
    // The tint's alpha of the first renderer whose first material has "_TintColor" (remembering that tint); 1
    // when none.
    float GetActorAlpha();
    // The last tint read or written (read first when none was), with this alpha, on the first material of every
    // renderer that has it.
    void SetActorAlpha(float alpha);
    void Pause() { isPause = true; }
    void Resume() { isPause = false; }

    // Colour and power operations of ActorColor: no effect here.
    int AddColorFactor(engine::Color, int, float, float, float) { return 0; }
    void RemoveColorFactorByKey(int) {}
    void AddColorPowerFactor(float, float) {}
    void ClearColorPowerFactor() {}
    void RefleshCurrentColorPower() {}
    void SetActorColorPower(float) {}
    void AddAlphaFactor(float, float) {}
    void RefleshCurrentColor() {}
    void SetActorColor(engine::Color) {}
    void ClearColor() {}
    void SetOriginPower(float) {}

    bool IsPaused() const { return isPause; }

    void OnCreate() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Ends a timed alpha: back to the alpha read when it began.
    void ReturnToOldAlpha();

    TimedAlpha m_alpha{0.0f, 0.0f, 1.0f, 0.0f, 0.0f};  // returns to its old alpha when its time runs out
    engine::Ref<engine::SceneObject> objThis;
    RenderList renderList;
    engine::Vector4 vector4{1.0f, 1.0f, 1.0f, 1.0f};
    bool m_tintRead = false;  // vector4 holds a tint read from the actor
    bool isPause = false;
};

}  // namespace Battle_Actor
