// The Lua host's life cycle: boot from a Lua bundle, the script loader, collection steps, engine hooks, hot-fix
// restart, Dispose from inside Lua and the restart sequence.

#include <unistd.h>

#include <algorithm>

#include "client/luahost/LuaUpdater.h"
#include "tests/client/luahost/LuaHostFixture.h"

namespace luahosttest {
namespace {

using qirn::LuaManager;

struct RestartCounter {};

std::size_t ExactCount(const engine::LogCapture& log, std::string_view text) {
    const auto entries = log.Entries();
    return static_cast<std::size_t>(
        std::count_if(entries.begin(), entries.end(), [&](const auto& e) { return e.condition == text; }));
}

TEST_F(LuaHostTest, BootRunsTheMainScriptHotfixAndGameFromTheLuaBundle) {
    auto scripts = GameScripts();
    scripts["Common/Main"] += R"(
        local vars = require("Global.CSVariable")
        test.Probe.Note("answer " .. vars.answer)
        require("pb"); require("fixmath"); require("pathing"); require("cutil"); require("rapidjson")
    )";
    BuildPackage(scripts, "return {answer = 42}");
    engine::LogCapture log;
    Boot();

    EXPECT_EQ(Probe::Notes(), (std::vector<std::string>{"main", "@Common/Main.lua", "answer 42", "hotfix load",
                                                        "hotfix start", "game start"}));
    EXPECT_TRUE(Manager().HasGameStart());
    EXPECT_EQ(Manager().AssetbundleName(), "lualua.assetbundle");
    EXPECT_TRUE(Mgr().IsAssetBundleResident("lualua.assetbundle"));
    EXPECT_EQ(log.Count(engine::LogType::Log, "LuaManager StartGame luaEnv is right"), 1u);
    // Native modules open from the preload table: the bundle loader is never asked for them.
    EXPECT_EQ(ReportCount("MapAssetPath failed"), 0);
    EXPECT_EQ(ReportCount("LuaEnv exception"), 0);
    // The updater reads the main script's globals and is ticked.
    EXPECT_NE(Manager().GetSceneObject()->GetComponent<velko::LuaUpdater>(), nullptr);
}

TEST_F(LuaHostTest, CustomLoaderMapsModuleNamesToBundleScripts) {
    BuildPackage({{"Common/Main", "return 1"}}, "return 'vars'");
    Run(Mgr(), Mgr().Initialize());
    Run(Mgr(), Mgr().InitAssetMap());

    struct Case {
        const char* module;
        bool afterLoad;
        bool found;
        const char* chunkName;
        const char* report;
    };
    const Case cases[] = {
        {"Global.CSVariable", false, false, "Global.CSVariable", nullptr},
        {"Common.Main", false, false, "Common/Main.lua",
         "Load lua script failed : Lua/Common/Main.lua.bytes, You should preload lua assetbundle first!!!"},
        {"Missing.Module", true, false, "Missing/Module.lua", "MapAssetPath failed : Lua/Missing/Module.lua.bytes"},
        {"Common.Main", true, true, "Common/Main.lua", nullptr},
        {"Global.CSVariable", true, true, "Global.CSVariable", nullptr},
    };
    bool loaded = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.module) + (c.afterLoad ? " after the load" : " before the load"));
        if (c.afterLoad && !loaded) {
            Run(Manager(), Manager().InitLuaAB());
            loaded = true;
        }
        velko::Logger::Reset();
        std::string name = c.module;
        const auto bytes = LuaManager::CustomLoader(name);
        EXPECT_EQ(bytes.has_value(), c.found);
        EXPECT_EQ(name, c.chunkName);
        EXPECT_EQ(velko::Logger::QueuedLines().size(), c.report ? 1u : 0u);
        if (c.report) {
            EXPECT_EQ(ReportCount(c.report), 1);
        }
    }
    std::string main = "Common.Main";
    const auto bytes = LuaManager::CustomLoader(main);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "return 1");
}

