/*
 * Makes downloads and web requests available to Lua scripts. A script holds a LuaDownload, which
 * either shares ownership of a Download or borrows one for the length of a callback. Its
 * properties and Dispose all go through Get, which picks the owned or the lent download and throws
 * when there is neither.
 */
#include "engine/web/Bindings.h"

#include <stdexcept>
#include <string>

#include "engine/lua/Bindings.h"
#include "engine/lua/Class.h"
#include "engine/web/CertificateHandler.h"
#include "engine/web/Download.h"
#include "engine/web/DownloadHandler.h"
#include "engine/web/WebRequest.h"

namespace engine {

LuaDownload::LuaDownload(std::shared_ptr<Download> owned) : m_owned(std::move(owned)) {
    // Refusing null here keeps Get from taking an owning object for a lent one whose loan has
    // ended.
    if (!m_owned) throw std::invalid_argument("LuaDownload: no download");
}

// The result holds a plain pointer and does not keep the download alive. m_lent has to be cleared
// before the download is destroyed; from then on Get throws, even if a script has kept the object.
std::shared_ptr<LuaDownload> LuaDownload::Lend(Download& download) {
    std::shared_ptr<LuaDownload> d(new LuaDownload());
    d->m_lent = &download;
    return d;
}

Download& LuaDownload::Get() const {
    if (m_owned) return *m_owned;
    if (!m_lent) throw std::logic_error("the download is no longer available (it was lent to a finished callback)");
    return *m_lent;
}

}  // namespace engine

namespace engine::web {

void RegisterLua(LuaEnv& env) {
    using lua::Class;
    lua_State* L = env.State();
    if (!L) throw std::logic_error("engine::web::RegisterLua: the Lua VM is closed");
    // engine.WebRequest is registered last, so finding it means an earlier call has already
    // registered the classes before it.
    if (lua::FindClass(L, "engine.WebRequest")) return;
    if (!lua::FindClass(L, "engine.Object")) lua::RegisterBaseBindings(env);

    Class<LuaDownload>(env, "engine.Download")
        .Factory(
            [](std::string url) { return std::make_shared<LuaDownload>(std::make_shared<Download>(std::move(url))); })
        .Factory([](std::string url, std::string body) {
            return std::make_shared<LuaDownload>(std::make_shared<Download>(std::move(url), std::move(body)));
        })
        .ReadOnly("url", [](const LuaDownload& d) { return d.Get().Url(); })
        .ReadOnly("isDone", [](const LuaDownload& d) { return d.Get().IsDone(); })
        .ReadOnly("progress", [](const LuaDownload& d) { return d.Get().Progress(); })
        .ReadOnly("bytes", [](const LuaDownload& d) { return d.Get().Bytes(); })
        .ReadOnly("text", [](const LuaDownload& d) { return d.Get().Text(); })
        .ReadOnly("error", [](const LuaDownload& d) { return d.Get().Error(); })
        .ReadOnly("responseCode", [](const LuaDownload& d) { return d.Get().ResponseCode(); })
        .Method("Dispose", [](LuaDownload& d) { d.Get().Dispose(); });

    // Has no members for scripts; it gives the value of WebRequest's certificateHandler a class of
    // its own.
    Class<CertificateHandler>(env, "engine.CertificateHandler");
    Class<DownloadHandler>(env, "engine.DownloadHandler")
        .ReadOnly("text", &DownloadHandler::Text)
        .ReadOnly("data", [](const DownloadHandler& h) { return std::string(h.Data()); });
    // Names DownloadHandler as its base, so that class has to be registered first.
    Class<DownloadHandlerBuffer, DownloadHandler>(env, "engine.DownloadHandlerBuffer").Ctor();

    Class<WebRequest>(env, "engine.WebRequest")
        .Property("url", &WebRequest::Url, &WebRequest::SetUrl)
        .Property("method", &WebRequest::Method, &WebRequest::SetMethod)
        .Property("timeout", &WebRequest::Timeout, &WebRequest::SetTimeout)
        .Property("downloadHandler", &WebRequest::GetDownloadHandler, &WebRequest::SetDownloadHandler)
        .ReadOnly("certificateHandler", &WebRequest::GetCertificateHandler)
        .ReadOnly("isDone", &WebRequest::IsDone)
        .ReadOnly("error", &WebRequest::Error)
        .ReadOnly("responseCode", &WebRequest::ResponseCode)
        .ReadOnly("downloadProgress", &WebRequest::DownloadProgress)
        .Method("SetRequestHeader", &WebRequest::SetRequestHeader)
        .Method("GetResponseHeader", &WebRequest::GetResponseHeader)
        .Method("Send", &WebRequest::Send)
        .Method("Abort", &WebRequest::Abort)
        .Method("Dispose", &WebRequest::Dispose);
}

}  // namespace engine::web
