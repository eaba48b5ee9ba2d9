// LuaUpdater's three ticks ("Update", "LateUpdate", "FixedUpdate") for 100,000 frames, against bare lua_pcall of the
// same three Lua functions with the same arguments. Figure lua_ticks: updater time over bare time.
// Both sides make each call able to report its error with a traceback, as a host must: the stack is only whole
// inside the error, so each pcall gets a message handler (the baseline's is the stand-alone interpreter's:
// message plus luaL_traceback), pushed below the function and popped after it.

#include <lauxlib.h>
#include <lua.h>

#include "bench/Ratio.h"
#include "client/luahost/LuaUpdater.h"
#include "engine/lua/LuaEnv.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneObject.h"

namespace {

constexpr int kFrames = 100000;

constexpr const char* kScript = R"(
    updates, lates, fixed = 0, 0, 0
    function Update(dt, unscaled) updates = updates + dt end
    function LateUpdate() lates = lates + 1 end
    function FixedUpdate(dt) fixed = fixed + dt end
)";

void BM_LuaUpdaterTicks(benchmark::State& state) {
    engine::Player player;
    player.Step(0.02);
    engine::LuaEnv env;
    env.DoString(kScript);
    auto* updater = engine::SceneObject::Create("LuaManager")->AddComponent<velko::LuaUpdater>();
    updater->OnInit(&env);
    for (auto _ : state) {
        for (int i = 0; i < kFrames; ++i) {
            updater->FixedUpdate();
            updater->Update();
            updater->LateUpdate();
        }
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}

int Traceback(lua_State* L) {
    luaL_traceback(L, L, luaL_tolstring(L, 1, nullptr), 1);
    return 1;
}

// Pushes the handler and the function (the handler under it); the caller pushes the arguments and calls.
void PushCall(lua_State* L, int function) {
    lua_pushcfunction(L, &Traceback);
    lua_rawgeti(L, LUA_REGISTRYINDEX, function);
}

void BM_BarePcallTicks(benchmark::State& state) {
    engine::Player player;
    player.Step(0.02);
    engine::LuaEnv env;
    env.DoString(kScript);
    lua_State* L = env.State();
    lua_getglobal(L, "Update");
    const int update = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_getglobal(L, "LateUpdate");
    const int late = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_getglobal(L, "FixedUpdate");
    const int fixed = luaL_ref(L, LUA_REGISTRYINDEX);
    for (auto _ : state) {
        for (int i = 0; i < kFrames; ++i) {
            PushCall(L, fixed);
            lua_pushnumber(L, engine::Time::GetFixedDeltaTime());
            if (lua_pcall(L, 1, 0, -3) != LUA_OK) lua_pop(L, 1);
            lua_pop(L, 1);
            PushCall(L, update);
            lua_pushnumber(L, engine::Time::GetDeltaTime());
            lua_pushnumber(L, engine::Time::GetUnscaledDeltaTime());
            if (lua_pcall(L, 2, 0, -4) != LUA_OK) lua_pop(L, 1);
            lua_pop(L, 1);
            PushCall(L, late);
            if (lua_pcall(L, 0, 0, -2) != LUA_OK) lua_pop(L, 1);
            lua_pop(L, 1);
        }
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}

BENCHMARK(BM_LuaUpdaterTicks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BarePcallTicks)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return benchsupport::RunWithRatios(argc, argv, {{"lua_ticks", "BM_LuaUpdaterTicks", "BM_BarePcallTicks"}});
}