TEST_F(LuaHostTest, ScriptChunksLoadAsTextOnlyAndNeverFromTheWorkingDirectory) {
    BuildPackage({{"Common/Main", "return 1"},
                  {"Bom", "\xEF\xBB\xBFreturn 'bom'"},
                  {"Binary", std::string("\x1bLua\x53\x00\x19\x93\r\n\x1a\n", 12)}});
    // A module file in the working directory must not be found.
    testsupport::TempDir cwd;
    testsupport::WriteFile(cwd / "Global" / "CSVariable.lua", "test.Probe.Note('from disk')");
    testsupport::WriteFile(cwd / "Global" / "CSVariable.so", "not a library");
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(cwd.Path());
    Manager().SafeDoString("require('Global.CSVariable')");
    std::filesystem::current_path(previous);
    EXPECT_EQ(ReportCount("LuaEnv exception"), 1);
    EXPECT_EQ(Probe::Count("from disk"), 0);

    LoadLuaBundle();
    velko::Logger::Reset();
    Manager().SafeDoString("test.Probe.Note(require('Bom'))");
    EXPECT_EQ(Probe::Count("bom"), 1);
    Manager().SafeDoString("require('Binary')");
    EXPECT_EQ(ReportCount("LuaEnv exception"), 1);
    EXPECT_EQ(ReportCount("binary chunk"), 1);
}

TEST_F(LuaHostTest, CollectionStepRunsOnEveryHundredthFrameOnly) {
    // A bare VM, so that one step of 300 finishes a whole cycle.
    LuaManager::SetBindingsInstaller([](engine::LuaEnv&) {});
    Manager().SafeDoString(R"(
        collectgarbage("stop")
        collected = 0
        function MakeGarbage() setmetatable({}, {__gc = function() collected = collected + 1 end}) end
    )");
    std::vector<std::int64_t> collectingFrames;
    int seen = 0;
    for (int frame = 0; frame <= 201; ++frame) {
        Manager().SafeDoString("MakeGarbage()");
        const std::int64_t count = m_player->GetFrameCount();
        Step();
        const int collected = Manager().GetLuaEnv()->Get<int>("collected");
        if (collected != seen) collectingFrames.push_back(count);
        seen = collected;
    }
    EXPECT_EQ(collectingFrames, (std::vector<std::int64_t>{0, 100, 200}));
}

TEST_F(LuaHostTest, EngineHooksReachGameMainOnlyWhileTheGameHasStarted) {
    BuildPackage(GameScripts());
    struct Hook {
        const char* note;
        void (*fire)(engine::Player&);
    };
    const Hook hooks[] = {
        {"level loaded", [](engine::Player& p) { p.LoadScene("Next", [](engine::Scene&) {}); }},
        {"pause true", [](engine::Player& p) { p.SetApplicationPause(true); }},
        {"pause false", [](engine::Player& p) { p.SetApplicationPause(false); }},
    };
    auto fireAll = [&] {
        for (const Hook& h : hooks) h.fire(*m_player);
        Step();  // the scene load takes effect at the end of the frame
    };

    LoadLuaBundle();
    Manager().OnInit();  // GameMain is loaded, but the game has not started
    fireAll();
    for (const Hook& h : hooks) EXPECT_EQ(Probe::Count(h.note), 0) << h.note << " before StartGame";

    Manager().StartGame();
    fireAll();
    for (const Hook& h : hooks) EXPECT_EQ(Probe::Count(h.note), 1) << h.note << " after StartGame";

    Manager().Dispose();
    EXPECT_TRUE(Manager().HasGameStart());
    fireAll();
    for (const Hook& h : hooks) EXPECT_EQ(Probe::Count(h.note), 1) << h.note << " after Dispose";
    m_player->ApplicationQuit();
    EXPECT_EQ(Probe::Count("quit"), 0);
}

TEST_F(LuaHostTest, WithoutAVmEveryEntryPointDoesNothing) {
    BuildPackage(GameScripts());
    LoadLuaBundle();
    Manager().Dispose();
    EXPECT_EQ(Manager().GetLuaEnv(), nullptr);
    engine::LogCapture log;
    Manager().SafeDoString("test.Probe.Note('ran')");
    Manager().OnInit();
    Manager().StartHotfix(false);
    Manager().StartHotfix(true);
    Manager().StopHotfix();
    Manager().StartGame();
    EXPECT_TRUE(Probe::Notes().empty());
    EXPECT_EQ(log.Count(engine::LogType::Log, "LuaManager StartGame luaEnv is null"), 1u);
    EXPECT_EQ(velko::Logger::QueuedLines().size(), 0u);
}

TEST_F(LuaHostTest, HotfixRestartStopsReloadsAndStartsTheHotfixLayer) {
    BuildPackage(GameScripts());
    Boot();
    Probe::Notes().clear();
    Manager().StartHotfix(true);
    EXPECT_EQ(Probe::Notes(), (std::vector<std::string>{"hotfix stop", "hotfix load", "hotfix start"}));
}

