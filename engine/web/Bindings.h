#pragma once
// The Lua face of the HTTP layer: engine.Download (a one-shot download: engine.Download(url[, body])),
// engine.WebRequest, engine.DownloadHandler, engine.DownloadHandlerBuffer and engine.CertificateHandler (opaque:
// scripts only see whether one is attached). Needs no Lua header.

#include <memory>

namespace engine {

class Download;
class LuaEnv;

// What Lua holds as an engine.Download: a download it made itself (shared), or one that native code lends for
// the length of a callback. A loan that has ended makes every use throw instead of reaching a download that is
// gone.
class LuaDownload {
public:
    explicit LuaDownload(std::shared_ptr<Download> owned);
    static std::shared_ptr<LuaDownload> Lend(Download& download);

    // Throws std::logic_error once the loan has ended.
    Download& Get() const;
    void EndLoan() { m_lent = nullptr; }

private:
    LuaDownload() = default;
    std::shared_ptr<Download> m_owned;
    Download* m_lent = nullptr;
};

}  // namespace engine

namespace engine::web {

// Registers the types above (the base bindings first when they are missing). Idempotent per VM.
void RegisterLua(LuaEnv& env);

}  // namespace engine::web
