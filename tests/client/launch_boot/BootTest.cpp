// The boot from the first scene to the hand-over to Lua, on the internal test package with a file:// server.
#include <signal.h>
#include <sys/resource.h>

#include <random>
#include <string>
#include <vector>

#include "client/assetbundles/AssetBundleMgr.h"
#include "client/core/utility/Setting.h"
#include "client/launch/FirstRunCopy.h"
#include "client/launch/GameLaunch.h"
#include "client/launch/LuaAssetbundleUpdater.h"
#include "client/launch/UINoticeTip.h"
#include "engine/base/SafeFile.h"
#include "engine/runtime/Application.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "tests/client/launch_boot/BootFixture.h"

namespace boottest {
namespace {

constexpr const char* kLua = "lualua.assetbundle";
constexpr const char* kMap = "assetsmap_bytesassetsmap_bytes.assetbundle";
constexpr const char* kTipButton = "UIRoot/LuanchLayer/UINoticeTip(Clone)/BgRoot/ContentRoot/btnGrid/Two_BTN";

// Looks the launcher up anew on each call, so no pointer outlives a test that rebuilds the player
// half-way. It is null while there is no GameLaunch, or while the launcher has no updater yet, so
// conditions polled from the first frames must check it.
qirn::LuaAssetbundleUpdater* Updater() {
    auto* launch = engine::SceneObject::FindObjectOfType<qirn::GameLaunch>();
    return launch ? launch->Updater() : nullptr;
}

bool TipShowing() {
    const auto* tip = engine::SceneObject::FindObjectOfType<qirn::UINoticeTip>();
    return tip && tip->IsShowing();
}

// A failed ASSERT leaves only this helper: the test is marked as failed, but the caller carries on
// with its next line.
void Press(const char* path) {
    engine::SceneObject* go = engine::SceneObject::Find(path);
    ASSERT_NE(go, nullptr) << path;
    go->GetComponent<engine::Button>()->Press();
}

TEST_F(BootTest, InternalPackageBootsOfflineAndHandsOverInOrder) {
    // The server gets a main script of its own, so its log line can only come from the downloaded
    // bundle.
    Build(Package(), "velko.Logger.Log('order: Common.Main from the server')\nfunction Update(dt, u) end\n");
    LoadScene();
    ASSERT_TRUE(StepUntil(GameStarted));

    // The downloaded scripts ran, in the hand-over's order.
    std::vector<std::string> order;
    // Cuts off whatever stands in front of the mark, so that only the script's own text is
    // compared.
    for (const std::string& line : Lines("order: ")) order.push_back(line.substr(line.find("order: ")));
    EXPECT_EQ(order, (std::vector<std::string>{"order: Common.Main from the server",
                                                           "order: HotfixMain.Start",
                                                           "order: GameMain.StartUpdater"}));
    // First run: the packaged bundles and the completion marker were copied, then the server's bundles replaced
    // the two downloaded ones.
    EXPECT_EQ(testsupport::ReadFile(Persistent("app_version.bytes")), "1.0.0");
    EXPECT_EQ(testsupport::ReadFile(Persistent(kLua)), testsupport::ReadFile(Server(kLua)));
    EXPECT_EQ(testsupport::ReadFile(Persistent(kMap)), testsupport::ReadFile(Server(kMap)));
    // Without this line the two checks above would also hold if server and package carried equal
    // bundles and nothing had been replaced.
    EXPECT_NE(testsupport::ReadFile(Persistent(kLua)), testsupport::ReadFile(Packaged(kLua)));
    EXPECT_EQ(velko::Setting::resbanben, "1.0.0");
    EXPECT_EQ(velko::Setting::platformName, "TEST");
    EXPECT_EQ(AssetBundles::AssetBundleMgr::Live()->DownloadUrl(), ServerUrl());
    EXPECT_EQ(qirn::StartupParam::GetParam("res"), ServerUrl());
    ASSERT_NE(Updater(), nullptr);
    EXPECT_TRUE(Updater()->IsGameStarted());
    // The updater lives on the loading panel, which is why a scene without that panel ends up with
    // no updater at all.
    EXPECT_EQ(Updater()->GetSceneObject()->GetName(), "UILoading");

    // The launcher's notice dialog is torn down with its object.
    StepFrames(1);
    EXPECT_EQ(engine::SceneObject::FindObjectOfType<qirn::UINoticeTip>(true), nullptr);
    EXPECT_EQ(engine::SceneObject::Find("UIRoot/LuanchLayer/UINoticeTip(Clone)"), nullptr);
    // The boot's lines came in the boot's order.
    const std::vector<std::string> marks = {"packageName = TEST", "InitPackageName use", "AssetBundleManager Initialize use",
                                            "InitResourceVersion use", "InitAppVersion use", "PackageRegion = default",
                                            "1111111111 InternalGetUrlList", "Load noticeTipPrefab use",
                                            "lua download url : " + ServerUrl(), "Update use", "StartHotfix use",
                                            "LuaAssetbundleUpdater : Call TestHotfix", "StartGame use"};
    // One cursor runs forward through the log for all marks. It stays on a matching entry, so two
    // marks may share one. After a mark that is not found it stands at the end, and the later
    // marks fail as well: without "Update use", the three marks behind it are reported too. The
    // first failure is the one to look at.
    std::size_t at = 0;
    const auto entries = m_log.Entries();
    for (const std::string& mark : marks) {
        while (at < entries.size() && entries[at].condition.find(mark) == std::string::npos) ++at;
        EXPECT_LT(at, entries.size()) << "missing or out of order: " << mark;
    }
}

TEST_F(BootTest, SecondStartCopiesNothingAndAppUpdateStartsOverClean) {
    Build(Package());
    testsupport::WriteFile(Persistent("app_version.bytes"), "0.9.0");
    // Higher than the packaged 1.0.0, so reading 1.0.0 after the boot shows that this value did
    // not survive.
    testsupport::WriteFile(Persistent("res_version.bytes"), "1.0.5");
    // No bundle has this name, so a copy could not overwrite it; it only disappears if the old
    // folder is cleared.
    testsupport::WriteFile(Persistent("stale.assetbundle"), "left by the old version");
    LoadScene();
    ASSERT_TRUE(StepUntil(GameStarted));
    EXPECT_TRUE(Updater()->IsNeedDecodeAB());
    EXPECT_FALSE(fs::exists(Persistent("stale.assetbundle")));
    EXPECT_EQ(testsupport::ReadFile(Persistent("app_version.bytes")), "1.0.0");
    // The downloaded resources went with the folder.
    EXPECT_EQ(Updater()->ClientResVersion(), "1.0.0");
}

TEST_F(BootTest, UnparsableOrEqualPersistentVersionSkipsTheCopy) {
    // "x.y" cannot be read as a version and "1.0.0" equals the packaged one; both must leave the
    // folder as it is.
    for (const char* version : {"x.y", "1.0.0"}) {
        SCOPED_TRACE(version);
        // googletest has already called SetUp for the test, so each round first ends the running
        // fixture and then starts a new one. The last SetUp is paired with googletest's own
        // TearDown.
        TearDown();
        SetUp();
        Build(Package());
        testsupport::WriteFile(Persistent("app_version.bytes"), version);
        LoadScene();
        ASSERT_TRUE(StepUntil(GameStarted));
        EXPECT_FALSE(Updater()->IsNeedDecodeAB());
        EXPECT_EQ(Updater()->Copy(), nullptr);
        // This file is part of the package and a first-run copy needs it, so its absence shows
        // that nothing was copied.
        EXPECT_FALSE(fs::exists(Persistent("KRVDOP")));
        EXPECT_EQ(testsupport::ReadFile(Persistent("app_version.bytes")), version);
    }
}

TEST_F(BootTest, FailedDownloadWaitsForTheRetryPressThenFetchesBothAgain) {
    // The map is fetched before the Lua bundle. Without the map the first download fails; without
    // the Lua bundle the second one does, when the map has already arrived.
    for (const std::string missing : {kMap, kLua}) {
        SCOPED_TRACE(missing);
        TearDown();
        SetUp();
        Build(Package());
        fs::remove(Server(missing));
        LoadScene();
        ASSERT_TRUE(StepUntil(TipShowing));
        const std::string packaged = testsupport::ReadFile(Persistent(missing));
        // At 0.1 s a frame this is 3 s, as long as a boot without a dialog waits before it tries
        // again. The error count of 1 below shows that an open dialog waits for the press instead.
        StepFrames(30);
        EXPECT_FALSE(GameStarted());
        EXPECT_TRUE(TipShowing());
        EXPECT_EQ(ErrorCount("StartUpdate download " + missing + " err"), 1);
        EXPECT_NE(PlayerConsole().find("[boot] the boot stopped at downloading bundles: " + ServerUrl() + missing + ": "),
                  std::string::npos)
            << PlayerConsole();
        EXPECT_EQ(testsupport::ReadFile(Persistent(missing)), packaged);

        // The plain copy_file works because the target was removed above; it would fail on an
        // existing file.
        fs::copy_file(m_dir / "srv/AssetBundles" / missing, Server(missing));
        Press(kTipButton);
        ASSERT_TRUE(StepUntil(GameStarted));
        EXPECT_EQ(PlayerConsole().find("[boot]"), std::string::npos) << PlayerConsole();
        // The shorter text matches an error of either bundle, so a total of 1 means that the retry
        // added none.
        EXPECT_EQ(ErrorCount("StartUpdate download"), 1);
        EXPECT_FALSE(TipShowing());
        for (const char* name : {kMap, kLua})
            EXPECT_EQ(testsupport::ReadFile(Persistent(name)), testsupport::ReadFile(Server(name))) << name;
    }
}

// Files this process writes may not grow beyond `bytes` while it lives: such a write fails as on a full disk.
class FileSizeLimit {
public:
    // By default SIGXFSZ ends the process, so it is ignored before the limit drops; a write beyond
    // the limit then returns an error. The limit holds for the whole process, not just for the
    // code under test.
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldSignal = ::signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit is lowered. An unprivileged process cannot raise its hard limit
        // again, so the destructor could not restore that one.
        const rlimit limit{bytes, m_old.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Undoes the steps in reverse: the limit goes back up first, so the lowered limit is never in
    // force with the old signal handling.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        ::signal(SIGXFSZ, m_oldSignal);
    }
    // A copy would restore the process-wide state a second time, possibly while the other object
    // still relies on it.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_old{};
    sighandler_t m_oldSignal;
};

TEST_F(BootTest, AFailedWriteKeepsTheOldPairAndOffersTheRetry) {
    // The server's Lua bundle carries one more script, a megabyte of noise, so only its write passes the limit set
    // below; the server's map names that script, so it differs from the packaged one.
    std::mt19937 noise(7);
    std::string bigLua = "-- ";
    // 1 << 20 gives 1,048,576 characters of 16 kinds, 4 random bits each. Even ideal compression
    // leaves about 512 KiB, twice the limit below. The noise has no line break, so it stays one
    // Lua comment, and the fixed seed gives the same text on each run.
    for (int i = 0; i < (1 << 20); ++i) bigLua += "0123456789abcdef"[noise() % 16];
    bigLua += "\n";
    Build(Package(), kMainLua, bigLua);
    constexpr rlim_t kLimit = 256 * 1024;
    // These three checks guard the setup: the Lua bundle must break the limit, the map must stay
    // below it, and the maps must differ, or finding the old map later would prove nothing.
    ASSERT_GT(fs::file_size(Server(kLua)), kLimit);
    ASSERT_LT(fs::file_size(Server(kMap)), kLimit);
    ASSERT_NE(testsupport::ReadFile(Server(kMap)), testsupport::ReadFile(Packaged(kMap)));
    {
        // The first-run copy also writes under this limit, so the packaged files have to fit. The
        // block ends before the retry, which needs to write the large bundle.
        const FileSizeLimit limit(kLimit);
        LoadScene();
        ASSERT_TRUE(StepUntil(TipShowing));
    }
    EXPECT_EQ(ErrorCount("StartUpdate write " + std::string(kLua) + " err"), 1);
    EXPECT_FALSE(GameStarted());
    for (const char* name : {kMap, kLua})
        EXPECT_EQ(testsupport::ReadFile(Persistent(name)), testsupport::ReadFile(Packaged(name))) << name;
    // The map had been written to a temporary file before the Lua bundle failed; that file has to
    // be gone too.
    for (const auto& entry : fs::directory_iterator(Persistent("")))
        EXPECT_FALSE(engine::IsSafeWriteTemporary(entry.path().filename().string())) << entry.path();

    Press(kTipButton);
    ASSERT_TRUE(StepUntil(GameStarted));
    for (const char* name : {kMap, kLua})
        EXPECT_EQ(testsupport::ReadFile(Persistent(name)), testsupport::ReadFile(Server(name))) << name;
}

TEST_F(BootTest, AFailedReplaceKeepsTheOldPairAndSaysWhereTheBootStopped) {
    Build(Package());
    LoadScene();
    // Once the map is staged (the Lua bundle still on its way), a folder takes the Lua bundle's place, so that
    // putting the pair into place fails half-way.
    ASSERT_TRUE(StepUntil([&] {
        // The folder only appears with the first-run copy, and directory_iterator throws on a path
        // that does not exist.
        if (!fs::exists(Persistent(""))) return false;
        for (const auto& entry : fs::directory_iterator(Persistent("")))
            if (engine::IsSafeWriteTemporary(entry.path().filename().string())) return true;
        return false;
    }));
    fs::remove(Persistent(kLua));
    // A file cannot be renamed over a folder, and the inner folder keeps this one from being
    // removed as an empty one.
    fs::create_directories(Persistent(kLua) / "in-the-way");
    ASSERT_TRUE(StepUntil(TipShowing));
    EXPECT_EQ(ErrorCount("StartUpdate replace err"), 1);
    EXPECT_NE(PlayerConsole().find("[boot] the boot stopped at replacing bundles: "), std::string::npos)
        << PlayerConsole();
    EXPECT_EQ(testsupport::ReadFile(Persistent(kMap)), testsupport::ReadFile(Packaged(kMap)))
        << "the map went back to its old contents";
    EXPECT_FALSE(GameStarted());

    // The folder has to go before the press, or the second attempt would run into it again.
    fs::remove_all(Persistent(kLua));
    Press(kTipButton);
    ASSERT_TRUE(StepUntil(GameStarted));
    for (const char* name : {kMap, kLua})
        EXPECT_EQ(testsupport::ReadFile(Persistent(name)), testsupport::ReadFile(Server(name))) << name;
}

TEST_F(BootTest, BadBodiesNeverReplaceThePersistentCopy) {
    struct Case {
        const char* name;
        const char* body;
    };
    // Both bodies arrive without a transfer error, so only the check of the content can stop them.
    for (const Case& c : {Case{"empty body", ""}, Case{"not a bundle", "<html>404</html>"}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Build(Package());
        testsupport::WriteFile(Server(kMap), c.body);
        LoadScene();
        ASSERT_TRUE(StepUntil(TipShowing));
        // The text ends before the reason, so one check serves both cases.
        EXPECT_NE(PlayerConsole().find("[boot] the boot stopped at downloading bundles: " + ServerUrl() + kMap +
                                       ": refused: the body is"),
                  std::string::npos)
            << PlayerConsole();
        EXPECT_EQ(testsupport::ReadFile(Persistent(kMap)), testsupport::ReadFile(Packaged(kMap)));
        EXPECT_FALSE(GameStarted());
        // The bad body still lies at the target, so the copy has to be told to overwrite it.
        fs::copy_file(m_dir / "srv/AssetBundles" / kMap, Server(kMap), fs::copy_options::overwrite_existing);
        Press(kTipButton);
        ASSERT_TRUE(StepUntil(GameStarted));
        EXPECT_EQ(testsupport::ReadFile(Persistent(kMap)), testsupport::ReadFile(Server(kMap)));
    }
}

TEST_F(BootTest, WithoutADialogTemplateTheRetryComesEveryThreeSeconds) {
    Build(Package(kMainLua, false));
    fs::remove(Server(kLua));
    LoadScene();
    ASSERT_TRUE(StepUntil([&] { return ErrorCount("StartUpdate download lualua.assetbundle err") > 0; }));
    EXPECT_EQ(ErrorCount("LoadAssetAsync noticeTipPrefab err : UI/Prefabs/NoticeTip/UINoticeTip.prefab"), 1);
    // One frame short of the 3 s delay, so there must still be a single error.
    StepFrames(29);  // 2.9 s
    EXPECT_EQ(ErrorCount("StartUpdate download lualua.assetbundle err"), 1);
    // The wait ends at 3 s; the new attempt then fetches the map, then fails on the Lua bundle again.
    EXPECT_TRUE(StepUntil([&] { return ErrorCount("StartUpdate download lualua.assetbundle err") == 2; }, 0.1, 8));
    // Nothing is pressed here: the next timed attempt finds the bundle by itself.
    fs::copy_file(m_dir / "srv/AssetBundles" / kLua, Server(kLua));
    ASSERT_TRUE(StepUntil(GameStarted, 0.1, 40));
}

TEST_F(BootTest, DownloadAddressesAreCheckedPerPackageKind) {
    struct Case {
        const char* url;
        bool internal;
        bool allowed;
    };
    const Case cases[] = {
        {"https://cdn.example/lua/", false, true}, {"http://cdn.example/lua/", false, false},
        {"file:///srv/lua/", false, false},        {"/srv/lua/", false, false},
        {"https://cdn.example/lua/", true, true},  {"http://cdn.example/lua/", true, false},
        {"file:///srv/lua/", true, true},          {"/srv/lua/", true, true},
        {"ftp://cdn.example/", true, false},       {"", true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qirn::LuaAssetbundleUpdater::IsAllowedDownloadUrl(c.url, c.internal), c.allowed)
            << c.url << " internal=" << c.internal;
}

TEST_F(BootTest, MissingPanelLogsThePathAndStartsNothing) {
    Build(Package());
    // Creates the launcher alone instead of loading the scene, so the panel's path leads nowhere.
    engine::SceneObject::Create("Launch")->AddComponent<qirn::GameLaunch>();
    ASSERT_TRUE(StepUntil([] { return qirn::LuaManager::Live() != nullptr; }));
    StepFrames(20);
    EXPECT_EQ(ReportCount("GameLaunch can not find UIRoot/LuanchLayer/UILoading"), 1);
    // Compares the whole console, so any further line would fail the test as well.
    EXPECT_EQ(PlayerConsole(), "[boot] the boot stopped at attaching the launcher to its loading panel: "
                               "UIRoot/LuanchLayer/UILoading: the first scene has no such object\n");
    EXPECT_EQ(Updater(), nullptr);
    EXPECT_TRUE(Lines("InitResourceVersion use").empty());
}

TEST_F(BootTest, MissingPackageNameFileGivesTheEmptyName) {
    Build(Package());
    fs::remove(Packaged("package_name.bytes"));
    LoadScene();
    ASSERT_TRUE(StepUntil([] { return Updater() != nullptr && qirn::LuaManager::Live() != nullptr; }));
    StepFrames(3);
    EXPECT_EQ(Lines("packageName = ").size(), 1u);
    EXPECT_EQ(velko::Setting::platformName, "");
    EXPECT_EQ(Updater()->PackageName(), "");
    // An empty name does not count as the internal package.
    EXPECT_FALSE(Updater()->IsInternalVersion());
}

TEST_F(BootTest, FailedFirstRunCopyOffersOnlyToQuit) {
    Build(Package());
    fs::remove(Packaged("KRVDOP"));
    LoadScene();
    // Copy() may still be null when the updater already exists, so the order of these checks
    // matters. IsFinished also becomes true for a copy that failed.
    ASSERT_TRUE(StepUntil([] { return Updater() && Updater()->Copy() && Updater()->Copy()->IsFinished(); }));
    EXPECT_FALSE(fs::exists(Persistent("app_version.bytes")));  // the marker waits for a clean copy
    Press("UIRoot/LuanchLayer/UILoading/NoticeTipRoot/BgRoot/confirmBtn");
    EXPECT_TRUE(engine::Application::IsQuitRequested());
    // Quitting clears the partly filled folder, so no half copy is left for the next start.
    EXPECT_FALSE(fs::exists(Persistent("")));
}

}  // namespace
}  // namespace boottest
