#pragma once
// Shared ground of the Lua host suites: package and persistent folders in a temporary directory, a player to
// step frames, a Lua bundle built with the bundle tool's library, and a probe that scripts report to
// (test.Probe.Note(text)), which survives VM restarts.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/bundletool/PackageBuilder.h"
#include "client/assetbundles/AssetBundleMgr.h"
#include "client/assetbundles/AssetBundleUtility.h"
#include "client/core/logging/Logger.h"
#include "client/core/messenger/Messenger.h"
#include "client/core/utility/Setting.h"
#include "client/luahost/Bindings.h"
#include "client/luahost/LuaManager.h"
#include "client/luahost/LuaMessenger.h"
#include "engine/android/AndroidPlayer.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/BundleCache.h"
#include "engine/base/Debug.h"
#include "engine/lua/Class.h"
#include "engine/lua/LuaEnv.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Settings.h"
#include "tests/support/TempDir.h"

namespace luahosttest {

struct Probe {
    static std::vector<std::string>& Notes() {
        static std::vector<std::string> notes;
        return notes;
    }
    static void Note(const std::string& text) { Notes().push_back(text); }
    static int Count(const std::string& text) {
        int n = 0;
        for (const std::string& s : Notes()) n += s == text ? 1 : 0;
        return n;
    }
};

// Report lines queued by Logger::LogError that contain the text.
inline int ReportCount(std::string_view text) {
    int n = 0;
    for (const std::string& line : velko::Logger::QueuedLines())
        if (line.find(text) != std::string::npos) ++n;
    return n;
}

// The bindings every VM of these suites gets: the defaults and the probe.
inline void InstallTestBindings(engine::LuaEnv& env) {
    qirn::LuaManager::InstallDefaultBindings(env);
    engine::lua::Class<Probe>(env, "test.Probe").Static("Note", &Probe::Note);
}

// Scripts of a game that reports each step it takes to the probe.
inline std::map<std::string, std::string> GameScripts() {
    return {
        {"Common/Main", R"(
            test.Probe.Note("main")
            test.Probe.Note(debug.getinfo(1, "S").source)
            require("GameMain")
            function Update(dt, unscaled) end
        )"},
        {"LuaSupport/HotfixMain", R"(
            test.Probe.Note("hotfix load")
            HotfixMain = {}
            function HotfixMain.Start() test.Probe.Note("hotfix start") end
            function HotfixMain.Stop() test.Probe.Note("hotfix stop") end
        )"},
        {"GameMain", R"(
            GameMain = {}
            function GameMain.StartUpdater() test.Probe.Note("game start") end
            function GameMain.OnLevelWasLoaded() test.Probe.Note("level loaded") end
            function GameMain.OnApplicationQuit() test.Probe.Note("quit") end
            function GameMain.OnApplicationPause(paused) test.Probe.Note("pause " .. tostring(paused)) end
        )"},
    };
}

class LuaHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Debug::SetStderrEnabled(false);
        engine::Application::Configure({m_dir / "pkg", m_dir / "persistent"});
        AssetBundles::AssetBundleUtility::ResetPersistentPath();
        engine::BundleCache::ResetCurrent();
        engine::Settings::SetCurrent(engine::Settings());
        engine::AndroidPlayer::Reset();
        velko::Logger::Reset();
        velko::Setting::Reset();
        velko::Messenger::Clear();
        velko::LuaMessenger::Reset();
        Probe::Notes().clear();
        qirn::LuaManager::SetBindingsInstaller(&InstallTestBindings);
        m_player = std::make_unique<engine::Player>();
    }
    void TearDown() override {
        m_player.reset();
        engine::AssetBundle::UnloadAllAssetBundles(true);
        engine::BundleCache::ResetCurrent();
        AssetBundles::AssetBundleUtility::ResetPersistentPath();
        engine::Settings::SetCurrent(engine::Settings());
        engine::AndroidPlayer::Reset();
        qirn::LuaManager::SetBindingsInstaller(nullptr);
        velko::Messenger::Clear();
        velko::LuaMessenger::Reset();
        velko::Logger::Reset();
        velko::Setting::Reset();
        engine::Debug::SetStderrEnabled(true);
    }

    std::filesystem::path Packaged(const std::string& name) const { return m_dir / "pkg" / "AssetBundles" / name; }
    std::filesystem::path Persistent(const std::string& name) const {
        return m_dir / "persistent" / "AssetBundles" / name;
    }

    // Packs the scripts ("Common/Main" -> Lua/Common/Main.lua.bytes) into the Lua bundle, with the manifest and
    // the asset map, and writes CSVariable.bytes beside them.
    void BuildPackage(const std::map<std::string, std::string>& scripts, const std::string& csvariables = "return {}") {
        bundletool::PackageBuilder b;
        for (const auto& [module, text] : scripts) b.AddText("Lua/" + module + ".lua.bytes", text);
        b.Folder("Lua");
        b.Build(m_dir / "pkg");
        testsupport::WriteFile(Packaged("CSVariable.bytes"), csvariables);
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) m_player->Step(0.02);
    }

    // Runs a routine on the component to its end (bounded, so a broken routine fails instead of hanging).
    void Run(engine::Component& host, engine::Routine routine) {
        host.StartRoutine(routine);
        for (int i = 0; i < 200 && !routine.IsDone(); ++i) Step();
        ASSERT_TRUE(routine.IsDone());
    }

    qirn::LuaManager& Manager() { return *qirn::LuaManager::Instance(); }
    AssetBundles::AssetBundleMgr& Mgr() { return *AssetBundles::AssetBundleMgr::Instance(); }

    // The launcher's part of the boot: the manifest and the asset map, then the Lua bundle.
    void LoadLuaBundle() {
        Run(Mgr(), Mgr().Initialize());
        Run(Mgr(), Mgr().InitAssetMap());
        Run(Manager(), Manager().InitLuaAB());
    }

    void Boot() {
        LoadLuaBundle();
        Manager().OnInit();
        Manager().StartHotfix(false);
        Manager().StartGame();
    }

    testsupport::TempDir m_dir;
    std::unique_ptr<engine::Player> m_player;
};

}  // namespace luahosttest