TEST_F(LuaHostTest, RuntimeErrorsInChunksAreLoggedAndTheCallerGoesOn) {
    auto scripts = GameScripts();
    scripts["GameMain"] = "GameMain = {} function GameMain.StartUpdater() error('broken start') end";
    BuildPackage(scripts);
    Boot();
    EXPECT_EQ(ReportCount("LuaEnv exception : [string \"chunk\"]"), 0);
    EXPECT_EQ(ReportCount("broken start"), 1);
    EXPECT_EQ(ReportCount("stack traceback:"), 1);
    EXPECT_TRUE(Manager().HasGameStart());
}

TEST_F(LuaHostTest, DisposeFromInsideAChunkClosesTheVmAfterTheChunk) {
    BuildPackage(GameScripts());
    Boot();
    Manager().SafeDoString(R"(
        qirn.LuaManager.Instance:Dispose()
        test.Probe.Note("chunk went on")
    )");
    EXPECT_EQ(Probe::Count("chunk went on"), 1);
    EXPECT_EQ(Manager().GetLuaEnv(), nullptr);
    EXPECT_EQ(ReportCount("LuaEnv exception"), 0);
    Manager().SafeDoString("test.Probe.Note('later')");
    Step(2);  // the updater holds only stale functions now
    EXPECT_EQ(Probe::Count("later"), 0);
    EXPECT_EQ(velko::Logger::QueuedLines().size(), 0u);
}

TEST_F(LuaHostTest, RestartRunsOneSequenceAtATimeAndRebuildsTheGame) {
    auto scripts = GameScripts();
    // The first rebuilt VM asks for one more restart while the sequence still runs.
    scripts["Common/Main"] += R"(
        if test.Counter.Restarts() == 1 then qirn.LuaManager.Instance:Restart() end
    )";
    BuildPackage(scripts);
    int restarts = 0;
    LuaManager::SetBindingsInstaller([&restarts](engine::LuaEnv& env) {
        InstallTestBindings(env);
        engine::lua::Class<RestartCounter>(env, "test.Counter").Static("Restarts", [&restarts] { return restarts; });
    });
    Boot();
    // A C++ listener holding a Lua function of the first VM: stale after the restart, never called.
    Manager().SafeDoString(R"(
        velko.LuaMessenger.MessageNameTypeMap:Set("Ping", velko.LuaHelper.MakeGenericCallbackType({"int"}))
        velko.LuaMessenger.AddListener("Ping", velko.LuaMessenger.CreateDelegate("Ping", function(n)
            test.Probe.Note("ping " .. n)
        end))
    )");
    const engine::LuaEnv* first = Manager().GetLuaEnv();
    Probe::Notes().clear();
    engine::LogCapture log;

    Manager().Restart();
    Manager().Restart();
    restarts = 1;
    Step();  // the sequence starts: hot-fix stopped, old VM closed, new VM made
    EXPECT_TRUE(Manager().IsRestartRunning());
    EXPECT_FALSE(Manager().HasGameStart());
    EXPECT_NE(Manager().GetLuaEnv(), first);
    EXPECT_EQ(Probe::Notes(), std::vector<std::string>{"hotfix stop"});
    m_player->SetApplicationPause(true);  // no GameMain in the new VM yet, and the game has not started
    EXPECT_EQ(Probe::Count("pause true"), 0);

    for (int i = 0; i < 100 && Probe::Count("game start") < 1; ++i) Step();
    EXPECT_EQ(Probe::Count("game start"), 1);
    EXPECT_TRUE(Manager().IsRestartRequested());  // asked for by the new main script, still pending
    restarts = 2;
    for (int i = 0; i < 100 && Probe::Count("game start") < 2; ++i) Step();
    Step(5);
    EXPECT_EQ(Probe::Count("game start"), 2);
    EXPECT_EQ(Probe::Count("main"), 2);
    EXPECT_EQ(Probe::Count("hotfix stop"), 2);
    EXPECT_FALSE(Manager().IsRestartRunning());
    EXPECT_FALSE(Manager().IsRestartRequested());
    EXPECT_TRUE(Manager().HasGameStart());
    EXPECT_EQ(ExactCount(log, "Restart"), 3u);
    EXPECT_EQ(log.Count(engine::LogType::Log, "AssetBundleMgr Restart Initialize use"), 2u);
    EXPECT_EQ(log.Count(engine::LogType::Log, "LuaManager StartHotfix use"), 2u);
    EXPECT_EQ(ReportCount("LuaEnv exception"), 0);

    velko::Messenger::Broadcast<int>("Ping", 1);
    velko::Messenger::Broadcast<int>("Ping", 2);
    EXPECT_EQ(Probe::Count("ping 1") + Probe::Count("ping 2"), 0);
    EXPECT_EQ(log.Count(engine::LogType::Warning, "whose Lua VM was closed"), 1u);
}

}  // namespace
}  // namespace luahosttest
