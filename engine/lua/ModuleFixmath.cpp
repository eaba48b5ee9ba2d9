// "fixmath": 16.16 fixed-point numbers as immutable userdata. Arithmetic, comparison and the maths functions
// run on integers (engine/lua/ModuleFixed.h), so a simulation gives the same raw results on every device.
// Plain Lua numbers are accepted wherever a fixed number is: integers exactly, floats rounded to the nearest
// raw value.

#include <stdexcept>
#include <string>

#include "engine/lua/ModuleFixed.h"
#include "engine/lua/ModuleSupport.h"
#include "engine/lua/NativeModules.h"

namespace {

using engine::fixmath::Fixed;
using namespace engine::lua::modules;

// Registry key of the metatable that marks a fixed number. Push attaches it and TestFixed compares
// against it, so both depend on luaopen_fixmath having registered it.
constexpr const char* kMeta = "fixmath.fixed";

// The userdata holds just the 32-bit raw value, written once here; operations push a new userdata
// instead of changing an operand.
void Push(lua_State* L, Fixed f) {
    auto* p = static_cast<std::int32_t*>(lua_newuserdata(L, sizeof(std::int32_t)));
    *p = f.raw;
    luaL_setmetatable(L, kMeta);
}

// Null for a plain number or a foreign userdata, without raising, so callers can fall back to
// another conversion.
const std::int32_t* TestFixed(lua_State* L, int arg) {
    return static_cast<const std::int32_t*>(luaL_testudata(L, arg, kMeta));
}

// A fixed number, or a Lua number converted to one.
Fixed ToFixed(lua_State* L, int arg) {
    if (const std::int32_t* p = TestFixed(L, arg)) return Fixed::FromRaw(*p);
    // lua_type keeps numeric strings out: "1.5" is a type error, where lua_isnumber would accept
    // it.
    if (lua_type(L, arg) != LUA_TNUMBER) TypeError(L, arg, "fixed or number");
    std::string error;
    try {
        // The subtype picks the path: integer 3 becomes raw 196608 exactly, while 0.1 becomes
        // round(6553.6) = 6554. Integer 40000 throws and ends up as an argument error.
        if (lua_isinteger(L, arg)) return Fixed::FromInteger(lua_tointeger(L, arg));
        return Fixed::FromDouble(lua_tonumber(L, arg));
    } catch (const std::exception& e) {
        // Copied because e dies with the handler, and the Lua error is raised only after the
        // handler has been left.
        error = e.what();
    }
    luaL_argerror(L, arg, error.c_str());
    // Never reached, as luaL_argerror does not return.
    return {};
}

// Like Guarded, with the message naming the function as the other modules' errors do ("fixmath.div: ...").
template <class F>
int NamedGuarded(lua_State* L, const char* name, F&& body) {
    return Guarded(L, [&] {
        try {
            return body();
        } catch (const std::exception& e) {
            throw std::runtime_error(std::string("fixmath.") + name + ": " + e.what());
        }
    });
}

template <Fixed (*Op)(Fixed), const char* Name>
int Unary(lua_State* L) {
    return NamedGuarded(L, Name, [L] {
        Push(L, Op(ToFixed(L, 1)));
        return 1;
    });
}

template <Fixed (*Op)(Fixed, Fixed), const char* Name>
int Binary(lua_State* L) {
    return NamedGuarded(L, Name, [L] {
        // Lua calls a metamethod when either operand is fixed and keeps their order, so 1 / f
        // arrives as (1, f). With f = 2 the raws 65536 and 131072 give 32768, which is 0.5.
        const Fixed a = ToFixed(L, 1), b = ToFixed(L, 2);
        Push(L, Op(a, b));
        return 1;
    });
}

int New(lua_State* L) {
    Push(L, ToFixed(L, 1));
    return 1;
}

int FromRaw(lua_State* L) {
    // The range check comes before the cast, so no bits are lost. The argument is the raw value
    // itself: fromraw(65536) is one, whereas new(65536) is out of range.
    Push(L, Fixed::FromRaw(static_cast<std::int32_t>(CheckIntegerIn(L, 1, Fixed::kMinRaw, Fixed::kMaxRaw))));
    return 1;
}

int Raw(lua_State* L) {
    lua_pushinteger(L, ToFixed(L, 1).raw);
    return 1;
}

int ToNumber(lua_State* L) {
    lua_pushnumber(L, ToFixed(L, 1).ToDouble());
    return 1;
}

int ToString(lua_State* L) {
    return NamedGuarded(L, "tostring", [L] {
        PushString(L, ToFixed(L, 1).ToString());
        return 1;
    });
}

int IsFixed(lua_State* L) {
    lua_pushboolean(L, TestFixed(L, 1) != nullptr);
    return 1;
}

// The strict comparison keeps the earlier argument on a tie. The result is a fixed number even
// when all arguments were plain numbers.
template <bool Max>
int Extreme(lua_State* L) {
    const int n = lua_gettop(L);
    luaL_argcheck(L, n >= 1, 1, "fixed or number expected");
    Fixed best = ToFixed(L, 1);
    for (int i = 2; i <= n; ++i) {
        const Fixed f = ToFixed(L, i);
        if (Max ? f > best : f < best) best = f;
    }
    Push(L, best);
    return 1;
}

// Lua consults __eq only when both operands are userdata (or both tables), so f == 1 is false in a
// script without reaching this; f == fixmath.new(1) compares the raws.
int Eq(lua_State* L) {
    lua_pushboolean(L, ToFixed(L, 1) == ToFixed(L, 2));
    return 1;
}
// Unlike __eq, this also runs for mixed operands such as f < 1. Lua evaluates a > b as b < a, so
// no separate greater-than is needed.
int Lt(lua_State* L) {
    lua_pushboolean(L, ToFixed(L, 1) < ToFixed(L, 2));
    return 1;
}
int Le(lua_State* L) {
    lua_pushboolean(L, ToFixed(L, 1) <= ToFixed(L, 2));
    return 1;
}

namespace fm = engine::fixmath;

// Named arrays because a string literal cannot be a template argument; Unary and Binary put them
// into their error messages.
constexpr char kAbs[] = "abs";
constexpr char kFloor[] = "floor";
constexpr char kCeil[] = "ceil";
constexpr char kSqrt[] = "sqrt";
constexpr char kSin[] = "sin";
constexpr char kCos[] = "cos";
constexpr char kAtan2[] = "atan2";
constexpr char kAdd[] = "add";
constexpr char kSub[] = "sub";
constexpr char kMul[] = "mul";
constexpr char kDiv[] = "div";
constexpr char kMod[] = "mod";
constexpr char kUnm[] = "unm";

const luaL_Reg kFunctions[] = {
    {"new", New},
    {"fromraw", FromRaw},
    {"raw", Raw},
    {"tonumber", ToNumber},
    {"tostring", ToString},
    {"isfixed", IsFixed},
    {"abs", Unary<fm::Abs, kAbs>},
    {"floor", Unary<fm::Floor, kFloor>},
    {"ceil", Unary<fm::Ceil, kCeil>},
    {"sqrt", Unary<fm::Sqrt, kSqrt>},
    {"sin", Unary<fm::Sin, kSin>},
    {"cos", Unary<fm::Cos, kCos>},
    {"atan2", Binary<fm::Atan2, kAtan2>},
    {"min", Extreme<false>},
    {"max", Extreme<true>},
    {nullptr, nullptr},
};

const luaL_Reg kMetamethods[] = {
    {"__add", Binary<fm::Add, kAdd>},
    {"__sub", Binary<fm::Sub, kSub>},
    {"__mul", Binary<fm::Mul, kMul>},
    {"__div", Binary<fm::Div, kDiv>},
    {"__mod", Binary<fm::Mod, kMod>},
    {"__unm", Unary<fm::Neg, kUnm>},
    {"__eq", Eq},
    {"__lt", Lt},
    {"__le", Le},
    {"__tostring", ToString},
    {nullptr, nullptr},
};

}  // namespace

int luaopen_fixmath(lua_State* L) {
    luaL_newlib(L, kFunctions);
    // An absolute index, still valid while the metatable and constants are pushed above the module
    // table.
    const int module = lua_gettop(L);
    luaL_newmetatable(L, kMeta);  // also sets __name, which error messages show
    luaL_setfuncs(L, kMetamethods, 0);
    lua_pushvalue(L, module);
    lua_setfield(L, -2, "__index");  // f:sqrt(), f:raw(), ...
    // The registry still holds the metatable after this pop.
    lua_pop(L, 1);

    const struct {
        const char* name;
        Fixed value;
    } constants[] = {
        {"zero", Fixed{}},
        {"one", Fixed{Fixed::kOne}},
        {"pi", fm::kPi},
        {"maxvalue", Fixed{Fixed::kMaxRaw}},
        {"minvalue", Fixed{Fixed::kMinRaw}},
    };
    // Must follow the metatable setup, since Push looks it up by name. lua_setfield pops each
    // value, leaving the module table on top to be returned.
    for (const auto& c : constants) {
        Push(L, c.value);
        lua_setfield(L, module, c.name);
    }
    return 1;
}
