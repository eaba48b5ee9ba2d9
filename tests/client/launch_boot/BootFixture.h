/*
 * Lets a test run a client boot from files in a temporary folder, without a network or a real
 * clock. A test usually takes a builder from Package, changes it if needed, hands it to Build,
 * loads the scene and then steps frames until a condition holds. Build fills both the installed
 * package and the server folder, so the two can be made to differ and force an update. The
 * remaining helpers read the outcome from the console, the report queue and the files on disk.
 */
#pragma once
// A whole client boot on a virtual clock: a package packed with the bundle tool, a local bundle-server folder, the
// sample's first scene, frames stepped until a condition holds.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/bundletool/PackageBuilder.h"
#include "app/player/LaunchConsole.h"
#include "client/assetbundles/AssetBundleUtility.h"
#include "client/core/logging/Logger.h"
#include "client/core/utility/Setting.h"
#include "client/launch/ClientSetup.h"
#include "client/launch/StartupParam.h"
#include "client/launch/UINoticeTip.h"
#include "client/luahost/LuaManager.h"
#include "engine/assets/BundleCache.h"
#include "engine/base/Debug.h"
#include "engine/render/RenderTypes.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Settings.h"
#include "engine/runtime/SystemInfo.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/ui/UITypes.h"
#include "tests/support/TempDir.h"

