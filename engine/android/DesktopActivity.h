#pragma once
// The activity of headless runs: records every call it receives and answers the two requests the client waits
// for, as the Android side would, by posting an "SDKCallCS" engine message to the bridge object, so the answer
// arrives on a later frame:
//   {"methodName":"GetSubPackageName"}  ->  {"SubPackageName":"<android.subPackageName>"}
//   {"methodName":"GetAppDeviceId"}     ->  {"androidId":"<android.deviceId>"}
// Everything else is recorded and left unanswered. Main thread only.

#include <string>
#include <string_view>
#include <vector>

#include "engine/android/AndroidPlayer.h"

namespace engine {

class Settings;

class DesktopActivity final : public AndroidActivity {
public:
    static constexpr std::string_view HandlerMethod = "HandleEngineCall";
    static constexpr std::string_view BridgeObjectName = "SDKHelper";

    DesktopActivity(std::string subPackageName, std::string deviceId);
    // The answers from the settings keys android.subPackageName and android.deviceId.
    explicit DesktopActivity(const Settings& settings);

    void Call(std::string_view method, std::span<const std::string> args) override;

    // Every text handed to the call handler, in order.
    const std::vector<std::string>& Received() const { return m_received; }

private:
    std::string m_subPackageName;
    std::string m_deviceId;
    std::vector<std::string> m_received;
};

}  // namespace engine
