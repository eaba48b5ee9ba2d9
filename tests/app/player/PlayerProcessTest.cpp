// The real player binary on a game package packed here: the exit code of a run, and the trust of a private CA.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/bundletool/PackageBuilder.h"
#include "tests/support/TempDir.h"
#include "tests/support/WebFixtures.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr const char* kHotfixLua =
    "HotfixMain = {}\nfunction HotfixMain.Start() end\nfunction HotfixMain.Stop() end\n";
// The game quits as soon as it starts (with QUIT_CODE when Common.Main set one), unless KEEP_RUNNING is set.
constexpr const char* kGameMainLua =
    "GameMain = {}\n"
    "function GameMain.StartUpdater() if not KEEP_RUNNING then engine.Application.Quit(QUIT_CODE) end end\n"
    "function GameMain.OnApplicationQuit() end\nfunction GameMain.OnLevelWasLoaded() end\n"
    "function GameMain.OnApplicationPause(p) end\n";
constexpr const char* kSettings = R"({"targetFrameRate": 1000, "device": {"model": "headless"}})";
// Update raises on its first call and quits on its second.
constexpr const char* kRaiseOnceThenQuit =
    "KEEP_RUNNING = true\nlocal calls = 0\nfunction Update()\n  calls = calls + 1 if calls == 1 then error('boom in Update') end\n"
    "  engine.Application.Quit(QUIT_CODE)\nend";
// A tween's completion callback (run by the engine) raises; the next Update quits.
constexpr const char* kTweenCallbackRaises =
    "KEEP_RUNNING = true\nlocal started\nfunction Update()\n  if not started then started = true velko.TweenCalls.To(function(x) end, 0, 1, 0.01):OnComplete(function() DONE = true error('boom in a tween') end) end\n"
    "  if DONE then engine.Application.Quit() end\nend";
constexpr const char* kFrameCap = "20000";  // a run that never quits still ends

