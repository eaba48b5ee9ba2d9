#pragma once
// The binder's run-time side: what a bound class is in one VM (its tables and registered members), the userdata
// every bound object lives in, and the untyped operations the Class<T> templates are built on.

#include <lauxlib.h>
#include <lua.h>

#include <climits>
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/base/Object.h"
#include "engine/lua/LuaVm.h"

namespace engine::lua::detail {

struct ClassInfo;

// The payload of every bound-object userdata.
struct Box {
    void* ptr = nullptr;             // the object, as a pointer to cls's type
    const ClassInfo* cls = nullptr;  // the class it was pushed as (its dynamic type where registered)
    std::shared_ptr<void> owner;     // shared ownership (plain objects, objects made from Lua)
    std::shared_ptr<engine::detail::ObjectControl> control;  // engine objects: reads destroyed
    void (*destroyInline)(void*) = nullptr;                  // value types stored in the userdata itself

    bool Alive() const { return !control || (!control->destroyed && control->object != nullptr); }
};

// One C++ callable of a name; several make an overload set.
struct Overload {
    using InvokeFn = int (*)(lua_State* L, const void* storage, int first);
    using MatchFn = int (*)(lua_State* L, int first, int nargs);
    InvokeFn invoke = nullptr;
    MatchFn match = nullptr;
    lua_CFunction direct = nullptr;  // the same call as a closure over the storage (single-overload fast path)
    int directFirst = 1;             // the first argument index the direct closure expects
    int minArgs = 0;
    int maxArgs = 0;  // INT_MAX with a trailing Args parameter
    std::shared_ptr<const void> storage;
};

struct FunctionSet {
    std::string name;  // qualified, for messages: "velko.Logger.Log"
    std::vector<Overload> overloads;
    bool unary = false;  // a unary metamethod: Lua passes the operand twice
};

// A property: getter and/or setter, either of them may be missing.
struct Accessor {
    using GetFn = int (*)(lua_State* L, const void* storage, void* self);
    using SetFn = void (*)(lua_State* L, const void* storage, void* self, int valueIndex);
    std::string name;
    GetFn get = nullptr;
    SetFn set = nullptr;
    std::shared_ptr<const void> getStorage;
    std::shared_ptr<const void> setStorage;
};

struct ClassInfo {
    std::string name;  // Lua path, "velko.Foo"
    std::type_index type;
    const ClassInfo* base = nullptr;
    void* (*toBase)(void*) = nullptr;        // this class's pointer -> base's pointer
    void* (*fromObject)(Object*) = nullptr;  // engine objects: dynamic cast to this class (null if not one)
    bool isObject = false;
    bool isValue = false;
    std::size_t valueSize = 0;
    void (*copyValue)(void* dst, const void* src) = nullptr;  // placement copy
    void (*destroyValue)(void*) = nullptr;
    bool (*equal)(const void*, const void*) = nullptr;  // __eq of value types
    int depth = 0;                                      // number of bases

    int metaRef = LUA_NOREF;     // instance metatable
    int membersRef = LUA_NOREF;  // instance members: name -> function (method) or light userdata (Accessor*)
    int tableRef = LUA_NOREF;    // class table: static functions, constants, enums, nested classes
    int staticsRef = LUA_NOREF;  // static properties: name -> light userdata (Accessor*)

    std::map<std::string, FunctionSet, std::less<>> functions;  // keyed "s:", "m:", "meta:", "ctor"
    std::map<std::string, Accessor, std::less<>> accessors;     // keyed "i:" / "s:"

