// A bound static function taking two numbers, called from a Lua loop, against the same function written as a
// raw lua_CFunction. Both sides refuse a third argument (the binder's arity check), read two numbers, add them and
// push the sum. Figure lua_bound_call: bound time over raw time.

#include <lauxlib.h>
#include <lua.h>

#include "bench/Ratio.h"
#include "engine/lua/Class.h"
#include "engine/lua/LuaEnv.h"

namespace {

struct Maths {
    static double Add(double a, double b) { return a + b; }
};

int RawAdd(lua_State* L) {
    if (lua_gettop(L) > 2) return luaL_argerror(L, 3, "no more than 2 arguments expected");
    const double a = luaL_checknumber(L, 1);
    const double b = luaL_checknumber(L, 2);
    lua_pushnumber(L, a + b);
    return 1;
}

constexpr int kCallsPerIteration = 1000;

// Runs the loop once per benchmark iteration with the function found at path.
void RunLoop(benchmark::State& state, bool bound) {
    engine::LuaEnv env;
    engine::lua::Class<Maths>(env, "bench.Maths").Static("Add", &Maths::Add);
    env.AddPreload(
        "rawadd", +[](lua_State* L) -> int {
            lua_pushcfunction(L, &RawAdd);
            return 1;
        });
    env.DoString(R"(
        RawAdd = require("rawadd")
        function Loop(f)
            local s = 0
            for i = 1, )" +
                 std::to_string(kCallsPerIteration) + R"( do s = f(s, 0.5) end
            return s
        end
    )");
    const auto loop = env.Global<double(engine::LuaRef)>("Loop");
    const engine::LuaRef f = env.GlobalRef(bound ? "bench.Maths.Add" : "RawAdd");
    for (auto _ : state) benchmark::DoNotOptimize(loop(f));
    state.SetItemsProcessed(state.iterations() * kCallsPerIteration);
}

void BM_BoundStaticTwoNumbers(benchmark::State& state) { RunLoop(state, true); }
void BM_RawCFunctionTwoNumbers(benchmark::State& state) { RunLoop(state, false); }

BENCHMARK(BM_BoundStaticTwoNumbers);
BENCHMARK(BM_RawCFunctionTwoNumbers);

}  // namespace

int main(int argc, char** argv) {
    return benchsupport::RunWithRatios(argc, argv,
                                       {{"lua_bound_call", "BM_BoundStaticTwoNumbers", "BM_RawCFunctionTwoNumbers"}});
}
