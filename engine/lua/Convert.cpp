#include "engine/lua/Convert.h"

#include <lauxlib.h>
#include <lua.h>

#include <cmath>

#include "engine/lua/ClassInfo.h"

namespace engine::lua::detail {

namespace {

constexpr double kTwo63 = 9223372036854775808.0;
constexpr double kTwo64 = 18446744073709551616.0;

std::string Describe(lua_State* L, int index) {
    if (lua_isinteger(L, index)) return std::to_string(lua_tointeger(L, index));
    lua_Number d = lua_tonumber(L, index);
    lua_pushfstring(L, "%f", d);
    std::string s = lua_tostring(L, -1);
    lua_pop(L, 1);
    return s;
}

[[noreturn]] void ThrowRange(lua_State* L, int index, const std::string& range) {
    throw ArgError(index, "number " + Describe(L, index) + " out of range " + range);
}

}  // namespace

LuaType TypeAt(lua_State* L, int index) { return static_cast<LuaType>(lua_type(L, index)); }
int Top(lua_State* L) { return lua_gettop(L); }
void SetTop(lua_State* L, int top) { lua_settop(L, top); }
int AbsIndex(lua_State* L, int index) { return lua_absindex(L, index); }

std::string TypeNameAt(lua_State* L, int index) {
    if (lua_type(L, index) == LUA_TNONE) return "no value";
    if (const ClassInfo* cls = ClassAt(L, index)) {
        return lua_type(L, index) == LUA_TTABLE ? cls->name + " (class)" : cls->name;
    }
    return luaL_typename(L, index);
}

void ThrowTypeError(lua_State* L, int index, std::string_view expected) {
    throw ArgError(index, std::string(expected) + " expected, got " + TypeNameAt(L, index));
}

void PushNil(lua_State* L) { lua_pushnil(L); }
void PushBoolean(lua_State* L, bool value) { lua_pushboolean(L, value ? 1 : 0); }
void PushInteger(lua_State* L, std::int64_t value) { lua_pushinteger(L, static_cast<lua_Integer>(value)); }
void PushNumber(lua_State* L, double value) { lua_pushnumber(L, value); }
void PushString(lua_State* L, std::string_view bytes) { lua_pushlstring(L, bytes.data(), bytes.size()); }

bool GetBoolean(lua_State* L, int index) {
    if (lua_type(L, index) != LUA_TBOOLEAN) ThrowTypeError(L, index, "boolean");
    return lua_toboolean(L, index) != 0;
}

std::int64_t GetInteger(lua_State* L, int index, std::int64_t min, std::int64_t max) {
    if (lua_type(L, index) != LUA_TNUMBER) ThrowTypeError(L, index, "number");
    std::int64_t v;
    if (lua_isinteger(L, index)) {
        v = lua_tointeger(L, index);
    } else {
        const double d = lua_tonumber(L, index);
        if (std::isnan(d) || d != std::floor(d)) throw ArgError(index, "number has no integer representation");
        if (!(d >= -kTwo63 && d < kTwo63)) ThrowRange(L, index, "for a 64-bit integer");
        v = static_cast<std::int64_t>(d);
    }
    if (v < min || v > max) ThrowRange(L, index, "[" + std::to_string(min) + ", " + std::to_string(max) + "]");
    return v;
}

std::uint64_t GetUnsigned(lua_State* L, int index, std::uint64_t max) {
    if (lua_type(L, index) != LUA_TNUMBER) ThrowTypeError(L, index, "number");
    const std::string range = "[0, " + std::to_string(max) + "]";
    std::uint64_t v;
    if (lua_isinteger(L, index)) {
        const lua_Integer i = lua_tointeger(L, index);
        if (i < 0) ThrowRange(L, index, range);
        v = static_cast<std::uint64_t>(i);
    } else {
        const double d = lua_tonumber(L, index);
        if (std::isnan(d) || d != std::floor(d)) throw ArgError(index, "number has no integer representation");
        if (!(d >= 0 && d < kTwo64)) ThrowRange(L, index, range);
        v = static_cast<std::uint64_t>(d);
    }
    if (v > max) ThrowRange(L, index, range);
    return v;
}

double GetNumber(lua_State* L, int index) {
    if (lua_type(L, index) != LUA_TNUMBER) ThrowTypeError(L, index, "number");
    return lua_tonumber(L, index);
}

std::string_view GetString(lua_State* L, int index) {
    if (lua_type(L, index) != LUA_TSTRING) ThrowTypeError(L, index, "string");
    std::size_t n = 0;
    const char* s = lua_tolstring(L, index, &n);
    return {s, n};
}

int MatchInteger(lua_State* L, int index) {
    if (lua_type(L, index) != LUA_TNUMBER) return kNoMatch;
    if (lua_isinteger(L, index)) return kExact;
    const double d = lua_tonumber(L, index);
    return (d == std::floor(d) && d >= -kTwo63 && d < kTwo63) ? kConvertible : kNoMatch;
}

int MatchNumber(lua_State* L, int index) {
    if (lua_type(L, index) != LUA_TNUMBER) return kNoMatch;
    return lua_isinteger(L, index) ? kConvertible : kExact;
}

int MatchType(lua_State* L, int index, LuaType type) {
    return lua_type(L, index) == static_cast<int>(type) ? kExact : kNoMatch;
}

void NewTable(lua_State* L, int arraySize) { lua_createtable(L, arraySize, 0); }
void RawSetIndex(lua_State* L, int tableIndex, std::int64_t i) { lua_rawseti(L, tableIndex, i); }
void RawGetIndex(lua_State* L, int tableIndex, std::int64_t i) { lua_rawgeti(L, tableIndex, i); }
std::int64_t RawLength(lua_State* L, int index) { return static_cast<std::int64_t>(lua_rawlen(L, index)); }
void Pop(lua_State* L, int n) { lua_pop(L, n); }

void RawSetField(lua_State* L, int tableIndex, std::string_view key) {
    lua_pushlstring(L, key.data(), key.size());
    lua_insert(L, -2);
    lua_rawset(L, tableIndex);
}
bool Next(lua_State* L, int tableIndex) { return lua_next(L, tableIndex) != 0; }

}  // namespace engine::lua::detail
