/*
 * Holds the process-wide application facts in one function-local state that Configure fills and
 * the getters read. Configure normalises the folders, resets the quit request and clears stale
 * temporaries, so it has to run before the paths are used or written to. The state has no lock and
 * belongs to the main thread; the quit flag and code are separate atomics because Quit may come
 * from another thread. Quit merely records the request, which other code has to poll.
 */
#include "engine/runtime/Application.h"

#include <atomic>
#include <cstdlib>
#include <stdexcept>

#include "engine/base/Debug.h"
#include "engine/base/SafeFile.h"
#include "engine/runtime/Settings.h"

namespace engine {

namespace {

struct ApplicationState {
    bool configured = false;
    std::string packageDataPath;
    std::string persistentDataPath;
    RuntimePlatform platform = RuntimePlatform::Android;
    int targetFrameRate = 30;
};

ApplicationState& State() {
    static ApplicationState state;
    return state;
}

std::atomic<bool> g_quitRequested{false};
std::atomic<int> g_quitCode{0};

// Absolute, normalised, without a trailing separator ("/a/b/" -> "/a/b").
std::string Clean(const std::filesystem::path& path) {
    // lexically_normal works on the text alone, so the folder need not exist and symlinks stay as
    // written. Making the path absolute here keeps it valid if the working directory changes
    // later. The loop below stops at one character, so the root stays "/".
    std::string text = std::filesystem::absolute(path).lexically_normal().string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

}  // namespace

void Application::Configure(Config config) {
    if (config.packageDataPath.empty()) throw std::invalid_argument("Application: the package data folder is empty");
    if (config.persistentDataPath.empty()) {
        config.persistentDataPath = DefaultPersistentDataPath(config.packageDataPath);
    }
    // Both folders are settled before the state is touched: an empty package folder or a missing
    // home throws with the earlier configuration still in place.
    ApplicationState& s = State();
    s.packageDataPath = Clean(config.packageDataPath);
    s.persistentDataPath = Clean(config.persistentDataPath);
    s.platform = config.platform;
    s.targetFrameRate = config.targetFrameRate;
    s.configured = true;
    g_quitRequested = false;
    // Writes cut short by a crash left their temporaries; clear them before this run writes anything.
    if (const std::size_t removed = RemoveStaleTemporaries(s.persistentDataPath))
        Debug::Log("removed " + std::to_string(removed) + " stale temporary files under " + s.persistentDataPath);
    g_quitCode = 0;
}

void Application::Configure(const Settings& settings, const std::filesystem::path& packageDataPath,
                            const std::filesystem::path& persistentDataPath) {
    Config config;
    config.packageDataPath = packageDataPath;
    config.persistentDataPath = persistentDataPath;
    // An unknown platform name throws here, before the other overload changes anything.
    config.platform = ParsePlatform(settings.GetString("platform"));
    config.targetFrameRate = static_cast<int>(settings.GetInt("targetFrameRate"));
    Configure(std::move(config));
}

bool Application::IsConfigured() { return State().configured; }

std::filesystem::path Application::DefaultPersistentDataPath(const std::filesystem::path& packageDataPath) {
    // The folder's own name, also for "pkg/" and "pkg/.".
    std::filesystem::path name = std::filesystem::absolute(packageDataPath).lexically_normal();
    // A path ending in a separator has an empty filename, so its parent carries the name:
    // "/x/pkg/" becomes "/x/pkg". The root has no name even then and is refused below.
    if (!name.has_filename()) name = name.parent_path();
    if (name.filename().empty()) throw std::invalid_argument("Application: the package data folder has no name");

    const char* xdg = std::getenv("XDG_DATA_HOME");
    // An empty or relative variable counts as unset and falls through to HOME, so data does not
    // land relative to the working directory.
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) return std::filesystem::path(xdg) / name.filename();
    const char* home = std::getenv("HOME");
    if (home && *home) return std::filesystem::path(home) / ".local" / "share" / name.filename();
    throw std::runtime_error("no persistent data folder: neither XDG_DATA_HOME nor HOME is set");
}

std::string Application::StreamingAssetsPath() { return State().packageDataPath; }

std::string Application::PersistentDataPath() { return State().persistentDataPath; }

std::string Application::DataPath() { return State().packageDataPath; }

RuntimePlatform Application::Platform() { return State().platform; }

std::string_view Application::PlatformName() { return PlatformName(State().platform); }

std::string_view Application::PlatformName(RuntimePlatform platform) {
    switch (platform) {
        case RuntimePlatform::Android: return "Android";
        case RuntimePlatform::IPhonePlayer: return "iPhone";
        case RuntimePlatform::LinuxPlayer: return "Linux";
    }
    // Reached only by a value outside the enum, such as one cast from an integer.
    return "Android";
}

RuntimePlatform Application::ParsePlatform(std::string_view name) {
    // Compares against PlatformName, so both directions share one table. A new platform needs its
    // case there and an entry in this list. The match is exact, including case.
    for (RuntimePlatform p : {RuntimePlatform::Android, RuntimePlatform::IPhonePlayer, RuntimePlatform::LinuxPlayer}) {
        if (PlatformName(p) == name) return p;
    }
    throw std::invalid_argument("unknown platform '" + std::string(name) + "'");
}

int Application::TargetFrameRate() { return State().targetFrameRate; }

void Application::SetTargetFrameRate(int framesPerSecond) { State().targetFrameRate = framesPerSecond; }

void Application::Quit(int exitCode) {
    if (exitCode < 0 || exitCode > 255) {
        throw std::invalid_argument("Application.Quit: the exit code must be 0 to 255, got " + std::to_string(exitCode));
    }
    // The code is stored before the flag: a thread that sees the request then also reads the code
    // that came with it.
    g_quitCode = exitCode;
    g_quitRequested = true;
}

int Application::QuitCode() { return g_quitCode; }

bool Application::IsQuitRequested() { return g_quitRequested; }

}  // namespace engine
