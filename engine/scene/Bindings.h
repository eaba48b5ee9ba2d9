#pragma once
// The Lua face of the scene types: engine.SceneObject, engine.Component, engine.Behaviour, engine.Transform,
// engine.RectTransform, engine.Space, engine.ObjectTemplate (what a bundle's template loads as, instantiated by
// engine.SceneObject.Instantiate too); Destroy, DestroyNow and DontDestroyOnLoad as statics of engine.Object.
// The runtime's types (engine/runtime/Bindings.h) come with them.
//
// Components are named by their registered type name or their class table:
//   go:GetComponent("engine.Camera")   go:GetComponent(engine.Camera)
// An unknown name is a Lua error. Needs no Lua header.

#include <stdexcept>
#include <string>
#include <type_traits>

namespace engine {
class LuaEnv;
}

namespace engine::scene {

// Registers the types above in the VM (the base and runtime bindings first when they are missing) and the scene's
// component types in the component registry. Idempotent per VM.
void RegisterLua(LuaEnv& env);

// An enum value from Lua, limited to the values the type names (what a setter of an enum property checks).
template <class E>
E EnumInRange(E value, E first, E last, const char* what) {
    using U = std::underlying_type_t<E>;
    const U v = static_cast<U>(value);
    if (v < static_cast<U>(first) || v > static_cast<U>(last)) {
        throw std::invalid_argument(std::string(what) + " must be " + std::to_string(static_cast<U>(first)) + " to " +
                                    std::to_string(static_cast<U>(last)) + ", got " + std::to_string(v));
    }
    return value;
}

}  // namespace engine::scene
