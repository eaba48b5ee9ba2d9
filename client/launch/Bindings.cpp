/*
 * Converts between nlohmann JSON values and Lua values, then registers the launcher's classes in a
 * Lua environment. Outbound, PushJson builds nil, scalars and tables by recursion; inbound,
 * ReadJson walks a Lua value and decides for each table whether it becomes a JSON array or object.
 * The Convert members link both to the binding layer, so the functions in the second half take and
 * return LuaJsonValue without touching the Lua stack. RegisterLua ties it together and expects
 * nothing registered beforehand for the scene types, since it registers them itself.
 */
#include "client/launch/Bindings.h"

#include <lauxlib.h>
#include <lua.h>

#include <optional>
#include <string>
#include <unordered_set>

#include "client/launch/BuildUtils.h"
#include "client/launch/LuaJson.h"
#include "client/launch/StartupParam.h"
#include "engine/lua/Class.h"
#include "engine/lua/LuaEnv.h"
#include "engine/scene/Bindings.h"

#include "client/launch/LuaAssetbundleUpdater.h"
#include "client/launch/ScreensBindings.h"

namespace engine::lua {

// Converted by value (Convert below), not bound as a class.
template <>
struct detail::IsSpecialClass<qirn::LuaJsonValue> : std::true_type {};

namespace {

// Limits ReadJson, whose depth is 0 for the outermost table: 64 tables inside one another (depths
// 0 to 63) are read, and a 65th throws.
constexpr int kMaxDepth = 64;

// Leaves exactly one value on the stack in every case. The array and object cases depend on that,
// because they address their table as -2 or -3 after the nested call.
void PushJson(lua_State* L, const nlohmann::json& v) {
    // Each level keeps its table, and for an object also the key, on the stack while the nested
    // call runs, so room is requested at every level and not just once.
    luaL_checkstack(L, 4, "JSON value too deep");
    switch (v.type()) {
        case nlohmann::json::value_t::null:
        case nlohmann::json::value_t::discarded:
            lua_pushnil(L);
            return;
        case nlohmann::json::value_t::boolean:
            lua_pushboolean(L, v.get<bool>() ? 1 : 0);
            return;
        case nlohmann::json::value_t::number_integer:
            lua_pushinteger(L, static_cast<lua_Integer>(v.get<std::int64_t>()));
            return;
        case nlohmann::json::value_t::number_unsigned: {
            const auto u = v.get<std::uint64_t>();
            // Values up to LUA_MAXINTEGER stay Lua integers. With 64-bit integers
            // 9223372036854775808 is one too large and goes out as a float, which can lose low
            // digits but keeps the sign and size that an integer cast would not.
            if (u <= static_cast<std::uint64_t>(LUA_MAXINTEGER)) {
                lua_pushinteger(L, static_cast<lua_Integer>(u));
            } else {
                lua_pushnumber(L, static_cast<lua_Number>(u));
            }
            return;
        }
        case nlohmann::json::value_t::number_float:
            lua_pushnumber(L, v.get<double>());
            return;
        case nlohmann::json::value_t::string: {
            const auto& s = v.get_ref<const std::string&>();
            // The length is passed along, so a string with zero bytes inside arrives whole.
            lua_pushlstring(L, s.data(), s.size());
            return;
        }
        case nlohmann::json::value_t::array: {
            lua_createtable(L, static_cast<int>(v.size()), 0);
            lua_Integer i = 1;
            for (const auto& item : v) {
                PushJson(L, item);
                // Lua positions start at 1. A null item stores nil and leaves a hole: [1,null,3]
                // becomes a table with keys 1 and 3 only, which ReadJson would turn into an
                // object, not an array.
                lua_rawseti(L, -2, i++);
            }
            return;
        }
        case nlohmann::json::value_t::object: {
            lua_createtable(L, 0, static_cast<int>(v.size()));
            for (const auto& [key, item] : v.items()) {
                lua_pushlstring(L, key.data(), key.size());
                PushJson(L, item);
                // Takes the key and the value off the stack, leaving the table on top for the next
                // member. A null member stores nil, so a script sees it as an absent key.
                lua_rawset(L, -3);
            }
            return;
        }
        case nlohmann::json::value_t::binary:
            lua_pushnil(L);
            return;
    }
}

// Makes the JSON member name for a table key: the integer 5 gives "5", the float 1.5 gives "1.5",
// true gives "True". The key on the stack is left unchanged because lua_next needs it to continue.
std::string KeyText(lua_State* L, int index) {
    if (lua_type(L, index) == LUA_TSTRING) {
        std::size_t n = 0;
        const char* s = lua_tolstring(L, index, &n);
        return std::string(s, n);
    }
    if (lua_type(L, index) == LUA_TNUMBER) {
        if (lua_isinteger(L, index)) return std::to_string(lua_tointeger(L, index));
        lua_pushvalue(L, index);  // lua_tolstring on a copy: the key itself must stay a number for lua_next
        std::string text = lua_tostring(L, -1);
        lua_pop(L, 1);
        return text;
    }
    if (lua_type(L, index) == LUA_TBOOLEAN) return lua_toboolean(L, index) ? "True" : "False";
    throw ArgError(index, std::string("table key of type ") + luaL_typename(L, index) + " cannot be a JSON key");
}

// Reads the value at index and leaves the stack as it was on a normal return. The set open holds
// the tables on the path from the outermost one down to here, and argIndex stays the same through
// the recursion so that an error deep inside still names the script's argument.
nlohmann::json ReadJson(lua_State* L, int index, int depth, std::unordered_set<const void*>& open, int argIndex) {
    // Nested calls pass -1. The index is made absolute because the keys and values pushed below
    // would shift what a relative one points to.
    index = lua_absindex(L, index);
    switch (lua_type(L, index)) {
        case LUA_TNIL:
        case LUA_TNONE:
            return nullptr;
        case LUA_TBOOLEAN:
            return lua_toboolean(L, index) != 0;
        case LUA_TNUMBER:
            // Keeps Lua's integer and float subtypes apart, so 3 becomes a JSON integer and 3.0 a
            // JSON float.
            if (lua_isinteger(L, index)) return static_cast<std::int64_t>(lua_tointeger(L, index));
            return static_cast<double>(lua_tonumber(L, index));
        case LUA_TSTRING: {
            std::size_t n = 0;
            const char* s = lua_tolstring(L, index, &n);
            return std::string(s, n);
        }
        case LUA_TTABLE: {
            if (depth >= kMaxDepth) throw ArgError(argIndex, "table nested too deeply");
            const void* id = lua_topointer(L, index);
            // Finding the table already in the set means it is its own ancestor, which would
            // recurse without end.
            if (!open.insert(id).second) throw ArgError(argIndex, "table holds itself");
            luaL_checkstack(L, 4, "table nested too deeply");
            const lua_Integer length = static_cast<lua_Integer>(lua_rawlen(L, index));
            lua_Integer count = 0;
            bool sequence = true;
            lua_pushnil(L);
            while (lua_next(L, index) != 0) {
                ++count;
                // An array needs every key to be an integer from 1 to length. A string key such as
                // "1" is not an integer here and makes the table an object.
                if (!lua_isinteger(L, -2) || lua_tointeger(L, -2) < 1 || lua_tointeger(L, -2) > length) {
                    sequence = false;
                }
                // Drops only the value; the key must stay on top for lua_next.
                lua_pop(L, 1);
            }
            // {10, 20, 30} has length 3 and count 3 and becomes an array. {10, 20, x = 1} has a
            // string key and becomes an object. An empty table has count 0 and becomes an empty
            // object, never an empty array.
            nlohmann::json out = (sequence && count > 0 && count == length) ? nlohmann::json::array()
                                                                            : nlohmann::json::object();
            if (out.is_array()) {
                for (lua_Integer i = 1; i <= length; ++i) {
                    lua_rawgeti(L, index, i);
                    out.push_back(ReadJson(L, -1, depth + 1, open, argIndex));
                    lua_pop(L, 1);
                }
            } else {
                lua_pushnil(L);
                while (lua_next(L, index) != 0) {
                    std::string key = KeyText(L, -2);
                    // The keys 1 and "1" share the name "1" once converted, so the one lua_next
                    // visits later replaces the other.
                    out[key] = ReadJson(L, -1, depth + 1, open, argIndex);
                    lua_pop(L, 1);
                }
            }
            // Only ancestors count as a cycle. Taking the table out again lets the same table
            // appear twice side by side, and both places get a full copy.
            open.erase(id);
            return out;
        }
        default:
            throw ArgError(argIndex, std::string("a ") + luaL_typename(L, index) + " cannot be a JSON value");
    }
}

}  // namespace

void Convert<qirn::LuaJsonValue>::Push(lua_State* L, const qirn::LuaJsonValue& v) { PushJson(L, v.value); }

qirn::LuaJsonValue Convert<qirn::LuaJsonValue>::Get(lua_State* L, int index) {
    std::unordered_set<const void*> open;
    const int top = lua_gettop(L);
    try {
        qirn::LuaJsonValue out{ReadJson(L, index, 0, open, index)};
        return out;
    } catch (...) {
        // A throw from a nested level leaves keys and values of the interrupted walks on the
        // stack; cutting back to the saved top removes them before the error travels on.
        lua_settop(L, top);
        throw;
    }
}

// Ranks a table above nil and the scalars, although ReadJson takes them all. Only the outer type
// is examined, so a table holding a function matches here and then throws in Get.
int Convert<qirn::LuaJsonValue>::Match(lua_State* L, int index) {
    switch (lua_type(L, index)) {
        case LUA_TTABLE:
            return kExact;
        case LUA_TNIL:
        case LUA_TBOOLEAN:
        case LUA_TNUMBER:
        case LUA_TSTRING:
            return kConvertible;
        default:
            return kNoMatch;
    }
}

}  // namespace engine::lua

