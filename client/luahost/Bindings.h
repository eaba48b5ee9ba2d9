#pragma once
// The Lua face of the Lua host: qirn.LuaManager, qirn.SDKHelper, velko.CoroutineRunner (components, with
// engine.Behaviour's members), velko.LuaHelper, velko.LuaMessenger and AddMissingComponent on engine.SceneObject,
// with the helpers' own types velko.LuaType, velko.LuaArray, velko.LuaList, velko.LuaDictionary and
// velko.LuaDelegate.

namespace engine {
class LuaEnv;
}

namespace qirn {

// Registers the engine's types first (engine::RegisterEngineLua). Idempotent per VM.
void RegisterLuaHostBindings(engine::LuaEnv& env);

}  // namespace qirn
