// The scripts' "rapidjson" module decoding outside text, and encoding what it decoded.
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>

#include "engine/lua/NativeModules.h"
#include "fuzz/FuzzInput.h"

namespace {

lua_State* State() {
    static lua_State* const L = [] {
        lua_State* s = luaL_newstate();
        luaL_openlibs(s);
        luaL_requiref(s, "rapidjson", luaopen_rapidjson, 1);
        lua_pop(s, 1);
        luaL_dostring(s, "function roundtrip(text) return rapidjson.encode(rapidjson.decode(text)) end");
        return s;
    }();
    return L;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    lua_State* L = State();
    lua_getglobal(L, "roundtrip");
    const auto text = fuzz::Text(data, size);
    lua_pushlstring(L, text.data(), text.size());
    (void)lua_pcall(L, 1, 1, 0);  // a Lua error is the module's answer to bad input
    lua_settop(L, 0);
    lua_gc(L, LUA_GCSTEP, 0);
    return 0;
}
