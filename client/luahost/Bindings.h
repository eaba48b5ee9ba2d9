#pragma once
// The Lua face of the Lua host: qirn.LuaManager, qirn.SDKHelper, velko.LuaHelper, velko.LuaMessenger,
// velko.CoroutineRunner (and AddMissingComponent on engine.SceneObject when scene objects are bound), with the
// helpers' own types velko.LuaType, velko.LuaArray, velko.LuaList, velko.LuaDictionary and velko.LuaDelegate,
// and engine.Routine and engine.WaitSeconds when the engine has not bound them yet.

namespace engine {
class LuaEnv;
}

namespace qirn {

void RegisterLuaHostBindings(engine::LuaEnv& env);

}  // namespace qirn
