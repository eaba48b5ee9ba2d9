#pragma once
// The Lua face of logging: velko.Logger (with the report fields as properties) and velko.LoggerHelper (+ LOG_TYPE).
// Called by RegisterCoreLua. Needs no Lua header.

namespace engine {
class LuaEnv;
}  // namespace engine

namespace velko {

void RegisterLoggingLua(engine::LuaEnv& env);

}  // namespace velko
