// require of 1,000 small modules through LuaManager's loader from a loaded Lua bundle, against luaL_loadbuffer of
// the same texts, each run and stored in package.loaded as require does. Figure lua_require: require time over
// load-and-run time.

#include <lauxlib.h>
#include <lua.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/Ratio.h"
#include "client/assetbundles/AssetBundleMgr.h"
#include "client/assetbundles/AssetBundleUtility.h"
#include "client/luahost/LuaManager.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/AssetBundleWriter.h"
#include "engine/base/Debug.h"
#include "engine/lua/LuaEnv.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"

namespace {

// Package writes a small set of bundles to a temporary directory, and the first benchmark brings
// up the client's bundle manager and LuaManager on it, stepping a Player until each start-up
// routine is done. The second benchmark skips bundles and managers and feeds the same ModuleText
// straight to a bare Lua state. Both take the modules out of package.loaded at the end of an
// iteration, so that the next one loads them all again.
constexpr int kModules = 1000;

// The dotted name must match the path Package writes: "Bench.Mod5" belongs to
// "Lua/Bench/Mod5.lua.bytes".
std::string ModuleName(int i) { return "Bench.Mod" + std::to_string(i); }
std::string ModuleText(int i) {
    return "local M = {}\nM.id = " + std::to_string(i) +
           "\nfunction M.Get() return M.id end\nfunction M.Twice(x) return x * 2 + M.id end\nreturn M\n";
}

// Owns the directory for as long as the object lives; the process id in its name keeps runs side
// by side from sharing files.
struct Package {
    std::filesystem::path root;
    // The Lua bundle, the manifest bundle and the asset-map bundle, as a build writes them.
    Package() : root(std::filesystem::temp_directory_path() / ("lua_require_bench_" + std::to_string(::getpid()))) {
        const std::filesystem::path bundles = root / "pkg" / "AssetBundles";
        // This one name is used for the file, its manifest entry and each line of the asset map,
        // so the three have to agree.
        const std::string lua = "lualua.assetbundle";
        engine::AssetBundleWriter scripts;
        std::string map;
        for (int i = 0; i < kModules; ++i) {
            const std::string path = "Lua/Bench/Mod" + std::to_string(i) + ".lua.bytes";
            scripts.Add("Assets/AssetsPackage/" + path, engine::AssetType::TextAsset, ModuleText(i));
            // One "bundle,path" line per module, such as
            // "lualua.assetbundle,Lua/Bench/Mod5.lua.bytes"; the path leaves out the
            // "Assets/AssetsPackage/" prefix the asset itself is stored under.
            map += lua + "," + path + "\n";
        }
        scripts.WriteFile(bundles / lua);
        engine::AssetBundleWriter manifest;
        manifest.Add("AssetBundleManifest", engine::AssetType::Manifest,
                     engine::AssetBundleManifest::Serialize({{lua, engine::Hash128(1, 2, 3, 4), {}, false}}));
        manifest.WriteFile(bundles / "KRVDOP");
        engine::AssetBundleWriter assetsMap;
        assetsMap.Add("Assets/AssetsPackage/AssetsMap.bytes", engine::AssetType::TextAsset, map);
        assetsMap.WriteFile(bundles / "assetsmap_bytesassetsmap_bytes.assetbundle");
    }
    ~Package() {
        std::error_code ec;
        // The error_code overload reports a failed removal through ec, where the other would throw
        // out of a destructor and end the process.
        std::filesystem::remove_all(root, ec);
    }
};

// Drives a routine by stepping frames until it is done, for at most 1000 frames of 0.02, which is
// 20 seconds of game time.
void RunUntil(engine::Player& player, engine::Component& host, engine::Routine routine) {
    host.StartRoutine(routine);
    for (int i = 0; i < 1000 && !routine.IsDone(); ++i) player.Step(0.02);
}

void BM_RequireThroughLuaManager(benchmark::State& state) {
    engine::Debug::SetStderrEnabled(false);
    Package package;
    engine::Application::Configure({package.root / "pkg", package.root / "persistent"});
    AssetBundles::AssetBundleUtility::ResetPersistentPath();
    // An empty installer adds no bindings, so the environment holds little besides the loader
    // under test; it is taken out again after the run.
    qirn::LuaManager::SetBindingsInstaller([](engine::LuaEnv&) {});
    {
        engine::Player player;
        auto* mgr = AssetBundles::AssetBundleMgr::Instance();
        // The steps run one after the other, each finished before the next starts: the manager,
        // then the asset map, then the Lua bundle.
        RunUntil(player, *mgr, mgr->Initialize());
        RunUntil(player, *mgr, mgr->InitAssetMap());
        qirn::LuaManager* lua = qirn::LuaManager::Instance();
        RunUntil(player, *lua, lua->InitLuaAB());
        engine::LuaEnv& env = *lua->GetLuaEnv();
        // Builds a Lua table as text, "names = {'Bench.Mod0','Bench.Mod1',...}"; Lua accepts the
        // trailing comma.
        std::string names = "names = {";
        for (int i = 0; i < kModules; ++i) names += "'" + ModuleName(i) + "',";
        env.DoString(names + "}");
        // Setting each package.loaded entry to nil is what makes the next call load again; with
        // the entry left in place, require would return the stored value without asking the
        // loader.
        env.DoString(R"(
            function RequireAll()
                for i = 1, #names do require(names[i]) end
                for i = 1, #names do package.loaded[names[i]] = nil end
            end
        )");
        const auto requireAll = env.Global<void()>("RequireAll");
        for (auto _ : state) requireAll();
    }
    // Comes after the block above, so the player is already gone when the bundles are unloaded,
    // and before Package's destructor deletes their files.
    engine::AssetBundle::UnloadAllAssetBundles(true);
    qirn::LuaManager::SetBindingsInstaller(nullptr);
    state.SetItemsProcessed(state.iterations() * kModules);
}

// What require does with a module once it has the text: loads it, runs it with the module name and stores the
// result in package.loaded; then drops them again, as RequireAll does.
void BM_LoadBufferOfTheSameTexts(benchmark::State& state) {
    std::vector<std::string> texts;
    std::vector<std::string> names;
    std::vector<std::string> chunkNames;
    for (int i = 0; i < kModules; ++i) {
        texts.push_back(ModuleText(i));
        names.push_back(ModuleName(i));
        // The leading "@" tells Lua that the chunk name is a file name, for use in messages.
        chunkNames.push_back("@Bench/Mod" + std::to_string(i) + ".lua");
    }
    engine::LuaEnv env;
    lua_State* L = env.State();
    // This registry table is the same one that scripts see as package.loaded.
    lua_getfield(L, LUA_REGISTRYINDEX, LUA_LOADED_TABLE);
    // An absolute index stays right while the loop pushes and pops above the table.
    const int loaded = lua_gettop(L);
    for (auto _ : state) {
        for (int i = 0; i < kModules; ++i) {
            // A failed load leaves its error message on the stack in place of the chunk, so it is
            // popped before moving on.
            if (luaL_loadbuffer(L, texts[i].data(), texts[i].size(), chunkNames[i].c_str()) != LUA_OK) {
                state.SkipWithError("load");
                lua_pop(L, 1);
                continue;
            }
            lua_pushstring(L, names[i].c_str());
            // Skips the "@", passing the plain path as the second argument, as require passes a
            // loader's extra value.
            lua_pushstring(L, chunkNames[i].c_str() + 1);
            // One value is left whether the call succeeds or fails, and lua_setfield pops it, so
            // the stack is level after each module.
            if (lua_pcall(L, 2, 1, 0) != LUA_OK) state.SkipWithError("run");
            lua_setfield(L, loaded, names[i].c_str());
        }
        for (int i = 0; i < kModules; ++i) {
            lua_pushnil(L);
            lua_setfield(L, loaded, names[i].c_str());
        }
    }
    // Drops the loaded table too, leaving the stack as it was before the benchmark pushed it.
    lua_settop(L, loaded - 1);
    state.SetItemsProcessed(state.iterations() * kModules);
}

BENCHMARK(BM_RequireThroughLuaManager)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadBufferOfTheSameTexts)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return benchsupport::RunWithRatios(argc, argv,
                                       {{"lua_require", "BM_RequireThroughLuaManager", "BM_LoadBufferOfTheSameTexts"}});
}
