#pragma once
// The class binder: registers C++ classes with a LuaEnv in a few uniform lines (only in a folder's Bindings.cpp).
//
//   lua::Class<Foo>(env, "velko.Foo")
//       .Ctor<int>()                                  // velko.Foo(3) or velko.Foo.New(3)
//       .Static("Bar", &Foo::Bar)                     // velko.Foo.Bar(...)
//       .Method("Baz", &Foo::Baz)                     // foo:Baz(...)
//       .Method("Baz", &Foo::BazTwo)                  // overloads: by argument count, then by Lua type
//       .Method("Qux", &Foo::Qux, lua::Defaults(1))   // trailing default arguments
//       .Property("name", &Foo::GetName, &Foo::SetName)
//       .ReadOnly("count", &Foo::Count)
//       .Const("MAX", 5)
//       .Enum<Foo::Mode>("Mode", {{"A", Foo::Mode::A}, {"B", Foo::Mode::B}});
//
//   lua::Class<Camera, Component>(env, "engine.Camera")   // a derived class: base members reachable
//   lua::Class<Vector3>(env, "engine.Vector3", lua::ByValue).Property("x", &Vector3::x)...   // a value type
//   lua::Class<SceneObject>(env).Method("AddMissingComponent", &Helper::Add)   // extension method
//
// Objects: engine objects (engine::Object) are referenced weakly, one userdata per object, and raise
// "object destroyed" once destroyed; other classes are held by std::shared_ptr; value types are copied into
// their userdata. Non-const references to numbers, enums, strings and byte arrays are out parameters, returned
// after the result. A lua_State* parameter receives the state; a trailing lua::Args takes the remaining values.
// A C++ exception in a bound call becomes a Lua error carrying its message.

#include <lauxlib.h>
#include <lua.h>

#include <array>
#include <climits>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "engine/base/Object.h"
#include "engine/lua/ClassInfo.h"
#include "engine/lua/Convert.h"
#include "engine/lua/LuaEnv.h"
#include "engine/lua/LuaFunction.h"
#include "engine/lua/LuaRef.h"

