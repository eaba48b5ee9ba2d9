// The README's "Writing a game" section, taken literally: its files are written to a temporary folder, packed
// with the bundle tool, served from a folder and run in the player against a loopback framed TCP server.

#include <gtest/gtest.h>

#include <exception>
#include <filesystem>
#include <future>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/bundletool/Cli.h"
#include "app/player/PlayerApp.h"
#include "engine/base/Debug.h"
#include "tests/client/net/LoopbackServer.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Every "File `path`:" of the section with the fenced block that follows it.
std::map<std::string, std::string> ReadmeGameFiles() {
    const std::string readme = testsupport::ReadFile(testsupport::SourceDir() / "README.md");
    const std::size_t begin = readme.find("\n## Writing a game\n");
    const std::size_t end = readme.find("\n## ", begin + 1);
    std::istringstream in(readme.substr(begin, end - begin));
    std::map<std::string, std::string> files;
    std::string line;
    std::string path;
    while (std::getline(in, line)) {
        if (line.rfind("File `", 0) == 0) {
            path = line.substr(6, line.find('`', 6) - 6);
        } else if (!path.empty() && line.rfind("```", 0) == 0) {
            std::string body;
            while (std::getline(in, line) && line.rfind("```", 0) != 0) body += line + "\n";
            files[path] = body;
            path.clear();
        }
    }
    return files;
}

class GameFromReadme : public ::testing::Test {
protected:
    // Writes the README's game (with the given files replaced), packs and serves it as the README says.
    void Pack(const std::map<std::string, std::string>& replaced) {
        std::map<std::string, std::string> files = ReadmeGameFiles();
        for (const auto& [path, text] : replaced) files[path] = text;
        for (const auto& [path, text] : files) testsupport::WriteFile(m_game / path, text);

        std::ostringstream out, err;
        ASSERT_EQ(bundletool::RunCli({"pack", (m_game / "src").string(), Package().string(), "--server-url",
                                      "file://" + Server().string() + "/"},
                                     out, err),
                  0)
            << err.str();
        fs::copy_file(m_game / "FirstScene.json", Package() / "FirstScene.json");
        fs::copy_file(m_game / "settings.json", Package() / "settings.json");
        fs::create_directories(Server());
        for (const char* f : {"res_version.bytes", "assetsmap_bytesassetsmap_bytes.assetbundle", "lualua.assetbundle"}) {
            fs::copy_file(Package() / "AssetBundles" / f, Server() / f);
        }
    }

    int Play(long long frames) {
        m_err.str("");
        return playerapp::Main({"--package", Package().string(), "--persistent", (m_game / "persistent").string(),
                                "--frames", std::to_string(frames)},
                               m_out, m_err);
    }

    fs::path Package() const { return m_game / "package"; }
    fs::path Server() const { return m_game / "server"; }

    engine::LogCapture m_log;
    testsupport::TempDir m_game;
    std::ostringstream m_out, m_err;
};

TEST_F(GameFromReadme, TheSectionHoldsAWholeGame) {
    const auto files = ReadmeGameFiles();
    for (const char* path : {"src/bundles.json", "src/Lua/Common/Main.lua.bytes", "src/Lua/LuaSupport/HotfixMain.lua.bytes",
                             "src/Lua/GameMain.lua.bytes", "src/Lua/Game/Config.lua.bytes", "FirstScene.json",
                             "settings.json"}) {
        EXPECT_TRUE(files.count(path)) << path;
    }
}

TEST_F(GameFromReadme, BootsTalksToTheServerAndQuits) {
    nettest::LoopbackServer server;
    Pack({{"src/Lua/Game/Config.lua.bytes",
           "return { host = \"127.0.0.1\", port = " + std::to_string(server.Port()) + " }\n"}});
    // The game server: one frame in, the same payload back.
    std::future<std::string> served = std::async(std::launch::async, [&server] {
        nettest::Peer peer = server.Accept();
        std::string payload = peer.ReadFrame();
        peer.Send(nettest::Frame(payload));
        return payload;
    });
    // The cap only ends a run that never quits: at 60 frames a second the game quits well within it.
    EXPECT_EQ(Play(1200), playerapp::kExitOk) << m_err.str();
    EXPECT_EQ(served.get(), "hello");
    EXPECT_TRUE(m_log.Contains("game: connect 0 Connect successfully"));
    EXPECT_TRUE(m_log.Contains("game: received hello"));
    EXPECT_EQ(m_log.Count(engine::LogType::Error), 0u);
    EXPECT_EQ(m_log.Count(engine::LogType::Exception), 0u);
}

TEST_F(GameFromReadme, AScriptThatRaisesIsReportedAndFailsTheRun) {
    Pack({{"src/Lua/GameMain.lua.bytes",
           "GameMain = {}\nfunction GameMain.StartUpdater() error(\"the game broke\") end\n"}});
    EXPECT_EQ(Play(120), playerapp::kExitFailure);
    EXPECT_TRUE(m_log.Contains("the game broke"));
    EXPECT_TRUE(m_log.Contains("GameMain.lua:2"));
}

}  // namespace
