#pragma once
// A typed C++ callable for a Lua function: LuaFunction<void(float, float)>, LuaFunction<int(std::string)>,
// LuaFunction<std::tuple<bool, std::string>()> for several results.
//
// Calls are protected; a Lua error throws engine::LuaError (message and traceback). A call through a stale
// reference (its VM closed) does nothing and returns a default value. Calling an empty one throws engine::LuaError.

#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/lua/Convert.h"
#include "engine/lua/LuaRef.h"

namespace engine {

template <class Signature>
class LuaFunction;

template <class R, class... A>
class LuaFunction<R(A...)> {
public:
    LuaFunction() = default;
    explicit LuaFunction(LuaRef ref) : m_ref(std::move(ref)) {}

    R operator()(A... args) const { return m_ref.template CallAs<R>("LuaFunction", args...); }

    const LuaRef& Ref() const { return m_ref; }
    bool IsEmpty() const { return m_ref.IsEmpty(); }
    bool IsStale() const { return m_ref.IsStale(); }
    explicit operator bool() const { return m_ref.IsValid(); }

private:
    LuaRef m_ref;
};

namespace lua {

// nil converts to an empty function; anything else but a function is an error.
template <class Sig>
struct Convert<LuaFunction<Sig>> {
    static void Push(lua_State* L, const LuaFunction<Sig>& f) { f.Ref().Push(L); }
    static LuaFunction<Sig> Get(lua_State* L, int i) {
        const detail::LuaType t = detail::TypeAt(L, i);
        if (t <= detail::LuaType::Nil) return {};
        if (t != detail::LuaType::Function) detail::ThrowTypeError(L, i, "function");
        return LuaFunction<Sig>(LuaRef::FromStack(L, i));
    }
    static int Match(lua_State* L, int i) {
        const detail::LuaType t = detail::TypeAt(L, i);
        if (t == detail::LuaType::Function) return kExact;
        return t <= detail::LuaType::Nil ? kConvertible : kNoMatch;
    }
};

}  // namespace lua
}  // namespace engine
