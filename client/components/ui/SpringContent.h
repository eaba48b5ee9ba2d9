#pragma once
// Moves a UI element to a target anchored position like a damped spring: each frame it covers a share of the
// remaining way that depends only on the frame time and `strength`, and snaps once within about 1.4 canvas units,
// then switches itself off and calls onFinished (with `current` naming it during the call). Frames of 1 s or
// longer are skipped. Lua drives it through Begin.
//
//   qirn::SpringContent::Begin(panel, {0, 120, 0}, 10.0f);
//
// Destruction empties onFinished. Main thread only.
#include <functional>

#include "engine/base/Object.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {
class RectTransform;
}

namespace qirn {

class SpringContent : public engine::Behaviour {
public:
    using OnFinished = std::function<void()>;

    // Registers "qirn.SpringContent" (fields "target", "strength"); idempotent.
    static void RegisterType();

    // The spring on go (added when missing), aimed at pos with that strength and callback (which replaces any
    // earlier one, also by none), and switched on. A null object throws std::invalid_argument.
    static SpringContent* Begin(engine::SceneObject* go, engine::Vector3 pos, float strength,
                                OnFinished onFinished = nullptr);

    // The share of the way one frame of deltaTime seconds covers: 1 - (1 - strength / 1000)^n for the nearest
    // whole number of milliseconds n (ties to even), as the float loop of n clamped steps computes it.
    static float SpringFactor(float strength, float deltaTime);

    void OnCreate() override;
    void Update() override;
    void OnDestroy() override;

    engine::Vector3 target;
    float strength = 10.0f;
    OnFinished onFinished;
    // The spring whose onFinished is running, else none.
    static inline engine::Ref<SpringContent> current;

protected:
    // One frame of movement; overridable.
    virtual void AdvanceTowardsPosition();

private:
    engine::Ref<engine::RectTransform> m_rectTran;
};

}  // namespace qirn
