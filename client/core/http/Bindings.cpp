/*
 * Exposes the request record, its method enum and the request component to a Lua environment. Lua
 * functions are wrapped in a named callable, which lets the callback property recognise them later
 * and hand the original function back. When a request ends, SimpleHttp invokes that wrapper, which
 * lends the download to Lua and takes it back as the call returns or throws.
 */
#include "client/core/http/Bindings.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "client/core/Bindings.h"
#include "client/core/LuaValues.h"
#include "client/core/http/HttpInfo.h"
#include "client/core/http/SimpleHttp.h"
#include "engine/base/ScopeExit.h"
#include "engine/lua/Class.h"
#include "engine/scene/Bindings.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/web/Download.h"

namespace velko {

namespace {

using engine::LuaFunction;
using engine::LuaRef;
using engine::lua::Class;
using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

// A Lua function as SimpleHttp's completion: the download is lent for the length of the call.
struct LuaHttpCallback {
    // Holding the reference here ties the Lua function to the std::function that stores this
    // object, so it is there when the request finishes.
    LuaRef function;
    void operator()(engine::Download* www) const {
        if (!www) {
            // A time-out arrives as a null download; Lua still gets its one argument, an empty
            // pointer.
            function.Call(std::shared_ptr<LuaDownload>());
            return;
        }
        const std::shared_ptr<LuaDownload> lent = LuaDownload::Lend(*www);
        // The script may keep its handle after returning, but SimpleHttp disposes the download
        // soon after. Ending the loan from a scope guard covers the case where the Lua call throws
        // too.
        const engine::ScopeExit endLoan([&lent] { lent->EndLoan(); });
        function.Call(lent);
    }
};

HttpInfo::Callback HttpCallbackOf(const LuaFunction<void()>& function) {
    // An empty std::function makes SimpleHttp skip the call; wrapping an empty reference would
    // look like a real callback.
    if (function.IsEmpty()) return nullptr;
    return LuaHttpCallback{function.Ref()};
}

}  // namespace

void RegisterHttpLua(engine::LuaEnv& env) {
    engine::lua::Enum<HTTP_TYPE>(env, "velko.HTTP_TYPE", {{"GET", HTTP_TYPE::GET}, {"POST", HTTP_TYPE::POST}});
    Class<HttpInfo>(env, "velko.HttpInfo")
        .Ctor()
        .Property("url", &HttpInfo::url)
        .Property(
            "type", [](const HttpInfo& i) { return i.type; },
            [](HttpInfo& i, HTTP_TYPE t) {
                // SimpleHttp::StartHttp has branches for just these two values, so a number coming
                // from Lua goes through a range check first.
                i.type = engine::scene::EnumInRange(t, HTTP_TYPE::GET, HTTP_TYPE::POST, "type");
            })
        .Property(
            "formData", [](const HttpInfo& i) { return StringTable{i.formData}; },
            [](HttpInfo& i, StringTable t) { i.formData = std::move(t.values); })
        .Property("byteData", &HttpInfo::byteData)
        .Property("timeOut", &HttpInfo::timeOut)
        // Reads the Lua function back; a native callback reads as nil.
        .Property(
            "callbackDel",
            [](const HttpInfo& i) {
                // target() matches the exact stored type and gives null for an empty function or
                // another callable, so the wrapper must be stored directly, not inside a further
                // lambda.
                const auto* lua = i.callbackDel.target<LuaHttpCallback>();
                return lua ? lua->function : LuaRef();
            },
            [](HttpInfo& i, LuaFunction<void()> f) { i.callbackDel = HttpCallbackOf(f); });

    // The static initialiser runs once per process, while the class bindings around it are
    // repeated for each environment passed in.
    static const bool registered = [] {
        engine::ComponentRegistry::Register<SimpleHttp>("velko.SimpleHttp");
        return true;
    }();
    (void)registered;
    Class<SimpleHttp, engine::Behaviour>(env, "velko.SimpleHttp")
        .StaticReadOnly("newInstance", [] { return SimpleHttp::newInstance(); })
        .Static("HttpPost",
                [](const std::string& url, StringTable formData, std::optional<Bytes> byteData,
                   LuaFunction<void()> callback, float timeOut) {
                    // A nil body becomes an empty view. Otherwise the view points into this
                    // lambda's own parameter, which is enough because SimpleHttp copies the bytes
                    // before HttpPost returns.
                    SimpleHttp::HttpPost(url, formData.values, byteData ? ByteView(*byteData) : ByteView(),
                                         HttpCallbackOf(callback), timeOut);
                })
        .Static("HttpPost", [](const std::string& url, std::string_view msg,
                               float timeOut) { SimpleHttp::HttpPost(url, msg, timeOut); })
        .Static("HttpGet",
                [](const std::string& url, StringTable formData, std::optional<Bytes> byteData,
                   LuaFunction<void()> callback, float timeOut) {
                    // The same borrowing as in HttpPost: the bytes are copied into the request
                    // record during the call.
                    SimpleHttp::HttpGet(url, formData.values, byteData ? ByteView(*byteData) : ByteView(),
                                        HttpCallbackOf(callback), timeOut);
                })
        .Method("StartHttp", [](SimpleHttp& h, std::shared_ptr<HttpInfo> info) { h.StartHttp(std::move(info)); });
}

}  // namespace velko
