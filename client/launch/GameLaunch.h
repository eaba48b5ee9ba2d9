#pragma once
// The first scene's boot component: brings the native services up in a fixed order (log pump, package name, SDK
// bridge, launcher on the loading panel, manifest, Lua host) and then starts the launcher's sequence. Its routine
// starts before the component's first frame and runs once. Main thread only.
#include <string>

#include "client/launch/BootStop.h"
#include "engine/base/Object.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/Component.h"

namespace qirn {

class LuaAssetbundleUpdater;

class GameLaunch : public engine::Behaviour {
public:
    static constexpr const char* LoadingPanelPath = "UIRoot/LuanchLayer/UILoading";

    // Registers "qirn.GameLaunch"; idempotent, before templates load.
    static void RegisterType();

    GameLaunch();

    void OnStart() override;

    engine::Routine Boot();
    engine::Routine InitPackageName();

    // ---- native only ----
    const std::string& PackageName() const { return m_packageName; }
    LuaAssetbundleUpdater* Updater() const { return luaUpdater.Get(); }
    // Where the boot gave up, its own step or the updater's; unset while it goes on.
    BootStop Stopped() const;

private:
    engine::Routine AttachUpdater();

    std::string m_packageName;
    engine::Ref<LuaAssetbundleUpdater> luaUpdater;
    BootStop m_stopped;
};

}  // namespace qirn
