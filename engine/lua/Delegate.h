#pragma once
// Delegates: std::function parameters, results and properties of bound members.
//
// A Lua function converts to std::function<Sig> only when Sig is registered in that VM
// (lua::Delegate<void(int)>::Register(env, "Callback<int>")); the folders that use a delegate type register it.
// The function keeps the Lua function through a generation-tagged LuaRef: after the VM closes, calling it does
// nothing. A Lua error inside it throws engine::LuaError (message and traceback) to the C++ caller.
// Pushing a delegate that came from Lua gives back the same Lua function; a C++ one pushes as a callable.

#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/lua/Class.h"

namespace engine::lua {

namespace detail {

template <class Sig>
struct LuaDelegate;
template <class R, class... A>
struct LuaDelegate<R(A...)> {
    LuaFunction<R(A...)> fn;
    R operator()(A... args) const { return fn(std::forward<A>(args)...); }
};

inline const DelegateInfo* FindDelegateType(lua_State* L, const std::type_info& sig) {
    auto& all = VmOf(L).delegates;
    const auto it = all.find(std::type_index(sig));
    return it == all.end() ? nullptr : &it->second;
}

}  // namespace detail

// The registered delegate type of that name, or null.
inline const detail::DelegateInfo* FindDelegate(lua_State* L, std::string_view name) {
    for (const auto& [type, info] : detail::VmOf(L).delegates)
        if (info.name == name) return &info;
    return nullptr;
}

template <class Sig>
class Delegate;

template <class R, class... A>
class Delegate<R(A...)> {
public:
    using Function = std::function<R(A...)>;

    static void Register(LuaEnv& env, std::string_view name) {
        lua_State* L = env.State();
        if (!L) throw std::logic_error("the Lua VM is closed");
        detail::VmOf(L).delegates[std::type_index(typeid(R(A...)))] =
            detail::DelegateInfo{std::string(name), detail::Demangle(typeid(R(A...)).name())};
    }
    static bool IsRegistered(lua_State* L) { return detail::FindDelegateType(L, typeid(R(A...))) != nullptr; }

    // nil gives an empty function; a Lua function a delegate of this type (when registered).
    static Function FromLua(lua_State* L, int index) {
        const int t = lua_type(L, index);
        if (t <= LUA_TNIL) return {};
        if (t != LUA_TFUNCTION) detail::ThrowTypeError(L, index, "function");
        if (lua_tocfunction(L, index) == &detail::DirectThunk<Storage, 1>) {
            lua_getupvalue(L, index, 1);
            Function f = static_cast<const Storage*>(lua_touserdata(L, -1))->fn;
            lua_pop(L, 1);
            return f;
        }
        if (!IsRegistered(L)) {
            throw ArgError(index, "no delegate type " + detail::Demangle(typeid(R(A...)).name()) +
                                      " is registered for Lua functions");
        }
        return Function(detail::LuaDelegate<R(A...)>{LuaFunction<R(A...)>(LuaRef::FromStack(L, index))});
    }

    static void Push(lua_State* L, const Function& f) {
        if (!f) {
            lua_pushnil(L);
            return;
        }
        if (const auto* d = f.template target<detail::LuaDelegate<R(A...)>>()) {
            d->fn.Ref().Push(L);
            return;
        }
        const detail::DelegateInfo* info = detail::FindDelegateType(L, typeid(R(A...)));
        void* mem = lua_newuserdata(L, sizeof(Storage));
        new (mem) Storage{f, {}, info ? info->name : detail::Demangle(typeid(R(A...)).name())};
        const std::string key = std::string("engine.lua.delegate:") + typeid(R(A...)).name();
        if (luaL_newmetatable(L, key.c_str())) {
            lua_pushcfunction(L, &Gc);
            lua_setfield(L, -2, "__gc");
        }
        lua_setmetatable(L, -2);
        lua_pushcclosure(L, &detail::DirectThunk<Storage, 1>, 1);
    }

    // The Lua function behind a delegate made from Lua, else null (for identity: removing a listener).
    static const LuaRef* LuaFunctionOf(const Function& f) {
        const auto* d = f.template target<detail::LuaDelegate<R(A...)>>();
        return d ? &d->fn.Ref() : nullptr;
    }

private:
    using Storage = detail::FnStorage<void, Function, DefaultArgs<>, detail::Kind::Static>;

    static int Gc(lua_State* L) {
        static_cast<Storage*>(lua_touserdata(L, 1))->~Storage();
        return 0;
    }
};

template <class R, class... A>
struct Convert<std::function<R(A...)>> {
    static void Push(lua_State* L, const std::function<R(A...)>& f) { Delegate<R(A...)>::Push(L, f); }
    static std::function<R(A...)> Get(lua_State* L, int i) { return Delegate<R(A...)>::FromLua(L, i); }
    static int Match(lua_State* L, int i) {
        const int t = lua_type(L, i);
        if (t == LUA_TFUNCTION) return kExact;
        return t <= LUA_TNIL ? kConvertible : kNoMatch;
    }
};

}  // namespace engine::lua
