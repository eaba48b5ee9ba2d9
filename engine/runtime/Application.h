#pragma once
// Application facts and requests: the package and persistent data folders, platform, editor flag, target frame
// rate and the quit request. A static facade over one process-wide state that the player sets up from its
// command line and settings (tests configure it directly). Main thread, except Quit/IsQuitRequested.

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class Settings;

enum class RuntimePlatform { Android, IPhonePlayer, LinuxPlayer };

class Application {
public:
    struct Config {
        std::filesystem::path packageDataPath;     // read-only package folder
        std::filesystem::path persistentDataPath;  // empty: DefaultPersistentDataPath(packageDataPath)
        RuntimePlatform platform = RuntimePlatform::Android;
        int targetFrameRate = 30;
    };

    // Resets every value (the quit request too) and removes the temporaries that interrupted crash-safe writes
    // left under the persistent folder, so call it at start before anything is written. Throws
    // std::invalid_argument for an empty package folder.
    static void Configure(Config config);
    // The platform and frame rate from the settings ("platform", "targetFrameRate").
    static void Configure(const Settings& settings, const std::filesystem::path& packageDataPath,
                          const std::filesystem::path& persistentDataPath = {});
    static bool IsConfigured();

    // $XDG_DATA_HOME/<package folder name>, or ~/.local/share/<package folder name> when XDG_DATA_HOME is unset
    // or not absolute. Throws std::runtime_error when neither variable gives a folder.
    static std::filesystem::path DefaultPersistentDataPath(const std::filesystem::path& packageDataPath);

    // Absolute paths without a trailing separator; empty until configured.
    static std::string StreamingAssetsPath();  // the package data folder
    static std::string PersistentDataPath();
    static std::string DataPath();  // the package data folder too: editor-only branches read it
    static constexpr bool IsEditor() { return false; }

    static RuntimePlatform Platform();
    // "Android", "iPhone" or "Linux", as the settings name them.
    static std::string_view PlatformName();
    static std::string_view PlatformName(RuntimePlatform platform);
    // Throws std::invalid_argument for any other name.
    static RuntimePlatform ParsePlatform(std::string_view name);

    // Frames per second the headless player paces itself to; 0 or less means as fast as possible.
    static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);

    // Asks the player to stop after the current frame, ending the process with `exitCode` (0..255; throws
    // std::invalid_argument otherwise). Callable from any thread.
    static void Quit(int exitCode = 0);
    static bool IsQuitRequested();
    // The code the last Quit asked for; 0 when none did.
    static int QuitCode();
};

}  // namespace engine
