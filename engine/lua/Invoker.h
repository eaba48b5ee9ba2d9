#pragma once
// The invoke machinery behind the binder: the overload entries that read arguments, call the C++ function and push
// its results (out parameters after the result), and the property getter and setter thunks. A C++ exception in a
// bound call becomes a Lua error carrying its message. Read through engine/lua/Class.h.

#include <lua.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/lua/CallTraits.h"

namespace engine::lua {

namespace detail {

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

    // Inlined into the direct thunk: a bound call pays one C++ frame. The messages are made only on a failure.
    [[gnu::always_inline]] static int Invoke(lua_State* L, const void* storage, int first) {
        const S& s = *static_cast<const S*>(storage);
        try {
            return Run(L, s, first, std::make_index_sequence<std::tuple_size_v<Params>>{});
        } catch (const ArgError& e) {
            RaiseArgError(L, e, first, s.name);
        } catch (const std::exception& e) {
            Raise(L, e.what());
        }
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

}  // namespace engine::lua