namespace engine::lua {

using ClassInfo = detail::ClassInfo;

// Registers a value type: copied into each userdata, compared with operator== when Equality() is asked for.
struct ByValueTag {};
inline constexpr ByValueTag ByValue{};

// Values for the trailing parameters, used when an argument is missing or nil.
template <class... D>
struct DefaultArgs {
    std::tuple<D...> values;
};
template <class... D>
DefaultArgs<std::decay_t<D>...> Defaults(D&&... values) {
    return {{std::forward<D>(values)...}};
}

// The remaining arguments of a call (a function's last parameter), read on demand.
class Args {
public:
    Args(lua_State* L, int first, int count) : m_L(L), m_first(first), m_count(count) {}
    lua_State* State() const { return m_L; }
    int Count() const { return m_count; }
    // Stack index of value i (0-based).
    int Index(int i) const { return m_first + i; }
    int Type(int i) const { return lua_type(m_L, Index(i)); }
    template <class T>
    T Get(int i) const {
        return Convert<T>::Get(m_L, Index(i));
    }

private:
    lua_State* m_L;
    int m_first;
    int m_count;
};

namespace detail {

template <class T>
struct IsSpecialClass : std::false_type {};
template <class C, class Tr, class A>
struct IsSpecialClass<std::basic_string<C, Tr, A>> : std::true_type {};
template <class C, class Tr>
struct IsSpecialClass<std::basic_string_view<C, Tr>> : std::true_type {};
template <class T, class A>
struct IsSpecialClass<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsSpecialClass<std::optional<T>> : std::true_type {};
template <class T, std::size_t N>
struct IsSpecialClass<std::span<T, N>> : std::true_type {};
template <class T>
struct IsSpecialClass<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct IsSpecialClass<engine::Ref<T>> : std::true_type {};
template <class S>
struct IsSpecialClass<std::function<S>> : std::true_type {};
template <class... T>
struct IsSpecialClass<std::tuple<T...>> : std::true_type {};
template <class A, class B>
struct IsSpecialClass<std::pair<A, B>> : std::true_type {};
template <class S>
struct IsSpecialClass<engine::LuaFunction<S>> : std::true_type {};
template <>
struct IsSpecialClass<engine::LuaRef> : std::true_type {};
template <>
struct IsSpecialClass<Args> : std::true_type {};

// A class type the binder handles as a registered class.
template <class T>
inline constexpr bool kBound = std::is_class_v<T> && !IsSpecialClass<std::remove_cv_t<T>>::value;

[[noreturn]] void Raise(lua_State* L, const std::string& message);
std::string ArgMessage(const ArgError& e, int first, const std::string& name);
int MatchClass(lua_State* L, int index, const std::type_info& type, bool nullable);
// The owner of a shared object at index (null for nil); throws ArgError when it is not a shared T.
const std::shared_ptr<void>* ArgOwner(lua_State* L, int index, const std::type_info& type, void*& ptr);
// The object at index, null for nil and for destroyed objects (handles read as none).
void* ArgHandle(lua_State* L, int index, const std::type_info& type);
void PushEnumTable(lua_State* L, const std::vector<std::pair<std::string, lua_Integer>>& values,
                   const std::string& name);

template <class T>
void PushPointer(lua_State* L, T* p) {
    if (!p) {
        lua_pushnil(L);
        return;
    }
    if constexpr (std::is_base_of_v<Object, T>) {
        Object* o = p;
        if (o->IsDestroyed()) {
            lua_pushnil(L);
            return;
        }
        const auto& control = o->Control();
        if (PushCached(L, control.get())) return;
        void* ptr = p;
        const ClassInfo* cls = ResolveClass(L, typeid(T), typeid(*p), p, dynamic_cast<void*>(p), o, ptr);
        PushNewBox(L, *cls, ptr, control.get(), nullptr, control);
    } else {
        const ClassInfo& cls = ExistingClass(L, typeid(T));
        if (!cls.isValue) throw std::logic_error(cls.name + " is held by shared ownership: pass it as std::shared_ptr");
        PushValueCopy(L, cls, p);
    }
}

template <class T>
void PushShared(lua_State* L, const std::shared_ptr<T>& sp) {
    if (!sp) {
        lua_pushnil(L);
        return;
    }
    T* p = sp.get();
    void* complete = p;
    if constexpr (std::is_polymorphic_v<T>) complete = dynamic_cast<void*>(p);
    Object* o = nullptr;
    std::shared_ptr<engine::detail::ObjectControl> control;
    const void* key = complete;
    if constexpr (std::is_base_of_v<Object, T>) {
        o = p;
        if (o->IsDestroyed()) {
            lua_pushnil(L);
            return;
        }
        control = o->Control();
        key = control.get();
    }
    if (PushCached(L, key)) return;
    void* ptr = p;
    const std::type_info& dynamicType = [&]() -> const std::type_info& {
        if constexpr (std::is_polymorphic_v<T>)
            return typeid(*p);
        else
            return typeid(T);
    }();
    const ClassInfo* cls = ResolveClass(L, typeid(T), dynamicType, p, complete, o, ptr);
    PushNewBox(L, *cls, ptr, key, std::shared_ptr<void>(sp, const_cast<std::remove_const_t<T>*>(p)), control);
}

template <class T>
void PushByValue(lua_State* L, const T& v) {
    if constexpr (std::is_base_of_v<Object, T>) {
        PushPointer(L, const_cast<T*>(&v));
    } else {
        const ClassInfo& cls = ExistingClass(L, typeid(T));
        if (cls.isValue) {
            PushValueCopy(L, cls, &v);
        } else if constexpr (std::is_copy_constructible_v<T>) {
            PushShared(L, std::make_shared<T>(v));
        } else {
            throw std::logic_error(cls.name + " cannot be copied: pass it as std::shared_ptr");
        }
    }
}

}  // namespace detail

// Bound classes by pointer: nil is null.
template <class T>
struct Convert<T*, std::enable_if_t<detail::kBound<std::remove_const_t<T>>>> {
    using U = std::remove_const_t<T>;
    static void Push(lua_State* L, T* p) { detail::PushPointer<U>(L, const_cast<U*>(p)); }
    static T* Get(lua_State* L, int i) { return static_cast<U*>(detail::ArgPointer(L, i, typeid(U), true)); }
    static int Match(lua_State* L, int i) { return detail::MatchClass(L, i, typeid(U), true); }
};

// Bound classes by value or reference: engine objects push as themselves, value types as copies, other classes
// as a shared copy.
template <class T>
struct Convert<T, std::enable_if_t<detail::kBound<T>>> {
    static void Push(lua_State* L, const T& v) { detail::PushByValue<T>(L, v); }
    static T& Ref(lua_State* L, int i) { return *static_cast<T*>(detail::ArgPointer(L, i, typeid(T), false)); }
    static T Get(lua_State* L, int i) { return Ref(L, i); }
    static int Match(lua_State* L, int i) { return detail::MatchClass(L, i, typeid(T), false); }
};

template <class T>
struct Convert<std::shared_ptr<T>> {
    using U = std::remove_const_t<T>;
    static void Push(lua_State* L, const std::shared_ptr<T>& p) { detail::PushShared<T>(L, p); }
    static std::shared_ptr<T> Get(lua_State* L, int i) {
        void* ptr = nullptr;
        const std::shared_ptr<void>* owner = detail::ArgOwner(L, i, typeid(U), ptr);
        if (!owner) return nullptr;
        return std::shared_ptr<T>(*owner, static_cast<U*>(ptr));
    }
    static int Match(lua_State* L, int i) { return detail::MatchClass(L, i, typeid(U), true); }
};

// Handles: nil and destroyed objects read as none.
template <class T>
struct Convert<engine::Ref<T>> {
    static void Push(lua_State* L, const engine::Ref<T>& r) { detail::PushPointer<T>(L, r.Get()); }
    static engine::Ref<T> Get(lua_State* L, int i) {
        return engine::Ref<T>(static_cast<T*>(detail::ArgHandle(L, i, typeid(T))));
    }
    static int Match(lua_State* L, int i) { return detail::MatchClass(L, i, typeid(T), true); }
};

// Reads a value for a raw lua_CFunction, raising the usual "bad argument" Lua error on a mismatch.
template <class T>
T Check(lua_State* L, int index) {
    std::string message;
    try {
        return Convert<T>::Get(L, index);
    } catch (const ArgError& e) {
        message = e.what();
    }
    luaL_argerror(L, index, message.c_str());
    __builtin_unreachable();
}

namespace detail {

// ---- callable traits -------------------------------------------------------------------------------------------

template <class F, class = void>
struct CallTraits;
template <class R, class... A>
struct CallTraits<R (*)(A...)> {
    using Result = R;
    using Params = std::tuple<A...>;
};
template <class R, class... A>
struct CallTraits<R (*)(A...) noexcept> : CallTraits<R (*)(A...)> {};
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
    int top;
};

// Numbers straight through the Lua API (the path of every numeric bound call); anything else, and every error,
// through Convert.
template <class D>
D GetArg(lua_State* L, int index) {
    if constexpr (std::is_floating_point_v<D>) {
        if (lua_type(L, index) == LUA_TNUMBER) return static_cast<D>(lua_tonumberx(L, index, nullptr));
    } else if constexpr (std::is_integral_v<D> && !std::is_same_v<D, bool> && std::is_signed_v<D>) {
        if (lua_isinteger(L, index)) {
            const lua_Integer v = lua_tointegerx(L, index, nullptr);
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

template <class Def>
bool UseDefault(const CallContext& c, int index) {
    return !std::is_same_v<Def, NoDefault> && (index > c.top || lua_isnil(c.L, index));
}

template <class P, class Enable = void>
struct Holder {  // values: numbers, strings, byte arrays, optional values, delegates...
    using D = std::remove_cvref_t<P>;
    D value;
    template <class Def>
    Holder(const CallContext& c, int index, const Def* def) : value(Init(c, index, def)) {}
    template <class Def>
    static D Init(const CallContext& c, int index, const Def* def) {
        if constexpr (!std::is_same_v<Def, NoDefault>) {
            if (UseDefault<Def>(c, index)) return D(*def);
        }
        return GetArg<D>(c.L, index);
    }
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
                    static_assert(std::is_same_v<std::remove_cv_t<Def>, U>,
                                  "a default for a bound-class parameter must be nullptr or a value of the class");
                    ptr = const_cast<U*>(def);
                }
                return;
            }
        }
        ptr = static_cast<U*>(ArgPointer(c.L, index, typeid(U), kNullable));
    }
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
    Args args;
    template <class Def>
    Holder(const CallContext& c, int index, const Def*) : args(c.L, index, index > c.top ? 0 : c.top - index + 1) {}
    Args& Pass() { return args; }
};

