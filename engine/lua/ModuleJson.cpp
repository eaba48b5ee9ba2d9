// "rapidjson": JSON text <-> Lua values, on nlohmann_json.
//
// decode: objects and arrays become tables (arrays 1..n), marked with the module's object/array metatables so
// that an empty one encodes back the same; null becomes the `rapidjson.null` sentinel; integers stay integers.
// encode: a table marked by object()/array() encodes as that; otherwise a non-empty table whose keys are exactly
// 1..n is an array and any other table (the empty one too) an object. Object keys are strings, or integers written
// in decimal; members come out sorted by key. Functions, threads, other userdata, NaN, infinities, cyclic tables and
// strings that are not UTF-8 are errors.

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/lua/ModuleSupport.h"
#include "engine/lua/NativeModules.h"

namespace {

using nlohmann::json;
using namespace engine::lua::modules;

constexpr int kMaxDepth = 1000;

// Upvalues shared by the module's functions.
constexpr int kNullUpvalue = 1;
constexpr int kArrayUpvalue = 2;
constexpr int kObjectUpvalue = 3;

// Strips nlohmann's "[json.exception.parse_error.101] " tag: the rest says what and where.
std::string Untagged(const std::string& what) {
    const std::size_t end = what.find("] ");
    return what.rfind("[json.exception.", 0) == 0 && end != std::string::npos ? what.substr(end + 2) : what;
}

// Builds the Lua value straight from the parser's events; the table being filled sits on top of the Lua stack.
class LuaBuilder {
public:
    explicit LuaBuilder(lua_State* L) : m_L(L) {}

    const std::string& Error() const { return m_error; }

    bool null() {
        lua_pushvalue(m_L, lua_upvalueindex(kNullUpvalue));
        return Store();
    }
    bool boolean(bool v) {
        lua_pushboolean(m_L, v ? 1 : 0);
        return Store();
    }
    bool number_integer(json::number_integer_t v) {
        lua_pushinteger(m_L, static_cast<lua_Integer>(v));
        return Store();
    }
    bool number_unsigned(json::number_unsigned_t v) {
        // Beyond the integer range the value is kept as a float rather than wrapped.
        if (v > static_cast<json::number_unsigned_t>(LUA_MAXINTEGER)) lua_pushnumber(m_L, static_cast<lua_Number>(v));
        else lua_pushinteger(m_L, static_cast<lua_Integer>(v));
        return Store();
    }
    bool number_float(json::number_float_t v, const json::string_t& text) {
        if (!std::isfinite(v)) return Fail("number " + text + " is out of range");
        lua_pushnumber(m_L, v);
        return Store();
    }
    bool string(json::string_t& s) {
        PushString(m_L, s);
        return Store();
    }
    bool binary(json::binary_t&) { return Fail("binary values are not JSON text"); }
    bool start_object(std::size_t) { return Open(false); }
    bool key(json::string_t& k) {
        PushString(m_L, k);
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(true); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        return Fail(Untagged(e.what()));
    }

private:
    bool Fail(std::string message) {
        m_error = std::move(message);
        return false;
    }

    bool Open(bool array) {
        if (m_frames.size() >= static_cast<std::size_t>(kMaxDepth)) {
            return Fail("nesting deeper than " + std::to_string(kMaxDepth) + " levels");
        }
        luaL_checkstack(m_L, 4, "JSON nesting");
        lua_newtable(m_L);
        lua_pushvalue(m_L, lua_upvalueindex(array ? kArrayUpvalue : kObjectUpvalue));
        lua_setmetatable(m_L, -2);
        m_frames.push_back({array, 0});
        return true;
    }

    bool Close() {
        m_frames.pop_back();
        return Store();
    }

    // Puts the value on top into the enclosing table; a top-level value stays on the stack.
    bool Store() {
        if (m_frames.empty()) return true;
        Frame& f = m_frames.back();
        if (f.array) lua_rawseti(m_L, -2, ++f.count);
        else lua_rawset(m_L, -3);  // table, key, value
        return true;
    }

