/*
 * Lists names by walking the live Lua tables along with the binder's records. Catalog derives the
 * root tables from the registered class names, lets one Walker descend from each, then does the
 * same with what require returns for the given modules. The walker expects its table at the top of
 * the stack and restores that top after each member. Its set of visited tables spans all the
 * walks, so a table reachable by two paths is expanded under the first one.
 */
#include "engine/lua/Catalog.h"

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string_view>

#include "engine/lua/ClassInfo.h"
#include "engine/lua/LuaEnv.h"
#include "engine/lua/LuaVm.h"

namespace engine::lua {
namespace {

using detail::ClassInfo;

// luaL_getmetafield pushes nothing when it returns LUA_TNIL, so the early return has nothing to
// pop. The type is tested first because lua_tostring gives null for a value such as a table, and
// string_view cannot take null.
bool IsEnum(lua_State* L, int index) {
    if (luaL_getmetafield(L, index, "__metatable") == LUA_TNIL) return false;
    const bool isEnum = lua_type(L, -1) == LUA_TSTRING && std::string_view(lua_tostring(L, -1)) == "enum";
    lua_pop(L, 1);
    return isEnum;
}

std::string ValueText(lua_State* L, int index) {
    switch (lua_type(L, index)) {
        case LUA_TSTRING: return "\"" + std::string(lua_tostring(L, index)) + "\"";
        case LUA_TNUMBER:
        case LUA_TBOOLEAN: {
            std::size_t n = 0;
            // Pushes a new string and leaves the original alone, where lua_tostring would turn a
            // number into a string in place. The text is copied before the pop, after which Lua
            // may free it.
            const char* s = luaL_tolstring(L, index, &n);
            std::string out(s, n);
            lua_pop(L, 1);
            return out;
        }
        default: return luaL_typename(L, index);
    }
}

class Walker {
public:
    explicit Walker(lua_State* L) : m_L(L) {}

    // The table (namespace, class table or module) at the top of the stack, reached as path.
    void Table(const std::string& path, bool isModule) {
        const int t = lua_gettop(m_L);
        // Marked before descending, so tables that refer to themselves or to each other end the
        // recursion.
        if (!m_seen.insert(lua_topointer(m_L, t)).second) return;
        const ClassInfo* cls = detail::ClassAt(m_L, t);
        if (cls) Class(*cls, path);
        if (isModule) Add(path, "module");
        if (IsEnum(m_L, t)) {
            Enum(path);
            return;
        }
        // Keys are gathered and sorted before a value is visited, so the path that first reaches a
        // shared table does not depend on hash order.
        std::vector<std::string> keys;
        lua_pushnil(m_L);
        while (lua_next(m_L, t)) {
            lua_pop(m_L, 1);
            // The type test matters: lua_tostring would convert a numeric key in place and confuse
            // lua_next.
            if (lua_type(m_L, -1) == LUA_TSTRING) keys.emplace_back(lua_tostring(m_L, -1));
        }
        std::sort(keys.begin(), keys.end());
        for (const std::string& key : keys) {
            // A static Bar sits in the table as Bar and in functions as s:Bar; without this it
            // would be listed again as a plain function.
            if (cls && (cls->functions.count("s:" + key) || (key == "New" && cls->functions.count("ctor:New")))) {
                continue;  // listed with the class
            }
            lua_pushlstring(m_L, key.data(), key.size());
            lua_rawget(m_L, t);
            Value(path + "." + key);
            lua_settop(m_L, t);
        }
    }

    // Moves the entries out, so call it once, after the last walk.
    std::vector<CatalogEntry> Take() {
        std::sort(m_entries.begin(), m_entries.end(), [](const CatalogEntry& a, const CatalogEntry& b) {
            return a.path != b.path ? a.path < b.path : a.kind < b.kind;
        });
        return std::move(m_entries);
    }

private:
    void Add(std::string path, std::string kind, std::string detail = {}) {
        m_entries.push_back({std::move(path), std::move(kind), std::move(detail)});
    }

    void Value(const std::string& path) {
        switch (lua_type(m_L, -1)) {
            case LUA_TTABLE: Table(path, false); break;
            case LUA_TFUNCTION: Add(path, "function"); break;
            default: Add(path, "const", ValueText(m_L, -1)); break;
        }
    }

