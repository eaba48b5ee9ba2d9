#pragma once
// The trigger volumes that act once: on the first collider to enter, a volume does its work, then deactivates
// and destroys its own object, so later colliders find nothing.

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace velko {

class TriggerVolume : public engine::Behaviour {
protected:
    // Deactivates and destroys the trigger's own object.
    void EndTrigger();
    // Deactivates every live object of the list.
    static void DeactivateAll(const std::vector<engine::Ref<engine::SceneObject>>& targets);
};

// Adds a ButterFlyController to every object of butterFly.
class ButterFlyTrigger : public TriggerVolume {
public:
    std::vector<engine::Ref<engine::SceneObject>> butterFly;

    void OnTriggerEnter(engine::Collider* other) override;
};

class HideTrigger : public TriggerVolume {
public:
    std::vector<engine::Ref<engine::SceneObject>> hideTargetList;

    void OnTriggerEnter(engine::Collider*) override {
        DeactivateAll(hideTargetList);
        EndTrigger();
    }
};

// Deactivates its targets too (it does not show them).
class ShowTrigger : public TriggerVolume {
public:
    std::vector<engine::Ref<engine::SceneObject>> showTargetList;

    void OnTriggerEnter(engine::Collider*) override {
        DeactivateAll(showTargetList);
        EndTrigger();
    }
};

}  // namespace velko
