#pragma once
// The bridge between the client and the Android side. Requests go out as JSON texts to the running activity's
// call handler; answers come back as engine messages to this singleton's object "SDKHelper":
//   SDKCallCS(msg)   a JSON object for the launcher: "SubPackageName" and/or "androidId";
//   SDKCallLua(msg)  any text, handed to the Lua global "HandleSDKCallback".
//
//   SDKHelper* sdk = SDKHelper::Instance();
//   sdk->SetGetSubPackageNameCallback([](const std::string& name) { ... });
//   sdk->LuaCallSDK(SDKHelper::GetSubPackageNameMessage);   // the answer lands in a later frame
//
// Lua reaches SDKCallLua, SDKCallCS, LuaCallSDK, Dispose and the write-only callback properties. Main thread only.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "client/core/utility/ComponentSingleton.h"
#include "engine/lua/LuaFunction.h"

namespace qirn {

class SDKHelper final : public ComponentSingleton<SDKHelper> {
public:
    static constexpr const char* ClassName = "SDKHelper";

    using StringCallback = std::function<void(std::string)>;

    // The requests the client itself sends, written exactly (no blanks).
    static constexpr const char* GetSubPackageNameMessage = R"({"methodName":"GetSubPackageName"})";
    static constexpr const char* GetAppDeviceIdMessage = R"({"methodName":"GetAppDeviceId"})";
    static constexpr const char* ExtractStartedMessage = R"({"methodName":"OnDataTrack","type":"ExtractStarted"})";
    static constexpr const char* ExtractFinishedMessage = R"({"methodName":"OnDataTrack","type":"ExtractFinished"})";
    // {"methodName":"ZDOnAwake","persistentPath":"<path>"} with the path JSON-escaped, so that quotes, back
    // slashes and control characters in it cannot break the message.
    static std::string ZDOnAwakeMessage(std::string_view persistentPath);

    SDKHelper();

    void LuaCallSDK(const std::string& msg);
    // Hands the texts to the running activity's "HandleEngineCall". No activity: nothing happens. Any failure
    // reaching it is logged as info and the message is lost.
    static void LuaCallAndroid(const std::vector<std::string>& param);

    // Engine messages from the Android side.
    void SDKCallLua(const std::string& msg);
    void SDKCallCS(const std::string& msg);

    void SetGetSubPackageNameCallback(StringCallback callback) { m_getSubPackageNameCallback = std::move(callback); }
    void SetGetAndroidIdCallNameCallback(StringCallback callback) { m_getAndroidIdCallback = std::move(callback); }

    // Drops both callbacks and the cached Lua listener.
    void Dispose() override;

    // ---- native only ----
    // The instance when one is alive; never creates one.
    static SDKHelper* Live() { return mInstance.Get(); }
    static void RegisterType();

private:
    engine::LuaFunction<void(std::string)> m_luaListener;
    StringCallback m_getSubPackageNameCallback;
    StringCallback m_getAndroidIdCallback;
};

}  // namespace qirn
