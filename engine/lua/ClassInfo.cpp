/*
 * Runs the Lua side of bound classes: it builds their metatables and class tables, answers member
 * access on them, finds the class of an object being pushed and picks overloads for calls.
 * OpenClass creates a ClassInfo whose registry references point at its tables; SetBase,
 * AddFunction, AddAccessor and SetEquality then fill it in. Each bound object is a userdata
 * holding a Box, which ToBox recognises by a private metatable key. Lookups walk from the derived
 * class to its bases, adjusting the object pointer at each step. Light userdata in those tables
 * point into ClassInfo storage, which must stay put while Lua can reach it.
 */
#include "engine/lua/ClassInfo.h"

#include <cxxabi.h>
#include <lauxlib.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string_view>

#include "engine/lua/Class.h"

namespace engine::lua::detail {

namespace {

// Addresses used as private keys of metatables.
const char kInstanceTag = 0;
// ToBox looks for the first tag and ClassAt for this one. They are separate objects so that their
// addresses differ, and a class table can never be taken for an instance. Scripts cannot produce
// such a light userdata key by ordinary means.
const char kClassTag = 0;

// PushValueCopy places a value directly behind its Box, so the size of Box has to leave that
// position aligned for pointers.
static_assert(sizeof(Box) % alignof(void*) == 0);

// Tests for a real string instead of calling lua_tostring on everything, because lua_tostring
// rewrites a number in place and the key is still on the caller's stack. A numeric key therefore
// reads as "(number key)" in messages.
std::string KeyText(lua_State* L, int index) {
    if (lua_type(L, index) == LUA_TSTRING) return lua_tostring(L, index);
    return std::string("(") + luaL_typename(L, index) + " key)";
}

const ClassInfo* Upvalue(lua_State* L) { return static_cast<const ClassInfo*>(lua_touserdata(L, lua_upvalueindex(1))); }

// Pushes t[key] for the registry table ref, key at keyIndex; returns the value's type.
int RawField(lua_State* L, int ref, int keyIndex) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref);  // [..., t]
    lua_pushvalue(L, keyIndex);              // [..., t, key]
    // lua_rawget skips metamethods, so a missing name gives nil here and the caller decides
    // whether to try the base class.
    const int t = lua_rawget(L, -2);         // [..., t, t[key]]
    lua_remove(L, -2);                       // [..., t[key]]
    return t;
}

// obj:IsNull() on an engine object: the one member that answers, rather than raises, once it is destroyed.
int ObjectIsNull(lua_State* L) {
    // Also answers true when the argument is no bound object at all, so calling it with nil does
    // not raise.
    const Box* box = ToBox(L, 1);
    lua_pushboolean(L, !box || !box->Alive() ? 1 : 0);
    return 1;
}

// Compares the text with its length, so a string with an embedded zero after "IsNull" does not
// match. Other key types are refused first, since lua_tolstring would turn a number into a string
// on the stack.
bool IsNullKey(lua_State* L, int index) {
    if (lua_type(L, index) != LUA_TSTRING) return false;
    std::size_t n = 0;
    const char* s = lua_tolstring(L, index, &n);
    return std::string_view(s, n) == "IsNull";
}

// __index of a bound object: [obj, key] -> [value].
int InstanceIndex(lua_State* L) {
    Box* box = ToBox(L, 1);
    if (!box) return luaL_error(L, "bound object expected, got %s", luaL_typename(L, 1));
    // IsNull is looked at only where the member tables cannot answer, so ordinary reads pay nothing for it.
    if (!box->Alive()) {
        // Only engine objects carry a control block, so only they offer IsNull after destruction.
        // At this point the member tables have not been consulted, so this answer is given even
        // where the class binds a member of the same name.
        if (box->control && IsNullKey(L, 2)) {
            lua_pushcfunction(L, &ObjectIsNull);
            return 1;
        }
        return luaL_error(L, "object destroyed (reading '%s' of %s)", KeyText(L, 2).c_str(), box->cls->name.c_str());
    }
    // p and c must move together: an accessor registered on a class expects a pointer to that
    // class's part of the object, which can lie at a different address from the derived object.
    void* p = box->ptr;
    for (const ClassInfo* c = box->cls; c;) {
        const int t = RawField(L, c->membersRef, 2);  // [obj, key, members[key]]
        if (t == LUA_TFUNCTION) return 1;            // a method
        if (t == LUA_TLIGHTUSERDATA) {               // a property's accessor
            const auto* a = static_cast<const Accessor*>(lua_touserdata(L, -1));
            if (!a->get) return luaL_error(L, "property '%s' is write-only", a->name.c_str());
            // Dropping the light userdata does not affect a, which points at the Accessor kept in
            // the ClassInfo. The getter's return value is the number of Lua results and is passed
            // on unchanged.
            lua_settop(L, 2);  // [obj, key]: the getter pushes the value
            return a->get(L, a->getStorage.get(), p);
        }
        lua_pop(L, 1);
        if (!c->base) break;
        p = c->toBase(p);
        c = c->base;
    }
    // Reached after the whole base chain has missed, so on a living object a bound member called
    // IsNull takes precedence over the built-in one.
    if (box->control && IsNullKey(L, 2)) {
        lua_pushcfunction(L, &ObjectIsNull);
        return 1;
    }
    return luaL_error(L, "unknown member '%s' of %s", KeyText(L, 2).c_str(), box->cls->name.c_str());
}

