#include "client/launch/ClientSetup.h"

#include "client/assetbundles/Bindings.h"
#include "client/core/Bindings.h"
#include "client/core/TweenBindings.h"
#include "client/core/LoggerHelper.h"
#include "client/launch/Bindings.h"
#include "client/launch/GameLaunch.h"
#include "client/launch/LoadingSliderHelper.h"
#include "client/launch/LuaAssetbundleUpdater.h"
#include "client/launch/UINoticeTip.h"
#include "client/luahost/CoroutineRunner.h"
#include "client/luahost/LuaManager.h"
#include "client/luahost/LuaUpdater.h"
#include "client/luahost/SDKHelper.h"
#include "engine/ui/Bindings.h"

namespace qirn {

void RegisterClientTypes() {
    GameLaunch::RegisterType();
    LuaAssetbundleUpdater::RegisterType();
    LoadingSliderHelper::RegisterType();
    UINoticeTip::RegisterType();
    LuaManager::RegisterType();
    SDKHelper::RegisterType();
    velko::LoggerHelper::RegisterType();
    velko::LuaUpdater::RegisterType();
    velko::CoroutineRunner::RegisterType();
    LuaManager::SetBindingsInstaller([](engine::LuaEnv& env) {
        LuaManager::InstallDefaultBindings(env);
        engine::RegisterEngineLua(env);
        velko::RegisterCoreLua(env);
        velko::RegisterTweenLua(env);
        AssetBundles::RegisterLua(env);
        client::launch::RegisterLua(env);
    });
}

}  // namespace qirn
