// The preference store's file, loaded, changed and saved again.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/runtime/Preferences.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The process id gives each running fuzzer its own folder, and static builds the path once for
    // all inputs.
    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("fuzz-preferences-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "preferences.json";
    // The stream is a temporary, closed at the end of this statement, so Preferences opens a
    // complete file.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    engine::Preferences prefs(file);
    prefs.SetString("fuzz", "1");
    prefs.Save();
    return 0;
}
