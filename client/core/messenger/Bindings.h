#pragma once
// The Lua face of the messenger: velko.Messenger and velko.MessageName. Called by RegisterCoreLua. Needs no Lua
// header.

#include "client/core/messenger/Callback.h"
#include "engine/lua/LuaRef.h"

namespace engine {
class LuaEnv;
}  // namespace engine

namespace velko {

void RegisterMessengerLua(engine::LuaEnv& env);

// A messenger listener made from a Lua function: its identity is the function, so RemoveListener with the same
// function finds it. An empty reference gives an empty (null) listener. After the VM closes, calling it does
// nothing; a Lua error inside it throws engine::LuaError to the broadcaster.
Callback<> LuaCallback(engine::LuaRef function);

}  // namespace velko