    struct Frame {
        bool array;
        lua_Integer count;
    };
    lua_State* m_L;
    std::vector<Frame> m_frames;
    std::string m_error;
};

int Decode(lua_State* L) {
    const std::string_view text = CheckString(L, 1);
    lua_settop(L, 1);
    return Guarded(L, [&] {
        // The parser takes a NUL byte for the end of the input; no JSON text holds one.
        if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos)
            throw std::invalid_argument("rapidjson.decode: parse error at byte " + std::to_string(nul + 1) +
                                        ": unexpected NUL byte");
        LuaBuilder builder(L);
        if (!json::sax_parse(text, &builder)) throw std::invalid_argument("rapidjson.decode: " + builder.Error());
        return 1;
    });
}

class Encoder {
public:
    explicit Encoder(lua_State* L) : m_L(L) {}

    json Value(int index, int depth) {
        switch (lua_type(m_L, index)) {
            case LUA_TNIL:
                return nullptr;
            case LUA_TBOOLEAN:
                return lua_toboolean(m_L, index) != 0;
            case LUA_TNUMBER:
                if (lua_isinteger(m_L, index)) return static_cast<std::int64_t>(lua_tointeger(m_L, index));
                if (!std::isfinite(lua_tonumber(m_L, index))) Fail("cannot encode NaN or infinity");
                return lua_tonumber(m_L, index);
            case LUA_TSTRING: {
                std::size_t size = 0;
                const char* s = lua_tolstring(m_L, index, &size);
                if (!IsValidUtf8({s, size})) Fail("string is not valid UTF-8");
                return std::string(s, size);
            }
            case LUA_TTABLE:
                return Table(index, depth);
            case LUA_TUSERDATA:
            case LUA_TLIGHTUSERDATA:
                if (lua_rawequal(m_L, index, lua_upvalueindex(kNullUpvalue))) return nullptr;
                break;
            default:
                break;
        }
        Fail(std::string("cannot encode a ") + luaL_typename(m_L, index));
    }

private:
    [[noreturn]] void Fail(const std::string& message) const {
        throw std::invalid_argument("rapidjson.encode: " + message + (m_path.empty() ? "" : " (at " + m_path + ")"));
    }

    enum class Mark { None, Array, Object };

    Mark MarkOf(int index) const {
        if (!lua_getmetatable(m_L, index)) return Mark::None;
        const Mark mark = lua_rawequal(m_L, -1, lua_upvalueindex(kArrayUpvalue))    ? Mark::Array
                          : lua_rawequal(m_L, -1, lua_upvalueindex(kObjectUpvalue)) ? Mark::Object
                                                                                     : Mark::None;
        lua_pop(m_L, 1);
        return mark;
    }

    json Table(int index, int depth) {
        if (depth >= kMaxDepth) Fail("nesting deeper than " + std::to_string(kMaxDepth) + " levels");
        const void* identity = lua_topointer(m_L, index);
        if (!m_open.insert(identity).second) Fail("cannot encode a cyclic table");
        luaL_checkstack(m_L, 4, "JSON nesting");

        // One pass over the keys tells an array (keys exactly 1..n) from an object.
        lua_Integer count = 0, maxIndex = 0;
        bool indexKeys = true;
        lua_pushnil(m_L);
        while (lua_next(m_L, index)) {
            lua_pop(m_L, 1);
            ++count;
            if (lua_isinteger(m_L, -1) && lua_tointeger(m_L, -1) >= 1) maxIndex = std::max(maxIndex, lua_tointeger(m_L, -1));
            else indexKeys = false;
        }
        const Mark mark = MarkOf(index);
        const bool isArray = mark == Mark::Array || (mark == Mark::None && count > 0 && indexKeys && maxIndex == count);
        json out;
        if (isArray) {
            if (!indexKeys) Fail("array table has a key that is not an index");
            if (maxIndex != count) Fail("array table has a hole");
            out = json::array();
            const std::size_t pathSize = m_path.size();
            for (lua_Integer i = 1; i <= count; ++i) {
                m_path += "[" + std::to_string(i) + "]";
                lua_rawgeti(m_L, index, i);
                out.push_back(Value(lua_gettop(m_L), depth + 1));
                lua_pop(m_L, 1);
                m_path.resize(pathSize);
            }
        } else {
            out = json::object();
            const std::size_t pathSize = m_path.size();
            lua_pushnil(m_L);
            while (lua_next(m_L, index)) {
                std::string key;
                if (lua_type(m_L, -2) == LUA_TSTRING) {
                    std::size_t size = 0;
                    const char* s = lua_tolstring(m_L, -2, &size);  // a string key: no conversion in place
                    key.assign(s, size);
                    if (!IsValidUtf8(key)) Fail("object key is not valid UTF-8");
                } else if (lua_isinteger(m_L, -2)) {
                    key = std::to_string(lua_tointeger(m_L, -2));
                } else {
                    Fail(std::string("cannot encode a table key of type ") +
                         (lua_type(m_L, -2) == LUA_TNUMBER ? "float" : luaL_typename(m_L, -2)));
                }
                m_path += "." + key;
                if (out.contains(key)) Fail("the key is there both as a string and as an integer");
                out[key] = Value(lua_gettop(m_L), depth + 1);
                m_path.resize(pathSize);
                lua_pop(m_L, 1);
            }
        }
        m_open.erase(identity);
        return out;
    }

