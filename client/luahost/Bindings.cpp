/*
 * Exposes the Lua host's types and managers to a Lua environment. The Convert specialisations
 * decide how dynamic values and type arguments cross between Lua and C++; the helpers after them
 * check container elements and build delegates; the Register functions then bind the classes under
 * their Lua names. RegisterLuaHostBindings is the entry point: it binds the engine classes first,
 * and returns early when the host classes are already there. Values that scripts store in a
 * container pass through Element, and delegates built here end in MakeDelegate, whether they start
 * from a function or from a method name. Bad input is reported by C++ exceptions.
 */
#include "client/luahost/Bindings.h"

#include <lauxlib.h>
#include <lua.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "client/luahost/CoroutineRunner.h"
#include "client/luahost/LuaContainers.h"
#include "client/luahost/LuaDelegate.h"
#include "client/luahost/LuaHelper.h"
#include "client/luahost/LuaManager.h"
#include "client/luahost/LuaMessenger.h"
#include "client/luahost/LuaType.h"
#include "client/luahost/LuaUpdater.h"
#include "client/luahost/SDKHelper.h"
#include "engine/lua/Class.h"
#include "engine/lua/LuaEnv.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Bindings.h"

namespace velko {
// A type object as a parameter: a velko.LuaType, a primitive's name ("int"), a bound class's name
// ("engine.SceneObject") or its class table.
struct TypeArg {
    LuaTypePtr type;
};
}  // namespace velko

