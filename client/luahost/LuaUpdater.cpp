#include "client/luahost/LuaUpdater.h"

#include "client/core/logging/Logger.h"
#include "engine/lua/LuaEnv.h"
#include "engine/runtime/Time.h"
#include "engine/scene/ComponentRegistry.h"

namespace velko {

namespace {

void LogLuaError(const char* prefix, const engine::LuaError& e) {
    Logger::LogException(prefix + e.Message(), e.Traceback());
}

}  // namespace

LuaUpdater::LuaUpdater() { RegisterType(); }

void LuaUpdater::RegisterType() {
    static const bool registered = [] {
        engine::ComponentRegistry::Register<LuaUpdater>("velko.LuaUpdater");
        return true;
    }();
    (void)registered;
}

void LuaUpdater::OnInit(engine::LuaEnv* luaEnv) { Restart(luaEnv); }

void LuaUpdater::Restart(engine::LuaEnv* luaEnv) {
    if (!luaEnv) {
        OnDispose();
        return;
    }
    luaUpdate = luaEnv->Global<void(float, float)>("Update");
    luaLateUpdate = luaEnv->Global<void()>("LateUpdate");
    luaFixedUpdate = luaEnv->Global<void(float)>("FixedUpdate");
}

void LuaUpdater::OnDispose() {
    luaUpdate = {};
    luaLateUpdate = {};
    luaFixedUpdate = {};
}

void LuaUpdater::Update() {
    if (luaUpdate.IsEmpty()) return;  // a stale function does nothing (and says so once)
    try {
        luaUpdate(engine::Time::GetDeltaTime(), engine::Time::GetUnscaledDeltaTime());
    } catch (const engine::LuaError& e) {
        LogLuaError("luaUpdate err : ", e);
    }
}

void LuaUpdater::LateUpdate() {
    if (luaLateUpdate.IsEmpty()) return;
    try {
        luaLateUpdate();
    } catch (const engine::LuaError& e) {
        LogLuaError("luaLateUpdate err : ", e);
    }
}

void LuaUpdater::FixedUpdate() {
    if (luaFixedUpdate.IsEmpty()) return;
    try {
        luaFixedUpdate(engine::Time::GetFixedDeltaTime());
    } catch (const engine::LuaError& e) {
        LogLuaError("luaFixedUpdate err : ", e);
    }
}

void LuaUpdater::OnDestroy() { OnDispose(); }

}  // namespace velko
