#pragma once
// The Lua face of the core services. RegisterCoreLua registers, with the members the scripts may reach:
//   velko.Logger, velko.LoggerHelper (+ LOG_TYPE), velko.Setting, velko.PlatformConfig, velko.AB_COMPRESS_TYPE,
//   StringHelper, velko.Messenger, velko.MessageName, velko.HttpInfo, velko.HTTP_TYPE, velko.SimpleHttp,
//   velko.DataUtils, velko.BinaryWriterExtentions, velko.GameUtility;
//   CustomDataStruct.StreamBuffer, .StreamBufferPool and what they hand out (.MemoryStream, .SeekOrigin,
//   .BinaryReader, .BinaryWriter, whose methods include the BinaryWriterExtentions writes), .Helper,
//   .BetterStringBuilder, .BetterStringBuilderBufferType;
//   the web types the helpers hand to Lua: engine.Download, engine.WebRequest, engine.DownloadHandler,
//   engine.DownloadHandlerBuffer, engine.CertificateHandler.
// Byte arrays cross as Lua strings; a destination array that the native call fills in place (CopyBytes, CopyTo)
// comes back as a new string. Needs no Lua header.

#include <memory>

#include "client/core/Callback.h"
#include "engine/lua/LuaRef.h"

namespace engine {
class Download;
class LuaEnv;
}  // namespace engine

namespace velko {

// Registers everything above (the engine's scene types first, when they are missing). Idempotent per VM.
void RegisterCoreLua(engine::LuaEnv& env);

// A messenger listener made from a Lua function: its identity is the function, so RemoveListener with the same
// function finds it. An empty reference gives an empty (null) listener. After the VM closes, calling it does
// nothing; a Lua error inside it throws engine::LuaError to the broadcaster.
Callback<> LuaCallback(engine::LuaRef function);

// What Lua holds as an engine.Download: a download it made itself (shared), or one that native code lends for
// the length of a callback (SimpleHttp's completion). A loan that has ended makes every use throw instead of
// reaching a download that is gone.
class LuaDownload {
public:
    explicit LuaDownload(std::shared_ptr<engine::Download> owned);
    static std::shared_ptr<LuaDownload> Lend(engine::Download& download);

    // Throws std::logic_error once the loan has ended.
    engine::Download& Get() const;
    void EndLoan() { m_lent = nullptr; }

private:
    LuaDownload() = default;
    std::shared_ptr<engine::Download> m_owned;
    engine::Download* m_lent = nullptr;
};

}  // namespace velko
