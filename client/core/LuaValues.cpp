/*
 * Turns the arguments of a Lua call into formatter values, one per argument and in the same order,
 * choosing the conversion by Lua type.
 */
#include "client/core/LuaValues.h"

#include <cstddef>
#include <cstdint>

namespace velko {

std::vector<engine::FormatValue> FormatValues(const engine::lua::Args& args) {
    std::vector<engine::FormatValue> out;
    // Only a lone nil gives an empty list; two nils give two null values.
    if (args.Count() == 0 || (args.Count() == 1 && args.Type(0) == LUA_TNIL)) return out;
    lua_State* L = args.State();
    out.reserve(static_cast<std::size_t>(args.Count()));
    for (int i = 0; i < args.Count(); ++i) {
        const int index = args.Index(i);
        switch (lua_type(L, index)) {
            case LUA_TNIL:
                out.emplace_back();
                break;
            case LUA_TBOOLEAN:
                out.emplace_back(lua_toboolean(L, index) != 0);
                break;
            case LUA_TNUMBER:
                // Tested first because a double cannot hold every 64-bit integer: 9007199254740993
                // would become 9007199254740992.
                if (lua_isinteger(L, index))
                    out.emplace_back(static_cast<std::int64_t>(lua_tointeger(L, index)));
                else
                    out.emplace_back(static_cast<double>(lua_tonumber(L, index)));
                break;
            case LUA_TSTRING: {
                std::size_t n = 0;
                // The length is passed along, so text with embedded zero bytes stays whole.
                const char* s = lua_tolstring(L, index, &n);
                out.emplace_back(std::string(s, n));
                break;
            }
            default: {
                std::size_t n = 0;
                const char* s = luaL_tolstring(L, index, &n);
                out.emplace_back(std::string(s, n));
                // luaL_tolstring pushes its result, which is copied above before this pop releases
                // it.
                lua_pop(L, 1);
                break;
            }
        }
    }
    return out;
}

}  // namespace velko
