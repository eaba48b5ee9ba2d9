#pragma once
// Actor colouring for templates and Lua: the component types Battle_Actor.ActorColor,
// Battle_Actor.ActorTranslucentColor and Battle_Actor.AnimatorController2D, and the Lua face of the first two
// (their methods, with AddAlphaFactor taking two or three numbers). Needs no Lua header.

namespace engine {
class LuaEnv;
}

namespace Battle_Actor {

// Idempotent; the player calls it before any template loads.
void RegisterTypes();
// Registers the Lua classes (and the component types). Idempotent per VM.
void RegisterLua(engine::LuaEnv& env);

}  // namespace Battle_Actor