template <class P>
struct Holder<P, std::enable_if_t<kOut<P>>> {
    std::remove_reference_t<P> value{};
    template <class Def>
    Holder(const CallContext&, int, const Def*) {}
    P Pass() { return value; }
};

// ---- invocation ----------------------------------------------------------------------------------------------

enum class Kind { Static, Method };

template <class T, class F, class Defaults, Kind K>
struct FnStorage {
    F fn;
    Defaults defaults;
    std::string name;
};

template <class Storage>
struct Invoker;

template <class T, class F, class... D, Kind K>
struct Invoker<FnStorage<T, F, DefaultArgs<D...>, K>> {
    using S = FnStorage<T, F, DefaultArgs<D...>, K>;
    using Traits = CallTraits<F>;
    using R = typename Traits::Result;
    using AllParams = typename Traits::Params;
    using Params = std::conditional_t<K == Kind::Method, typename TupleTail<AllParams>::Type, AllParams>;

    template <class Tuple>
    struct Unpack;
    template <class... P>
    struct Unpack<std::tuple<P...>> {
        using L = Layout<P...>;
    };
    using Lay = typename Unpack<Params>::L;
    static constexpr int kDefaults = static_cast<int>(sizeof...(D));
    static_assert(kDefaults <= Lay::kConsumedCount, "more defaults than parameters");
    static constexpr int kMinArgs = Lay::kConsumedCount - kDefaults;
    static constexpr int kMaxArgs = Lay::kHasVarArgs ? INT_MAX : Lay::kConsumedCount;