namespace client::launch {
namespace {

using qirn::BuildUtils;
using qirn::LuaJsonValue;
using qirn::StartupParam;

// An unset cache gives no value, while a set but empty one gives an empty object. The result is a
// fresh copy, so a script that edits the table must assign it back to change the cache.
std::optional<LuaJsonValue> GetParamCaches() {
    if (!StartupParam::paramCaches) return std::nullopt;
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [key, value] : *StartupParam::paramCaches) object[key] = value;
    return LuaJsonValue{std::move(object)};
}

void SetParamCaches(const std::optional<LuaJsonValue>& table) {
    if (!table || table->value.is_null()) {
        StartupParam::paramCaches.reset();
        return;
    }
    // A Lua list such as {1, 2} arrives as a JSON array and is refused; {} arrives as an object
    // and sets an empty cache.
    if (!table->value.is_object()) throw std::invalid_argument("paramCaches must be a table of string keys");
    // Filled on the side and moved in at the end, so a throw while copying leaves the old cache as
    // it was.
    StartupParam::Table replaced;
    for (const auto& [key, value] : table->value.items()) replaced[key] = value;
    StartupParam::paramCaches = std::move(replaced);
}

void CacheParams(const LuaJsonValue& dic) {
    // Null changes nothing here, unlike in SetParamCaches, where it clears the cache.
    if (dic.value.is_null()) return;
    if (!dic.value.is_object()) throw std::invalid_argument("CacheParams takes a table of string keys");
    StartupParam::CacheParams(dic.value);
}

}  // namespace

