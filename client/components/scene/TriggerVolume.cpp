/*
 * Holds the steps the one-shot triggers share. A trigger does its work first and calls EndTrigger
 * last, because that call gives up the object the trigger itself sits on.
 */
#include "client/components/scene/TriggerVolume.h"

#include "client/components/scene/ButterFlyController.h"

namespace velko {

void TriggerVolume::EndTrigger() {
    engine::SceneObject* self = GetSceneObject();
    self->SetActive(false);
    engine::Destroy(self);
}

void TriggerVolume::DeactivateAll(const std::vector<engine::Ref<engine::SceneObject>>& targets) {
    for (const auto& target : targets)
        if (engine::SceneObject* o = target.Get()) o->SetActive(false);
}

void ButterFlyTrigger::OnTriggerEnter(engine::Collider*) {
    // Skips empty references and objects already due for destruction, which would gain nothing
    // from a new controller.
    for (const auto& fly : butterFly)
        if (engine::SceneObject* o = fly.Get(); o && !o->IsPendingDestroy()) o->AddComponent<ButterFlyController>();
    EndTrigger();
}

}  // namespace velko
