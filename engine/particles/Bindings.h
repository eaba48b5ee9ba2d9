#pragma once
// The Lua face of the particle systems: engine.ParticleSystem, engine.ParticleSystemRenderer and
// engine.TrailRenderer. Needs no Lua
// header.

namespace engine {
class LuaEnv;
}

namespace engine::particles {

// Registers the types above (the render bindings first when they are missing) and the particle component types.
// Idempotent per VM.
void RegisterLua(LuaEnv& env);

}  // namespace engine::particles
