// settings.json as the player reads it at start.
#include "engine/runtime/Settings.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        (void)engine::Settings::Parse(fuzz::Text(data, size), "settings.json", engine::PackageKind::Regular);
    } catch (const engine::SettingsError&) {
    }
    return 0;
}