// __newindex of a bound object: [obj, key, value] -> [].
int InstanceNewIndex(lua_State* L) {
    Box* box = ToBox(L, 1);
    if (!box) return luaL_error(L, "bound object expected, got %s", luaL_typename(L, 1));
    if (!box->Alive()) {
        return luaL_error(L, "object destroyed (writing '%s' of %s)", KeyText(L, 2).c_str(), box->cls->name.c_str());
    }
    void* p = box->ptr;
    for (const ClassInfo* c = box->cls; c;) {
        const int t = RawField(L, c->membersRef, 2);
        // The search stops at the first class that knows the name. A method in a derived class
        // therefore blocks assignment to a base property of the same name, just as it hides that
        // property when reading.
        if (t == LUA_TFUNCTION) {
            return luaL_error(L, "cannot assign to method '%s' of %s", KeyText(L, 2).c_str(), box->cls->name.c_str());
        }
        if (t == LUA_TLIGHTUSERDATA) {
            const auto* a = static_cast<const Accessor*>(lua_touserdata(L, -1));
            if (!a->set) return luaL_error(L, "property '%s' is read-only", a->name.c_str());
            // Restores [obj, key, value], because the setter is told to read the new value from
            // index 3.
            lua_pop(L, 1);
            a->set(L, a->setStorage.get(), p, 3);
            return 0;
        }
        lua_pop(L, 1);
        if (!c->base) break;
        p = c->toBase(p);
        c = c->base;
    }
    return luaL_error(L, "cannot set unknown member '%s' of %s", KeyText(L, 2).c_str(), box->cls->name.c_str());
}

// __index of a class table: [class, key] -> [value]; upvalue 1 is the class.
int StaticIndex(lua_State* L) {
    const ClassInfo* cls = Upvalue(L);
    // Lua calls __index only after a raw miss in the class table itself, so static functions and
    // constants of the class never get here. What remains are its static properties and everything
    // static in its bases.
    for (const ClassInfo* c = cls; c; c = c->base) {
        int t = RawField(L, c->staticsRef, 2);
        if (t == LUA_TLIGHTUSERDATA) {
            const auto* a = static_cast<const Accessor*>(lua_touserdata(L, -1));
            if (!a->get) return luaL_error(L, "property '%s' is write-only", a->name.c_str());
            lua_settop(L, 2);
            return a->get(L, a->getStorage.get(), nullptr);
        }
        lua_pop(L, 1);
        // The class's own table has already missed, so only base tables are read. The read is raw:
        // going through the base's metatable would run this function again for the base and report
        // an unknown name under the base's name.
        if (c != cls) {  // statics of a base class are reachable through the derived class
            t = RawField(L, c->tableRef, 2);
            if (t != LUA_TNIL) return 1;
            lua_pop(L, 1);
        }
    }
    return luaL_error(L, "unknown static member '%s' of %s", KeyText(L, 2).c_str(), cls->name.c_str());
}

// __newindex of a class table: [class, key, value] -> [].
int StaticNewIndex(lua_State* L) {
    const ClassInfo* cls = Upvalue(L);
    for (const ClassInfo* c = cls; c; c = c->base) {
        const int t = RawField(L, c->staticsRef, 2);
        if (t == LUA_TLIGHTUSERDATA) {
            const auto* a = static_cast<const Accessor*>(lua_touserdata(L, -1));
            if (!a->set) return luaL_error(L, "property '%s' is read-only", a->name.c_str());
            lua_pop(L, 1);
            // Static properties have no object, so the setter gets a null pointer where an
            // instance setter gets self. A static property found in a base is set there and is
            // thus shared with the derived classes.
            a->set(L, a->setStorage.get(), nullptr, 3);
            return 0;
        }
        lua_pop(L, 1);
    }
    return luaL_error(L, "cannot set unknown static member '%s' of %s", KeyText(L, 2).c_str(), cls->name.c_str());
}

int ClassToString(lua_State* L) {
    lua_pushfstring(L, "class %s", Upvalue(L)->name.c_str());
    return 1;
}

// Finalizes the C++ content of a userdata; Lua frees the memory itself. A box without a class is
// empty, so a second call does nothing. destroyInline is set only for value copies and must run
// before the Box is destroyed, since it needs box->ptr. Objects under shared ownership are
// released by the Box destructor dropping its owner.
int BoxGc(lua_State* L) {
    auto* box = static_cast<Box*>(lua_touserdata(L, 1));
    if (!box || !box->cls) return 0;
    if (box->destroyInline) box->destroyInline(box->ptr);
    box->~Box();
    // A finalized userdata may still be reached by other finalizers; make it read as nothing.
    new (box) Box();
    return 0;
}

int BoxToString(lua_State* L) {
    Box* box = ToBox(L, 1);
    if (!box || !box->cls) return luaL_error(L, "bound object expected");
    // A control block marks an engine object, whose name may only be read through control->object
    // while it is alive. Everything else is shown by its address.
    if (box->control) {
        if (!box->Alive()) {
            lua_pushfstring(L, "%s: destroyed", box->cls->name.c_str());
        } else {
            lua_pushfstring(L, "%s (%s)", box->control->object->GetName().c_str(), box->cls->name.c_str());
        }
    } else {
        lua_pushfstring(L, "%s: %p", box->cls->name.c_str(), box->ptr);
    }
    return 1;
}

// Follows the registered base links and applies each toBase to the pointer, so the result is valid
// for the wanted type and not merely the same address. Returns null when the wanted type is
// neither the box's class nor one of its registered bases.
void* CastToIndex(const Box& box, std::type_index want) {
    void* p = box.ptr;
    for (const ClassInfo* c = box.cls; c;) {
        if (c->type == want) return p;
        if (!c->base) break;
        p = c->toBase(p);
        c = c->base;
    }
    return nullptr;
}

