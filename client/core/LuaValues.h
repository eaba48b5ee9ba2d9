#pragma once
// Conversions the Lua faces of the core folders share: the values after a format, and tables of string keys and
// string values. For Bindings.cpp files only (this header brings the Lua API).

#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/base/Format.h"
#include "engine/lua/Class.h"

namespace velko {

// A Lua table of string keys and string values (form data, query tables); nil reads as an empty table.
struct StringTable {
    std::map<std::string, std::string> values;
};

// The values after a format as the formatter's arguments. None, or a single nil, is a null array. Numbers keep
// their Lua subtype (so 5 and 5.0 both print "5"); tables and objects print as tostring shows them.
std::vector<engine::FormatValue> FormatValues(const engine::lua::Args& args);

}  // namespace velko

namespace engine::lua {

namespace detail {
template <>
struct IsSpecialClass<velko::StringTable> : std::true_type {};
}  // namespace detail

template <>
struct Convert<velko::StringTable> {
    using StringTable = velko::StringTable;
    static void Push(lua_State* L, const StringTable& t) {
        lua_createtable(L, 0, static_cast<int>(t.values.size()));  // [..., t]
        for (const auto& [k, v] : t.values) {
            lua_pushlstring(L, k.data(), k.size());
            lua_pushlstring(L, v.data(), v.size());  // [..., t, k, v]
            lua_rawset(L, -3);                       // [..., t]   t[k] = v
        }
    }
    static StringTable Get(lua_State* L, int i) {
        StringTable out;
        if (lua_type(L, i) <= LUA_TNIL) return out;
        if (lua_type(L, i) != LUA_TTABLE) detail::ThrowTypeError(L, i, "table");
        lua_pushnil(L);                // [..., nil]
        while (lua_next(L, i) != 0) {  // [..., k, v]
            // lua_tolstring would turn a number key into a string and confuse lua_next: test the types first.
            if (lua_type(L, -2) != LUA_TSTRING || lua_type(L, -1) != LUA_TSTRING) {
                lua_pop(L, 2);
                throw ArgError(i, "a table of string keys and string values expected");
            }
            std::size_t kn = 0;
            std::size_t vn = 0;
            const char* k = lua_tolstring(L, -2, &kn);
            const char* v = lua_tolstring(L, -1, &vn);
            out.values.emplace(std::string(k, kn), std::string(v, vn));
            lua_pop(L, 1);  // [..., k]: lua_next's next key
        }
        return out;
    }
    static int Match(lua_State* L, int i) {
        const int t = lua_type(L, i);
        if (t == LUA_TTABLE) return kExact;
        return t <= LUA_TNIL ? kConvertible : kNoMatch;
    }
};

}  // namespace engine::lua
