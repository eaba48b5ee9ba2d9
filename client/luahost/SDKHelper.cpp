#include "client/luahost/SDKHelper.h"

#include <nlohmann/json.hpp>

#include "client/core/logging/Logger.h"
#include "client/luahost/JsonText.h"
#include "client/luahost/LuaManager.h"
#include "engine/android/AndroidPlayer.h"
#include "engine/base/JsonDepth.h"
#include "engine/lua/LuaEnv.h"
#include "engine/scene/ComponentRegistry.h"

namespace qirn {

std::string SDKHelper::ZDOnAwakeMessage(std::string_view persistentPath) {
    const std::string path = nlohmann::json(std::string(persistentPath))
                                 .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return std::string(R"({"methodName":"ZDOnAwake","persistentPath":)") + path + "}";
}

SDKHelper::SDKHelper() { RegisterType(); }

void SDKHelper::RegisterType() {
    static const bool registered = [] {
        engine::ComponentRegistry::Register<SDKHelper>("qirn.SDKHelper")
            .Method("SDKCallCS", &SDKHelper::SDKCallCS)
            .Method("SDKCallLua", &SDKHelper::SDKCallLua);
        return true;
    }();
    (void)registered;
}

void SDKHelper::LuaCallSDK(const std::string& msg) { LuaCallAndroid({msg}); }

void SDKHelper::LuaCallAndroid(const std::vector<std::string>& param) {
    try {
        const std::shared_ptr<engine::AndroidActivity> activity = engine::AndroidPlayer::CurrentActivity();
        if (!activity) return;
        activity->Call("HandleEngineCall", param);
    } catch (const std::exception& e) {
        velko::Logger::Log(std::string("call sdk get exception message: ") + e.what());
    }
}

void SDKHelper::SDKCallLua(const std::string& msg) {
    if (!m_luaListener) {
        // Looked up again until the scripts have defined it (and after every Lua restart).
        LuaManager* manager = LuaManager::Live();
        engine::LuaEnv* env = manager ? manager->GetLuaEnv() : nullptr;
        if (env) m_luaListener = env->Global<void(std::string)>("HandleSDKCallback");
        if (!m_luaListener) return;
    }
    const engine::LuaFunction<void(std::string)> listener = m_luaListener;  // the script may dispose the bridge
    try {
        listener(msg);
    } catch (const engine::LuaError& e) {
        velko::Logger::LogException("SDKCallLua err : " + e.Message(), e.Traceback());
    }
}

void SDKHelper::SDKCallCS(const std::string& msg) {
    if (engine::FindJsonTooDeep(msg)) return;
    const nlohmann::json data = nlohmann::json::parse(msg, nullptr, false);
    if (!data.is_object()) return;
    // Copies: a callback may set its property again while it runs.
    if (const auto it = data.find("SubPackageName"); it != data.end() && m_getSubPackageNameCallback) {
        const StringCallback callback = m_getSubPackageNameCallback;
        callback(velko::JsonText(*it));
    }
    if (const auto it = data.find("androidId"); it != data.end() && m_getAndroidIdCallback) {
        const StringCallback callback = m_getAndroidIdCallback;
        callback(velko::JsonText(*it));
    }
}

void SDKHelper::Dispose() {
    m_getSubPackageNameCallback = nullptr;
    m_getAndroidIdCallback = nullptr;
    m_luaListener = {};
    ComponentSingleton<SDKHelper>::Dispose();
}

}  // namespace qirn
