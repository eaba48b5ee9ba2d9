// The bundle and web-request test scenes: download timing by frame (local files, the loopback server, a refusing
// port), the manifest comparison, and the lists of loaded textures and scene objects.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "client/core/logging/Logger.h"
#include "client/devtools/AssetTest.h"
#include "client/devtools/ManifestTest.h"
#include "client/devtools/WWWTest.h"
#include "client/devtools/DevToolTypes.h"
#include "client/launch/ClientSetup.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/AssetBundleWriter.h"
#include "engine/base/Debug.h"
#include "engine/input/Input.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/SceneObject.h"
#include "tests/client/devtools/GuiClick.h"
#include "tests/support/TempDir.h"
#include "tests/support/WebFixtures.h"

namespace {

using Entry = engine::LogCapture::Entry;

// All tests here drive one player by hand, so they can say in which frame a line must appear.
// Results are read mostly from the captured log, where the scenes write their findings as error or
// plain log lines.
class BundleWebScenes : public ::testing::Test {
protected:
    void SetUp() override {
        qirn::RegisterPlayerTypes();
        qirn::RegisterDevToolTypes();
        engine::Screen::SetResolution(1920, 1080);
        engine::Input::Reset();
        velko::Logger::Reset();
    }
    void TearDown() override {
        engine::Input::Reset();
        // Loaded bundles are shared by the whole process, so those left over by a test that
        // stopped early are dropped here, together with their assets, before the next test starts.
        engine::AssetBundle::UnloadAllAssetBundles(true);
        velko::Logger::Reset();
    }
    void Step(int frames = 1) {
        // Each frame advances the player by a fixed 1/30 second, whatever the real time, so the
        // frame numbers don't depend on how fast the machine is.
        for (int i = 0; i < frames; ++i) m_player.Step(1.0 / 30.0);
    }
    // Frames, each after a short wait for the download threads, until done holds (at most 2000 of them).
    void StepUntil(const std::function<bool()>& done) {
        // The condition is tested before each frame, so no frame runs if it already holds. Running
        // out of frames, after at least 2000 * 2 ms = 4 seconds, isn't reported here, which is why
        // callers assert the condition again afterwards.
        for (int i = 0; i < 2000 && !done(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            Step();
        }
    }
    // The frame numbers of the error lines that start with the label, in order.
    std::vector<int> Frames(const std::string& label) const {
        // rfind with position 0 matches only at the start of the line, and the rest is read as a
        // number: "LoadAB : 12" gives 12. A matching line without a number after the label would
        // make stoi throw.
        std::vector<int> out;
        for (const Entry& e : m_log.Entries())
            if (e.type == engine::LogType::Error && e.condition.rfind(label, 0) == 0)
                out.push_back(std::stoi(e.condition.substr(label.size())));
        return out;
    }
    // Uses the same prefix match as Frames(), but returns the whole lines, for messages that don't
    // end in a frame number.
    std::vector<std::string> Errors(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const Entry& e : m_log.Entries())
            if (e.type == engine::LogType::Error && e.condition.rfind(prefix, 0) == 0) out.push_back(e.condition);
        return out;
    }
    // The file is written before its URL is returned, so a scene can be pointed at it straight
    // away.
    std::string FileUrl(const std::string& name, const std::string& text) {
        testsupport::WriteFile(m_dir / name, text);
        return "file://" + (m_dir / name).string();
    }
    void WriteManifest(const std::string& name, const std::vector<engine::AssetBundleManifest::BundleInfo>& infos) {
        engine::AssetBundleWriter w;
        // The manifest is wrapped in a bundle of its own as the asset named AssetBundleManifest.
        // The bytes are copied by range into the string, so zero bytes inside the bundle don't cut
        // it short.
        w.Add("AssetBundleManifest", engine::AssetType::Manifest, engine::AssetBundleManifest::Serialize(infos));
        const std::vector<std::uint8_t> bytes = w.Build();
        testsupport::WriteFile(m_dir / name, std::string(bytes.begin(), bytes.end()));
    }

