#pragma once
// The launcher on the loading panel "UIRoot/LuanchLayer/UILoading": reads the build's version files, gets the
// client's parameters (the startup request, or the download address file of a test package), shows the review-mode
// login, creates the loading view, runs the first-run copy, downloads the asset-map and Lua bundles and hands the
// client over to Lua.
//
//   auto* updater = panel->AddComponent<qirn::LuaAssetbundleUpdater>();
//   updater->StartCheckUpdate(packageName);          // the rest runs in its routines and per-frame step
//
// Downloaded bundles come only from an https address, or, in the test packages "TEST" / "TESTIOS", also from a
// file:// address or a local path; a body replaces the persistent copy only when it opens as a bundle, and the two
// bundles replace their copies together, only once both are downloaded, checked and written. Every failed check is a failed download: the retry dialog, then the download again (every
// 3 s without a dialog template, since nobody could press). Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "client/launch/StartupRequest.h"
#include "engine/base/SafeFile.h"
#include "engine/runtime/Routine.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Component.h"

class UILoading;
class UILogin;

namespace qirn {

class FirstRunCopy;

class LuaAssetbundleUpdater : public engine::Behaviour {
public:
    static constexpr const char* NoticeTipPrefabPath = "UI/Prefabs/NoticeTip/UINoticeTip.prefab";
    static constexpr const char* LuanchLayerPath = "UIRoot/LuanchLayer";
    static constexpr const char* TestHotfixMarker = "********** LuaAssetbundleUpdater : Call TestHotfix in cs...";
    static constexpr float RetryWithoutDialogSeconds = 3.0f;

    // Registers "qirn.LuaAssetbundleUpdater"; idempotent.
    static void RegisterType();

    LuaAssetbundleUpdater();
    ~LuaAssetbundleUpdater() override;

    void StartCheckUpdate(const std::string& packageName);
    bool IsInternalVersion() const;
    void TestHotfix();

    // The routines of the sequence (internal; public so tests can run single stretches).
    engine::Routine CheckUpdateOrDownloadGame();
    engine::Routine InitResourceVersion();
    engine::Routine InitAppVersion();
    engine::Routine InitPackageRegion();
    engine::Routine InternalGetUrlList();
    engine::Routine UpdateLuaAndStart();
    engine::Routine LoadNoticeTip();
    engine::Routine CheckGameUpdate();
    engine::Routine StartUpdate();
    engine::Routine StartGame();

    void Update() override;

    // ---- native only ----
    const std::string& PackageName() const { return m_packageName; }
    const std::string& ClientResVersion() const { return clientResVersion; }
    const std::string& StreamingAppVersion() const { return m_streamingAppVersion; }
    const std::string& PackageRegion() const { return m_packageRegion; }
    const std::optional<std::string>& StartupBackupUrl() const { return m_startupUrl; }
    bool IsNeedDecodeAB() const { return m_isNeedDecodeAB; }
    bool NeedDownloadLua() const { return m_needDownloadLua; }
    const std::string& DownloadUrlText() const { return m_downloadUrl; }
    UILoading* LoadingUI() const { return m_loadingUI.get(); }
    UILogin* LoginUI() const { return m_loginUI.get(); }
    FirstRunCopy* Copy() const { return m_copy.get(); }
    StartupRequest& Startup() { return m_startup; }
    // Where the boot gave up (a bundle download refused, the resource version unreadable, no startup server
    // answering); unset while it goes on.
    BootStop Stopped() const { return m_stopped.IsSet() ? m_stopped : m_startup.FirstFailure(); }
    // The hand-over has run to its end.
    bool IsGameStarted() const { return m_gameStarted; }
    // Whether a downloaded body may replace the persistent copy: the address is allowed for this package and the
    // body is a bundle container. Answers the reason when not.
    std::optional<std::string> CheckDownload(std::string_view url, std::string_view body) const;
    // Whether bundles may be downloaded from this address in this package.
    bool IsAllowedDownloadUrl(std::string_view url) const { return IsAllowedDownloadUrl(url, IsInternalVersion()); }
    static bool IsAllowedDownloadUrl(std::string_view url, bool internalPackage);

private:
    engine::Routine ShowRetryDialog();
    // One bundle: request, check, stage beside its persistent copy; none in `staged` when it failed.
    engine::Routine DownloadOne(std::string name, std::optional<engine::StagedFile>* staged);

    std::string m_packageName;
    std::string clientResVersion;
    std::string m_streamingAppVersion;
    std::string m_packageRegion;
    std::optional<std::string> m_startupUrl;
    bool m_isNeedDecodeAB = false;
    bool m_needDownloadLua = false;
    std::string m_downloadUrl;
    bool m_gameStarted = false;
    StartupRequest m_startup;
    BootStop m_stopped;
    std::unique_ptr<UILogin> m_loginUI;
    std::unique_ptr<UILoading> m_loadingUI;
    std::unique_ptr<FirstRunCopy> m_copy;
};

// Whole milliseconds from one local date-time to another, truncated.
std::int64_t ElapsedMilliseconds(const engine::DateTime& from, const engine::DateTime& to);

}  // namespace qirn
