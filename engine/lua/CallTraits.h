/*
 * Signatures are taken apart at compile time and served from the Lua stack at run time. CallTraits
 * yields a parameter tuple, the kInjected, kVarArgs, kOut and kConsumes tests sort its members,
 * and Layout counts the Lua arguments that come before each one. A Holder built from a CallContext
 * then reads or prepares one parameter's value, and Pass hands it to the callee. Pass can return a
 * reference into the holder, so holders must stay alive until the call is over and its out values
 * are read.
 */
#pragma once
// What the binder knows of a callable: its result and parameter types (free functions, member functions, lambdas),
// which parameters consume Lua arguments, and the holders that read each argument for the length of a call. Read
// through engine/lua/Class.h.

#include <lua.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/lua/ClassConvert.h"

namespace engine::lua {

namespace detail {

// ---- callable traits -------------------------------------------------------------------------------------------

template <class F, class = void>
struct CallTraits;
template <class R, class... A>
struct CallTraits<R (*)(A...)> {
    using Result = R;
    using Params = std::tuple<A...>;
};
// noexcept is part of the function type, so without this forwarding specialization a noexcept
// function would land on the undefined primary template.
template <class R, class... A>
struct CallTraits<R (*)(A...) noexcept> : CallTraits<R (*)(A...)> {};
// The object becomes the first parameter, which lets a member function be handled like a free
// function taking it: int (Foo::*)(float) gives Foo& and float.
template <class R, class C, class... A>
struct CallTraits<R (C::*)(A...)> {
    using Result = R;
    using Params = std::tuple<C&, A...>;
};
template <class R, class C, class... A>
struct CallTraits<R (C::*)(A...) const> {
    using Result = R;
    using Params = std::tuple<const C&, A...>;
};
template <class R, class C, class... A>
struct CallTraits<R (C::*)(A...) noexcept> : CallTraits<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct CallTraits<R (C::*)(A...) const noexcept> : CallTraits<R (C::*)(A...) const> {};

// Leaves the class out of Params, because the object that operator() runs on is the callable
// itself and not a Lua argument.
template <class M>
struct MemberCallTraits;
template <class R, class C, class... A>
struct MemberCallTraits<R (C::*)(A...) const> {
    using Result = R;
    using Params = std::tuple<A...>;
};
template <class R, class C, class... A>
struct MemberCallTraits<R (C::*)(A...)> {
    using Result = R;
    using Params = std::tuple<A...>;
};
template <class R, class C, class... A>
struct MemberCallTraits<R (C::*)(A...) const noexcept> : MemberCallTraits<R (C::*)(A...) const> {};
template <class R, class C, class... A>
struct MemberCallTraits<R (C::*)(A...) noexcept> : MemberCallTraits<R (C::*)(A...)> {};
// Function objects (lambdas, std::function): the parameters of operator().
template <class F>
struct CallTraits<F, std::enable_if_t<std::is_class_v<F>>> : MemberCallTraits<decltype(&F::operator())> {};

// An empty tuple stays with this primary template, so a callable without parameters gets a void
// Head.
template <class Tuple>
struct TupleTail {
    using Head = void;
    using Type = std::tuple<>;
};
template <class H, class... P>
struct TupleTail<std::tuple<H, P...>> {
    using Head = H;
    using Type = std::tuple<P...>;
};

// ---- parameters --------------------------------------------------------------------------------------------------

template <class U>
inline constexpr bool kOutType =
    std::is_arithmetic_v<U> || std::is_enum_v<U> || std::is_same_v<U, std::string> || kIsByteVector<U>;
template <class P>
inline constexpr bool kInjected = std::is_same_v<P, lua_State*>;
template <class P>
inline constexpr bool kVarArgs = std::is_same_v<std::remove_cvref_t<P>, Args>;
// int& is an out parameter, while const int& and int&& still read a Lua argument; so does a
// non-const reference to a bound class outside kOutType.
template <class P>
inline constexpr bool kOut = std::is_lvalue_reference_v<P> && !std::is_const_v<std::remove_reference_t<P>> &&
                             kOutType<std::remove_reference_t<P>>;
template <class P>
inline constexpr bool kConsumes = !kInjected<P> && !kVarArgs<P> && !kOut<P>;

// The class behind a bound-class parameter (T, T&, const T&, T*, const T*), else void.
template <class P>
struct BoundOf {
    using Type = void;
};
template <class P>
requires(kBound<std::remove_cvref_t<P>>) struct BoundOf<P> {
    using Type = std::remove_cvref_t<P>;
};
template <class P>
requires(kBound<std::remove_const_t<P>>) struct BoundOf<P*> {
    using Type = std::remove_const_t<P>;
};
template <class P>
requires(kBound<std::remove_const_t<P>>) struct BoundOf<P* const> : BoundOf<P*> {
};

template <class... P>
struct Layout {
    static constexpr std::size_t kCount = sizeof...(P);
    static constexpr std::array<bool, sizeof...(P)> kConsumed{kConsumes<P>...};
    static constexpr int kConsumedCount = (0 + ... + (kConsumes<P> ? 1 : 0));
    static constexpr bool kHasVarArgs = (false || ... || kVarArgs<P>);
    static constexpr int kOutCount = (0 + ... + (kOut<P> ? 1 : 0));
    // For (int, std::string&, lua_State*, float) kConsumed is true, false, false, true, so
    // ConsumedBefore(3) is 1 and the float is the second Lua argument. i must not exceed kCount.
    static constexpr int ConsumedBefore(std::size_t i) {
        int c = 0;
        for (std::size_t k = 0; k < i; ++k) c += kConsumed[k] ? 1 : 0;
        return c;
    }
};

// What one parameter needs during a call.
struct CallContext {
    lua_State* L;
    int first;
    // Index of the last argument present; a higher index counts as missing, which selects a
    // default or leaves Args empty.
    int top;
};

// Numbers straight through the Lua API (the path of every numeric bound call); anything else, and every error,
// through Convert.
template <class D>
D GetArg(lua_State* L, int index) {
    // lua_type rather than lua_isnumber, since the latter also accepts strings that look like
    // numbers; those go on to Convert.
    if constexpr (std::is_floating_point_v<D>) {
        if (lua_type(L, index) == LUA_TNUMBER) return static_cast<D>(lua_tonumberx(L, index, nullptr));
    } else if constexpr (std::is_integral_v<D> && !std::is_same_v<D, bool> && std::is_signed_v<D>) {
        if (lua_isinteger(L, index)) {
            const lua_Integer v = lua_tointegerx(L, index, nullptr);
            // A value out of range falls through to Convert instead of being cut off: 200 for an
            // int8_t fails against 127. Unsigned types skip this branch, as comparing v with their
            // limits could turn a negative v into a large unsigned number.
            if (v >= std::numeric_limits<D>::min() && v <= std::numeric_limits<D>::max()) return static_cast<D>(v);
        }
    }
    return Convert<D>::Get(L, index);
}

template <class R, class V>
void PushResult(lua_State* L, V&& v) {
    using D = std::remove_cvref_t<R>;
    if constexpr (std::is_floating_point_v<D>) {
        lua_pushnumber(L, static_cast<lua_Number>(v));
    } else if constexpr (std::is_integral_v<D> && !std::is_same_v<D, bool> && std::is_signed_v<D>) {
        lua_pushinteger(L, static_cast<lua_Integer>(v));
    } else {
        Results<R>::Push(L, std::forward<V>(v));
    }
}

// The default of a parameter that has none.
struct NoDefault {};

// An explicit nil counts as missing, so a caller can skip a middle argument and still give later
// ones.
template <class Def>
bool UseDefault(const CallContext& c, int index) {
    return !std::is_same_v<Def, NoDefault> && (index > c.top || lua_isnil(c.L, index));
}

template <class P, class Enable = void>
struct Holder {  // values: numbers, strings, byte arrays, optional values, delegates...
    using D = std::remove_cvref_t<P>;
    // Owns the converted value, so a parameter such as const std::string& has something to bind to
    // while the callee runs.
    D value;
    template <class Def>
    Holder(const CallContext& c, int index, const Def* def) : value(Init(c, index, def)) {}
    template <class Def>
    static D Init(const CallContext& c, int index, const Def* def) {
        // Decided at compile time because D(*def) need not compile for NoDefault. The default is
        // copied, so a later move out of value leaves the stored one intact.
        if constexpr (!std::is_same_v<Def, NoDefault>) {
            if (UseDefault<Def>(c, index)) return D(*def);
        }
        return GetArg<D>(c.L, index);
    }
    // A by-value or rvalue parameter is moved out of the holder, so call Pass once per holder.
    decltype(auto) Pass() {
        if constexpr (std::is_lvalue_reference_v<P>)
            return static_cast<P>(value);
        else
            return std::move(value);
    }
    static int Match(lua_State* L, int index) { return Convert<D>::Match(L, index); }
};

template <class P>
struct Holder<P, std::enable_if_t<!std::is_void_v<typename BoundOf<P>::Type> && kConsumes<P>>> {  // bound classes
    using U = typename BoundOf<P>::Type;
    static constexpr bool kNullable = std::is_pointer_v<std::remove_cvref_t<P>>;
    U* ptr = nullptr;
    template <class Def>
    Holder(const CallContext& c, int index, const Def* def) {
        if constexpr (!std::is_same_v<Def, NoDefault>) {
            if (UseDefault<Def>(c, index)) {
                if constexpr (std::is_same_v<Def, std::nullptr_t>) {
                    ptr = nullptr;
                } else {
                    // ptr will point straight at the stored default, so a merely convertible type
                    // won't do: there would be no U to point at.
                    static_assert(std::is_same_v<std::remove_cv_t<Def>, U>,
                                  "a default for a bound-class parameter must be nullptr or a value of the class");
                    ptr = const_cast<U*>(def);
                }
                return;
            }
        }
        ptr = static_cast<U*>(ArgPointer(c.L, index, typeid(U), kNullable));
    }
    // A by-value parameter is given const U&, so the callee copies the object behind ptr and does
    // not move from it.
    decltype(auto) Pass() {
        if constexpr (kNullable)
            return static_cast<std::remove_cvref_t<P>>(ptr);
        else if constexpr (std::is_reference_v<P>)
            return static_cast<P>(*ptr);
        else
            return static_cast<const U&>(*ptr);
    }
    static int Match(lua_State* L, int index) { return MatchClass(L, index, typeid(U), kNullable); }
};

template <class P>
struct Holder<P, std::enable_if_t<kInjected<P>>> {
    lua_State* L;
    template <class Def>
    Holder(const CallContext& c, int, const Def*) : L(c.L) {}
    lua_State* Pass() { return L; }
};

template <class P>
struct Holder<P, std::enable_if_t<kVarArgs<P>>> {
    // With top 5, index 3 covers three values. The test against top keeps the count from going
    // negative: index 7 would otherwise give -1.
    Args args;
    template <class Def>
    Holder(const CallContext& c, int index, const Def*) : args(c.L, index, index > c.top ? 0 : c.top - index + 1) {}
    Args& Pass() { return args; }
};

template <class P>
struct Holder<P, std::enable_if_t<kOut<P>>> {
    // Value-initialized, so the callee finds 0 or an empty string or array. What it writes through
    // Pass stays here to be read after the call.
    std::remove_reference_t<P> value{};
    template <class Def>
    Holder(const CallContext&, int, const Def*) {}
    P Pass() { return value; }
};

}  // namespace detail

}  // namespace engine::lua
