#pragma once
// The Lua face of the core services: RegisterCoreLua runs each core folder's registration (logging, messenger,
// http, buffers, utility, and the motion components of tween; the tween facades have their own RegisterTweenLua).
// What each folder registers is listed in its Bindings.h. The web types the helpers hand to Lua
// (engine.Download, engine.WebRequest, ...) are the engine's own. Needs no Lua header.

#include "client/core/messenger/Bindings.h"
#include "engine/web/Bindings.h"

namespace engine {
class LuaEnv;
}  // namespace engine

namespace velko {

// Registers every core folder's face (the engine's scene and web types first, when they are missing). Idempotent
// per VM.
void RegisterCoreLua(engine::LuaEnv& env);

// What Lua holds as an engine.Download (registered by the engine's web bindings).
using LuaDownload = engine::LuaDownload;

}  // namespace velko
