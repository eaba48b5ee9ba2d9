#pragma once
// The Lua face of the runtime: engine.Time, engine.Screen, engine.Application, engine.SystemInfo, their enums
// (engine.RuntimePlatform, engine.SleepTimeout), and the waits a script hands to routines: engine.Routine (a
// routine's handle: isDone) and engine.WaitSeconds(s). Needs no Lua header.

namespace engine {
class LuaEnv;
}

namespace engine::runtime {

// Registers the types above (the base bindings first when they are missing). Idempotent per VM.
void RegisterLua(LuaEnv& env);

}  // namespace engine::runtime
