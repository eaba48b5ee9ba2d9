#pragma once
// The Lua face of the animation state machine: engine.Animator, engine.AnimatorStateInfo (a value),
// engine.RuntimeAnimatorController (the controller asset, with its animationClips) and engine.AnimatorClipInfo.
// Needs no Lua header.

namespace engine {
class LuaEnv;
}

namespace engine::anim {

// Registers the types above (the render bindings first when they are missing) and the animator component type.
// Idempotent per VM.
void RegisterLua(LuaEnv& env);

}  // namespace engine::anim