namespace engine::lua {

namespace detail {
// LuaValue and TypeArg have their own Convert specialisations below instead of being bound as
// classes with lua::Class.
template <>
struct IsSpecialClass<velko::LuaValue> : std::true_type {};
template <>
struct IsSpecialClass<velko::TypeArg> : std::true_type {};
}  // namespace detail

// Immutable objects shared with Lua: pushed as the mutable type the binder holds (nothing of Lua writes them).
template <class T>
struct ConstShared {
    // The const is cast away only to match the pointer type that the binder holds. The cast
    // pointer shares ownership with the original, so the object lives as long as either side needs
    // it, and Get adds the const back.
    static void Push(lua_State* L, const std::shared_ptr<const T>& p) {
        Convert<std::shared_ptr<T>>::Push(L, std::const_pointer_cast<T>(p));
    }
    static std::shared_ptr<const T> Get(lua_State* L, int i) { return Convert<std::shared_ptr<T>>::Get(L, i); }
    static int Match(lua_State* L, int i) { return Convert<std::shared_ptr<T>>::Match(L, i); }
};
template <>
struct Convert<std::shared_ptr<const velko::LuaType>> : ConstShared<velko::LuaType> {};
template <>
struct Convert<std::shared_ptr<const velko::LuaDelegate>> : ConstShared<velko::LuaDelegate> {};

template <>
struct Convert<velko::LuaValue> {
    static void Push(lua_State* L, const velko::LuaValue& v) {
        // One overload per alternative of the variant. Both integer widths become Lua integers and
        // float widens to a Lua number, so a value that goes through Lua and back returns as int64
        // or double, not in its first width.
        struct Visitor {
            lua_State* L;
            void operator()(std::monostate) const { lua_pushnil(L); }
            void operator()(bool b) const { lua_pushboolean(L, b ? 1 : 0); }
            void operator()(std::int32_t n) const { lua_pushinteger(L, n); }
            void operator()(std::int64_t n) const { lua_pushinteger(L, n); }
            void operator()(float f) const { lua_pushnumber(L, f); }
            void operator()(double d) const { lua_pushnumber(L, d); }
            // Pushed with its length, so a string with zero bytes inside arrives whole.
            void operator()(const std::string& s) const { lua_pushlstring(L, s.data(), s.size()); }
            void operator()(const velko::LuaTypePtr& t) const { lua::Push(L, t); }
            void operator()(const LuaRef& r) const { r.Push(L); }
        };
        std::visit(Visitor{L}, v);
    }
    static velko::LuaValue Get(lua_State* L, int i) {
        switch (lua_type(L, i)) {
            case LUA_TNONE:
            // A missing argument reads the same as an explicit nil.
            case LUA_TNIL: return std::monostate{};
            case LUA_TBOOLEAN: return lua_toboolean(L, i) != 0;
            case LUA_TNUMBER:
                // Lua keeps integers and floats apart, and so does this: 3 becomes the int64 3,
                // while 3.0 becomes the double 3. Reading everything as double would lose
                // precision for integers beyond 2^53.
                if (lua_isinteger(L, i)) return static_cast<std::int64_t>(lua_tointeger(L, i));
                return static_cast<double>(lua_tonumber(L, i));
            case LUA_TSTRING: {
                std::size_t n = 0;
                const char* s = lua_tolstring(L, i, &n);
                return std::string(s, n);
            }
            case LUA_TUSERDATA:
                // A boxed LuaType is unwrapped into the type itself, so that it fits a type slot.
                // Other userdata, like tables and functions, stays a reference to the Lua object.
                if (const detail::Box* box = detail::ToBox(L, i); box && detail::CastTo(*box, typeid(velko::LuaType))) {
                    return Convert<velko::LuaTypePtr>::Get(L, i);
                }
                return LuaRef::FromStack(L, i);
            default: return LuaRef::FromStack(L, i);
        }
    }
    // Any Lua value is accepted, a missing one included, so overload matching cannot refuse a
    // wrong kind here. For container elements that check comes later, in Element.
    static int Match(lua_State*, int) { return kConvertible; }
};

template <>
struct Convert<velko::TypeArg> {
    static void Push(lua_State* L, const velko::TypeArg& t) { lua::Push(L, t.type); }
    static velko::TypeArg Get(lua_State* L, int i) {
        const int t = lua_type(L, i);
        if (t == LUA_TSTRING) {
            const std::string name = lua_tostring(L, i);
            // LuaType::FromName is asked first and the registered classes second, so a name known
            // to both gives the type from FromName.
            if (velko::LuaTypePtr p = velko::LuaType::FromName(name)) return {std::move(p)};
            if (FindClass(L, name)) return {velko::LuaType::ForClass(name)};
            throw ArgError(i, "no type is named '" + name + "'");
        }
        if (t == LUA_TTABLE) {
            // A table that is no class falls through to the type error at the end, as does
            // userdata that holds something other than a LuaType.
            if (const ClassInfo* cls = ClassOf(L, i)) return {velko::LuaType::ForClass(cls->name)};
        }
        if (t == LUA_TUSERDATA) {
            if (const detail::Box* box = detail::ToBox(L, i); box && detail::CastTo(*box, typeid(velko::LuaType))) {
                return {Convert<velko::LuaTypePtr>::Get(L, i)};
            }
        }
        detail::ThrowTypeError(L, i, "type");
    }
    // Looks at the Lua type alone. A string that names no type still matches here and fails later
    // in Get, where the message can quote the name.
    static int Match(lua_State* L, int i) {
        const int t = lua_type(L, i);
        return (t == LUA_TSTRING || t == LUA_TTABLE || t == LUA_TUSERDATA) ? kConvertible : kNoMatch;
    }
};

}  // namespace engine::lua

