#pragma once
// Device facts the client reports: model name and unique identifier ("device.model", "device.uniqueIdentifier").
// A static facade over one process-wide state set up from the settings (tests set it directly). Main thread.

#include <string>

namespace engine {

class Settings;

class SystemInfo {
public:
    static void Configure(const Settings& settings);
    static void Configure(std::string deviceModel, std::string deviceUniqueIdentifier);

    static const std::string& DeviceModel();             // "headless" by default
    static const std::string& DeviceUniqueIdentifier();  // "" by default
};

}  // namespace engine
