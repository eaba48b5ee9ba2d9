/*
 * Takes the client from package name to running game. StartCheckUpdate starts one routine that
 * settles the resource and app versions, finds the download address, shows a login or loading view
 * and, if needed, refills the persistent folder through FirstRunCopy. Both paths meet in
 * UpdateLuaAndStart, which loads the retry dialog, replaces the map and Lua bundles and starts
 * Lua. The steps communicate through members such as clientResVersion, m_downloadUrl and
 * m_isNeedDecodeAB, so their order matters; m_stopped keeps the latest failure.
 */
#include "client/launch/LuaAssetbundleUpdater.h"

#include <chrono>
#include <cstdint>
#include <exception>
#include <span>
#include <utility>

#include "client/assetbundles/AssetAsyncLoader.h"
#include "client/assetbundles/AssetBundleHelper.h"
#include "client/assetbundles/AssetBundleMgr.h"
#include "client/assetbundles/AssetBundleUtility.h"
#include "client/assetbundles/ResourceWebRequester.h"
#include "client/core/logging/Logger.h"
#include "client/core/utility/CustomDataStructHelper.h"
#include "client/core/utility/GameUtility.h"
#include "client/core/utility/PlatformConfig.h"
#include "client/core/utility/Setting.h"
#include "client/launch/BuildUtils.h"
#include "client/launch/FirstRunCopy.h"
#include "client/launch/LoadingLanguage.h"
#include "client/launch/StartupParam.h"
#include "client/launch/UILoading.h"
#include "client/launch/UILogin.h"
#include "client/launch/UINoticeTip.h"
#include "client/launch/UIVietnamLoading.h"
#include "client/luahost/LuaManager.h"
#include "engine/assets/AssetBundleFormat.h"
#include "engine/base/SafeFile.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/web/Download.h"
#include "engine/web/WebRequest.h"

