#pragma once
// The five native Lua modules the scripts use. Each open function pushes its module table (what `require`
// returns); the host registers them in package.preload. Their Lua API is described in docs/lua-modules.md.

struct lua_State;

int luaopen_pb(lua_State* L);         // protocol-buffer messages from a loaded descriptor set
int luaopen_fixmath(lua_State* L);    // deterministic 16.16 fixed-point numbers
int luaopen_pathing(lua_State* L);    // A* on a grid of walkable cells
int luaopen_cutil(lua_State* L);      // millisecond clock, split, trim, bit helpers
int luaopen_rapidjson(lua_State* L);  // JSON encode/decode

namespace engine {

class LuaEnv;

namespace lua {

// Registers the five modules in package.preload, in the host's order: "pb", "fixmath", "pathing", "cutil",
// "rapidjson".
void AddNativeModules(LuaEnv& env);

}  // namespace lua
}  // namespace engine