namespace boottest {

namespace fs = std::filesystem;

// The scripts in these constants do little more than print a line that begins with "order:", so a
// test can read the sequence of the boot with Lines.
inline constexpr const char* kMainLua = "velko.Logger.Log('order: Common.Main')\n"
                                        "function Update(dt, unscaled) end\n";
inline constexpr const char* kHotfixLua =
    "HotfixMain = {}\nfunction HotfixMain.Start() velko.Logger.Log('order: HotfixMain.Start') end\n"
    "function HotfixMain.Stop() end\n";
inline constexpr const char* kGameMainLua =
    "GameMain = {}\nfunction GameMain.StartUpdater() velko.Logger.Log('order: GameMain.StartUpdater') end\n"
    "function GameMain.OnApplicationQuit() end\nfunction GameMain.OnLevelWasLoaded() end\n"
    "function GameMain.OnApplicationPause(p) end\n";

class BootTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_log.Clear();
        // remove_all accepts a folder that doesn't exist, so this works on a new directory as well
        // as on a used one.
        fs::remove_all(m_dir / "pkg");
        fs::remove_all(m_dir / "srv");
        fs::remove_all(m_dir / "server");
        fs::remove_all(m_dir / "persistent");
        engine::Application::Configure({m_dir / "pkg", m_dir / "persistent"});
        // These statics outlive a test. They are reset once Configure has set the new folders and
        // before a player exists that could use them.
        AssetBundles::AssetBundleUtility::ResetPersistentPath();
        engine::BundleCache::ResetCurrent();
        velko::Logger::Reset();
        velko::Setting::Reset();
        qirn::StartupParam::Reset();
        qirn::UINoticeTip::ResetLastClickIndex();
        engine::SystemInfo::Configure("headless", "");
        engine::Player::Clocks clocks;
        // A fixed local time keeps anything that depends on the clock the same on every run.
        clocks.localNow = [] { return engine::DateTime{2024, 1, 1, 12, 0, 0, 0}; };
        m_player = std::make_unique<engine::Player>(clocks);
        engine::ComponentRegistry::RegisterSceneTypes();
        engine::RegisterRenderTypes();
        engine::RegisterUITypes();
        qirn::RegisterClientTypes();
    }
    void TearDown() override {
        // The player goes first, so nothing in its scene can run on against state that has just
        // been reset.
        m_player.reset();
        engine::BundleCache::ResetCurrent();
        AssetBundles::AssetBundleUtility::ResetPersistentPath();
        velko::Logger::Reset();
        velko::Setting::Reset();
        qirn::StartupParam::Reset();
        qirn::UINoticeTip::ResetLastClickIndex();
    }

    // The package's bundles: the Lua scripts, the notice dialog (unless left out) and one content template.
    bundletool::PackageBuilder Package(const std::string& mainLua = kMainLua, bool withNoticeTip = true) const {
        // Returned by value, so a test can add entries or change Info before it passes the builder
        // to Build.
        bundletool::PackageBuilder b;
        b.AddText("Lua/Common/Main.lua.bytes", mainLua).Folder("Lua");
        b.AddText("Lua/LuaSupport/HotfixMain.lua.bytes", kHotfixLua);
        b.AddText("Lua/GameMain.lua.bytes", kGameMainLua);
        if (withNoticeTip)
            b.AddTemplate("UI/Prefabs/NoticeTip/UINoticeTip.prefab",
                          testsupport::ReadFile(testsupport::SourceDir() /
                                                "samples/game/src/UI/Prefabs/NoticeTip/UINoticeTip.prefab.json"));
        b.AddTemplate("UI/Prefabs/Sample/Banner.prefab",
                      R"({"format": 1, "root": {"name": "Banner", "transform": {"type": "RectTransform"}}})");
        // Points the package at this test's own server folder, which stays empty until Build has
        // filled it.
        b.Info().serverUrl = ServerUrl();
        return b;
    }
    std::string ServerUrl() const { return "file://" + (m_dir / "server").string() + "/"; }

    // Packs the package; the server gets its own build of the two downloaded bundles (with `serverMainLua`, and
    // `serverExtraLua` as one more script when given).
    void Build(const bundletool::PackageBuilder& package, const std::string& serverMainLua = kMainLua,
               const std::string& serverExtraLua = "") {
        package.Build(m_dir / "pkg");
        // Starts from a new default package, so changes made to the caller's builder don't reach
        // the server. The notice dialog is included here even when the package leaves it out.
        bundletool::PackageBuilder server = Package(serverMainLua);
        if (!serverExtraLua.empty()) server.AddText("Lua/Extra.lua.bytes", serverExtraLua);
        // Built into a separate folder first, because only some of the output is to be offered for
        // download.
        server.Build(m_dir / "srv");
        fs::create_directories(m_dir / "server");
        // Just the version file, the assets map and the Lua bundle are copied, so a request for
        // another bundle finds nothing on the server. Existing files are overwritten, which lets a
        // test call Build again to publish an update.
        for (const char* name : {"res_version.bytes", "assetsmap_bytesassetsmap_bytes.assetbundle", "lualua.assetbundle"})
            fs::copy_file(m_dir / "srv/AssetBundles" / name, m_dir / "server" / name, fs::copy_options::overwrite_existing);
    }

    // The sample game's first scene.
    void LoadScene() {
        // The template is a temporary that ends with this statement, while the objects it created
        // stay in the scene.
        engine::ObjectTemplate::Load(testsupport::SourceDir() / "samples/game/FirstScene.json")->InstantiateRoots();
    }

    // The condition is tested before each step, so one that already holds costs no frame. The
    // defaults allow 600 frames of 0.1, which is 60 seconds of virtual time.
    bool StepUntil(const std::function<bool()>& done, double dt = 0.1, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            m_player->Step(dt);
        }
        // Tested once more, since the last step may have been the one that met the condition.
        return done();
    }
    void StepFrames(int n, double dt = 0.1) {
        for (int i = 0; i < n; ++i) m_player->Step(dt);
    }

    static bool GameStarted() {
        const qirn::LuaManager* lua = qirn::LuaManager::Live();
        // There may be no live manager, early in a boot for example; that counts as not started.
        return lua && lua->HasGameStart();
    }

    // What the player's console shows of the launcher now (the progress line, dialogs, where the boot stopped).
    static std::string PlayerConsole() {
        std::ostringstream out;
        // A new console is made for each call and polled once, so the text shows the present state
        // and not what changed since an earlier call.
        playerapp::LaunchConsole(out).Poll();
        return out.str();
    }
    // The console lines that contain the text, in order.
    std::vector<std::string> Lines(std::string_view text) const {
        std::vector<std::string> out;
        for (const auto& e : m_log.Entries())
            if (e.condition.find(text) != std::string::npos) out.push_back(e.condition);
        return out;
    }
    // Error lines the client printed itself (the engine-log hook's echo of each ends with a line break).
    int ErrorCount(std::string_view text) const {
        // An error whose own text spans several lines is left out as well, because a line break is
        // the only mark of an echo.
        int n = 0;
        for (const auto& e : m_log.Entries())
            if (e.type == engine::LogType::Error && e.condition.find(text) != std::string::npos &&
                e.condition.find('\n') == std::string::npos)
                ++n;
        return n;
    }
    static int ReportCount(std::string_view text) {
        // Reads the logger's queue for the report server, whereas ErrorCount reads the captured
        // console, so the two can differ for the same text.
        int n = 0;
        for (const std::string& line : velko::Logger::QueuedLines())
            if (line.find(text) != std::string::npos) ++n;
        return n;
    }

    // The same bundle can exist in three places: installed with the package, stored by the client,
    // and offered by the server. The server path has no AssetBundles level because Build copies
    // its files straight into the folder.
    fs::path Packaged(const std::string& name) const { return m_dir / "pkg/AssetBundles" / name; }
    fs::path Persistent(const std::string& name) const { return m_dir / "persistent/AssetBundles" / name; }
    fs::path Server(const std::string& name) const { return m_dir / "server" / name; }

    // Declared first and so destroyed last: the folder still exists while the log capture and the
    // player are taken down.
    testsupport::TempDir m_dir;
    engine::LogCapture m_log;
    std::unique_ptr<engine::Player> m_player;
};

}  // namespace boottest