    // The default for consumed parameter c, or null.
    template <int C>
    static const auto* DefaultFor(const S& s) {
        constexpr int j = C - (Lay::kConsumedCount - kDefaults);
        if constexpr (j >= 0 && j < kDefaults)
            return &std::get<j>(s.defaults.values);
        else
            return static_cast<const NoDefault*>(nullptr);
    }

    template <class P, std::size_t I>
    struct ParamAt {
        static constexpr int kConsumedIndex = Lay::ConsumedBefore(I);
    };

    static T* Self(lua_State* L) {
        if constexpr (K == Kind::Method)
            return static_cast<T*>(SelfPointer(L, typeid(T)));
        else
            return nullptr;
    }

    template <std::size_t... I>
    static int Run(lua_State* L, [[maybe_unused]] const S& s, int first, std::index_sequence<I...>) {
        const int top = lua_gettop(L);
        const int nargs = top - first + 1;
        if (nargs > kMaxArgs) {
            throw ArgError(first + kMaxArgs, "no more than " + std::to_string(kMaxArgs) + " argument" +
                                                 (kMaxArgs == 1 ? "" : "s") + " expected");
        }
        T* self = Self(L);
        [[maybe_unused]] const CallContext ctx{L, first, top};
        std::tuple<Holder<std::tuple_element_t<I, Params>>...> h{Holder<std::tuple_element_t<I, Params>>(
            ctx, first + ParamAt<std::tuple_element_t<I, Params>, I>::kConsumedIndex,
            DefaultFor<ParamAt<std::tuple_element_t<I, Params>, I>::kConsumedIndex>(s))...};
        int n = 0;
        if constexpr (std::is_void_v<R>) {
            Call(s, self, std::get<I>(h).Pass()...);
        } else {
            if constexpr (std::is_reference_v<R>) {
                R r = Call(s, self, std::get<I>(h).Pass()...);
                PushResult<R>(L, std::forward<R>(r));
            } else {
                PushResult<R>(L, Call(s, self, std::get<I>(h).Pass()...));
            }
            n = Results<R>::kCount;
        }
        (PushOut<std::tuple_element_t<I, Params>>(L, std::get<I>(h)), ...);
        return n + Lay::kOutCount;
    }

    template <class... A>
    static decltype(auto) Call(const S& s, [[maybe_unused]] T* self, A&&... a) {
        if constexpr (K == Kind::Method) {
            using SelfParam = typename TupleTail<AllParams>::Head;
            if constexpr (std::is_pointer_v<std::remove_cvref_t<SelfParam>>)
                return std::invoke(s.fn, self, std::forward<A>(a)...);
            else
                return std::invoke(s.fn, *self, std::forward<A>(a)...);
        } else {
            return std::invoke(s.fn, std::forward<A>(a)...);
        }
    }

    template <class P, class H>
    static void PushOut(lua_State* L, H& h) {
        if constexpr (kOut<P>) Convert<std::remove_cvref_t<P>>::Push(L, h.value);
    }