int EqualityThunk(lua_State* L) {
    const ClassInfo* cls = Upvalue(L);
    const Box* a = ToBox(L, 1);
    const Box* b = ToBox(L, 2);
    bool same = false;
    // Lua does not call __eq for two references to the same userdata, so this compares distinct
    // ones. Destroyed objects compare unequal to everything here. Both operands are cast to the
    // class that registered the comparison, so an operand of a derived class can be compared with
    // one of the base.
    if (a && b && cls->equal && a->Alive() && b->Alive()) {
        const void* pa = CastToIndex(*a, cls->type);
        const void* pb = CastToIndex(*b, cls->type);
        same = pa && pb && cls->equal(pa, pb);
    }
    lua_pushboolean(L, same ? 1 : 0);
    return 1;
}

template <int First>
int DispatchThunk(lua_State* L) {
    const auto* set = static_cast<const FunctionSet*>(lua_touserdata(L, lua_upvalueindex(1)));
    // Lua passes unary metamethods a second, dummy operand. Without the cut, -v would arrive with
    // two arguments and miss an overload that takes one.
    if (set->unary) lua_settop(L, First);
    return Dispatch(L, *set, First);
}

// Enum tables are empty proxies over their values, so that they stay read-only.
// [proxy, key] -> [value]; upvalue 1 holds the values, upvalue 2 the enum's name.
int EnumIndex(lua_State* L) {
    // The lookup consumes this copy, so the original key is still at index 2 for the error
    // message.
    lua_pushvalue(L, 2);                                           // [proxy, key, key]
    if (lua_rawget(L, lua_upvalueindex(1)) != LUA_TNIL) return 1;  // [proxy, key, values[key]]
    return luaL_error(L, "unknown value '%s' of enum %s", KeyText(L, 2).c_str(), lua_tostring(L, lua_upvalueindex(2)));
}

int EnumNewIndex(lua_State* L) { return luaL_error(L, "enum %s is read-only", lua_tostring(L, lua_upvalueindex(1))); }

// pairs(proxy) walks the values table: [..., next, values, nil].
int EnumPairs(lua_State* L) {
    lua_getglobal(L, "next");
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_pushnil(L);
    return 3;
}

LuaVm& Vm(lua_State* L) { return VmOf(L); }

// Chooses between two closures. A lone overload whose direct function was made for this first
// argument index is called straight away, with its storage as upvalue. Anything else goes through
// DispatchThunk with the set as upvalue, so the set must keep its address as long as the closure
// exists. AddFunction calls this again after each added overload, which replaces a direct closure
// by the dispatching one when the second overload arrives.
void PushSetClosure(lua_State* L, FunctionSet& set, int first) {
    const Overload& o = set.overloads.front();
    if (set.overloads.size() == 1 && !set.unary && o.directFirst == first) {
        lua_pushlightuserdata(L, const_cast<void*>(o.storage.get()));
        lua_pushcclosure(L, o.direct, 1);
        return;
    }
    lua_pushlightuserdata(L, &set);
    lua_pushcclosure(L, first == 1 ? &DispatchThunk<1> : &DispatchThunk<2>, 1);
}

bool IsUnaryMeta(std::string_view name) { return name == "__unm" || name == "__len" || name == "__bnot"; }

}  // namespace

// A class counts as deriving from itself, which SetBase relies on to refuse a class as its own
// base. A null argument gives false.
bool ClassInfo::DerivesFrom(const ClassInfo* other) const {
    for (const ClassInfo* c = this; c; c = c->base)
        if (c == other) return true;
    return false;
}

// __cxa_demangle returns a malloc'ed buffer, so it is copied and then freed. If demangling fails,
// the mangled name is returned.
std::string Demangle(const char* mangled) {
    int status = 0;
    char* d = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    if (status != 0 || !d) return mangled;
    std::string out(d);
    std::free(d);
    return out;
}

std::string ClassName(lua_State* L, const std::type_info& type) {
    if (const ClassInfo* c = Vm(L).Find(type)) return c->name;
    return Demangle(type.name());
}

// The message is passed as an argument to "%s", because percent signs in it would otherwise be
// read as formats. luaL_error does not return.
void Raise(lua_State* L, const std::string& message) {
    luaL_error(L, "%s", message.c_str());
    __builtin_unreachable();
}

// Turns a stack index into the argument number a script author counts. With first = 2, as for a
// method, index 3 becomes 3 - 2 + 1 = argument #2, while index 1 lies before first and is reported
// as a bad self.
std::string ArgMessage(const ArgError& e, int first, const std::string& name) {
    if (e.Index() < first) return "bad self for '" + name + "' (" + e.what() + ")";
    return "bad argument #" + std::to_string(e.Index() - first + 1) + " to '" + name + "' (" + e.what() + ")";
}

void RaiseArgError(lua_State* L, const ArgError& e, int first, const std::string& name) {
    Raise(L, ArgMessage(e, first, name));
}

// Leaves the table at a dotted path on the stack and creates what is missing. For "A.B" with no A,
// it makes _G.A, then A.B, and leaves B. A part that holds something other than a table is
// replaced by a new table. An empty path gives the globals table.
void PushPath(lua_State* L, std::string_view path) {
    lua_pushglobaltable(L);  // [t = _G]
    if (path.empty()) return;
    ForEachPathPart(path, [L](std::string_view part, bool) {
        lua_pushlstring(L, part.data(), part.size());  // [t, part]
        if (lua_rawget(L, -2) != LUA_TTABLE) {         // [t, t[part]]
            lua_pop(L, 1);                              // [t]
            lua_newtable(L);                            // [t, new]
            lua_pushlstring(L, part.data(), part.size());
            lua_pushvalue(L, -2);                       // [t, new, part, new]
            lua_rawset(L, -4);                          // [t, new]   t[part] = new
        }
        lua_remove(L, -2);                              // [t[part]]: the next t
        return true;
    });
}

