#pragma once
// The headless player's command line and run:
//   player --package DIR [--persistent DIR] [--settings FILE] [--scene FILE] [--frames N]
//          [--capture DIR [--capture-every N]] [--input FILE]
// Reads the settings, sets up the application services, loads DIR/FirstScene.json (or the --scene template: the
// developer test scenes in samples/devtools/ run this way) and runs frames at the target frame rate on the real
// clock until the application quits, a stop is requested, or N frames have run.

#include <atomic>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace playerapp {

struct Options {
    std::filesystem::path packageDir;
    std::filesystem::path persistentDir;  // empty: the default for the package
    std::filesystem::path settingsFile;   // empty: DIR/settings.json
    std::filesystem::path sceneFile;      // empty: DIR/FirstScene.json
    std::optional<long long> frames;      // none: until quit
    std::filesystem::path captureDir;     // empty: no frame captures
    long long captureEvery = 1;           // write the screen after every N-th frame
    std::filesystem::path inputFile;      // empty: no scripted pointer actions (InputScript.h)
    bool help = false;
};

// Exit codes. A run that quits through Application.Quit(code) ends with that code; a run with an uncaught script
// or engine error ends with kExitFailure (or the Quit code when that is not 0); the process ends with
// kExitInterrupted or kExitTerminated when SIGINT or SIGTERM stopped it.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // the package, settings, input file or first scene cannot be used, or the run failed
inline constexpr int kExitUsage = 2;    // bad command line
inline constexpr int kExitInterrupted = 128 + 2;   // SIGINT
inline constexpr int kExitTerminated = 128 + 15;   // SIGTERM

std::string Usage();

// Throws std::invalid_argument with a message naming the argument.
Options ParseArguments(const std::vector<std::string>& args);

// Runs the player; messages for the person go to `err`. A set `stop` ends the run after the current frame.
int Run(const Options& options, std::ostream& err, const std::atomic<bool>* stop = nullptr);

// Parses, runs and maps every failure to a clear message and an exit code.
int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
         const std::atomic<bool>* stop = nullptr);

}  // namespace playerapp
