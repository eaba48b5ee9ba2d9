// A regular package: the startup request to a loopback service decides whether the Lua bundles are downloaded.
#include <atomic>
#include <string>

#include "client/core/utility/Setting.h"
#include "client/launch/GameLaunch.h"
#include "client/launch/LuaAssetbundleUpdater.h"
#include "client/launch/UINoticeTip.h"
#include "engine/runtime/Settings.h"
#include "engine/scene/SceneObject.h"
#include "engine/web/WebCore.h"
#include "tests/client/launch_boot/BootFixture.h"
#include "tests/support/WebFixtures.h"

namespace boottest {
namespace {

// Boots a regular package against a loopback startup service whose reply decides whether bundles
// are downloaded and from where. A test first puts the service's address into the process-wide
// settings, then builds the package and loads the scene, since the boot reads those settings.
// Frames are stepped together with the web core, because the replies come over real sockets.
// TearDown puts empty settings back, so that the addresses do not reach the next test.
class RegularPackageTest : public BootTest {
protected:
    void StartService(const std::string& data) {
        // The handler outlives this call, so it holds its own copy of data, which is pasted into
        // the reply as raw JSON and must be a valid value.
        m_server.Http().Post("/a1/startup", [this, data](const httplib::Request&, httplib::Response& res) {
            ++m_hits;
            res.set_content(R"({"code": "1", "data": )" + data + "}", "application/json");
        });
        m_server.Start();
        // The address is read after Start, when the server is listening. The same one is listed
        // three times, so a single service answers for all entries.
        const std::string base = m_server.Url("/a1");
        const std::string json = R"({"startup": {"urls": [")" + base + R"(", ")" + base + R"(", ")" + base +
                                 R"("], "apiKey": "k3Y-of-22-printable-AS"}})";
        engine::Settings settings = engine::Settings::Parse(json, "test-settings", engine::PackageKind::Regular);
        // Apply comes before the move, which leaves the local settings unusable.
        velko::Setting::Apply(settings);
        engine::Settings::SetCurrent(std::move(settings));
    }
    void TearDown() override {
        BootTest::TearDown();
        engine::Settings::SetCurrent(engine::Settings());
    }
    // Each turn advances the game by 0.1 s, whatever the real time, so the web core gets a turn
    // before each step. The condition is tested before a step and once more after the last, so
    // success in the final frame counts.
    bool StepWithServer(const std::function<bool()>& done, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            engine::WebCore::Wait(5);
            m_player->Step(0.1);
        }
        return done();
    }
    void BuildRegular() {
        bundletool::PackageBuilder b = Package();
        b.Info().packageName = "QIRN";
        // With no address in the package, the bundles' address can only come from the startup
        // reply.
        b.Info().serverUrl.reset();
        Build(b);
    }

    webtest::FixtureServer m_server;
    // Counted on the server's thread and read by the test, hence atomic.
    std::atomic<int> m_hits{0};
};

qirn::LuaAssetbundleUpdater* Updater() {
    auto* launch = engine::SceneObject::FindObjectOfType<qirn::GameLaunch>();
    return launch ? launch->Updater() : nullptr;
}

TEST_F(RegularPackageTest, ReplyWithoutDownloadStartsOnThePackagedBundles) {
    StartService(R"({"need_download_lua": "0", "res_version": "1.0.3"})");
    BuildRegular();
    LoadScene();
    ASSERT_TRUE(StepWithServer(GameStarted));
    // Three addresses are configured, but one good answer is enough: the others are not asked.
    EXPECT_EQ(m_hits.load(), 1);
    EXPECT_FALSE(Updater()->IsInternalVersion());
    EXPECT_FALSE(Updater()->NeedDownloadLua());
    EXPECT_EQ(velko::Setting::resbanben, "1.0.3");
    EXPECT_TRUE(Lines("lua download url").empty());
    // The three scripts still report, this time from the packaged bundles.
    EXPECT_EQ(Lines("order: ").size(), 3u);
}

TEST_F(RegularPackageTest, PlainHttpBundleAddressIsRefusedWithTheRetryDialog) {
    StartService(R"({"need_download_lua": "1", "lua_ab_url": "http://127.0.0.1:1/lua"})");
    BuildRegular();
    LoadScene();
    ASSERT_TRUE(StepWithServer([] {
        const auto* tip = engine::SceneObject::FindObjectOfType<qirn::UINoticeTip>();
        return tip && tip->IsShowing();
    }));
    EXPECT_TRUE(Updater()->NeedDownloadLua());
    // The map is first in line, so the refusal names it. The reply's address has no slash at its
    // end; the console line below shows that one is put between "lua" and the bundle's name.
    EXPECT_EQ(ReportCount("StartUpdate refused assetsmap_bytesassetsmap_bytes.assetbundle : the address may not "
                          "serve bundles: http://127.0.0.1:"),
              1);
    EXPECT_NE(PlayerConsole().find("[boot] the boot stopped at downloading bundles: http://127.0.0.1:1/lua/"
                                   "assetsmap_bytesassetsmap_bytes.assetbundle: refused: only https may serve bundles"),
              std::string::npos)
        << PlayerConsole();
    EXPECT_FALSE(GameStarted());
}

TEST_F(RegularPackageTest, StartupServersThatRefuseAreNamedOnThePlayersConsole) {
    const webtest::RefusingPort refusing;
    const std::string base = "http://127.0.0.1:" + std::to_string(refusing.Port()) + "/a1";
    const std::string json = R"({"startup": {"urls": [")" + base + R"(", ")" + base + R"(", ")" + base +
                             R"("], "apiKey": "k3Y-of-22-printable-AS"}})";
    engine::Settings settings = engine::Settings::Parse(json, "test-settings", engine::PackageKind::Regular);
    velko::Setting::Apply(settings);
    engine::Settings::SetCurrent(std::move(settings));
    BuildRegular();
    LoadScene();
    // Waiting for the second attempt makes sure that the first has already failed and been
    // reported.
    ASSERT_TRUE(StepWithServer([] { return Updater() && Updater()->Startup().AttemptCount() >= 2; }));
    const std::string console = PlayerConsole();
    EXPECT_NE(console.find("\n[boot] the boot stopped at the startup request: " + base + "/startup: Cannot connect"),
              std::string::npos)
        << console;
    // The first and the last position agree only if the mark occurs once, so repeated attempts
    // must not repeat the line.
    EXPECT_EQ(console.find("[boot]"), console.rfind("[boot]")) << console;
    EXPECT_FALSE(GameStarted());
}

}  // namespace
}  // namespace boottest