// Pushes the value at a dotted global path by raw reads, nil when a part is missing.
void PushRawPath(lua_State* L, std::string_view path) {
    // Unlike PushPath this creates nothing. The check at the top of each round applies to the
    // value found so far: for "A.B" with A = 5, the 5 is replaced by nil and the walk stops. The
    // value at the end of the path may have any type.
    lua_pushglobaltable(L);  // [v = _G]
    ForEachPathPart(path, [L](std::string_view part, bool) {
        if (lua_type(L, -1) != LUA_TTABLE) {
            lua_pop(L, 1);
            lua_pushnil(L);  // [nil]: the path ends in nothing
            return false;
        }
        lua_pushlstring(L, part.data(), part.size());  // [v, part]
        lua_rawget(L, -2);                             // [v, v[part]]
        lua_remove(L, -2);                             // [v[part]]: the next v
        return true;
    });
}

// Pops the value on top of the stack and stores it at the path, creating parent tables as needed.
// For "engine.ui.Button" the last dot is at 9, so the parent is "engine.ui" and the key is
// "Button". The write is raw, which also allows a class table as parent although its __newindex
// refuses unknown names.
void SetPath(lua_State* L, std::string_view path) {
    const int value = lua_gettop(L);  // [..., value]
    const std::size_t dot = path.rfind('.');
    if (dot == std::string_view::npos) {
        lua_pushglobaltable(L);  // [..., value, _G]
    } else {
        PushPath(L, path.substr(0, dot));  // [..., value, parent]
    }
    const std::string_view last = dot == std::string_view::npos ? path : path.substr(dot + 1);
    lua_pushlstring(L, last.data(), last.size());
    lua_pushvalue(L, value);   // [..., value, parent, last, value]
    lua_rawset(L, -3);         // [..., value, parent]   parent[last] = value
    lua_settop(L, value - 1);  // [...]
}

// Returns the class for a C++ type, creating it on first use. Asking again with the same name
// returns the existing class, so bindings may be added in several places; another name for the
// same type, or a name already in use by another type, throws. The Lua stack is left as it was
// found.
ClassInfo& OpenClass(lua_State* L, std::type_index type, std::string_view luaName) {
    LuaVm& vm = Vm(L);
    if (luaName.empty()) throw std::invalid_argument("a bound class needs a Lua name");
    if (const auto it = vm.classes.find(type); it != vm.classes.end()) {
        if (it->second->name != luaName)
            throw std::logic_error("class " + it->second->name + " registered again as " + std::string(luaName));
        return *it->second;
    }
    const std::string name(luaName);
    if (vm.classesByName.count(name)) throw std::logic_error("Lua name " + name + " is taken by another class");

    auto owned = std::make_unique<ClassInfo>(type);
    ClassInfo* cls = owned.get();
    cls->name = name;
    const int top = lua_gettop(L);

    lua_newtable(L);
    cls->membersRef = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_newtable(L);
    cls->staticsRef = luaL_ref(L, LUA_REGISTRYINDEX);

    // Instance metatable.
    lua_newtable(L);
    lua_pushlightuserdata(L, cls);
    lua_rawsetp(L, -2, &kInstanceTag);
    lua_pushcfunction(L, &InstanceIndex);
    lua_setfield(L, -2, "__index");
    lua_pushcfunction(L, &InstanceNewIndex);
    lua_setfield(L, -2, "__newindex");
    lua_pushcfunction(L, &BoxGc);
    lua_setfield(L, -2, "__gc");
    lua_pushcfunction(L, &BoxToString);
    lua_setfield(L, -2, "__tostring");
    lua_pushlstring(L, name.data(), name.size());
    lua_setfield(L, -2, "__name");
    // Makes getmetatable return this string and setmetatable raise in scripts. The C API ignores
    // the field, so ToBox still sees the real metatable.
    lua_pushliteral(L, "bound object");
    lua_setfield(L, -2, "__metatable");
    cls->metaRef = luaL_ref(L, LUA_REGISTRYINDEX);

    // Class table and its metatable (statics, construction by call).
    lua_newtable(L);
    lua_newtable(L);
    lua_pushlightuserdata(L, cls);
    lua_rawsetp(L, -2, &kClassTag);
    lua_pushlightuserdata(L, cls);
    lua_pushcclosure(L, &StaticIndex, 1);
    lua_setfield(L, -2, "__index");
    lua_pushlightuserdata(L, cls);
    lua_pushcclosure(L, &StaticNewIndex, 1);
    lua_setfield(L, -2, "__newindex");
    lua_pushlightuserdata(L, cls);
    lua_pushcclosure(L, &ClassToString, 1);
    lua_setfield(L, -2, "__tostring");
    lua_setmetatable(L, -2);
    // A namespace table already at the path (nested classes registered first) keeps its contents.
    const int classTable = lua_gettop(L);
    PushRawPath(L, name);  // [..., class, old]
    // Another class's table at the path is not merged, since its functions belong to that class.
    // Only a plain namespace table is copied, so that with "A.B" registered before "A", B stays
    // reachable as A.B after the class table takes the place of the namespace.
    if (lua_type(L, -1) == LUA_TTABLE && !ClassAt(L, -1)) {
        lua_pushnil(L);                 // [..., class, old, nil]
        while (lua_next(L, -2)) {       // [..., class, old, k, v]
            lua_pushvalue(L, -2);       // [..., class, old, k, v, k]
            lua_insert(L, -2);          // [..., class, old, k, k, v]
            lua_rawset(L, classTable);  // [..., class, old, k]   class[k] = v
        }
    }
    lua_settop(L, classTable);  // [..., class]
    lua_pushvalue(L, -1);
    cls->tableRef = luaL_ref(L, LUA_REGISTRYINDEX);
    SetPath(L, name);  // [...]: the path holds the class table
    lua_settop(L, top);

    vm.classesByName[name] = cls;
    vm.classes.emplace(type, std::move(owned));
    // Cached results may name a less derived class than the one just registered, so they have to
    // be worked out again.
    vm.dynamicClasses.clear();
    return *cls;
}