namespace qirn {

using velko::Logger;
using velko::Setting;

namespace {

// These ids must match keys in LoadingLanguage::Init; an unknown one gives an empty text.
constexpr int TextNetworkError = 2;
constexpr int TextUpdateFailed = 3;
constexpr int TextRetry = 4;

// Counts days from 1970-01-01 in the Gregorian calendar. Years are shifted to start in March, so a
// leap day falls at the end and the month formula needs no leap test; each 400-year era has 146097
// days. For 1970-01-01: y becomes 1969, era 4, yoe 369, doy 306, doe 135080, and 584388 + 135080 -
// 719468 = 0.
std::int64_t DaysFromCivil(int y, int m, int d) {
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = static_cast<int>(y - era * 400);
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

std::int64_t ToMilliseconds(const engine::DateTime& t) {
    const std::int64_t days = DaysFromCivil(t.year, t.month, t.day);
    return (((days * 24 + t.hour) * 60 + t.minute) * 60 + t.second) * 1000 + t.millisecond;
}

std::int64_t SinceMs(const engine::DateTime& start) { return ElapsedMilliseconds(start, engine::Time::Now()); }

// substr clamps its length, so a text shorter than the prefix compares unequal instead of reading
// past its end.
bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// A packaged build file through the bundle manager; "" when it cannot be read.
engine::Routine ReadPackaged(std::string name, std::string* out) {
    // The routine writes through `out` after it resumes, so the caller's string must live until
    // the await ends.
    AssetBundles::ResourceWebRequester* request =
        AssetBundles::AssetBundleMgr::Instance()->RequestAssetFileAsync(name, true);
    if (!request) {
        *out = {};
        co_return;
    }
    co_await request;
    *out = request->text();
    request->Dispose();
}

// A missing or unreadable file gives the same "" as an empty one; callers that must tell them
// apart use SafeReadAllText directly.
std::string ReadPersistent(const std::string& name) {
    return velko::GameUtility::SafeReadAllText(AssetBundles::AssetBundleUtility::GetPersistentDataPath(name))
        .value_or(std::string());
}

std::string Text(int id) { return LoadingLanguage::Instance().GetLanguage(id); }

}  // namespace

// Goes through absolute milliseconds, so midnight and month ends need no special case:
// 23:59:59.900 to 00:00:00.150 the next day gives 250. Negative when `to` is earlier.
std::int64_t ElapsedMilliseconds(const engine::DateTime& from, const engine::DateTime& to) {
    return ToMilliseconds(to) - ToMilliseconds(from);
}

void LuaAssetbundleUpdater::RegisterType() {
    static const bool registered = [] {
        engine::ComponentRegistry::Register<LuaAssetbundleUpdater>("qirn.LuaAssetbundleUpdater");
        return true;
    }();
    (void)registered;
}

LuaAssetbundleUpdater::LuaAssetbundleUpdater() { RegisterType(); }

LuaAssetbundleUpdater::~LuaAssetbundleUpdater() = default;

// Exact, case-sensitive match. Internal packages take their address from a packaged file instead
// of the startup request.
bool LuaAssetbundleUpdater::IsInternalVersion() const {
    return m_packageName == "TEST" || m_packageName == "TESTIOS";
}

// The name is stored first because the routine branches on it through IsInternalVersion, and
// m_startup is given it before the sub-package name is initialised.
void LuaAssetbundleUpdater::StartCheckUpdate(const std::string& packageName) {
    m_packageName = packageName;
    m_startup.SetPackageName(packageName);
    m_startup.InitSubPackageName();
    StartRoutine(CheckUpdateOrDownloadGame());
}

void LuaAssetbundleUpdater::TestHotfix() { Logger::Log(TestHotfixMarker); }

// Drives the login view and the first-run copy each frame; both pointers are null until
// CheckUpdateOrDownloadGame creates the objects. Without this Pump the queued copies would not
// advance and the game would not start.
void LuaAssetbundleUpdater::Update() {
    if (m_loginUI) m_loginUI->Update();
    if (m_copy) m_copy->Pump();
}

engine::Routine LuaAssetbundleUpdater::CheckUpdateOrDownloadGame() {
    LoadingLanguage::Instance().Init();
    co_await engine::NextFrame{};

    engine::DateTime start = engine::Time::Now();
    // Must precede InitAppVersion, which may delete the persistent folder: the saved startup
    // address is read here while the file still exists.
    co_await InitResourceVersion();
    Logger::Log("InitResourceVersion use {0}ms", SinceMs(start));

    start = engine::Time::Now();
    co_await InitAppVersion();
    Logger::Log("InitAppVersion use {0}ms", SinceMs(start));

    co_await InitPackageRegion();

    if (IsInternalVersion()) {
        co_await InternalGetUrlList();
    } else {
        // ToApiUrl is given its inputs first; its two results are read only after the await.
        m_startup.SetStreamingAppVersion(m_streamingAppVersion);
        m_startup.SetClientResVersion(clientResVersion);
        m_startup.SetStartupBackupUrl(m_startupUrl.value_or(std::string()));
        co_await m_startup.ToApiUrl();
        m_needDownloadLua = m_startup.NeedDownloadLua();
        m_downloadUrl = m_startup.DownloadUrl();
    }

    // One sample serves the rest of the routine, so the login, view and copy decisions agree even
    // if the setting changes during the login wait.
    const bool review = Setting::isheshen;
    if (review && !velko::PlatformConfig::IsVietnamVersion()) {
        // The login panel is a sibling of this object, hence the step up to the parent. If it is
        // missing, the error is logged and the start goes on without a login.
        engine::Transform* parent = GetTransform()->GetParent();
        engine::Transform* login = parent ? parent->Find("UILogin") : nullptr;
        if (!login) {
            Logger::LogError("LuaAssetbundleUpdater can not find UIRoot/LuanchLayer/UILogin");
        } else {
            m_loginUI = std::make_unique<UILogin>(login->GetSceneObject());
            m_loginUI->Show();
            co_await m_loginUI->WaitForLogin();
            co_await engine::WaitSeconds{0.5f};
        }
    }

    if (velko::PlatformConfig::IsVietnamVersion() || review) {
        m_loadingUI = std::make_unique<UIVietnamLoading>(GetSceneObject(), m_packageName);
    } else {
        m_loadingUI = std::make_unique<UILoading>(GetSceneObject(), m_packageName);
    }
    m_loadingUI->ShowLoadingTips(1);
    m_loadingUI->SetSliderActive(true);
    if (!review && velko::PlatformConfig::IsVietnamVersion()) m_loadingUI->Show18Plus();

    // Overrides what InitAppVersion decided: review mode goes straight to UpdateLuaAndStart
    // without copying.
    if (review) m_isNeedDecodeAB = false;

    if (m_isNeedDecodeAB) {
        FirstRunCopy::View view;
        // The lambdas borrow this raw pointer, so m_loadingUI must neither be replaced nor
        // destroyed while m_copy can still call them.
        UILoading* ui = m_loadingUI.get();
        view.showLoadingTips = [ui](int id) { ui->ShowLoadingTips(id); };
        view.setSliderActive = [ui](bool v) { ui->SetSliderActive(v); };
        view.updateSliderValue = [ui](float v) { ui->UpdateSliderValue(v); };
        view.step = [ui] { ui->Update(); };
        view.showNoticeTip = [ui](const std::string& title, const std::string& content, const std::string& button,
                                  FirstRunCopy::Action action) { ui->ShowNoticeTip(title, content, button, action); };
        view.text = [](int id) { return Text(id); };
        // The callback starts a new routine because the copy ends inside a pumped frame, where
        // nothing can be awaited.
        m_copy = std::make_unique<FirstRunCopy>(*this, m_packageName, std::move(view),
                                                [this] { StartRoutine(UpdateLuaAndStart()); });
        // Awaits only the reading of the list and the queuing. This routine then ends, and Update
        // carries the copies on to the callback.
        co_await m_copy->DecodeAssetBundle();
    } else {
        co_await UpdateLuaAndStart();
    }
}

engine::Routine LuaAssetbundleUpdater::InitResourceVersion() {
    std::string streaming;
    co_await ReadPackaged(BuildUtils::ResVersionFileName, &streaming);
    const std::string persistentPath =
        AssetBundles::AssetBundleUtility::GetPersistentDataPath(BuildUtils::ResVersionFileName);
    const std::optional<std::string> persistent = velko::GameUtility::SafeReadAllText(persistentPath);
    // Kept as an optional; a missing file becomes an empty backup address in
    // CheckUpdateOrDownloadGame.
    m_startupUrl = velko::GameUtility::SafeReadAllText(
        AssetBundles::AssetBundleUtility::GetPersistentDataPath(BuildUtils::StartUpFileName));
    // The second argument is the candidate for the newer version. Downloaded resources count only
    // if they are newer than the package's; an absent or empty file falls back to the packaged
    // version.
    if (persistent && !persistent->empty() && BuildUtils::CheckIsNewVersion(streaming, *persistent)) {
        clientResVersion = *persistent;
    } else {
        clientResVersion = streaming;
    }
    Logger::Log("streamingResVersion = {0}, persistentResVersion = {1}", streaming, persistent.value_or(""));
}

engine::Routine LuaAssetbundleUpdater::InitAppVersion() {
    co_await ReadPackaged(BuildUtils::AppVersionFileName, &m_streamingAppVersion);
    const std::string persistent = ReadPersistent(BuildUtils::AppVersionFileName);
    // FirstRunCopy writes this file last, so its absence means a first run or an unfinished copy,
    // and the copy is done again. The folder is not deleted on this path.
    if (persistent.empty()) {
        m_isNeedDecodeAB = true;
        co_return;
    }
    // Arguments are swapped compared with InitResourceVersion: here the package is the candidate.
    // A newer package wipes the folder and the bundle cache, so that bundles of the old app do not
    // mix with the new ones.
    m_isNeedDecodeAB = BuildUtils::CheckIsNewVersion(persistent, m_streamingAppVersion);
    if (m_isNeedDecodeAB) {
        velko::GameUtility::SafeDeleteDir(AssetBundles::AssetBundleUtility::GetPersistentDataPath());
        AssetBundles::AssetBundleHelper::ClearCache();
        // The downloaded resources are gone with the folder: the package's own version holds again.
        std::string streaming;
        co_await ReadPackaged(BuildUtils::ResVersionFileName, &streaming);
        clientResVersion = streaming;
    }
}

engine::Routine LuaAssetbundleUpdater::InitPackageRegion() {
    co_await ReadPackaged(BuildUtils::PackageRegionFileName, &m_packageRegion);
    Logger::Log("PackageRegion = {0}", m_packageRegion);
}

// Replaces the startup request for internal packages: the address comes from a packaged file, and
// the Lua download is always switched on.
engine::Routine LuaAssetbundleUpdater::InternalGetUrlList() {
    m_needDownloadLua = true;
    Setting::isWhiteList = true;
    Logger::Log("1111111111 InternalGetUrlList");

    co_await ReadPackaged("AssetBundleServerUrl.txt", &m_downloadUrl);
    AssetBundles::AssetBundleMgr::Instance()->SetDownloadUrl(m_downloadUrl);
    StartupParam::AddParam("res", m_downloadUrl);

    // Plain concatenation, so the packaged address must end with its own separator.
    const std::string url = m_downloadUrl + BuildUtils::ResVersionFileName;
    std::string body;
    std::string error;
    // Plain http is accepted for this version text, while IsAllowedDownloadUrl refuses it for
    // bundles.
    if (StartsWith(url, "http://") || StartsWith(url, "https://")) {
        std::unique_ptr<engine::WebRequest> request = velko::GameUtility::NewWebRequest(url, 60, false);
        request->SetDownloadHandler(std::make_shared<engine::DownloadHandlerBuffer>());
        request->Send();
        co_await request.get();
        error = request->Error();
        if (const auto& handler = request->GetDownloadHandler()) body = handler->Text();
        request->Dispose();
    } else {
        // The internal test packages may name a local folder (file:// or a plain path).
        auto download = std::make_unique<engine::Download>(url);
        co_await download.get();
        error = download->Error();
        body = download->Text();
    }
    // A failure is recorded but does not end the start. The body is cleared so that an error page
    // is not taken for a version, which leaves resbanben empty.
    if (!error.empty()) {
        Logger::LogError("InternalGetUrlList res_version err : {0}", error);
        m_stopped = {"reading the resource version", url, error};
        body.clear();
    }
    Setting::resbanben = body;
}

// Common tail of both start paths. The dialog is loaded before the update because StartUpdate may
// need it to offer a retry, and StartGame waits until the update has succeeded or was not
// required.
engine::Routine LuaAssetbundleUpdater::UpdateLuaAndStart() {
    co_await AssetBundles::AssetBundleMgr::Instance()->InitAssetMap();
    co_await LoadNoticeTip();
    if (m_needDownloadLua) co_await CheckGameUpdate();
    if (m_loadingUI) m_loadingUI->HideCircleAnimation();
    co_await StartGame();
}

engine::Routine LuaAssetbundleUpdater::LoadNoticeTip() {
    engine::DateTime start = engine::Time::Now();
    AssetBundles::AssetAsyncLoader* loader =
        AssetBundles::AssetBundleMgr::Instance()->LoadAssetAsync(NoticeTipPrefabPath, "GameObject");
    // The asset may arrive as a template or as a scene object; both casts are tried and whichever
    // succeeds is instantiated. With neither, the routine returns without giving UINoticeTip an
    // object.
    const engine::ObjectTemplate* prefab = nullptr;
    const engine::SceneObject* prefabObject = nullptr;
    if (loader) {
        co_await loader;
        prefab = dynamic_cast<const engine::ObjectTemplate*>(loader->asset());
        prefabObject = dynamic_cast<const engine::SceneObject*>(loader->asset());
    }
    Logger::Log("Load noticeTipPrefab use {0}ms", SinceMs(start));
    if (loader) loader->Dispose();
    if (!prefab && !prefabObject) {
        Logger::LogError(std::string("LoadAssetAsync noticeTipPrefab err : ") + NoticeTipPrefabPath);
        co_return;
    }

    start = engine::Time::Now();
    engine::SceneObject* layer = engine::SceneObject::Find(LuanchLayerPath);
    engine::Transform* parent = layer ? layer->GetTransform() : nullptr;
    engine::SceneObject* clone = prefab ? prefab->Instantiate(parent) : engine::Instantiate(*prefabObject, parent);
    Logger::Log("Instantiate use {0}ms", SinceMs(start));
    if (!clone) co_return;
    // Zero offsets put the dialog's edges on its anchors, so with stretched anchors it fills the
    // layer. A clone with a plain Transform skips this.
    if (auto* rect = dynamic_cast<engine::RectTransform*>(clone->GetTransform())) {
        rect->SetOffsetMin(engine::Vector2{0.0f, 0.0f});
        rect->SetOffsetMax(engine::Vector2{0.0f, 0.0f});
    }
    clone->GetTransform()->SetLocalScale(engine::Vector3{1.0f, 1.0f, 1.0f});
    clone->GetTransform()->SetLocalPosition(engine::Vector3{0.0f, 0.0f, 0.0f});
    UINoticeTip::Instance()->SetUIGameObject(clone);
}

engine::Routine LuaAssetbundleUpdater::CheckGameUpdate() {
    Logger::Log("lua download url : " + m_downloadUrl);
    // An empty address skips the update rather than failing it, and the game starts with the
    // bundles it already has.
    if (m_downloadUrl.empty()) {
        Logger::Log("lua downloadUrl is null");
        co_return;
    }
    const engine::DateTime start = engine::Time::Now();
    co_await StartUpdate();
    Logger::Log("Update use {0}ms", SinceMs(start));
}

bool LuaAssetbundleUpdater::IsAllowedDownloadUrl(std::string_view url, bool internalPackage) {
    if (StartsWith(url, "https://")) return true;
    if (!internalPackage) return false;
    if (StartsWith(url, "file://")) return true;
    return !url.empty() && url.find("://") == std::string_view::npos;
}

// Returns the reason for refusal, or nullopt when the body may be staged. Checks run from cheap to
// costly, and the empty test comes before the parse.
std::optional<std::string> LuaAssetbundleUpdater::CheckDownload(std::string_view url, std::string_view body) const {
    if (!IsAllowedDownloadUrl(url)) return "the address may not serve bundles: " + std::string(url);
    if (body.empty()) return std::string("the body is empty");
    // The parsed table is discarded; only whether parsing throws matters. This turns an error page
    // served as a normal reply into a refusal.
    try {
        const auto* data = reinterpret_cast<const std::uint8_t*>(body.data());
        (void)engine::ParseBundleTableView(std::span<const std::uint8_t>(data, body.size()));
    } catch (const std::exception& e) {
        return "the body is not a bundle: " + std::string(e.what());
    }
    return std::nullopt;
}

// Fetches one bundle and leaves a staged file in `staged`, not yet in its final place. The name is
// taken by value because the routine outlives the call expression, while `staged` must stay alive
// until the await ends.
engine::Routine LuaAssetbundleUpdater::DownloadOne(std::string name, std::optional<engine::StagedFile>* staged) {
    // Cleared first, so each early exit leaves it empty; StartUpdate tests just that to detect
    // failure.
    staged->reset();
    AssetBundles::AssetBundleMgr* mgr = AssetBundles::AssetBundleMgr::Instance();
    const std::string url = mgr->DownloadUrl() + name;
    // Checked before the request so that nothing is fetched from a refused address; CheckDownload
    // tests the address again with the body.
    if (!IsAllowedDownloadUrl(url)) {
        Logger::LogError("StartUpdate refused " + name + " : the address may not serve bundles: " + url);
        m_stopped = {"downloading bundles", url,
                     IsInternalVersion() ? "refused: only https, file:// or a folder may serve bundles"
                                         : "refused: only https may serve bundles"};
        co_return;
    }
    AssetBundles::ResourceWebRequester* request = mgr->DownloadAssetBundleAsync(name);
    if (!request) {
        Logger::LogError("StartUpdate download " + name + " err : the bundle manager started no download");
        m_stopped = {"downloading bundles", url, "the bundle manager started no download"};
        co_return;
    }
    co_await request;
    // Both views point into the request's buffer, so Dispose has to stay after the checks and the
    // staging.
    const std::span<const std::uint8_t> bytes = request->bytes();
    const std::string_view body(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (const std::optional<std::string> error = request->error(); error && !error->empty()) {
        Logger::LogError("StartUpdate download " + name + " err : " + *error);
        m_stopped = {"downloading bundles", url, *error};
    } else if (const std::optional<std::string> problem = CheckDownload(url, body)) {
        Logger::LogError("StartUpdate download " + name + " err : " + *problem);
        m_stopped = {"downloading bundles", url, "refused: " + *problem};
    } else {
        std::string writeError;
        *staged = engine::StagedFile::Stage(
            AssetBundles::AssetBundleUtility::GetPersistentDataPath(request->assetbundleName), bytes, writeError);
        if (!*staged) {
            Logger::LogError("StartUpdate write " + name + " err : " + writeError);
            m_stopped = {"writing bundles", url, writeError};
        } else {
            m_stopped = {};  // a retry got through
        }
    }
    request->Dispose();
}

// Returns when another attempt is due. No callback is passed to the button because the press is
// awaited through WaitForResponse. If LoadNoticeTip failed there is no object to press, and a
// timed wait keeps the retry loop going.
engine::Routine LuaAssetbundleUpdater::ShowRetryDialog() {
    UINoticeTip* tip = UINoticeTip::Instance();
    const bool hasDialog = tip->GetUIGameObject() != nullptr;
    tip->ShowOneButtonTip(Text(TextNetworkError), Text(TextUpdateFailed), Text(TextRetry), nullptr);
    if (hasDialog) {
        co_await UINoticeTip::WaitForResponse();
    } else {
        // Nobody can press a dialog that is not there.
        co_await engine::WaitSeconds{RetryWithoutDialogSeconds};
    }
}

// Loops until both bundles are replaced; there is no attempt limit, so the game does not start on
// a half-finished update. Each round fetches both again, even if only the second failed.
engine::Routine LuaAssetbundleUpdater::StartUpdate() {
    for (;;) {
        AssetBundles::AssetBundleHelper::ClearAllCachedVersions(BuildUtils::AssetsMapFileName);
        bool replaced = false;
        {
            // Both bundles are fetched, checked and staged before either replaces its persistent copy; what was
            // staged is gone before the dialog waits.
            std::optional<engine::StagedFile> map;
            std::optional<engine::StagedFile> lua;
            co_await DownloadOne(BuildUtils::AssetsMapFileName, &map);
            // Skipped when the map failed, which also keeps the map's error in m_stopped for that
            // round.
            if (map) co_await DownloadOne(BuildUtils::LuaABFileName, &lua);
            if (map && lua) {
                // CommitTogether takes the files as one contiguous range, so they are moved out of
                // the optionals. The array is destroyed with this block, before the dialog is
                // shown.
                engine::StagedFile pair[] = {std::move(*map), std::move(*lua)};
                std::string error;
                replaced = engine::CommitTogether(pair, error);
                if (!replaced) {
                    Logger::LogError("StartUpdate replace err : " + error);
                    m_stopped = {"replacing bundles",
                                 AssetBundles::AssetBundleUtility::GetPersistentDataPath(),
                                 error};
                }
            }
        }
        if (replaced) co_return;
        co_await ShowRetryDialog();
    }
}

// The order is fixed: the Lua bundle is loaded, then the host is initialised, hotfixes are
// applied, and only then does the game's Lua start.
engine::Routine LuaAssetbundleUpdater::StartGame() {
    LuaManager* lua = LuaManager::Instance();
    engine::DateTime start = engine::Time::Now();
    co_await lua->InitLuaAB();
    lua->OnInit();
    lua->StartHotfix(false);
    Logger::Log("StartHotfix use {0}ms", SinceMs(start));

    // Both calls come after StartHotfix, so they run with the hotfixes already applied; the first
    // only logs a marker.
    TestHotfix();
    AssetBundles::AssetBundleMgr::Instance()->TestHotfix();

    start = engine::Time::Now();
    lua->StartGame();
    Logger::Log("StartGame use {0}ms", SinceMs(start));

    CustomDataStruct::Helper::Startup();
    // The dialog is dropped only now, since the update loop before StartGame may still have needed
    // it.
    UINoticeTip::Instance()->DestroySelf();
    // Set last, so the flag means that the whole sequence has run.
    m_gameStarted = true;
}

}  // namespace qirn