    void Enum(const std::string& path) {
        Add(path, "enum");
        // The proxy's __pairs walks the values.
        const int t = lua_gettop(m_L);
        std::vector<std::pair<std::string, std::string>> values;
        lua_getglobal(m_L, "pairs");
        lua_pushvalue(m_L, t);
        lua_call(m_L, 1, 3);
        while (true) {
            // Each push shifts the top by one, so -3 copies the iterator, the state and the
            // control value in turn, and the originals stay for the next round.
            lua_pushvalue(m_L, -3);
            lua_pushvalue(m_L, -3);
            lua_pushvalue(m_L, -3);
            lua_call(m_L, 2, 2);
            if (lua_isnil(m_L, -2)) {
                lua_pop(m_L, 2);
                break;
            }
            values.emplace_back(lua_tostring(m_L, -2), ValueText(m_L, -1));
            lua_pop(m_L, 1);
            lua_replace(m_L, -2);  // the key drives the next step
        }
        lua_settop(m_L, t);
        for (auto& [name, value] : values) Add(path + "." + name, "value", value);
    }

    void Class(const ClassInfo& cls, const std::string& path) {
        Add(path, "class", cls.base ? cls.base->name : std::string());
        // A class registered as velko.Foo but reached as velko.Bar gets an alias entry at
        // velko.Bar whose detail is velko.Foo.
        if (cls.name != path) Add(path, "alias", cls.name);
        // Gives one entry per key however many overloads its set holds: m:Baz becomes a single
        // method Baz.
        for (const auto& [key, set] : cls.functions) {
            const std::size_t colon = key.find(':');
            const std::string prefix = key.substr(0, colon);
            const std::string name = key.substr(colon + 1);
            if (prefix == "s") Add(path + "." + name, "static");
            if (prefix == "m") Add(path + "." + name, "method");
            if (prefix == "meta") Add(path + "." + name, "meta");
            if (prefix == "ctor") Add(path + ".New", "ctor");
        }
        for (const auto& [key, a] : cls.accessors) {
            // Drops the two-character prefix, the kind letter and its colon.
            const std::string name = key.substr(2);
            const std::string access = std::string(a.get ? "r" : "") + (a.set ? "w" : "");
            Add(path + "." + name, key[0] == 's' ? "static-property" : "property", access);
        }
    }

    lua_State* m_L;
    std::set<const void*> m_seen;
    std::vector<CatalogEntry> m_entries;
};

}  // namespace

std::vector<CatalogEntry> Catalog(LuaEnv& env, const std::vector<std::string>& modules) {
    lua_State* L = env.State();
    if (!L) throw std::logic_error("Catalog: the Lua VM is closed");
    const int top = lua_gettop(L);
    // The global tables that hold bound classes.
    std::set<std::string> roots;
    // velko.Foo yields velko; a name without a dot is kept whole, since find returns npos.
    for (const auto& [name, cls] : detail::VmOf(L).classesByName) roots.insert(name.substr(0, name.find('.')));
    Walker walker(L);
    for (const std::string& root : roots) {
        lua_pushglobaltable(L);
        lua_pushlstring(L, root.data(), root.size());
        // A raw read, so a metatable on the globals cannot step in.
        lua_rawget(L, -2);
        lua_remove(L, -2);
        if (lua_type(L, -1) == LUA_TTABLE) walker.Table(root, false);
        lua_settop(L, top);
    }
    for (const std::string& module : modules) {
        lua_getglobal(L, "require");
        lua_pushlstring(L, module.data(), module.size());
        if (lua_pcall(L, 1, 1, 0) != LUA_OK) {
            // Copied before the stack is reset, as Lua may then free the string. An error object
            // with no text form becomes "error".
            const std::string message = lua_tostring(L, -1) ? lua_tostring(L, -1) : "error";
            lua_settop(L, top);
            throw std::runtime_error("Catalog: require '" + module + "' failed: " + message);
        }
        // A module that returns something other than a table adds no entries.
        if (lua_type(L, -1) == LUA_TTABLE) walker.Table(module, true);
        lua_settop(L, top);
    }
    return walker.Take();
}

}  // namespace engine::lua
