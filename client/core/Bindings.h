#pragma once
// The Lua face of the core services. RegisterCoreLua registers, with the members the scripts may reach:
//   velko.Logger, velko.LoggerHelper (+ LOG_TYPE), velko.Setting, velko.PlatformConfig, velko.AB_COMPRESS_TYPE,
//   StringHelper, velko.Messenger, velko.MessageName, velko.HttpInfo, velko.HTTP_TYPE, velko.SimpleHttp,
//   velko.DataUtils, velko.BinaryWriterExtentions, velko.GameUtility;
//   CustomDataStruct.StreamBuffer, .StreamBufferPool and what they hand out (.MemoryStream, .SeekOrigin,
//   .BinaryReader, .BinaryWriter, whose methods include the BinaryWriterExtentions writes), .Helper,
//   .BetterStringBuilder, .BetterStringBuilderBufferType.
// The web types the helpers hand to Lua (engine.Download, engine.WebRequest, ...) are the engine's own.
// Byte arrays cross as Lua strings; a destination array that the native call fills in place (CopyBytes, CopyTo)
// comes back as a new string. Needs no Lua header.

#include <memory>

#include "client/core/Callback.h"
#include "engine/lua/LuaRef.h"
#include "engine/web/Bindings.h"

namespace engine {
class Download;
class LuaEnv;
}  // namespace engine

namespace velko {

// Registers everything above (the engine's scene and web types first, when they are missing). Idempotent per VM.
void RegisterCoreLua(engine::LuaEnv& env);

// A messenger listener made from a Lua function: its identity is the function, so RemoveListener with the same
// function finds it. An empty reference gives an empty (null) listener. After the VM closes, calling it does
// nothing; a Lua error inside it throws engine::LuaError to the broadcaster.
Callback<> LuaCallback(engine::LuaRef function);

// What Lua holds as an engine.Download (registered by the engine's web bindings).
using LuaDownload = engine::LuaDownload;

}  // namespace velko