    static int Invoke(lua_State* L, const void* storage, int first) {
        const S& s = *static_cast<const S*>(storage);
        std::string message;
        try {
            return Run(L, s, first, std::make_index_sequence<std::tuple_size_v<Params>>{});
        } catch (const ArgError& e) {
            message = ArgMessage(e, first, s.name);
        } catch (const std::exception& e) {
            message = e.what();
        }
        Raise(L, message);
    }

    template <std::size_t... I>
    static int MatchAll([[maybe_unused]] lua_State* L, [[maybe_unused]] int first, [[maybe_unused]] int nargs,
                        std::index_sequence<I...>) {
        int score = 1;
        bool ok = true;
        (
            [&] {
                using P = std::tuple_element_t<I, Params>;
                if constexpr (kConsumes<P>) {
                    if (!ok) return;
                    constexpr int c = ParamAt<P, I>::kConsumedIndex;
                    constexpr bool hasDefault = c >= Lay::kConsumedCount - kDefaults;
                    const int index = first + c;
                    if (c >= nargs) {
                        ok = hasDefault;
                    } else if (hasDefault && lua_isnil(L, index)) {
                        score += kConvertible;
                    } else {
                        const int m = Holder<P>::Match(L, index);
                        if (m == kNoMatch) ok = false;
                        score += m;
                    }
                }
            }(),
            ...);
        return ok ? score : kNoMatch;
    }

    static int Match(lua_State* L, int first, int nargs) {
        return MatchAll(L, first, nargs, std::make_index_sequence<std::tuple_size_v<Params>>{});
    }
};

template <class S, int First>
int DirectThunk(lua_State* L) {
    return Invoker<S>::Invoke(L, lua_touserdata(L, lua_upvalueindex(1)), First);
}

template <class S, int First>
Overload MakeOverload(std::shared_ptr<const S> storage) {
    Overload o;
    o.invoke = &Invoker<S>::Invoke;
    o.match = &Invoker<S>::Match;
    o.direct = &DirectThunk<S, First>;
    o.directFirst = First;
    o.minArgs = Invoker<S>::kMinArgs;
    o.maxArgs = Invoker<S>::kMaxArgs;
    o.storage = std::move(storage);
    return o;
}

// ---- properties ------------------------------------------------------------------------------------------------

template <class T, class G>
struct GetterStorage {
    G get;
    std::string name;
};
template <class T, class S>
struct SetterStorage {
    S set;
    std::string name;
};

// Getter forms: data member, member function with no parameters, callable taking the object (or nothing for
// static properties), pointer to a static variable.
template <class T, class G>
decltype(auto) CallGetter(const G& g, T* self) {
    if constexpr (std::is_member_object_pointer_v<G>) {
        return (self->*g);
    } else if constexpr (std::is_member_function_pointer_v<G>) {
        return std::invoke(g, *self);
    } else if constexpr (std::is_pointer_v<G> && !std::is_function_v<std::remove_pointer_t<G>>) {
        return (*g);
    } else if constexpr (std::is_invocable_v<const G&>) {
        return std::invoke(g);
    } else if constexpr (std::is_invocable_v<const G&, T&>) {
        return std::invoke(g, *self);
    } else {
        return std::invoke(g, self);
    }
}

template <class T, class G>
int GetterThunk(lua_State* L, const void* storage, void* self) {
    const auto& s = *static_cast<const GetterStorage<T, G>*>(storage);
    std::string message;
    try {
        using R = decltype(CallGetter<T, G>(s.get, static_cast<T*>(self)));
        if constexpr (std::is_reference_v<R>) {
            R r = CallGetter<T, G>(s.get, static_cast<T*>(self));
            Results<R>::Push(L, std::forward<R>(r));
        } else {
            Results<R>::Push(L, CallGetter<T, G>(s.get, static_cast<T*>(self)));
        }
        return 1;
    } catch (const std::exception& e) {
        message = e.what();
    }
    Raise(L, "error reading '" + s.name + "': " + message);
}

template <class T, class S>
auto SetterValueType() {
    if constexpr (std::is_member_object_pointer_v<S>) {
        return std::type_identity<std::remove_cvref_t<decltype(std::declval<T&>().*std::declval<S>())>>{};
    } else if constexpr (std::is_pointer_v<S> && !std::is_function_v<std::remove_pointer_t<S>>) {
        return std::type_identity<std::remove_cvref_t<std::remove_pointer_t<S>>>{};
    } else {
        using Params = typename CallTraits<S>::Params;
        if constexpr (std::tuple_size_v<Params> == 1) {
            return std::type_identity<std::tuple_element_t<0, Params>>{};
        } else {
            return std::type_identity<std::tuple_element_t<1, Params>>{};
        }
    }
}

