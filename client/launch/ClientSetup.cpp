/*
 * Gathers the registrations a host runs before its first scene. Component types are registered
 * straight away, the engine's first and then the client's. The Lua bindings are not:
 * RegisterClientTypes only hands InstallClientLua to LuaManager, and the bindings go in when that
 * function is called with an environment.
 */
#include "client/launch/ClientSetup.h"

#include "client/assetbundles/Bindings.h"
#include "client/components/actor/Bindings.h"
#include "client/components/scene/SceneComponentTypes.h"
#include "client/components/ui/Bindings.h"
#include "client/core/Bindings.h"
#include "client/core/logging/LoggerHelper.h"
#include "client/core/tween/Bindings.h"
#include "client/effects/Bindings.h"
#include "client/launch/Bindings.h"
#include "client/launch/GameLaunch.h"
#include "client/launch/LoadingSliderHelper.h"
#include "client/launch/LuaAssetbundleUpdater.h"
#include "client/launch/UINoticeTip.h"
#include "client/luahost/Bindings.h"
#include "client/luahost/CoroutineRunner.h"
#include "client/luahost/LuaManager.h"
#include "client/luahost/LuaUpdater.h"
#include "client/luahost/SDKHelper.h"
#include "client/net/Bindings.h"
#include "client/timeline/Bindings.h"
#include "client/timeline/Timeline.h"
#include "engine/anim/AnimTypes.h"
#include "engine/particles/ParticleTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Bindings.h"
#include "engine/ui/UITypes.h"

namespace qirn {

void InstallClientLua(engine::LuaEnv& env) {
    // The engine's types come first: client classes derive from them and add methods to them.
    engine::RegisterEngineLua(env);
    RegisterLuaHostBindings(env);
    velko::RegisterCoreLua(env);
    velko::RegisterTweenLua(env);
    AssetBundles::RegisterLua(env);
    Networks::RegisterLua(env);
    // This call also registers the engine's scene types itself, because the launcher's screens
    // derive from one of them.
    client::launch::RegisterLua(env);
    velko::effects::RegisterLua(env);
    timeline::RegisterLua(env);
    ui::RegisterLua(env);
    Battle_Actor::RegisterLua(env);
}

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
    Timeline::RegisterType();
    ui::RegisterTypes();
    Battle_Actor::RegisterTypes();
    velko::RegisterSceneComponentTypes();
    // Only the function's address is passed, so no Lua environment has to exist yet. A new group
    // of bindings must be added to InstallClientLua to reach environments set up through this
    // installer.
    LuaManager::SetBindingsInstaller(&InstallClientLua);
}

void RegisterPlayerTypes() {
    engine::ComponentRegistry::RegisterSceneTypes();
    engine::RegisterRenderTypes();
    engine::RegisterUITypes();
    engine::RegisterPhysicsTypes();
    engine::RegisterAnimTypes();
    engine::RegisterParticleTypes();
    // Comes last so that the engine's types are already known, and also sets the Lua installer, so
    // a host that calls RegisterPlayerTypes needs no separate call.
    RegisterClientTypes();
}

}  // namespace qirn
