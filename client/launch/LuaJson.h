#pragma once
// A JSON value as it crosses into and out of Lua: objects and arrays as tables, null as nil, integers and floats
// as Lua numbers of the same kind. Lua tables whose keys are exactly 1..n read as arrays, any other table as an
// object (number keys as their text; an empty table is an object). Functions, userdata and threads, and tables
// nested deeper than 64 levels or holding themselves, are a Lua error. Needs no Lua header.

#include <nlohmann/json.hpp>

#include "engine/lua/Convert.h"

namespace qirn {

struct LuaJsonValue {
    nlohmann::json value;
};

}  // namespace qirn

namespace engine::lua {

template <>
struct Convert<qirn::LuaJsonValue> {
    static void Push(lua_State* L, const qirn::LuaJsonValue& v);
    static qirn::LuaJsonValue Get(lua_State* L, int index);
    static int Match(lua_State* L, int index);
};

}  // namespace engine::lua
