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
//
// The pieces: ClassConvert.h (how bound classes cross), CallTraits.h (what a callable takes and returns),
// Invoker.h (the overload entries and property thunks); a Bindings.cpp includes this file.

#include <lua.h>

#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "engine/lua/Invoker.h"
#include "engine/lua/LuaEnv.h"

namespace engine::lua {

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