    // Members are destroyed in reverse order: the player goes first, while the log is still there,
    // and the folder with the downloaded files goes last.
    testsupport::TempDir m_dir;
    engine::LogCapture m_log;
    engine::Player m_player;
};

// Every frame from the first after the end, one line per frame.
void ExpectEveryFrameFrom(const std::vector<int>& frames, int first, int last) {
    // The front and back reads below need at least one entry. As the assertion is fatal only for
    // this helper, the calling test carries on after a failure.
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.front(), first);
    // Comparing each entry with first + i catches gaps as well as doubled lines: with first 5, the
    // frames 5, 6, 7 pass, while 5, 7 fails at the second entry.
    for (std::size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(frames[i], first + static_cast<int>(i));
    EXPECT_EQ(frames.back(), last);
}

TEST_F(BundleWebScenes, LocalDownloadsLogEveryFrameFromTheFrameAfterTheyEnd) {
    auto* www = engine::SceneObject::Create("WWW")->AddComponent<velko::WWWTest>();
    www->luaUrl = FileUrl("lualua.assetbundle", "lua");
    www->shaderUrl = FileUrl("shadersshaders.assetbundle", "shaders");
    www->assetsmapUrl = FileUrl("assetsmap_bytesassetsmap_bytes.assetbundle", "map");
    Step();
    EXPECT_EQ(engine::Application::TargetFrameRate(), 30);
    // The count after the last step is also the number of the next frame. The four steps below are
    // thus frames start to start + 3: the first logs the start of loading, the other three log
    // each finished download.
    const int start = static_cast<int>(m_player.GetFrameCount());
    www->isLoadStart = true;  // taken in this frame's late step
    Step(4);
    EXPECT_FALSE(www->isLoadStart);
    EXPECT_EQ(Frames("LoadAB : "), std::vector<int>{start});
    for (const char* label : {"luawww : ", "shaderwww : ", "assetsmapwww : "}) {
        SCOPED_TRACE(label);
        ExpectEveryFrameFrom(Frames(label), start + 1, start + 3);
    }
}

TEST_F(BundleWebScenes, LoadABButtonDownloadsFromTheLoopbackServer) {
    webtest::FixtureServer server;
    for (const char* path : {"/lua", "/shader", "/map"})
        server.Http().Get(path, [](const httplib::Request&, httplib::Response& res) { res.set_content("bundle", "application/octet-stream"); });
    server.Start();
    auto* www = engine::SceneObject::Create("WWW")->AddComponent<velko::WWWTest>();
    www->luaUrl = server.Url("/lua");
    www->shaderUrl = server.Url("/shader");
    www->assetsmapUrl = server.Url("/map");
    Step();
    const std::vector<engine::GuiRecord>& pass = engine::DebugGui::LastPass();
    // The size is asserted before pass[1] is read. That entry is the button's record, the second
    // of the three in the pass.
    ASSERT_EQ(pass.size(), 3u);
    EXPECT_EQ(pass[1].rect, (engine::Rect{0, 100, 150, 60}));
    ASSERT_TRUE(devtoolstest::Click("LoadAB"));
    Step();
    ASSERT_EQ(Frames("LoadAB : ").size(), 1u);
    StepUntil([www] { return www->luawww->IsDone() && www->shaderwww->IsDone() && www->assetsmapwww->IsDone(); });
    // StepUntil() may have given up, so the condition is asserted before the text is read and the
    // frames are judged.
    ASSERT_TRUE(www->luawww->IsDone() && www->shaderwww->IsDone() && www->assetsmapwww->IsDone());
    EXPECT_EQ(www->luawww->Text(), "bundle");
    Step(3);
    // Frames are numbered from zero, so the last one that ran is the count minus one. The three
    // extra steps ensure at least three lines per download.
    const int last = static_cast<int>(m_player.GetFrameCount()) - 1;
    for (const char* label : {"luawww : ", "shaderwww : ", "assetsmapwww : "}) {
        SCOPED_TRACE(label);
        const std::vector<int> frames = Frames(label);
        ASSERT_GE(frames.size(), 3u);
        ExpectEveryFrameFrom(frames, frames.front(), last);
        // The frame in which a server download ends isn't known beforehand, so it is taken from
        // the log. It only has to come after the frame that logged the click.
        EXPECT_GT(frames.front(), Frames("LoadAB : ").front());
    }
}

TEST_F(BundleWebScenes, ARefusingServerEndsTheDownloadsWithoutACrash) {
    webtest::RefusingPort refusing;
    const std::string url = "http://127.0.0.1:" + std::to_string(refusing.Port()) + "/lualua.assetbundle";
    auto* www = engine::SceneObject::Create("WWW")->AddComponent<velko::WWWTest>();
    www->luaUrl = www->shaderUrl = www->assetsmapUrl = url;
    www->isLoadStart = true;
    // The flag is taken in this frame, which creates the downloads. The condition below reads
    // luawww, so waiting must not begin before this step.
    Step();
    StepUntil([www] { return www->luawww->IsDone(); });
    ASSERT_TRUE(www->luawww->IsDone());
    EXPECT_FALSE(www->luawww->Error().empty());
    Step(2);
    EXPECT_GE(Frames("luawww : ").size(), 2u) << "an ended download is reported, failed or not";
}

TEST_F(BundleWebScenes, ManifestTestLogsTheChangedBundles) {
    using Info = engine::AssetBundleManifest::BundleInfo;
    WriteManifest("old_KRVDOP", {Info{"a.assetbundle", {1, 1, 1, 1}, {}}, Info{"b.assetbundle", {1, 1, 1, 2}, {}}});
    // Entry a has the same four numbers in both manifests, b goes from 1, 1, 1, 2 to 1, 1, 1, 3,
    // and c is only in the new one. So b and c are logged once each and a not at all.
    WriteManifest("new_KRVDOP", {Info{"a.assetbundle", {1, 1, 1, 1}, {}}, Info{"b.assetbundle", {1, 1, 1, 3}, {}},
                                 Info{"c.assetbundle", {1, 1, 1, 4}, {}}});
    auto* test = engine::SceneObject::Create("Manifest")->AddComponent<velko::ManifestTest>();
    test->oldManifestPath = "file://" + (m_dir / "old_KRVDOP").string();
    test->newManifestPath = "file://" + (m_dir / "new_KRVDOP").string();
    Step(3);
    EXPECT_EQ(m_log.Count(engine::LogType::Log, "b.assetbundle"), 1u);
    EXPECT_EQ(m_log.Count(engine::LogType::Log, "c.assetbundle"), 1u);
    EXPECT_EQ(m_log.Count(engine::LogType::Log, "a.assetbundle"), 0u);
    EXPECT_TRUE(engine::AssetBundle::GetAllLoadedAssetBundles().empty()) << "both manifest bundles were unloaded";
}

TEST_F(BundleWebScenes, ManifestTestWithEqualManifestsWritesNothing) {
    using Info = engine::AssetBundleManifest::BundleInfo;
    WriteManifest("KRVDOP", {Info{"a.assetbundle", {1, 1, 1, 1}, {}}, Info{"b.assetbundle", {1, 1, 1, 2}, {}}});
    auto* test = engine::SceneObject::Create("Manifest")->AddComponent<velko::ManifestTest>();
    // Both paths name one file, so the same bundle serves as old and new manifest. The check for
    // zero errors also covers using it twice.
    test->oldManifestPath = test->newManifestPath = "file://" + (m_dir / "KRVDOP").string();
    Step(3);
    EXPECT_EQ(m_log.Count(engine::LogType::Log, ".assetbundle"), 0u);
    EXPECT_EQ(m_log.Count(engine::LogType::Error), 0u);
}

TEST_F(BundleWebScenes, ManifestTestWithAMissingFileReportsAndGoesOn) {
    using Info = engine::AssetBundleManifest::BundleInfo;
    // Only the new manifest is written. The old path points to a name that doesn't exist in the
    // test's folder, so the comparison has nothing on its old side.
    WriteManifest("new_KRVDOP", {Info{"a.assetbundle", {1, 1, 1, 1}, {}}});
    auto* test = engine::SceneObject::Create("Manifest")->AddComponent<velko::ManifestTest>();
    test->oldManifestPath = "file://" + (m_dir / "missing").string();
    test->newManifestPath = "file://" + (m_dir / "new_KRVDOP").string();
    Step(3);
    EXPECT_EQ(Errors("ManifestTest: file://").size(), 1u);
    // This message is looked for in the logger's queued lines and not in m_log, and SetUp has
    // reset that logger beforehand. Each match adds 1, so the sum is the number of lines with the
    // text.
    int reported = 0;
    for (const std::string& line : velko::Logger::QueuedLines())
        reported += line.find("Manifest LoadFromAssetbundle assetbundle null!") != std::string::npos;
    EXPECT_EQ(reported, 1);
    EXPECT_EQ(m_log.Count(engine::LogType::Log, "a.assetbundle"), 1u) << "every bundle of the new one is new";
}

TEST_F(BundleWebScenes, AssetTestListsOnlyTheWatchedNames) {
    // The textures are local objects that are never handed to the scene, yet the listing must find
    // them by name. They have to stay alive until the button press has been handled.
    engine::Texture2D hero(4, 4), other(4, 4), boss(4, 4);
    hero.SetName("hero1003_d");
    other.SetName("grass");
    boss.SetName("boss1004");
    engine::SceneObject::Create("Npc1002");
    engine::SceneObject::Create("Tree");
    // An inactive object must be listed as well, so the search can't be limited to active ones.
    engine::SceneObject::Create("Hidden1004")->SetActive(false);
    engine::SceneObject::Create("AssetTest")->AddComponent<velko::AssetTest>();
    Step();
    const std::vector<engine::GuiRecord>& pass = engine::DebugGui::LastPass();
    ASSERT_EQ(pass.size(), 4u);
    EXPECT_EQ(pass[1].rect, (engine::Rect{0, 100, 200, 60}));
    EXPECT_EQ(pass[3].rect, (engine::Rect{0, 260, 200, 60}));
    EXPECT_EQ(pass[1].fontSize, 24);

    ASSERT_TRUE(devtoolstest::Click("All Texture"));
    Step();
    EXPECT_EQ(Errors("===========TexName : "),
              (std::vector<std::string>{"===========TexName : boss1004", "===========TexName : hero1003_d"}));
    ASSERT_TRUE(devtoolstest::Click("All GameObject"));
    Step();
    EXPECT_EQ(Errors("===========GOName : "),
              (std::vector<std::string>{"===========GOName : Hidden1004", "===========GOName : Npc1002"}));
}

// The listings are written as error lines, so a zero error count after both presses means that
// neither button listed anything, not even the object that carries the component.
TEST_F(BundleWebScenes, AssetTestWithoutWatchedNamesWritesNothing) {
    engine::Texture2D grass(2, 2);
    grass.SetName("grass");
    engine::SceneObject::Create("Tree");
    engine::SceneObject::Create("AssetTest")->AddComponent<velko::AssetTest>();
    Step();
    ASSERT_TRUE(devtoolstest::Click("All Texture"));
    Step();
    ASSERT_TRUE(devtoolstest::Click("All GameObject"));
    Step();
    EXPECT_EQ(m_log.Count(engine::LogType::Error), 0u);
}

}  // namespace