    lua_State* m_L;
    std::unordered_set<const void*> m_open;  // tables being encoded now (shared, acyclic subtables are fine)
    std::string m_path;
};

int Encode(lua_State* L) {
    luaL_checkany(L, 1);
    if (!lua_isnoneornil(L, 2) && lua_type(L, 2) != LUA_TBOOLEAN) TypeError(L, 2, "boolean");
    const bool pretty = lua_toboolean(L, 2) != 0;
    return Guarded(L, [&] {
        const json value = Encoder(L).Value(1, 0);
        PushString(L, value.dump(pretty ? 2 : -1));
        return 1;
    });
}

// object([t]) / array([t]): marks t (or a new table) and returns it.
int Mark(lua_State* L, int markUpvalue) {
    if (lua_isnoneornil(L, 1)) {
        lua_settop(L, 0);
        lua_newtable(L);
    } else {
        luaL_checktype(L, 1, LUA_TTABLE);
        lua_settop(L, 1);
    }
    if (lua_getmetatable(L, 1)) {
        const bool ours = lua_rawequal(L, -1, lua_upvalueindex(kArrayUpvalue)) ||
                          lua_rawequal(L, -1, lua_upvalueindex(kObjectUpvalue));
        lua_pop(L, 1);
        luaL_argcheck(L, ours, 1, "table already has a metatable");
    }
    lua_pushvalue(L, lua_upvalueindex(markUpvalue));
    lua_setmetatable(L, 1);
    return 1;
}

int MarkObject(lua_State* L) { return Mark(L, kObjectUpvalue); }
int MarkArray(lua_State* L) { return Mark(L, kArrayUpvalue); }

int NullToString(lua_State* L) {
    lua_pushliteral(L, "null");
    return 1;
}

const luaL_Reg kFunctions[] = {
    {"decode", Decode}, {"encode", Encode}, {"object", MarkObject}, {"array", MarkArray}, {nullptr, nullptr},
};

}  // namespace

int luaopen_rapidjson(lua_State* L) {
    lua_createtable(L, 0, 5);
    // The null sentinel: one userdata per VM, compared by identity.
    lua_newuserdata(L, 0);
    lua_createtable(L, 0, 3);
    lua_pushliteral(L, "rapidjson.null");
    lua_setfield(L, -2, "__name");
    lua_pushcfunction(L, NullToString);
    lua_setfield(L, -2, "__tostring");
    lua_pushboolean(L, 0);
    lua_setfield(L, -2, "__metatable");
    lua_setmetatable(L, -2);
    // The marker metatables; their __name shows in tostring().
    lua_createtable(L, 0, 1);
    lua_pushliteral(L, "rapidjson.array");
    lua_setfield(L, -2, "__name");
    lua_createtable(L, 0, 1);
    lua_pushliteral(L, "rapidjson.object");
    lua_setfield(L, -2, "__name");

    lua_pushvalue(L, -3);
    lua_setfield(L, -5, "null");
    luaL_setfuncs(L, kFunctions, 3);  // pops the three upvalues
    return 1;
}
