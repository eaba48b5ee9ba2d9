#pragma once
// A fan of effect clones, made each time the component is enabled: in spread mode DirectionWay clones of WayChild
// over SpreadAngle degrees around the object's heading, in ring mode WayChild plus DirectionWay - 1 clones evenly
// round the circle. The clones live under an "effectRoot(clone)" child until the component is disabled, or until
// StopEffectsTime seconds of scaled time have passed (when above 0).

#include "engine/runtime/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

class JiaoDuFaShe : public engine::Behaviour {
public:
    int DirectionWay = 8;
    engine::Ref<engine::Transform> WayChild;  // the effect to clone
    bool UseSpreadDirection = false;
    int SpreadAngle = 120;  // degrees
    float StopEffectsTime = 0.0f;
    engine::Ref<engine::SceneObject> effectRoot;

    void OnEnable() override;
    void OnDisable() override { DestroyEffectRoot(); }

private:
    engine::Routine StopEffects(float wait);
    void Spread(engine::Transform& way);
    void Ring(engine::Transform& way);
    void Clone(engine::Transform& way, float yaw);
    void DestroyEffectRoot();
};