void RegisterLua(engine::LuaEnv& env) {
    namespace lua = engine::lua;
    // The screens derive from engine.Behaviour.
    engine::scene::RegisterLua(env);
    lua::Class<BuildUtils>(env, "qirn.BuildUtils")
        .Static("CheckIsNewVersion", &BuildUtils::CheckIsNewVersion)
        .Static("GetProductName", &BuildUtils::GetProductName)
        .Static("IsGooglePlay", &BuildUtils::IsGooglePlay)
        .Static("IsFullPackage", &BuildUtils::IsFullPackage)
        .Static("GetPackageName", &BuildUtils::GetPackageName)
        .Static("GetResourceFolderName", &BuildUtils::GetResourceFolderName)
        .Static("GetLoginBackground", &BuildUtils::GetLoginBackground)
        .Static("GetPackageRegion", &BuildUtils::GetPackageRegion)
        .Static("GetStrartupUrl", &BuildUtils::GetStrartupUrl)
        .Static("GetDefaultStrartupUrl", &BuildUtils::GetDefaultStrartupUrl)
        .Static("GetCodeObfuscatorType", &BuildUtils::GetCodeObfuscatorType)
        .Const("PackageNameFileName", BuildUtils::PackageNameFileName)
        .Const("AppVersionFileName", BuildUtils::AppVersionFileName)
        .Const("ResVersionFileName", BuildUtils::ResVersionFileName)
        .Const("AssetBundlesSizeFileName", BuildUtils::AssetBundlesSizeFileName)
        .Const("UpdateNoticeFileName", BuildUtils::UpdateNoticeFileName)
        .Const("LuaABFileName", BuildUtils::LuaABFileName)
        .Const("AssetsMapFileName", BuildUtils::AssetsMapFileName)
        .Const("NoticeTipABName", BuildUtils::NoticeTipABName)
        .Const("StartUpFileName", BuildUtils::StartUpFileName)
        .Const("PackageRegionFileName", BuildUtils::PackageRegionFileName);

    // The unqualified CacheParams is the wrapper above, not StartupParam's own function, so script
    // calls pass its null and type checks.
    lua::Class<StartupParam>(env, "qirn.StartupParam")
        .Static("CacheParams", &CacheParams)
        .Static("GetParam", [](const std::string& k) { return StartupParam::GetParam(k); })
        .Static("RemoveParam", [](const std::string& k) { StartupParam::RemoveParam(k); })
        .Static("AddParam", &StartupParam::AddParam)
        .StaticProperty("paramCaches", &GetParamCaches, &SetParamCaches);

    // The launcher's members that scripts may call; the startup ones act on its startup request.
    using qirn::LuaAssetbundleUpdater;
    // The lambdas call Startup() anew on each call instead of keeping its result from registration
    // time. A Lua list given to HandleFromStartup arrives there as a JSON array.
    lua::Class<LuaAssetbundleUpdater, engine::Behaviour>(env, "qirn.LuaAssetbundleUpdater")
        .Method("StartCheckUpdate", &LuaAssetbundleUpdater::StartCheckUpdate)
        .Method("TestHotfix", &LuaAssetbundleUpdater::TestHotfix)
        .Method("GetStartUpUrl", [](LuaAssetbundleUpdater& u) { return u.Startup().GetStartUpUrl(); })
        .Method("HandleFromStartup",
                [](LuaAssetbundleUpdater& u, const LuaJsonValue& urlList) { u.Startup().HandleFromStartup(urlList.value); })
        .Method("InitSubPackageName", [](LuaAssetbundleUpdater& u) { u.Startup().InitSubPackageName(); })
        .Method("InitAndroidId", [](LuaAssetbundleUpdater& u) { u.Startup().InitAndroidId(); });

    RegisterScreensLua(env);
}

}  // namespace client::launch
