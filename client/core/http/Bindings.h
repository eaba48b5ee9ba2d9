#pragma once
// The Lua face of HTTP: velko.HTTP_TYPE, velko.HttpInfo and velko.SimpleHttp. A download reaches Lua as the
// engine's engine.Download, lent for the length of the callback. Called by RegisterCoreLua. Needs no Lua header.

namespace engine {
class LuaEnv;
}  // namespace engine

namespace velko {

void RegisterHttpLua(engine::LuaEnv& env);

}  // namespace velko