    explicit ClassInfo(std::type_index t) : type(t) {}
    bool DerivesFrom(const ClassInfo* other) const;
};

// Creates the class (tables, metatables, the Lua path) or returns the one registered for the type.
// Throws std::logic_error when the type or the name is already registered differently.
ClassInfo& OpenClass(lua_State* L, std::type_index type, std::string_view luaName);
// The registered class of a type; throws std::logic_error when there is none.
ClassInfo& ExistingClass(lua_State* L, std::type_index type);
void SetBase(lua_State* L, ClassInfo& cls, const ClassInfo& base, void* (*toBase)(void*));

enum class Slot { Static, Method, Meta, Ctor };
// Adds one overload and (re)installs the name's closure.
void AddFunction(lua_State* L, ClassInfo& cls, Slot slot, std::string_view name, Overload overload);
// Adds or completes a property (a getter and a setter may come in separate calls).
void AddAccessor(lua_State* L, ClassInfo& cls, bool isStatic, std::string_view name, Accessor::GetFn get,
                 std::shared_ptr<const void> getStorage, Accessor::SetFn set, std::shared_ptr<const void> setStorage);
// cls.table[name] = top value (popped).
void SetClassField(lua_State* L, const ClassInfo& cls, std::string_view name);
// __eq comparing two values of the class by the given function; other types compare unequal.
void SetEquality(lua_State* L, ClassInfo& cls, bool (*equal)(const void*, const void*));
// Calls step(part, last) for each part of a dotted path in turn ("a.b.c": "a", "b", then "c" with last true),
// stopping early when step returns false. An empty path is one empty part. Every dotted-path walk goes through
// here, so they all split a path alike.
template <class Step>
void ForEachPathPart(std::string_view path, Step&& step) {
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = path.find('.', start);
        const bool last = dot == std::string_view::npos;
        if (!step(path.substr(start, last ? std::string_view::npos : dot - start), last) || last) return;
        start = dot + 1;
    }
}
// Pushes the table at a dotted global path, creating plain tables where parts are missing.
void PushPath(lua_State* L, std::string_view path);
// Pushes the value at a dotted global path (raw reads), nil when a part is missing.
void PushRawPath(lua_State* L, std::string_view path);
// Sets the top value (popped) at a dotted path, creating the parent tables.
void SetPath(lua_State* L, std::string_view path);

// The box at index when it is a bound object, else null.
Box* ToBox(lua_State* L, int index);
// The class of a bound object or of a class table at index, else null.
const ClassInfo* ClassAt(lua_State* L, int index);
// The object as a pointer to the class with that type, or null when it is not one.
void* CastTo(const Box& box, const std::type_info& type);
// Pointer to T for an argument: throws ArgError when the value is not a live T (nil is allowed when nullable).
void* ArgPointer(lua_State* L, int index, const std::type_info& type, bool nullable);

// Pushes the cached userdata for an identity key; false (nothing pushed) when there is none.
bool PushCached(lua_State* L, const void* key);
// Pushes a new box of the class, cached under key when key is not null.
Box& PushNewBox(lua_State* L, const ClassInfo& cls, void* ptr, const void* key, std::shared_ptr<void> owner,
                std::shared_ptr<engine::detail::ObjectControl> control);
// Pushes a copy of a value-type object inside the userdata.
void PushValueCopy(lua_State* L, const ClassInfo& cls, const void* value);

// The class to push an object as: its dynamic type where registered, else the most derived registered class it
// is (engine objects), else the static type. Sets ptr to the object as that class's pointer.
const ClassInfo* ResolveClass(lua_State* L, const std::type_info& staticType, const std::type_info& dynamicType,
                              void* staticPtr, void* completePtr, Object* object, void*& ptr);

// Throws ArgError for the first argument of a method that is not a live object of the class.
void* SelfPointer(lua_State* L, const std::type_info& type);

// Chooses an overload by argument count, then by how well the arguments fit.
int Dispatch(lua_State* L, const FunctionSet& set, int first);

// A readable C++ type name ("engine::Vector3").
std::string Demangle(const char* mangled);
// The Lua name of a registered type, else its C++ name.
std::string ClassName(lua_State* L, const std::type_info& type);

}  // namespace engine::lua::detail
