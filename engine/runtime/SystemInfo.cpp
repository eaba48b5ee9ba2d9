#include "engine/runtime/SystemInfo.h"

#include "engine/runtime/Settings.h"

namespace engine {

namespace {

struct DeviceState {
    std::string model = "headless";
    std::string uniqueIdentifier;
};

DeviceState& State() {
    static DeviceState state;
    return state;
}

}  // namespace

void SystemInfo::Configure(const Settings& settings) {
    Configure(settings.GetString("device.model"), settings.GetString("device.uniqueIdentifier"));
}

void SystemInfo::Configure(std::string deviceModel, std::string deviceUniqueIdentifier) {
    State().model = std::move(deviceModel);
    State().uniqueIdentifier = std::move(deviceUniqueIdentifier);
}

const std::string& SystemInfo::DeviceModel() { return State().model; }

const std::string& SystemInfo::DeviceUniqueIdentifier() { return State().uniqueIdentifier; }

}  // namespace engine