ClassInfo& ExistingClass(lua_State* L, std::type_index type) {
    LuaVm& vm = Vm(L);
    const auto it = vm.classes.find(type);
    if (it == vm.classes.end()) throw std::logic_error("class not registered with Lua: " + Demangle(type.name()));
    return *it->second;
}

// Links a class to its single base. Repeating the same link does nothing, and a second, different
// base throws. The DerivesFrom check keeps the chain free of cycles, without which each walk over
// base would never end. depth is taken from the base at this moment, so link classes from the root
// downwards: ResolveClass compares depths to find the most derived class.
void SetBase(lua_State* L, ClassInfo& cls, const ClassInfo& base, void* (*toBase)(void*)) {
    if (cls.base == &base) return;
    if (cls.base) throw std::logic_error(cls.name + " already has the base " + cls.base->name);
    if (base.DerivesFrom(&cls)) throw std::logic_error(cls.name + " cannot derive from itself");
    cls.base = &base;
    cls.toBase = toBase;
    cls.depth = base.depth + 1;
    Vm(L).dynamicClasses.clear();
}

void AddFunction(lua_State* L, ClassInfo& cls, Slot slot, std::string_view name, Overload overload) {
    // The prefix keeps a static function and a method of the same name apart. HasStatic,
    // HasMethod, PushStatic and PushMethod build the same "s:" and "m:" keys, so a change here has
    // to be made there too.
    std::string key;
    switch (slot) {
        case Slot::Static: key = "s:"; break;
        case Slot::Method: key = "m:"; break;
        case Slot::Meta: key = "meta:"; break;
        case Slot::Ctor: key = "ctor:"; break;
    }
    key += name;
    FunctionSet& set = cls.functions[key];
    if (set.overloads.empty()) {
        set.name = slot == Slot::Ctor ? cls.name : cls.name + "." + std::string(name);
        set.unary = slot == Slot::Meta && IsUnaryMeta(name);
    }
    set.overloads.push_back(std::move(overload));
    // A raw lua_CFunction has no invoke and so cannot take part in matching. If the new overload
    // or an earlier one is raw, the new one is removed again before throwing, and the function
    // already visible in Lua keeps working.
    if (set.overloads.size() > 1) {
        for (const Overload& o : set.overloads) {
            if (!o.invoke) {
                set.overloads.pop_back();
                throw std::logic_error(set.name + ": a raw lua_CFunction cannot be overloaded");
            }
        }
    }
    const int top = lua_gettop(L);
    const std::string n(name);
    switch (slot) {
        case Slot::Static:
            lua_rawgeti(L, LUA_REGISTRYINDEX, cls.tableRef);
            lua_pushlstring(L, n.data(), n.size());
            PushSetClosure(L, set, 1);
            lua_rawset(L, -3);  // raw: the class table's __newindex refuses unknown names
            break;
        case Slot::Method:
            lua_rawgeti(L, LUA_REGISTRYINDEX, cls.membersRef);
            // Method arguments start at index 2, after self. Operators in the Meta slot start at 1
            // because their operands, self included, are all arguments to match.
            PushSetClosure(L, set, 2);
            lua_setfield(L, -2, n.c_str());
            break;
        case Slot::Meta:
            lua_rawgeti(L, LUA_REGISTRYINDEX, cls.metaRef);
            PushSetClosure(L, set, 1);
            lua_setfield(L, -2, n.c_str());
            break;
        // Construction is offered twice with the same set. Foo.New(5) has the stack [5] and starts
        // at 1, while Foo(5) goes through __call with [Foo, 5] and starts at 2; both give one
        // argument. A direct function fits one of the two starts at most, so at least one of them
        // dispatches.
        case Slot::Ctor:
            lua_rawgeti(L, LUA_REGISTRYINDEX, cls.tableRef);  // [class]
            lua_pushliteral(L, "New");
            PushSetClosure(L, set, 1);
            lua_rawset(L, -3);        // [class]   class.New = f
            lua_getmetatable(L, -1);  // [class, meta]
            lua_pushliteral(L, "__call");
            PushSetClosure(L, set, 2);  // the class table comes first
            lua_rawset(L, -3);          // [class, meta]   meta.__call = f
            break;
    }
    lua_settop(L, top);
}

