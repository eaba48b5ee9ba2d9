/*
 * Pairs each native open function with the name scripts pass to require; the functions are handed
 * over, not called here.
 */
#include "engine/lua/LuaEnv.h"
#include "engine/lua/NativeModules.h"

namespace engine::lua {

void AddNativeModules(LuaEnv& env) {
    env.AddPreload("pb", &luaopen_pb);
    env.AddPreload("fixmath", &luaopen_fixmath);
    env.AddPreload("pathing", &luaopen_pathing);
    env.AddPreload("cutil", &luaopen_cutil);
    env.AddPreload("rapidjson", &luaopen_rapidjson);
}

}  // namespace engine::lua
