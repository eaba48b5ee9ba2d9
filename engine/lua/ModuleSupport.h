#pragma once
// Shared by the native module sources only: strict argument checks and the exception guard.
//
// Lua is compiled as C++ here, so a Lua error is a C++ throw that Lua catches with catch(...). A C++ exception
// must therefore never leave a C function: Guarded() turns it into a Lua error with the same message. Lua's own
// errors pass through untouched (they are not std::exception).

#include <lauxlib.h>
#include <lua.h>

#include <exception>
#include <string>
#include <string_view>

namespace engine::lua::modules {

// Runs body() and returns its result; a std::exception becomes a Lua error carrying its message.
template <class F>
int Guarded(lua_State* L, F&& body) {
    std::string message;
    try {
        return body();
    } catch (const std::exception& e) {
        message = e.what();
    }
    // Raised outside the handler, so no C++ exception is in flight while Lua unwinds.
    return luaL_error(L, "%s", message.c_str());
}

// "bad argument #n to 'f' (integer expected, got string)"; the type name honours __name.
inline int TypeError(lua_State* L, int arg, const char* expected) {
    const char* actual = nullptr;
    if (luaL_getmetafield(L, arg, "__name") == LUA_TSTRING) actual = lua_tostring(L, -1);
    else if (lua_type(L, arg) == LUA_TLIGHTUSERDATA) actual = "light userdata";
    else actual = luaL_typename(L, arg);
    const char* msg = lua_pushfstring(L, "%s expected, got %s", expected, actual);
    return luaL_argerror(L, arg, msg);
}

// A Lua integer, or a float with an integral value; strings are not converted.
inline lua_Integer CheckInteger(lua_State* L, int arg) {
    if (lua_type(L, arg) != LUA_TNUMBER) TypeError(L, arg, "integer");
    int exact = 0;
    const lua_Integer value = lua_tointegerx(L, arg, &exact);
    if (!exact) luaL_argerror(L, arg, "number has no integer representation");
    return value;
}

inline lua_Integer CheckIntegerIn(lua_State* L, int arg, lua_Integer lo, lua_Integer hi) {
    const lua_Integer value = CheckInteger(L, arg);
    if (value < lo || value > hi) {
        const std::string msg = "value " + std::to_string(value) + " out of range " + std::to_string(lo) + ".." +
                                std::to_string(hi);
        luaL_argerror(L, arg, msg.c_str());
    }
    return value;
}

inline lua_Number CheckNumber(lua_State* L, int arg) {
    if (lua_type(L, arg) != LUA_TNUMBER) TypeError(L, arg, "number");
    return lua_tonumber(L, arg);
}

inline std::string_view CheckString(lua_State* L, int arg) {
    if (lua_type(L, arg) != LUA_TSTRING) TypeError(L, arg, "string");
    std::size_t size = 0;
    const char* data = lua_tolstring(L, arg, &size);
    return {data, size};
}

inline void PushString(lua_State* L, std::string_view s) { lua_pushlstring(L, s.data(), s.size()); }

// True for well-formed UTF-8 (no overlongs, no surrogates, nothing above U+10FFFF).
inline bool IsValidUtf8(std::string_view s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const auto* end = p + s.size();
    while (p < end) {
        const unsigned c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int extra = 0;
        unsigned lo = 0x80, hi = 0xBF;  // allowed range of the second byte
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            if (c == 0xE0) lo = 0xA0;
            if (c == 0xED) hi = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            if (c == 0xF0) lo = 0x90;
            if (c == 0xF4) hi = 0x8F;
        } else {
            return false;
        }
        if (end - p <= extra) return false;
        if (p[1] < lo || p[1] > hi) return false;
        for (int i = 2; i <= extra; ++i)
            if ((p[i] & 0xC0) != 0x80) return false;
        p += extra + 1;
    }
    return true;
}

}  // namespace engine::lua::modules