template <class T, class S>
int SetterThunkImpl(lua_State* L, const SetterStorage<T, S>& s, T* self, int index) {
    using V = typename decltype(SetterValueType<T, S>())::type;
    const CallContext ctx{L, index, index};
    Holder<V> h(ctx, index, static_cast<const NoDefault*>(nullptr));
    if constexpr (std::is_member_object_pointer_v<S>) {
        self->*s.set = h.Pass();
    } else if constexpr (std::is_pointer_v<S> && !std::is_function_v<std::remove_pointer_t<S>>) {
        *s.set = h.Pass();
    } else if constexpr (std::is_invocable_v<const S&, decltype(h.Pass())>) {
        std::invoke(s.set, h.Pass());
    } else if constexpr (std::is_member_function_pointer_v<S> ||
                         std::is_invocable_v<const S&, T&, decltype(h.Pass())>) {
        std::invoke(s.set, *self, h.Pass());
    } else {
        std::invoke(s.set, self, h.Pass());
    }
    return 0;
}

template <class T, class S>
void SetterThunk(lua_State* L, const void* storage, void* self, int index) {
    const auto& s = *static_cast<const SetterStorage<T, S>*>(storage);
    std::string message;
    try {
        SetterThunkImpl<T, S>(L, s, static_cast<T*>(self), index);
        return;
    } catch (const ArgError& e) {
        message = "bad value for '" + s.name + "' (" + e.what() + ")";
    } catch (const std::exception& e) {
        message = "error writing '" + s.name + "': " + e.what();
    }
    Raise(L, message);
}

template <class T>
bool EqualValues(const void* a, const void* b) {
    return *static_cast<const T*>(a) == *static_cast<const T*>(b);
}

template <class E>
std::vector<std::pair<std::string, lua_Integer>> EnumValues(
    std::initializer_list<std::pair<std::string_view, E>> values) {
    std::vector<std::pair<std::string, lua_Integer>> out;
    out.reserve(values.size());
    for (const auto& [n, v] : values) out.emplace_back(std::string(n), static_cast<lua_Integer>(v));
    return out;
}

}  // namespace detail

// Registers an enum as a read-only table of named integers at a global path ("Networks.SOCKSTAT").
template <class E>
void Enum(LuaEnv& env, std::string_view path, std::initializer_list<std::pair<std::string_view, E>> values) {
    static_assert(std::is_enum_v<E> || std::is_integral_v<E>);
    lua_State* L = env.State();
    if (!L) throw std::logic_error("the Lua VM is closed");
    detail::PushEnumTable(L, detail::EnumValues(values), std::string(path));
    detail::SetPath(L, path);
}

template <class T, class Base = void>
class Class {
public:
    // Registers the class under a Lua path, or reopens it when already registered under that path.
    Class(LuaEnv& env, std::string_view luaName)
        : m_L(StateOf(env)), m_cls(&detail::OpenClass(m_L, typeid(T), luaName)) {
        Setup();
    }
    // Registers a value type.
    Class(LuaEnv& env, std::string_view luaName, ByValueTag) : Class(env, luaName) {
        static_assert(std::is_copy_constructible_v<T> && !std::is_base_of_v<Object, T>);
        static_assert(alignof(T) <= alignof(void*), "value types must not need more than pointer alignment");
        m_cls->isValue = true;
        m_cls->valueSize = sizeof(T);
        m_cls->copyValue = [](void* dst, const void* src) { new (dst) T(*static_cast<const T*>(src)); };
        m_cls->destroyValue = [](void* p) { static_cast<T*>(p)->~T(); };
    }
    // Reopens a registered class (to add extension methods); throws std::logic_error when it is not registered.
    explicit Class(LuaEnv& env) : m_L(StateOf(env)), m_cls(&detail::ExistingClass(m_L, typeid(T))) {}

