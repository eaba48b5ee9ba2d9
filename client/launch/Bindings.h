#pragma once
// The Lua face of the launcher: qirn.BuildUtils (readers, version comparison and the build file names) and
// qirn.StartupParam (its functions and the table paramCaches), plus the screens of this folder; registers the
// engine's scene types first. Needs no Lua header.

namespace engine {
class LuaEnv;
}

namespace client::launch {

void RegisterLua(engine::LuaEnv& env);

}  // namespace client::launch