// How a child process ended: its exit code, or minus the signal that killed it.
int WaitFor(pid_t pid) {
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -1000;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

int Occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

class PlayerProcess : public ::testing::Test {
protected:
    // A test package whose bundle server offers the same bundles with `serverMainLua` as Common.Main; the server
    // is the folder m_dir/server unless `serverUrl` names another.
    void Pack(const std::string& mainLua, const std::string& serverMainLua, const std::string& serverUrl = {},
              const std::string& settings = kSettings) {
        const std::string url = serverUrl.empty() ? "file://" + (m_dir / "server").string() + "/" : serverUrl;
        const auto build = [&](const std::string& main, const fs::path& out) {
            bundletool::PackageBuilder b;
            b.AddText("Lua/Common/Main.lua.bytes", main).Folder("Lua");
            b.AddText("Lua/LuaSupport/HotfixMain.lua.bytes", kHotfixLua);
            b.AddText("Lua/GameMain.lua.bytes", kGameMainLua);
            b.AddTemplate("UI/Prefabs/NoticeTip/UINoticeTip.prefab",
                          testsupport::ReadFile(testsupport::SourceDir() /
                                                "samples/game/src/UI/Prefabs/NoticeTip/UINoticeTip.prefab.json"));
            b.Info().serverUrl = url;
            b.Build(out);
        };
        build(mainLua, m_dir / "pkg");
        build(serverMainLua, m_dir / "srv");
        fs::create_directories(m_dir / "server");
        for (const char* name : {"res_version.bytes", "assetsmap_bytesassetsmap_bytes.assetbundle", "lualua.assetbundle"})
            fs::copy_file(m_dir / "srv/AssetBundles" / name, m_dir / "server" / name, fs::copy_options::overwrite_existing);
        fs::copy_file(testsupport::SourceDir() / "samples/game/FirstScene.json", m_dir / "pkg/FirstScene.json");
        testsupport::WriteFile(m_dir / "pkg/settings.json", settings);
    }

    // Starts the player on the package; its output goes to files in the temporary folder.
    pid_t Start(const std::vector<std::string>& extra = {}) {
        std::vector<std::string> args = {GC_PLAYER_BINARY,    "--package", (m_dir / "pkg").string(),
                                         "--persistent",      Persistent().string(),
                                         "--frames",          kFrameCap};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string out = (m_dir / "out.txt").string(), err = (m_dir / "err.txt").string();
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        pid_t pid = -1;
        const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        EXPECT_EQ(rc, 0) << GC_PLAYER_BINARY;
        return rc == 0 ? pid : -1;
    }
    int Run(const std::vector<std::string>& extra = {}) {
        const pid_t pid = Start(extra);
        return pid > 0 ? WaitFor(pid) : -1000;
    }
    fs::path Persistent() const { return m_dir / "data"; }
    std::string Err() const { return testsupport::ReadFile(m_dir / "err.txt"); }

    testsupport::TempDir m_dir;
};

TEST_F(PlayerProcess, ExitCodeSaysHowTheRunEnded) {
    struct Case {
        const char* what;
        std::string mainLua;
        int exitCode;
        const char* printedOnce;  // a text the error output holds exactly once; null: no failure at all
    };
    const Case cases[] = {
        {"clean quit", "function Update() end", 0, nullptr},
        {"Quit(3)", "QUIT_CODE = 3\nfunction Update() end", 3, nullptr},
        {"raise inside Update", kRaiseOnceThenQuit, 1, "Common/Main.lua:4: boom in Update"},
        {"raise inside a tween's callback", kTweenCallbackRaises, 1, "Common/Main.lua:4: boom in a tween"},
        {"raise while loading", "function Update() end\nerror('boom at load')", 1, "Common/Main.lua:2: boom at load"},
        {"syntax error", "function Update(", 1, "Common/Main.lua:1:"},
        {"raise, then Quit(4)", "QUIT_CODE = 4\n" + std::string(kRaiseOnceThenQuit), 4, "Common/Main.lua:5: boom in Update"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(m_dir.Path());
        Pack(c.mainLua, c.mainLua);
        EXPECT_EQ(Run(), c.exitCode) << Err();
        const std::string err = Err();
        if (!c.printedOnce) {
            EXPECT_EQ(err.find("[Exception]"), std::string::npos) << err;
            continue;
        }
        EXPECT_EQ(Occurrences(err, c.printedOnce), 1) << err;
        EXPECT_NE(err.find("stack traceback:"), std::string::npos) << err;
        EXPECT_NE(err.find("player: the run failed: 1 uncaught script or engine error"), std::string::npos) << err;
    }
}

TEST_F(PlayerProcess, SignalsEndTheRunCleanly) {
    const std::pair<int, int> cases[] = {{SIGTERM, 143}, {SIGINT, 130}};
    for (const auto& [signal, exitCode] : cases) {
        SCOPED_TRACE(signal);
        fs::remove_all(m_dir.Path());
        Pack("KEEP_RUNNING = true\nfunction Update() end", "KEEP_RUNNING = true\nfunction Update() end");
        const pid_t pid = Start();
        ASSERT_GT(pid, 0);
        // The handlers are in place before the player makes its persistent folder.
        for (int i = 0; i < 20000 && !fs::exists(Persistent()); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ::kill(pid, signal);
        EXPECT_EQ(WaitFor(pid), exitCode) << Err();
        // Ended through the frame loop's own way out.
        EXPECT_NE(Err().find("player: stopped after"), std::string::npos) << Err();
    }
}

// The sample scene's event system takes taps from the input file: a button the game makes quits with 5 when
// clicked. The taps repeat, as the game needs some frames to boot before its button exists.
TEST_F(PlayerProcess, TheInputFilePressesAButton) {
    const std::string mainLua =
        "KEEP_RUNNING = true\n"
        "local root = engine.SceneObject('TapCanvas')\n"
        "root:AddComponent('engine.Canvas').sortingOrder = 100\n"
        "root:AddComponent('engine.GraphicRaycaster')\n"
        "local ok = engine.SceneObject('Ok')\n"
        "ok.transform:SetParent(root.transform, false)\n"
        "ok:AddComponent('engine.Image').transform.sizeDelta = engine.Vector2(100, 100)\n"
        "ok:AddComponent('engine.Button').onClick:AddListener(function() engine.Application.Quit(5) end)\n"
        "function Update() end\n";
    Pack(mainLua, mainLua);
    // The default screen is 1280 x 720: the button sits at its centre; taps beside it click nothing.
    std::string taps;
    for (int frame = 5; frame < 20000; frame += 10) {
        taps += std::to_string(frame) + " down 0 900 360\n" + std::to_string(frame + 1) + " up 0 900 360\n";
        taps += std::to_string(frame + 3) + " down 1 640 360\n" + std::to_string(frame + 4) + " up 1 640 360\n";
    }
    testsupport::WriteFile(m_dir / "taps.txt", taps);
    EXPECT_EQ(Run({"--input", (m_dir / "taps.txt").string()}), 5) << Err();

    testsupport::WriteFile(m_dir / "taps.txt", "5 down 0 640 360\n6 press 0 640 360\n");
    EXPECT_EQ(Run({"--input", (m_dir / "taps.txt").string()}), 1);
    EXPECT_NE(Err().find("taps.txt:2: unknown kind 'press'"), std::string::npos) << Err();
}

// The launcher downloads its bundles from an https server with a private CA that the settings' "http.caFile"
// names: the downloaded Common.Main is the one that runs, and quits with 7.
TEST_F(PlayerProcess, TheSettingsCaFileIsTrusted) {
    testsupport::WriteFile(m_dir / "ca.pem", webtest::TestPki::Get().caPem);
    webtest::FixtureServer server(/*https=*/true);
    fs::create_directories(m_dir / "server");
    server.Http().set_mount_point("/", (m_dir / "server").string());
    server.Start();
    const std::string settings =
        R"({"targetFrameRate": 1000, "http": {"caFile": ")" + (m_dir / "ca.pem").string() + R"("}})";
    Pack("function Update() end", "QUIT_CODE = 7\nfunction Update() end", server.Url("/"), settings);
    EXPECT_EQ(Run(), 7) << Err();
}

}  // namespace