    // A constructor T(A...), reachable as Name(...) and Name.New(...).
    template <class... A, class... D>
    Class& Ctor(DefaultArgs<D...> defaults = {}) {
        if constexpr (std::is_base_of_v<Object, T> || !std::is_copy_constructible_v<T>) {
            return Factory([](A... a) { return std::make_shared<T>(std::forward<A>(a)...); }, std::move(defaults));
        } else {
            if (m_cls->isValue) return Factory([](A... a) { return T(std::forward<A>(a)...); }, std::move(defaults));
            return Factory([](A... a) { return std::make_shared<T>(std::forward<A>(a)...); }, std::move(defaults));
        }
    }
    // A constructor made by a callable returning the new object (T for value types, std::shared_ptr<T>, T*).
    template <class F, class... D>
    Class& Factory(F factory, DefaultArgs<D...> defaults = {}) {
        AddCallable<detail::Kind::Static>(detail::Slot::Ctor, "New", std::move(factory), std::move(defaults));
        return *this;
    }

    // A static function (any function pointer or callable), or a raw lua_CFunction.
    template <class F, class... D>
    Class& Static(std::string_view name, F fn, DefaultArgs<D...> defaults = {}) {
        if constexpr (std::is_same_v<F, lua_CFunction>) {
            AddRaw(detail::Slot::Static, name, fn, 1);
        } else {
            AddCallable<detail::Kind::Static>(detail::Slot::Static, name, std::move(fn), std::move(defaults));
        }
        return *this;
    }
    // An instance method: a member function, or a callable whose first parameter is the object (T&, T*); a raw
    // lua_CFunction gets the object at index 1.
    template <class F, class... D>
    Class& Method(std::string_view name, F fn, DefaultArgs<D...> defaults = {}) {
        if constexpr (std::is_same_v<F, lua_CFunction>) {
            AddRaw(detail::Slot::Method, name, fn, 2);
        } else {
            AddCallable<detail::Kind::Method>(detail::Slot::Method, name, std::move(fn), std::move(defaults));
        }
        return *this;
    }
    // A metamethod ("__add", "__mul", "__unm", "__lt", "__tostring", ...); overloads are chosen like functions.
    template <class F>
    Class& Meta(std::string_view name, F fn) {
        AddCallable<detail::Kind::Static>(detail::Slot::Meta, name, std::move(fn), DefaultArgs<>{});
        return *this;
    }
    // __eq by T::operator==; values of other types compare unequal.
    Class& Equality() {
        detail::SetEquality(m_L, *m_cls, &detail::EqualValues<T>);
        return *this;
    }
    // __tostring by a callable taking const T& and returning a string.
    template <class F>
    Class& ToString(F fn) {
        return Meta("__tostring", std::move(fn));
    }

    // Properties: getters are data members, const member functions or callables taking the object; setters are
    // data members, member functions or callables taking (object, value).
    template <class G, class S>
    Class& Property(std::string_view name, G getter, S setter) {
        AddGetter(false, name, std::move(getter));
        AddSetter(false, name, std::move(setter));
        return *this;
    }
    // A data member, readable and writable.
    template <class M>
    requires std::is_member_object_pointer_v<M> Class& Property(std::string_view name, M member) {
        return Property(name, member, member);
    }
    template <class G>
    Class& ReadOnly(std::string_view name, G getter) {
        AddGetter(false, name, std::move(getter));
        return *this;
    }
    template <class S>
    Class& WriteOnly(std::string_view name, S setter) {
        AddSetter(false, name, std::move(setter));
        return *this;
    }
    // Static properties: a pointer to a static variable, or callables taking nothing / the value.
    template <class G, class S>
    Class& StaticProperty(std::string_view name, G getter, S setter) {
        AddGetter(true, name, std::move(getter));
        AddSetter(true, name, std::move(setter));
        return *this;
    }
    template <class V>
    Class& StaticProperty(std::string_view name, V* variable) {
        return StaticProperty(name, variable, variable);
    }
    template <class G>
    Class& StaticReadOnly(std::string_view name, G getter) {
        AddGetter(true, name, std::move(getter));
        return *this;
    }
    template <class S>
    Class& StaticWriteOnly(std::string_view name, S setter) {
        AddSetter(true, name, std::move(setter));
        return *this;
    }

    // A constant field of the class table.
    template <class V>
    Class& Const(std::string_view name, const V& value) {
        lua::Push(m_L, value);
        detail::SetClassField(m_L, *m_cls, name);
        return *this;
    }
    // A nested enum table: Class.Name.VALUE.
    template <class E>
    Class& Enum(std::string_view name, std::initializer_list<std::pair<std::string_view, E>> values) {
        detail::PushEnumTable(m_L, detail::EnumValues(values), m_cls->name + "." + std::string(name));
        detail::SetClassField(m_L, *m_cls, name);
        return *this;
    }

