#pragma once
// Keeps the messenger in step with scene loads: a kept component on "MessengerHelper" that runs
// Messenger::Cleanup after each load. Made on the messenger's first use.

#include "engine/scene/Component.h"

namespace engine {
class Scene;
}

namespace velko {

class MessengerHelper : public engine::Behaviour {
public:
    static constexpr const char* ClassName = "MessengerHelper";

    // Creates the helper when there is none and a player runs (main thread).
    static void EnsureCreated();

    void OnCreate() override;
    void OnSceneLoaded(const engine::Scene& scene) override;
};

}  // namespace velko