void AddAccessor(lua_State* L, ClassInfo& cls, bool isStatic, std::string_view name, Accessor::GetFn get,
                 std::shared_ptr<const void> getStorage, Accessor::SetFn set, std::shared_ptr<const void> setStorage) {
    std::string key = (isStatic ? "s:" : "i:") + std::string(name);
    // Getter and setter may come in separate calls: the entry is found again and only the half
    // that was passed is replaced.
    Accessor& a = cls.accessors[key];
    a.name = cls.name + "." + std::string(name);
    if (get) {
        a.get = get;
        a.getStorage = std::move(getStorage);
    }
    if (set) {
        a.set = set;
        a.setStorage = std::move(setStorage);
    }
    const int top = lua_gettop(L);
    // Instance properties and methods share the members table, so the later registration of a name
    // is the one that scripts see.
    lua_rawgeti(L, LUA_REGISTRYINDEX, isStatic ? cls.staticsRef : cls.membersRef);
    lua_pushlstring(L, name.data(), name.size());
    lua_pushlightuserdata(L, &a);
    lua_rawset(L, -3);
    lua_settop(L, top);
}

// Stores the value on top of the stack in the class table and pops it. The raw write is needed
// because StaticNewIndex accepts only static properties.
void SetClassField(lua_State* L, const ClassInfo& cls, std::string_view name) {
    const int value = lua_gettop(L);                  // [..., value]
    lua_rawgeti(L, LUA_REGISTRYINDEX, cls.tableRef);  // [..., value, class]
    lua_pushlstring(L, name.data(), name.size());
    lua_pushvalue(L, value);                          // [..., value, class, name, value]
    lua_rawset(L, -3);                                // [..., value, class]   class[name] = value
    lua_settop(L, value - 1);                         // [...]
}

void SetEquality(lua_State* L, ClassInfo& cls, bool (*equal)(const void*, const void*)) {
    cls.equal = equal;
    const int top = lua_gettop(L);
    lua_rawgeti(L, LUA_REGISTRYINDEX, cls.metaRef);
    lua_pushlightuserdata(L, &cls);
    lua_pushcclosure(L, &EqualityThunk, 1);
    lua_setfield(L, -2, "__eq");
    lua_settop(L, top);
}

// Returns null for anything that is not a live binding: other types, userdata of other libraries
// without the private key, and boxes already emptied by BoxGc. A destroyed engine object still
// gives its Box, so callers check Alive() before using ptr. Both pushed values are popped before
// index is used again, which keeps negative indices valid.
Box* ToBox(lua_State* L, int index) {
    if (lua_type(L, index) != LUA_TUSERDATA) return nullptr;
    if (!lua_getmetatable(L, index)) return nullptr;  // [..., meta]
    lua_rawgetp(L, -1, &kInstanceTag);                // [..., meta, class or nil]
    const void* c = lua_touserdata(L, -1);
    lua_pop(L, 2);                                    // [...]
    if (!c) return nullptr;
    auto* box = static_cast<Box*>(lua_touserdata(L, index));
    return box->cls ? box : nullptr;
}

// Accepts an instance or a class table, and returns null for other values. The stack is unchanged.
const ClassInfo* ClassAt(lua_State* L, int index) {
    const int t = lua_type(L, index);
    if (t == LUA_TUSERDATA) {
        const Box* box = ToBox(L, index);
        return box ? box->cls : nullptr;
    }
    if (t != LUA_TTABLE || !lua_getmetatable(L, index)) return nullptr;  // [..., meta]
    lua_rawgetp(L, -1, &kClassTag);                                      // [..., meta, class or nil]
    const auto* c = static_cast<const ClassInfo*>(lua_touserdata(L, -1));
    lua_pop(L, 2);                                                       // [...]
    return c;
}

void* CastTo(const Box& box, const std::type_info& type) { return CastToIndex(box, std::type_index(type)); }

void* ArgPointer(lua_State* L, int index, const std::type_info& type, bool nullable) {
    // LUA_TNONE is below LUA_TNIL, so this covers a missing argument as well as nil.
    if (lua_type(L, index) <= LUA_TNIL) {
        if (nullable) return nullptr;
        ThrowTypeError(L, index, ClassName(L, type));
    }
    Box* box = ToBox(L, index);
    if (!box) ThrowTypeError(L, index, ClassName(L, type));
    // Tested before the cast, so a destroyed object is reported as destroyed even if its class
    // would not fit either.
    if (!box->Alive()) throw ArgError(index, "object destroyed");
    void* p = CastTo(*box, type);
    if (!p) ThrowTypeError(L, index, ClassName(L, type));
    return p;
}

// Does not look at Alive(): a destroyed object still matches its class, so the overload is chosen
// and reading the argument then reports "object destroyed" instead of a missing overload. nil
// scores lower than a real object.
int MatchClass(lua_State* L, int index, const std::type_info& type, bool nullable) {
    if (lua_type(L, index) <= LUA_TNIL) return nullable ? kConvertible : kNoMatch;
    Box* box = ToBox(L, index);
    if (!box) return kNoMatch;
    return CastTo(*box, type) ? kExact : kNoMatch;
}

// The result points into the Box, so it is valid only while the userdata is alive; copy the
// shared_ptr to keep the object. Engine objects pushed by plain pointer and value copies have no
// owner and are refused.
const std::shared_ptr<void>* ArgOwner(lua_State* L, int index, const std::type_info& type, void*& ptr) {
    ptr = ArgPointer(L, index, type, true);
    if (!ptr) return nullptr;
    Box* box = ToBox(L, index);
    if (!box->owner) throw ArgError(index, box->cls->name + " is not held by shared ownership");
    return &box->owner;
}

void* ArgHandle(lua_State* L, int index, const std::type_info& type) {
    if (lua_type(L, index) <= LUA_TNIL) return nullptr;
    Box* box = ToBox(L, index);
    if (!box) ThrowTypeError(L, index, ClassName(L, type));
    // The type is checked before the object's state, so a wrong class raises even when the object
    // is destroyed. Only an object of the right class reads as null after destruction.
    void* p = CastTo(*box, type);
    if (!p) ThrowTypeError(L, index, ClassName(L, type));
    return box->Alive() ? p : nullptr;
}

