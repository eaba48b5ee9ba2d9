#include "client/net/Bindings.h"

#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "client/core/Bindings.h"
#include "client/core/buffers/ByteArray.h"
#include "client/core/buffers/StreamBufferPool.h"
#include "client/net/IPv6SupportMidleware.h"
#include "client/net/KtSemaphore.h"
#include "client/net/KtTcpNetwork.h"
#include "client/net/MessageQueue.h"
#include "client/net/TcpSocket.h"
#include "engine/lua/Class.h"
#include "engine/lua/LuaEnv.h"
#include "engine/lua/LuaRef.h"

namespace Networks {

namespace {

namespace lua = engine::lua;
using CustomDataStruct::ByteArray;
using CustomDataStruct::ByteArrayPtr;
using CustomDataStruct::StreamBufferPool;
using engine::LuaRef;

// What Lua passes and receives as callbacks: (sender, result, msg) and (payload).
using LuaEvtAction = std::function<void(LuaRef, int, std::string)>;
using LuaPkgAction = std::function<void(std::string)>;

std::string ToString(const ByteArray& bytes) {
    if (bytes.Empty()) return {};
    return std::string(reinterpret_cast<const char*>(bytes.Data()), bytes.Length());
}

// A Lua string as an array the client may own: pooled for the recycling that follows, except the empty string,
// which the pool cannot hand out.
ByteArrayPtr ToArray(const std::string& bytes) {
    if (bytes.empty()) return std::make_shared<ByteArray>(0);
    ByteArrayPtr array = StreamBufferPool::GetBuffer(static_cast<int>(bytes.size()));
    std::memcpy(array->Data(), bytes.data(), bytes.size());
    return array;
}

ByteArrayPtr ToArray(const std::optional<std::string>& bytes) {
    return bytes ? ToArray(*bytes) : nullptr;
}

// A Lua event callback as the client calls it. The sender goes to Lua as the object Lua already holds: the
// client is never boxed anew here, since a box made from a plain reference would outlive the client.
struct LuaEvtHandler {
    LuaEvtAction fn;
    void operator()(KtTcpNetwork& sender, int result, const std::string& msg) const {
        const LuaRef* function = lua::Delegate<void(LuaRef, int, std::string)>::LuaFunctionOf(fn);
        if (!function || !function->IsValid()) return;  // the VM closed: nothing to call
        lua_State* L = function->State();
        LuaRef self;
        if (lua::detail::PushCached(L, &sender)) {
            self = LuaRef::FromStack(L, -1);
            lua_pop(L, 1);
        }
        fn(std::move(self), result, msg);
    }
};

struct LuaPkgHandler {
    LuaPkgAction fn;
    void operator()(const ByteArray& payload) const { fn(ToString(payload)); }
};

NetworkEvtCallback FromLua(LuaEvtAction fn) {
    if (!fn) return {};
    return LuaEvtHandler{std::move(fn)};
}

// Only callbacks set from Lua read back; one set by native code has no Lua form and reads as nil.
LuaEvtAction ToLua(const NetworkEvtCallback& callback) {
    const auto* handler = callback.target<LuaEvtHandler>();
    return handler ? handler->fn : LuaEvtAction{};
}

void BindEnums(engine::LuaEnv& env) {
    lua::Enum<SOCKSTAT>(env, "Networks.SOCKSTAT",
                        {{"CLOSED", SOCKSTAT::CLOSED},
                         {"CONNECTING", SOCKSTAT::CONNECTING},
                         {"CONNECTED", SOCKSTAT::CONNECTED}});
    using E = ESocketError;
    lua::Enum<int>(env, "Networks.ESocketError",
                   {{"NORMAL", E::NORMAL},
                    {"ERROR_1", E::ERROR_1},
                    {"ERROR_2", E::ERROR_2},
                    {"ERROR_3", E::ERROR_3},
                    {"ERROR_4", E::ERROR_4},
                    {"ERROR_5", E::ERROR_5},
                    {"ERROR_6", E::ERROR_6},
                    {"ERROR_7", E::ERROR_7}});
}

void BindNetwork(engine::LuaEnv& env) {
    // Opaque: Lua can only compare it and test it for nil.
    lua::Class<TcpSocket>(env, "Networks.TcpSocket");

    using N = KtTcpNetwork;
    lua::Class<N>(env, "Networks.KtTcpNetwork")
        .Ctor<int, int>()
        .Method("SetHostPort", &N::SetHostPort)
        .Method("Connect", &N::Connect)
        .Method("SendMessage",
                [](N& net, const std::optional<std::string>& msgObj) {
                    if (msgObj) net.SendMessage(ToArray(*msgObj));
                })
        .Method("UpdateNetwork", &N::UpdateNetwork)
        .Method("Close", &N::Close)
        .Method("Disconnect", &N::Disconnect)
        .Method("Dispose", &N::Dispose)
        .Method("StartAllThread", &N::StartAllThread)
        .Method("StopAllThread", &N::StopAllThread)
        .Method("IsConnected", &N::IsConnected)
        .Method("IsConnecting", &N::IsConnecting)
        // The record lives until the next Connect or Close; the handle never reaches into it.
        .ReadOnly("ClientSocket",
                  [](const N& net) -> std::shared_ptr<TcpSocket> {
                      const TcpSocket* socket = net.ClientSocket();
                      if (!socket) return nullptr;
                      // Non-owning: no member is bound, so Lua never reaches the record through it.
                      return std::shared_ptr<TcpSocket>(std::shared_ptr<void>(), const_cast<TcpSocket*>(socket));
                  })
        .Property(
            "OnConnect", [](const N& net) { return ToLua(net.OnConnect()); },
            [](N& net, LuaEvtAction fn) { net.SetOnConnect(FromLua(std::move(fn))); })
        .Property(
            "OnClosed", [](const N& net) { return ToLua(net.OnClosed()); },
            [](N& net, LuaEvtAction fn) { net.SetOnClosed(FromLua(std::move(fn))); })
        .Property(
            "ReceivePkgHandle",
            [](const N& net) {
                const ReceivePkgCallback callback = net.ReceivePkgHandle();
                const auto* handler = callback.target<LuaPkgHandler>();
                return handler ? handler->fn : LuaPkgAction{};
            },
            [](N& net, LuaPkgAction fn) {
                if (fn)
                    net.SetReceivePkgHandle(LuaPkgHandler{std::move(fn)});
                else
                    net.SetReceivePkgHandle({});
            });
}

// MoveTo(dst): appends every queued payload to the Lua list as a string, then recycles the arrays.
int MessageQueueMoveTo(lua_State* L) {
    auto queue = lua::Check<std::shared_ptr<MessageQueue>>(L, 1);
    if (!queue) luaL_argerror(L, 1, "MessageQueue expected");
    luaL_checktype(L, 2, LUA_TTABLE);
    std::vector<ByteArrayPtr> moved;
    struct Recycle {
        std::vector<ByteArrayPtr>& arrays;
        ~Recycle() {
            for (const ByteArrayPtr& a : arrays) StreamBufferPool::RecycleBuffer(a);
        }
    } recycle{moved};
    queue->MoveTo(moved);
    lua_Integer n = static_cast<lua_Integer>(luaL_len(L, 2));
    for (const ByteArrayPtr& a : moved) {
        const std::string bytes = ToString(*a);
        lua_pushlstring(L, bytes.data(), bytes.size());
        lua_seti(L, 2, ++n);
    }
    return 0;
}

void BindParts(engine::LuaEnv& env) {
    lua::Class<KtSemaphore>(env, "Networks.KtSemaphore")
        .Ctor<>()
        .Method("WaitResource", &KtSemaphore::WaitResource, lua::Defaults(1))
        .Method("ProduceResrouce", &KtSemaphore::ProduceResrouce, lua::Defaults(1));

    using Q = MessageQueue;
    lua::Class<Q>(env, "Networks.MessageQueue")
        .Ctor<int>()
        .Method("Add", [](Q& q, const std::optional<std::string>& msg) { q.Add(ToArray(msg)); })
        .Method("MoveTo", &MessageQueueMoveTo)
        .Method("Empty", &Q::Empty)
        .Method("Dispose", [](Q& q) { q.Dispose(); })
        .Method("Dispose", [](Q& q, bool disposing) { q.Dispose(disposing); });

    using I = velko::IPv6SupportMidleware;
    lua::Class<I>(env, "velko.IPv6SupportMidleware")
        .Static("GetIPv6", &I::GetIPv6)
        .Static("getIPType", [](const std::string& host, const std::string& port) {
            const velko::IPTypeResult r = I::getIPType(host, port);
            return std::tuple<std::string, int>(r.host, static_cast<int>(r.family));
        });
}

}  // namespace

void RegisterLua(engine::LuaEnv& env) {
    lua_State* L = env.State();
    if (!L) throw std::logic_error("the Lua VM is closed");
    if (lua::FindClass(L, "Networks.KtTcpNetwork")) return;
    velko::RegisterCoreLua(env);
    lua::Delegate<void(LuaRef, int, std::string)>::Register(env, "Action<object,int,string>");
    // The host registers the same one-string action; keep its name when it came first.
    using PkgAction = lua::Delegate<void(std::string)>;
    if (!PkgAction::IsRegistered(L)) PkgAction::Register(env, "Action<string>");
    BindEnums(env);
    BindNetwork(env);
    BindParts(env);
}

}  // namespace Networks
