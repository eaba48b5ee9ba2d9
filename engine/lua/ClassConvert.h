#pragma once
// How bound classes cross between C++ and Lua: engine objects as weak references (one userdata per object, "object
// destroyed" once destroyed), other classes by std::shared_ptr, value types copied into their userdata; plus the
// trailing-arguments reader (Args), default arguments (Defaults) and Check for raw lua_CFunctions. Read through
// engine/lua/Class.h.

#include <lauxlib.h>
#include <lua.h>

#include <array>
#include <climits>
#include <functional>
#include <initializer_list>
#include <limits>
#include <map>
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
template <class K, class V, class Less, class A>
struct IsSpecialClass<std::map<K, V, Less, A>> : std::true_type {};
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
// Raise(L, ArgMessage(e, first, name)), out of line.
[[noreturn]] void RaiseArgError(lua_State* L, const ArgError& e, int first, const std::string& name);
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

}  // namespace engine::lua