    lua_State* State() const { return m_L; }
    const ClassInfo& Info() const { return *m_cls; }

private:
    static lua_State* StateOf(LuaEnv& env) {
        lua_State* L = env.State();
        if (!L) throw std::logic_error("the Lua VM is closed");
        return L;
    }

    void Setup() {
        if constexpr (std::is_base_of_v<Object, T>) {
            m_cls->isObject = true;
            m_cls->fromObject = [](Object* o) -> void* { return dynamic_cast<T*>(o); };
        }
        if constexpr (!std::is_void_v<Base>) {
            static_assert(std::is_base_of_v<Base, T>, "Base must be a base class of T");
            detail::SetBase(m_L, *m_cls, detail::ExistingClass(m_L, typeid(Base)),
                            [](void* p) -> void* { return static_cast<Base*>(static_cast<T*>(p)); });
        }
    }

    std::string Qualified(std::string_view name) const { return m_cls->name + "." + std::string(name); }

    template <detail::Kind K, class F, class... D>
    void AddCallable(detail::Slot slot, std::string_view name, F fn, DefaultArgs<D...> defaults) {
        using Fn = std::decay_t<F>;
        using S = detail::FnStorage<T, Fn, DefaultArgs<D...>, K>;
        auto storage = std::make_shared<const S>(S{std::move(fn), std::move(defaults), Qualified(name)});
        if constexpr (K == detail::Kind::Method) {
            using Self = typename detail::TupleTail<typename detail::CallTraits<Fn>::Params>::Head;
            using C = std::remove_cvref_t<std::remove_pointer_t<std::remove_cvref_t<Self>>>;
            static_assert(std::is_base_of_v<C, T>, "a method's first parameter must be the object (T& or T*)");
            detail::AddFunction(m_L, *m_cls, slot, name, detail::MakeOverload<S, 2>(std::move(storage)));
        } else {
            detail::AddFunction(m_L, *m_cls, slot, name, detail::MakeOverload<S, 1>(std::move(storage)));
        }
    }

    void AddRaw(detail::Slot slot, std::string_view name, lua_CFunction fn, int first) {
        detail::Overload o;
        o.direct = fn;
        o.directFirst = first;
        o.minArgs = 0;
        o.maxArgs = INT_MAX;
        detail::AddFunction(m_L, *m_cls, slot, name, std::move(o));
    }

    template <class G>
    void AddGetter(bool isStatic, std::string_view name, G getter) {
        using S = detail::GetterStorage<T, G>;
        auto storage = std::make_shared<const S>(S{std::move(getter), Qualified(name)});
        detail::AddAccessor(m_L, *m_cls, isStatic, name, &detail::GetterThunk<T, G>, std::move(storage), nullptr,
                            nullptr);
    }
    template <class Set>
    void AddSetter(bool isStatic, std::string_view name, Set setter) {
        using S = detail::SetterStorage<T, Set>;
        auto storage = std::make_shared<const S>(S{std::move(setter), Qualified(name)});
        detail::AddAccessor(m_L, *m_cls, isStatic, name, nullptr, nullptr, &detail::SetterThunk<T, Set>,
                            std::move(storage));
    }

    lua_State* m_L;
    ClassInfo* m_cls;
};

// ---- queries for helpers that reach registered members by name ----------------------------------------------

// The class registered under a Lua path ("velko.Foo"), or null.
const ClassInfo* FindClass(lua_State* L, std::string_view luaName);
// The class of a bound object or class table at index, or null.
const ClassInfo* ClassOf(lua_State* L, int index);
// Whether the class (or a base) has a static function / an instance method of that name, registered through
// the binder.
bool HasStatic(const ClassInfo& cls, std::string_view name);
bool HasMethod(const ClassInfo& cls, std::string_view name);
// Pushes that function (nothing and false when there is none).
bool PushStatic(lua_State* L, const ClassInfo& cls, std::string_view name);
bool PushMethod(lua_State* L, const ClassInfo& cls, std::string_view name);
// Calls the static with the nargs values on top of the stack (unprotected: for use inside bound calls; errors
// raise Lua errors). Returns the number of results left on the stack.
int CallStatic(lua_State* L, const ClassInfo& cls, std::string_view name, int nargs);

}  // namespace engine::lua

// Delegates are part of every binding.
#include "engine/lua/Delegate.h"