namespace qirn {

namespace {

namespace lua = engine::lua;
using velko::LuaArray;
using velko::LuaDelegate;
using velko::LuaDictionary;
using velko::LuaList;
using velko::LuaType;
using velko::LuaTypePtr;
using velko::LuaValue;
using velko::TypeArg;

// A missing list and an empty one both give no types, so scripts may leave out the parameter list
// for a delegate without parameters.
std::vector<LuaTypePtr> Types(const std::optional<std::vector<TypeArg>>& args) {
    std::vector<LuaTypePtr> out;
    if (args)
        for (const TypeArg& a : *args) out.push_back(a.type);
    return out;
}

// Indexes count from zero and first skips leading arguments: with three arguments and first = 1,
// the result holds arguments 1 and 2.
std::vector<LuaValue> Values(const lua::Args& args, int first = 0) {
    std::vector<LuaValue> out;
    for (int i = first; i < args.Count(); ++i) out.push_back(args.Get<LuaValue>(i));
    return out;
}

// ---- element checks: references must be of the element's class or container type ----

bool IsInstanceOf(lua_State* L, int index, const LuaType& type) {
    // Class elements accept derived classes, but containers and delegates need an equal type: a
    // list of a derived class does not pass as a list of its base. An ArgError from a conversion
    // is not caught here; Element takes it as a mismatch.
    switch (type.GetKind()) {
        case LuaType::Kind::Class: {
            const lua::ClassInfo* wanted = lua::FindClass(L, type.Name());
            // ClassOf also answers for class tables, so ToBox is asked first: the element has to
            // be an instance, not the class itself.
            const lua::ClassInfo* actual = lua::detail::ToBox(L, index) ? lua::ClassOf(L, index) : nullptr;
            return wanted && actual && actual->DerivesFrom(wanted);
        }
        case LuaType::Kind::Array: {
            const auto a = lua::Convert<std::shared_ptr<LuaArray>>::Get(L, index);
            return a && *a->GetType() == type;
        }
        case LuaType::Kind::List: {
            const auto a = lua::Convert<std::shared_ptr<LuaList>>::Get(L, index);
            return a && *a->GetType() == type;
        }
        case LuaType::Kind::Dictionary: {
            const auto a = lua::Convert<std::shared_ptr<LuaDictionary>>::Get(L, index);
            return a && *a->GetType() == type;
        }
        case LuaType::Kind::Action:
        case LuaType::Kind::Callback: {
            const auto d = lua::Convert<std::shared_ptr<const LuaDelegate>>::Get(L, index);
            return d && *d->GetType() == type;
        }
        default: return true;
    }
}

// A type slot takes type names too, as type parameters do.
LuaValue Element(lua_State* L, const LuaType& type, LuaValue value) {
    if (type.GetKind() == LuaType::Kind::Type) {
        // The string is pushed so that it can run through the same conversion as a type parameter.
        // The temporary is popped on the success and the ArgError path alike, which keeps the
        // stack height unchanged.
        if (const auto* name = std::get_if<std::string>(&value)) {
            lua_pushlstring(L, name->data(), name->size());
            LuaTypePtr t;
            try {
                t = lua::Convert<TypeArg>::Get(L, lua_gettop(L)).type;
            } catch (const lua::ArgError& e) {
                lua_pop(L, 1);
                // An ArgError speaks of an argument position, which here would only be the slot of
                // the temporary, so callers get a cast error with the same text instead.
                throw velko::InvalidCastError(e.what());
            }
            lua_pop(L, 1);
            return t;
        }
        return value;
    }
    const auto* ref = std::get_if<engine::LuaRef>(&value);
    // Numbers, strings, booleans, nil and type values are returned unchecked here, and an Object
    // slot takes any reference. What remains is a reference that must match a more specific type.
    if (!ref || ref->IsEmpty() || type.GetKind() == LuaType::Kind::Object) return value;
    // The checks work on a stack index, so the referenced object is pushed for their duration.
    ref->Push(L);
    bool ok = false;
    try {
        ok = IsInstanceOf(L, lua_gettop(L), type);
    } catch (const lua::ArgError&) {
        ok = false;
    }
    // Popped before the throw below, so that a refused value leaves nothing behind on the stack.
    lua_pop(L, 1);
    if (!ok) throw velko::InvalidCastError("the value is not a " + type.Name());
    return value;
}

// ---- delegates ----

// Calls fn with the target (when set) and the values; a Lua error throws engine::LuaError.
template <std::size_t... I>
void CallWith(const engine::LuaRef& fn, const std::vector<LuaValue>& v, std::index_sequence<I...>) {
    // The index pack spreads the vector into separate arguments: for I = 0, 1 this is
    // fn.Call<void>(v[0], v[1]).
    fn.Call<void>(v[I]...);
}

void CallRef(const engine::LuaRef& fn, const engine::LuaRef& target, const std::vector<LuaValue>& args) {
    std::vector<LuaValue> all;
    all.reserve(args.size() + 1);
    // A bound target goes in front of the values, where a Lua method expects self.
    if (!target.IsEmpty()) all.emplace_back(target);
    all.insert(all.end(), args.begin(), args.end());
    // The argument count of CallWith is fixed at compile time, hence one case per size. The limit
    // of five includes the target: a bound method can take four values, an unbound function five.
    // A new case is needed here before longer calls can work.
    switch (all.size()) {
        case 0: return CallWith(fn, all, std::make_index_sequence<0>{});
        case 1: return CallWith(fn, all, std::make_index_sequence<1>{});
        case 2: return CallWith(fn, all, std::make_index_sequence<2>{});
        case 3: return CallWith(fn, all, std::make_index_sequence<3>{});
        case 4: return CallWith(fn, all, std::make_index_sequence<4>{});
        case 5: return CallWith(fn, all, std::make_index_sequence<5>{});
        default: throw std::invalid_argument("too many delegate arguments");
    }
}

std::shared_ptr<const LuaDelegate> MakeDelegate(LuaTypePtr type, engine::LuaRef fn, engine::LuaRef target,
                                                std::string method) {
    // The identity records what the delegate was made from, apart from the closure that runs it.
    // It takes copies of the type, function and target, and must do so before the return statement
    // moves the originals away.
    auto identity = std::make_shared<LuaDelegate::Identity>();
    identity->type = type;
    identity->function = fn;
    identity->target = target;
    identity->method = std::move(method);
    return std::make_shared<const LuaDelegate>(
        std::move(type), [fn = std::move(fn), target = std::move(target)](const std::vector<LuaValue>& args) {
            CallRef(fn, target, args);
        },
        std::move(identity));
}

// A Lua function as a delegate: only the fixed set converts (Callbacks, and actions of up to three parameters).
std::shared_ptr<const LuaDelegate> FunctionDelegate(const LuaTypePtr& type, const engine::LuaRef& fn) {
    if (!type->IsDelegate()) throw std::invalid_argument(type->Name() + " is not a delegate type");
    if (type->GetKind() == LuaType::Kind::Action && type->GenericArguments().size() > 3) {
        throw std::invalid_argument("a Lua function converts to actions of at most 3 parameters, not " + type->Name());
    }
    // Only real functions pass; a table or userdata that is callable through __call is refused.
    if (fn.Type() != LUA_TFUNCTION) throw std::invalid_argument("a function is expected for " + type->Name());
    // The empty target tells CallRef to put no self in front of the arguments.
    return MakeDelegate(type, fn, {}, {});
}

// The registered overloads of a static ("s:") or instance ("m:") function, walking the bases; null when none.
const lua::detail::FunctionSet* FindFunctions(const lua::ClassInfo& cls, const std::string& key) {
    // The search stops at the nearest class that has the key, and its overload set hides those of
    // the bases; sets are not merged. If a derived class registers Foo with one argument and its
    // base registers Foo with two, only the first is found. The returned pointer refers into that
    // class's own table.
    for (const lua::ClassInfo* c = &cls; c; c = c->base) {
        const auto it = c->functions.find(key);
        if (it != c->functions.end()) return &it->second;
    }
    return nullptr;
}

// The shared body of CreateActionDelegate and CreateCallbackDelegate, both forms: (type, methodName, paramTypes)
// for a static function, (target, methodName, paramTypes) for an instance method bound to target. Only members
// registered for Lua are found.
std::shared_ptr<const LuaDelegate> InnerCreateDelegate(LuaTypePtr (*del)(const std::vector<LuaTypePtr>&),
                                                       lua::Args& a) {
    lua_State* L = a.State();
    if (a.Count() < 2) throw std::invalid_argument("a type or target and a method name are expected");
    const int first = a.Index(0);
    // Tells the two forms apart: a boxed object that is not a LuaType is a target, while a
    // LuaType, a name or a class table selects the static form.
    const bool isTarget = lua_type(L, first) == LUA_TUSERDATA && lua::detail::ToBox(L, first) &&
                          !lua::detail::CastTo(*lua::detail::ToBox(L, first), typeid(LuaType));
    const lua::ClassInfo* cls = nullptr;
    engine::LuaRef target;
    if (isTarget) {
        const lua::detail::Box* box = lua::detail::ToBox(L, first);
        // A box can outlast the object it refers to, so a destroyed target is refused before a
        // delegate is bound to it.
        if (!box->Alive()) throw std::invalid_argument("object destroyed");
        cls = lua::ClassOf(L, first);
        target = engine::LuaRef::FromStack(L, first);
    } else {
        const TypeArg t = a.Get<TypeArg>(0);
        // cls stays null for a primitive or container type and for a class that is not registered;
        // all of these end in the error below.
        if (t.type->GetKind() == LuaType::Kind::Class) cls = lua::FindClass(L, t.type->Name());
        if (!cls) throw std::invalid_argument(t.type->Name() + " has no registered methods");
    }
    const std::string methodName = a.Get<std::string>(1);
    const std::optional<std::vector<TypeArg>> paramArgs =
        a.Count() > 2 ? a.Get<std::optional<std::vector<TypeArg>>>(2) : std::nullopt;
    const std::vector<LuaTypePtr> paramTypes = Types(paramArgs);

    // Found by name; its parameters must fit the delegate type, which takes exactly the given types.
    const lua::detail::FunctionSet* set = FindFunctions(*cls, (isTarget ? "m:" : "s:") + methodName);
    const int n = static_cast<int>(paramTypes.size());
    bool fits = false;
    // One overload that accepts n arguments is enough: with limits 1 to 2, n = 2 fits and n = 3
    // does not. Only the counts are compared; the parameter types serve to build the delegate
    // type.
    if (set)
        for (const lua::detail::Overload& o : set->overloads) fits = fits || (o.minArgs <= n && n <= o.maxArgs);
    if (!fits) {
        // The argument count is added only when the name exists, so the message separates an
        // unknown name from a wrong number of parameters.
        throw std::invalid_argument(cls->name + " has no registered " + (isTarget ? "method '" : "static function '") +
                                    methodName + "'" + (set ? " taking " + std::to_string(n) + " arguments" : ""));
    }
    LuaTypePtr type = del(paramTypes);
    if (isTarget)
        lua::PushMethod(L, *cls, methodName);
    else
        lua::PushStatic(L, *cls, methodName);
    // The reference keeps the function alive once it is popped from the stack.
    engine::LuaRef fn = engine::LuaRef::FromStack(L, -1);
    lua_pop(L, 1);
    // In the static form target is still empty, so calls get no extra first argument. The recorded
    // method name uses the class the search began at, even when a base supplied the function.
    return MakeDelegate(std::move(type), std::move(fn), std::move(target), cls->name + "." + methodName);
}

// ---- CoroutineRunner ----

velko::CoroutineRunner::Yieldable YieldableAt(lua_State* L, int index) {
    // LUA_TNONE is -1 and LUA_TNIL is 0, so one comparison covers a missing argument and nil.
    if (lua_type(L, index) <= LUA_TNIL) return std::monostate{};
    if (const lua::detail::Box* box = lua::detail::ToBox(L, index)) {
        if (lua::detail::CastTo(*box, typeid(engine::Routine))) return lua::Convert<engine::Routine>::Get(L, index);
        if (lua::detail::CastTo(*box, typeid(engine::WaitSeconds))) {
            return lua::Convert<engine::WaitSeconds>::Get(L, index);
        }
    }
    // Anything else waits one frame, as an unknown wait object does.
    return std::monostate{};
}

void RegisterHelperTypes(engine::LuaEnv& env) {
    lua::Class<LuaType>(env, "velko.LuaType")
        .ReadOnly("Name", [](const LuaType& t) { return t.Name(); })
        .Meta("__eq", [](const LuaType& a, const LuaType& b) { return a == b; })
        .ToString([](const LuaType& t) { return t.Name(); });

    // Here and in the list and dictionary below, functions that store a value also take the
    // lua_State, because Element needs the stack to resolve type names and inspect references.
    // Lookups such as Contains and IndexOf skip Element, so a type name given to them is passed on
    // as a plain string.
    lua::Class<LuaArray>(env, "velko.LuaArray")
        .ReadOnly("Length", &LuaArray::Length)
        .Method("Get", [](const LuaArray& a, std::int64_t i) { return a.Get(i); })
        .Method("Set",
                [](LuaArray& a, lua_State* L, std::int64_t i, const LuaValue& v) {
                    a.Set(i, Element(L, *a.ItemType(), v));
                })
        .ToString([](const LuaArray& a) { return a.GetType()->Name(); });

    lua::Class<LuaList>(env, "velko.LuaList")
        .ReadOnly("Count", &LuaList::Count)
        .Method("Add",
                [](LuaList& l, lua_State* L, const LuaValue& v) { return l.Add(Element(L, *l.ItemType(), v)); })
        .Method("Get", [](const LuaList& l, std::int64_t i) { return l.Get(i); })
        .Method("Set",
                [](LuaList& l, lua_State* L, std::int64_t i, const LuaValue& v) {
                    l.Set(i, Element(L, *l.ItemType(), v));
                })
        .Method("Insert",
                [](LuaList& l, lua_State* L, std::int64_t i, const LuaValue& v) {
                    l.Insert(i, Element(L, *l.ItemType(), v));
                })
        .Method("RemoveAt", &LuaList::RemoveAt)
        .Method("Remove", [](LuaList& l, const LuaValue& v) { return l.Remove(v); })
        .Method("Contains", [](const LuaList& l, const LuaValue& v) { return l.Contains(v); })
        .Method("IndexOf", [](const LuaList& l, const LuaValue& v) { return l.IndexOf(v); })
        .Method("Clear", &LuaList::Clear)
        .ToString([](const LuaList& l) { return l.GetType()->Name(); });

    lua::Class<LuaDictionary>(env, "velko.LuaDictionary")
        .ReadOnly("Count", &LuaDictionary::Count)
        .Method("Add",
                [](LuaDictionary& d, lua_State* L, const LuaValue& k, const LuaValue& v) {
                    // Key and value are both checked before Add runs, so when either is refused
                    // the dictionary has not been changed. Set works the same way.
                    d.Add(Element(L, *d.KeyType(), k), Element(L, *d.ValueType(), v));
                })
        .Method("Set",
                [](LuaDictionary& d, lua_State* L, const LuaValue& k, const LuaValue& v) {
                    d.Set(Element(L, *d.KeyType(), k), Element(L, *d.ValueType(), v));
                })
        .Method("Get", [](const LuaDictionary& d, const LuaValue& k) { return d.Get(k); })
        .Method("TryGetValue",
                [](const LuaDictionary& d, const LuaValue& k) {
                    // Lua receives two results, the found flag and the value. A missing key gives
                    // false and nil, so scripts should test the flag and not the value.
                    std::optional<LuaValue> v = d.TryGetValue(k);
                    return std::make_tuple(v.has_value(), v.value_or(LuaValue{}));
                })
        .Method("ContainsKey", [](const LuaDictionary& d, const LuaValue& k) { return d.ContainsKey(k); })
        .Method("Remove", [](LuaDictionary& d, const LuaValue& k) { return d.Remove(k); })
        .Method("Clear", &LuaDictionary::Clear)
        .Method("Keys", [](const LuaDictionary& d) { return d.Keys(); })
        .ToString([](const LuaDictionary& d) { return d.GetType()->Name(); });

    // Scripts call a delegate like a function. Its arguments are read as LuaValue, and no result
    // comes back to the script.
    lua::Class<LuaDelegate>(env, "velko.LuaDelegate")
        .Meta("__call", [](const LuaDelegate& d, lua::Args a) { d.Invoke(Values(a)); })
        .ToString([](const LuaDelegate& d) { return d.GetType()->Name(); });
}

void RegisterLuaHelper(engine::LuaEnv& env) {
    using velko::LuaHelper;
    // Shared by the static function and the method on scene objects. The method's lambda captures
    // it by copy, because the binding lives on after this function returns.
    auto addMissing = [](engine::SceneObject* go, const TypeArg& t) {
        return LuaHelper::AddMissingComponent(go, *t.type);
    };
    // The lambdas unwrap TypeArg, so a type parameter may be given in any form that TypeArg
    // accepts. The two delegate creators differ only in the function they hand to
    // InnerCreateDelegate for building the type.
    lua::Class<LuaHelper>(env, "velko.LuaHelper")
        .Static("CreateArrayInstance",
                [](const TypeArg& t, std::int64_t n) { return LuaHelper::CreateArrayInstance(t.type, n); })
        .Static("CreateListInstance", [](const TypeArg& t) { return LuaHelper::CreateListInstance(t.type); })
        .Static("CreateDictionaryInstance",
                [](const TypeArg& k, const TypeArg& v) { return LuaHelper::CreateDictionaryInstance(k.type, v.type); })
        .Static("MakeGenericListType", [](const TypeArg& t) { return LuaHelper::MakeGenericListType(t.type); })
        .Static("MakeGenericDictionaryType",
                [](const TypeArg& k, const TypeArg& v) { return LuaHelper::MakeGenericDictionaryType(k.type, v.type); })
        .Static("MakeGenericActionType",
                [](const std::optional<std::vector<TypeArg>>& p) { return LuaHelper::MakeGenericActionType(Types(p)); })
        .Static("MakeGenericCallbackType",
                [](const std::optional<std::vector<TypeArg>>& p) { return LuaHelper::MakeGenericCallbackType(Types(p)); })
        .Static("CreateActionDelegate",
                [](lua::Args a) { return InnerCreateDelegate(&LuaHelper::MakeGenericActionType, a); })
        .Static("CreateCallbackDelegate",
                [](lua::Args a) { return InnerCreateDelegate(&LuaHelper::MakeGenericCallbackType, a); })
        .Static("AddMissingComponent", addMissing);
    // Scripts call it as a method of scene objects.
    lua::Class<engine::SceneObject>(env).Method(
        "AddMissingComponent", [addMissing](engine::SceneObject& go, const TypeArg& t) { return addMissing(&go, t); });
}

void RegisterLuaMessenger(engine::LuaEnv& env) {
    using velko::LuaMessenger;
    lua::Class<LuaMessenger>(env, "velko.LuaMessenger")
        .StaticProperty(
            "MessageNameTypeMap", [] { return LuaMessenger::MessageNameTypeMap(); },
            [](std::shared_ptr<LuaDictionary> map) { LuaMessenger::SetMessageNameTypeMap(std::move(map)); })
        .Static("CreateDelegate",
                [](const std::string& eventType, const engine::LuaRef& func) -> std::shared_ptr<const LuaDelegate> {
                    const LuaTypePtr type = LuaMessenger::DelegateTypeFor(eventType);
                    // An event without a delegate type gives a null delegate, not an error. Once
                    // the type is known, a function that does not suit it makes FunctionDelegate
                    // throw.
                    if (!type) return nullptr;
                    return FunctionDelegate(type, func);
                })
        .Static("AddListener", &LuaMessenger::AddListener)
        .Static("RemoveListener", &LuaMessenger::RemoveListener)
        .Static("Broadcast",
                [](const std::string& eventType, lua::Args a) {
                    // The event name is a separate parameter and is not counted, so a broadcast
                    // with the name alone is refused.
                    if (a.Count() < 1 || a.Count() > 3) {
                        throw std::invalid_argument("Broadcast takes one to three arguments after the event name");
                    }
                    LuaMessenger::Broadcast(eventType, Values(a));
                })
        .Static("CastType",
                [](const TypeArg& t, const LuaValue& v) { return LuaMessenger::CastType(*t.type, v); });
}

void RegisterCoroutineRunner(engine::LuaEnv& env) {
    lua::Class<velko::CoroutineRunner, engine::Behaviour>(env, "velko.CoroutineRunner")
        .Method("YieldAndCallback", [](velko::CoroutineRunner& runner, lua::Args a) {
            lua_State* L = a.State();
            // Both arguments may be left out: without the first the Yieldable is empty, the same
            // value YieldableAt gives for nil, and without the second the runner gets an empty
            // callback.
            velko::CoroutineRunner::Yieldable toYield =
                a.Count() > 0 ? YieldableAt(L, a.Index(0)) : velko::CoroutineRunner::Yieldable{};
            std::function<void()> callback = a.Count() > 1 ? a.Get<std::function<void()>>(1) : nullptr;
            runner.YieldAndCallback(std::move(toYield), std::move(callback));
        });
}

void RegisterLuaManager(engine::LuaEnv& env) {
    lua::Class<LuaManager, engine::Behaviour>(env, "qirn.LuaManager")
        .StaticReadOnly("Instance", [] { return LuaManager::Instance(); })
        .Method("GetLuaEnv", [](const LuaManager& m) { return m.GetLuaEnvShared(); })
        .Method("InitLuaAB", &LuaManager::InitLuaAB)
        .Method("OnInit", &LuaManager::OnInit)
        .Method("Restart", &LuaManager::Restart)
        .Method("CoroutineRestart", &LuaManager::CoroutineRestart)
        .Method("SafeDoString", &LuaManager::SafeDoString)
        .Method("StartHotfix", &LuaManager::StartHotfix)
        .Method("StopHotfix", &LuaManager::StopHotfix)
        .Method("StartGame", &LuaManager::StartGame)
        .Method("ReloadScript", &LuaManager::ReloadScript)
        .Method("Dispose", &LuaManager::Dispose)
        .Static("CustomLoader",
                [](std::string filepath) {
                    // The loader runs in its own statement, so it has finished with filepath
                    // before the path is moved into the result. Scripts receive the bytes first
                    // and the path second.
                    std::optional<std::vector<std::uint8_t>> bytes = LuaManager::CustomLoader(filepath);
                    return std::make_tuple(std::move(bytes), std::move(filepath));
                })
        .ReadOnly("HasGameStart", &LuaManager::HasGameStart)
        .ReadOnly("AssetbundleName", [](const LuaManager& m) { return m.AssetbundleName(); })
        .Const("luaAssetbundleAssetName", std::string(LuaManager::luaAssetbundleAssetName))
        .Const("luaScriptsFolder", std::string(LuaManager::luaScriptsFolder));
}

void RegisterSDKHelper(engine::LuaEnv& env) {
    // The two callbacks are write-only: scripts can set them but not read them back.
    lua::Class<SDKHelper, engine::Behaviour>(env, "qirn.SDKHelper")
        .StaticReadOnly("Instance", [] { return SDKHelper::Instance(); })
        .Method("SDKCallLua", &SDKHelper::SDKCallLua)
        .Method("SDKCallCS", &SDKHelper::SDKCallCS)
        .Method("LuaCallSDK", &SDKHelper::LuaCallSDK)
        .Method("Dispose", &SDKHelper::Dispose)
        .WriteOnly("GetSubPackageNameCallback",
                   [](SDKHelper& s, SDKHelper::StringCallback cb) { s.SetGetSubPackageNameCallback(std::move(cb)); })
        .WriteOnly("GetAndroidIdCallNameCallback",
                   [](SDKHelper& s, SDKHelper::StringCallback cb) { s.SetGetAndroidIdCallNameCallback(std::move(cb)); });
}

}  // namespace

void RegisterLuaHostBindings(engine::LuaEnv& env) {
    // The lookup below needs a live Lua state, so a closed environment is refused first.
    if (!env.State()) throw std::logic_error("RegisterLuaHostBindings: the Lua VM is closed");
    // One class bound near the end stands for the whole set, so a second call on the same
    // environment does nothing, and a run that stopped before reaching it is not taken for a
    // finished one.
    if (lua::FindClass(env.State(), "qirn.LuaManager")) return;
    // The components below are bound with their engine bases, and AddMissingComponent extends engine.SceneObject.
    engine::RegisterEngineLua(env);
    // Unlike the Register functions below, these calls take no environment, so they run again for
    // each new VM that is bound.
    LuaManager::RegisterType();
    SDKHelper::RegisterType();
    velko::LuaUpdater::RegisterType();
    velko::CoroutineRunner::RegisterType();
    // This is the signature of the callback that YieldAndCallback reads from its second argument.
    lua::Delegate<void()>::Register(env, "Action");
    lua::Delegate<void(std::string)>::Register(env, "Action<string>");
    RegisterHelperTypes(env);
    RegisterLuaHelper(env);
    RegisterLuaMessenger(env);
    RegisterCoroutineRunner(env);
    RegisterLuaManager(env);
    RegisterSDKHelper(env);
}

}  // namespace qirn
