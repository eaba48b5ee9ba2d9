/*
 * Registers the animator component and its two properties with the component registry, once per
 * process.
 */
#include "engine/anim/AnimTypes.h"

#include <mutex>

#include "engine/anim/Animator.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

void RegisterAnimTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        ComponentRegistry::RegisterSceneTypes();
        // Both properties go through the public setters: writing the controller resets all layers,
        // and a speed that is not finite throws.
        ComponentRegistry::Register<Animator>("engine.Animator")
            .Inherits<Behaviour>()
            .Property(
                "runtimeAnimatorController",
                [](const Animator& a) { return Ref<AnimatorControllerAsset>(a.GetRuntimeAnimatorController()); },
                [](Animator& a, Ref<AnimatorControllerAsset> c) { a.SetRuntimeAnimatorController(c.Get()); })
            .Property("speed", &Animator::GetSpeed, &Animator::SetSpeed);
    });
}

}  // namespace engine
