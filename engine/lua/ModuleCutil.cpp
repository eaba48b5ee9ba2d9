// "cutil": small utilities the scripts need often and Lua lacks: a monotonic millisecond clock, a plain-text
// split that keeps empty fields, trim, and bit helpers with checked shift counts.

#include <chrono>
#include <cstdint>
#include <string_view>

#include "engine/lua/ModuleSupport.h"
#include "engine/lua/NativeModules.h"

namespace {

using namespace engine::lua::modules;

int Ms(lua_State* L) {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    lua_pushinteger(L, static_cast<lua_Integer>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()));
    return 1;
}

// split(s, sep) -> list of fields; sep is plain text, "a,,b" gives three fields and "" gives one empty field.
int Split(lua_State* L) {
    const std::string_view s = CheckString(L, 1);
    const std::string_view sep = CheckString(L, 2);
    if (sep.empty()) luaL_argerror(L, 2, "separator must not be empty");
    lua_newtable(L);
    lua_Integer n = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = s.find(sep, start);
        const std::string_view field = s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start);
        PushString(L, field);
        lua_rawseti(L, -2, ++n);
        if (at == std::string_view::npos) break;
        start = at + sep.size();
    }
    return 1;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

int Trim(lua_State* L) {
    std::string_view s = CheckString(L, 1);
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    PushString(L, s);
    return 1;
}

template <class Op>
int Fold(lua_State* L, std::uint64_t init, Op op) {
    std::uint64_t acc = init;
    const int n = lua_gettop(L);
    for (int i = 1; i <= n; ++i) acc = op(acc, static_cast<std::uint64_t>(CheckInteger(L, i)));
    lua_pushinteger(L, static_cast<lua_Integer>(acc));
    return 1;
}

int Band(lua_State* L) { return Fold(L, ~std::uint64_t{0}, [](std::uint64_t a, std::uint64_t b) { return a & b; }); }
int Bor(lua_State* L) { return Fold(L, 0, [](std::uint64_t a, std::uint64_t b) { return a | b; }); }
int Bxor(lua_State* L) { return Fold(L, 0, [](std::uint64_t a, std::uint64_t b) { return a ^ b; }); }

int Bnot(lua_State* L) {
    lua_pushinteger(L, static_cast<lua_Integer>(~static_cast<std::uint64_t>(CheckInteger(L, 1))));
    return 1;
}

// Lua's own << and >> turn a count of 64 or more into 0 and a negative count into the other direction; a
// count outside 0..63 here is a script bug, so it raises.
int Shift(lua_State* L, bool left) {
    const auto x = static_cast<std::uint64_t>(CheckInteger(L, 1));
    const auto n = static_cast<unsigned>(CheckIntegerIn(L, 2, 0, 63));
    lua_pushinteger(L, static_cast<lua_Integer>(left ? x << n : x >> n));
    return 1;
}

int Lshift(lua_State* L) { return Shift(L, true); }
int Rshift(lua_State* L) { return Shift(L, false); }

const luaL_Reg kFunctions[] = {
    {"ms", Ms},       {"split", Split}, {"trim", Trim},     {"band", Band},     {"bor", Bor},
    {"bxor", Bxor},   {"bnot", Bnot},   {"lshift", Lshift}, {"rshift", Rshift}, {nullptr, nullptr},
};

}  // namespace

int luaopen_cutil(lua_State* L) {
    luaL_newlib(L, kFunctions);
    return 1;
}