void* SelfPointer(lua_State* L, const std::type_info& type) {
    Box* box = ToBox(L, 1);
    if (!box) {
        // Calling obj.Move(5) puts 5 where self belongs, which is why the message mentions the
        // colon.
        throw ArgError(1, ClassName(L, type) + " expected, got " + TypeNameAt(L, 1) + " (methods are called with ':')");
    }
    if (!box->Alive()) throw ArgError(1, "object destroyed");
    void* p = CastTo(*box, type);
    if (!p) ThrowTypeError(L, 1, ClassName(L, type));
    return p;
}

bool PushCached(lua_State* L, const void* key) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, Vm(L).objectCacheRef);  // [..., cache]
    // The key must be the one PushNewBox stored. A hit gives scripts the same userdata again, so
    // an object compares equal to itself and works as a table key. On a miss the stack is left
    // unchanged.
    if (lua_rawgetp(L, -1, key) == LUA_TUSERDATA) {            // [..., cache, cache[key]]
        lua_remove(L, -2);                                     // [..., box]
        return true;
    }
    lua_pop(L, 2);  // [...]
    return false;
}

Box& PushNewBox(lua_State* L, const ClassInfo& cls, void* ptr, const void* key, std::shared_ptr<void> owner,
                std::shared_ptr<engine::detail::ObjectControl> control) {
    void* mem = lua_newuserdata(L, sizeof(Box));
    // The Box is constructed before the metatable is set, so __gc can never run on uninitialised
    // memory. A null key leaves the userdata out of the cache.
    Box* box = new (mem) Box{ptr, &cls, std::move(owner), std::move(control), nullptr};
    lua_rawgeti(L, LUA_REGISTRYINDEX, cls.metaRef);
    lua_setmetatable(L, -2);  // [..., box]
    if (key) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, Vm(L).objectCacheRef);  // [..., box, cache]
        lua_pushvalue(L, -2);                                     // [..., box, cache, box]
        lua_rawsetp(L, -2, key);                                  // [..., box, cache]   cache[key] = box
        lua_pop(L, 1);                                            // [..., box]
    }
    return *box;
}

// Box and value share one allocation: if Box took 64 bytes and the value 12, the block would be 76
// bytes with the value at offset 64. Copies are not cached, so pushing the same value twice gives
// two userdata that are equal only through a registered __eq.
void PushValueCopy(lua_State* L, const ClassInfo& cls, const void* value) {
    void* mem = lua_newuserdata(L, sizeof(Box) + cls.valueSize);
    void* inlineValue = static_cast<char*>(mem) + sizeof(Box);
    auto* box = new (mem) Box();  // empty until the copy succeeded, so a throwing copy leaves nothing to undo
    cls.copyValue(inlineValue, value);
    box->ptr = inlineValue;
    box->cls = &cls;
    box->destroyInline = cls.destroyValue;
    // Set last, so that __gc runs only on a box whose value has been fully copied.
    lua_rawgeti(L, LUA_REGISTRYINDEX, cls.metaRef);
    lua_setmetatable(L, -2);
}

// Picks the class under which an object appears in Lua and sets ptr to match it. The registered
// dynamic type is preferred, then, for engine objects, the deepest registered class the object
// belongs to, and finally the static type. With A and B : A registered and an object of
// unregistered C : B held as A*, the result is B. Throws when not even the static type is
// registered.
const ClassInfo* ResolveClass(lua_State* L, const std::type_info& staticType, const std::type_info& dynamicType,
                              void* staticPtr, void* completePtr, Object* object, void*& ptr) {
    LuaVm& vm = Vm(L);
    const ClassInfo* st = vm.Find(staticType);
    const ClassInfo* cls = nullptr;
    if (dynamicType != staticType) {
        const std::type_index dyn(dynamicType);
        if (const auto it = vm.dynamicClasses.find(dyn); it != vm.dynamicClasses.end()) {
            cls = it->second;
        } else {
            cls = vm.Find(dynamicType);
            if (cls && st && !cls->DerivesFrom(st)) cls = nullptr;  // registered without its base: keep the static type
            if (!cls && object) {
                // An unregistered class: the most derived registered class the object is.
                for (const auto& [t, c] : vm.classes) {
                    if (!c->fromObject || (st && !c->DerivesFrom(st))) continue;
                    // Classes of equal or smaller depth cannot improve the result, so their cast
                    // is skipped.
                    if (cls && c->depth <= cls->depth) continue;
                    if (c->fromObject(object)) cls = c.get();
                }
            }
            // A null result is stored too, so a type with no better class is not searched for on
            // each push.
            vm.dynamicClasses[dyn] = cls;
        }
    }
    if (!cls || cls == st) {
        if (!st) throw std::logic_error("class not registered with Lua: " + Demangle(staticType.name()));
        ptr = staticPtr;
        return st;
    }
    // An exact match describes the complete object. A class chosen by the search is only a part of
    // it, so its pointer has to come from that class's own cast.
    ptr = cls->type == std::type_index(dynamicType) ? completePtr : cls->fromObject(object);
    return cls;
}

