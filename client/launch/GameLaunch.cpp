/*
 * Boots the native side as one coroutine: OnStart launches Boot, which awaits each service in turn
 * and finally hands the package name to the LuaAssetbundleUpdater it put on the loading panel.
 * Failure to find the panel is recorded in m_stopped, but the remaining services still start; only
 * the handover is skipped. Stopped then merges this record with the updater's.
 */
#include "client/launch/GameLaunch.h"

#include "client/assetbundles/AssetBundleMgr.h"
#include "client/assetbundles/ResourceWebRequester.h"
#include "client/core/logging/Logger.h"
#include "client/core/logging/LoggerHelper.h"
#include "client/core/utility/Setting.h"
#include "client/launch/BuildUtils.h"
#include "client/launch/LuaAssetbundleUpdater.h"
#include "client/luahost/LuaManager.h"
#include "client/luahost/SDKHelper.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Screen.h"
#include "engine/runtime/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"

namespace qirn {

using velko::Logger;

// The function-local static runs the lambda on the first call only, so the constructor can call
// this for each instance.
void GameLaunch::RegisterType() {
    static const bool registered = [] {
        engine::ComponentRegistry::Register<GameLaunch>("qirn.GameLaunch");
        LuaAssetbundleUpdater::RegisterType();
        return true;
    }();
    (void)registered;
}

GameLaunch::GameLaunch() { RegisterType(); }

void GameLaunch::OnStart() { StartRoutine(Boot()); }

engine::Routine GameLaunch::Boot() {
    engine::Screen::SetSleepTimeout(engine::SleepTimeout::NeverSleep);
    velko::LoggerHelper::Instance()->Startup();

    engine::DateTime start = engine::Time::Now();
    // Runs before the bundle manager's Initialize below; the updater needs the name at the end of
    // the boot.
    co_await InitPackageName();
    Logger::Log("InitPackageName use {0}ms", ElapsedMilliseconds(start, engine::Time::Now()));

    co_await engine::WaitSeconds{0.5f};

    SDKHelper* sdk = SDKHelper::Instance();
    sdk->Startup();
    // The path is JSON-escaped: a quote or backslash in it would break the message.
    sdk->LuaCallSDK(SDKHelper::ZDOnAwakeMessage(engine::Application::PersistentDataPath()));

    co_await AttachUpdater();

    start = engine::Time::Now();
    co_await AssetBundles::AssetBundleMgr::Instance()->Initialize();
    Logger::Log("AssetBundleManager Initialize use {0}ms", ElapsedMilliseconds(start, engine::Time::Now()));

    LuaManager::Instance()->Startup();

    // Looked up again through the Ref after the awaits; null when AttachUpdater found no panel.
    if (LuaAssetbundleUpdater* updater = luaUpdater.Get()) updater->StartCheckUpdate(m_packageName);
}

engine::Routine GameLaunch::InitPackageName() {
    AssetBundles::ResourceWebRequester* request =
        AssetBundles::AssetBundleMgr::Instance()->RequestAssetFileAsync(BuildUtils::PackageNameFileName, true);
    m_packageName.clear();
    // Without a request the name stays empty and the boot goes on.
    if (request) {
        co_await request;
        m_packageName = request->text();
        // Disposed only after the text has been copied into m_packageName.
        request->Dispose();
    }
    velko::Setting::platformName = m_packageName;
    Logger::Log("packageName = {0}", m_packageName);
}

// The boot's own stop wins over the updater's; with neither, an unset BootStop is returned.
BootStop GameLaunch::Stopped() const {
    if (m_stopped.IsSet()) return m_stopped;
    const LuaAssetbundleUpdater* updater = Updater();
    return updater ? updater->Stopped() : BootStop{};
}

engine::Routine GameLaunch::AttachUpdater() {
    engine::SceneObject* panel = engine::SceneObject::Find(LoadingPanelPath);
    if (!panel) {
        Logger::LogError(std::string("GameLaunch can not find ") + LoadingPanelPath);
        m_stopped = {"attaching the launcher to its loading panel", LoadingPanelPath, "the first scene has no such object"};
        co_return;
    }
    luaUpdater = panel->AddComponent<LuaAssetbundleUpdater>();
}

}  // namespace qirn