// Calls the overload that fits the arguments best. With first = 2 and three values on the stack
// there are 3 - 2 + 1 = 2 arguments, and overloads that do not accept that count are skipped
// before matching.
int Dispatch(lua_State* L, const FunctionSet& set, int first) {
    const int nargs = lua_gettop(L) - first + 1;
    const Overload* best = nullptr;
    int bestScore = kNoMatch;
    for (const Overload& o : set.overloads) {
        if (nargs < o.minArgs || nargs > o.maxArgs) continue;
        if (!o.invoke) return o.direct(L);
        const int score = o.match(L, first, nargs);
        // The strict comparison lets the overload registered first win a tie. Starting from
        // kNoMatch means an overload that does not match is never selected.
        if (score > bestScore) {
            best = &o;
            bestScore = score;
        }
    }
    if (!best) {
        std::string types;
        for (int i = first; i <= lua_gettop(L); ++i) {
            if (!types.empty()) types += ", ";
            // Integer and float are named separately, since Lua calls both "number" and the
            // message would hide why an overload was refused.
            types += lua_type(L, i) == LUA_TNUMBER ? (lua_isinteger(L, i) ? "integer" : "float") : TypeNameAt(L, i);
        }
        Raise(L, "no overload of '" + set.name + "' takes (" + types + ")");
    }
    return best->invoke(L, best->storage.get(), first);
}

void PushEnumTable(lua_State* L, const std::vector<std::pair<std::string, lua_Integer>>& values,
                   const std::string& name) {
    // The proxy stays empty so that each read and write misses and reaches the metamethods. If the
    // values were in the proxy itself, assigning to an existing name would bypass __newindex.
    lua_newtable(L);  // [proxy]
    lua_createtable(L, 0, static_cast<int>(values.size()));
    const int items = lua_gettop(L);  // [proxy, items]
    for (const auto& [n, v] : values) {
        lua_pushinteger(L, v);
        lua_setfield(L, items, n.c_str());
    }
    lua_createtable(L, 0, 4);  // [proxy, items, meta]
    lua_pushvalue(L, items);
    lua_pushstring(L, name.c_str());
    lua_pushcclosure(L, &EnumIndex, 2);
    lua_setfield(L, -2, "__index");
    lua_pushstring(L, name.c_str());
    lua_pushcclosure(L, &EnumNewIndex, 1);
    lua_setfield(L, -2, "__newindex");
    lua_pushvalue(L, items);
    lua_pushcclosure(L, &EnumPairs, 1);
    lua_setfield(L, -2, "__pairs");
    lua_pushliteral(L, "enum");
    lua_setfield(L, -2, "__metatable");
    lua_setmetatable(L, -3);  // [proxy, items]
    lua_pop(L, 1);            // [proxy]
}

}  // namespace engine::lua::detail

namespace engine::lua {

using detail::ClassInfo;

// Returns null for an unknown name. The ClassInfo belongs to the VM's classes map, so the caller
// must not delete it.
const ClassInfo* FindClass(lua_State* L, std::string_view luaName) {
    const auto& byName = detail::VmOf(L).classesByName;
    const auto it = byName.find(std::string(luaName));
    return it == byName.end() ? nullptr : it->second;
}

const ClassInfo* ClassOf(lua_State* L, int index) { return detail::ClassAt(L, index); }

// Looks at registered static functions, in the class and its bases. Static properties and fields
// set by SetClassField are not counted.
bool HasStatic(const ClassInfo& cls, std::string_view name) {
    const std::string key = "s:" + std::string(name);
    for (const ClassInfo* c = &cls; c; c = c->base)
        if (c->functions.count(key)) return true;
    return false;
}

bool HasMethod(const ClassInfo& cls, std::string_view name) {
    const std::string key = "m:" + std::string(name);
    for (const ClassInfo* c = &cls; c; c = c->base)
        if (c->functions.count(key)) return true;
    return false;
}

// Pushes the function from the nearest class that registered it and returns true, or pushes
// nothing and returns false. The value is read from the class table, so it is what Lua holds under
// that name at the time of the call.
bool PushStatic(lua_State* L, const ClassInfo& cls, std::string_view name) {
    const std::string key = "s:" + std::string(name);
    for (const ClassInfo* c = &cls; c; c = c->base) {
        if (!c->functions.count(key)) continue;
        lua_rawgeti(L, LUA_REGISTRYINDEX, c->tableRef);
        lua_pushlstring(L, name.data(), name.size());
        lua_rawget(L, -2);
        lua_remove(L, -2);
        return true;
    }
    return false;
}

// Pushes the function only; the caller has to pass the object as first argument, because method
// arguments are read from index 2.
bool PushMethod(lua_State* L, const ClassInfo& cls, std::string_view name) {
    const std::string key = "m:" + std::string(name);
    for (const ClassInfo* c = &cls; c; c = c->base) {
        if (!c->functions.count(key)) continue;
        lua_rawgeti(L, LUA_REGISTRYINDEX, c->membersRef);
        lua_pushlstring(L, name.data(), name.size());
        lua_rawget(L, -2);
        lua_remove(L, -2);
        return true;
    }
    return false;
}

// Expects nargs arguments on top of the stack and replaces them with the results, whose count it
// returns. With two other values below and two arguments, pushing the function makes the top 5, so
// base is 5 - 2 - 1 = 2; if the top is 4 after the call, there are two results. Errors in the
// called function propagate, as lua_call does not catch them.
int CallStatic(lua_State* L, const ClassInfo& cls, std::string_view name, int nargs) {
    if (!PushStatic(L, cls, name)) {
        return luaL_error(L, "%s has no static function '%s'", cls.name.c_str(), std::string(name).c_str());
    }
    // The function was pushed above its arguments, but lua_call needs it below them.
    lua_insert(L, -(nargs + 1));
    const int base = lua_gettop(L) - nargs - 1;
    lua_call(L, nargs, LUA_MULTRET);
    return lua_gettop(L) - base;
}

}  // namespace engine::lua
