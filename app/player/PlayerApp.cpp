/*
 * Turns a command line into one complete player run and an exit code. Main parses the arguments,
 * answers help and usage errors itself, and otherwise hands the options to Run and catches
 * standard exceptions that escape it. Run checks the input script, package, settings and
 * persistent folder in that order, so a failure there returns before the engine services are
 * configured. It then configures those services from one settings object, loads the first scene
 * and loops over input, step, capture, console and pacing. Quitting, saving and clearing assets
 * follow the loop, before the failure count decides the exit code.
 */
#include "app/player/PlayerApp.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <thread>

#include "app/player/InputScript.h"
#include "app/player/LaunchConsole.h"
#include "client/core/logging/Logger.h"
#include "client/core/utility/Setting.h"
#include "client/devtools/DevToolTypes.h"
#include "client/launch/ClientSetup.h"
#include "engine/assets/SharedFileBytes.h"
#include "engine/base/Debug.h"
#include "engine/base/Exceptions.h"
#include "engine/base/ScopeExit.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RuntimeAssets.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Preferences.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Screen.h"
#include "engine/runtime/Settings.h"
#include "engine/runtime/SystemInfo.h"
#include "engine/scene/ObjectTemplateLoader.h"
#include "engine/web/WebCore.h"

namespace playerapp {

namespace fs = std::filesystem;

// Nothing ties this text to ParseArguments: an option added there has to be added here by hand.
std::string Usage() {
    return "usage: player --package DIR [--persistent DIR] [--settings FILE] [--scene FILE] [--frames N]\n"
           "              [--capture DIR [--capture-every N]] [--input FILE]\n"
           "  --package DIR      the package data folder (holds FirstScene.json and AssetBundles/)\n"
           "  --persistent DIR   the persistent data folder (default: $XDG_DATA_HOME/<package folder name>)\n"
           "  --settings FILE    the settings file (default: DIR/settings.json)\n"
           "  --scene FILE       the first-scene template (default: DIR/FirstScene.json), e.g. a developer test scene\n"
           "  --frames N         stop after N frames (default: run until the game quits)\n"
           "  --capture DIR      write the screen as DIR/frame-NNNNNN.png after frames\n"
           "  --capture-every N  capture every N-th frame (default 1)\n"
           "  --input FILE       pointer actions by frame, one per line: FRAME down|move|up|cancel POINTER X Y\n"
           "  --help             this text\n";
}

namespace {
// The value of a whole-number option, at least `least`.
long long WholeNumber(const std::string& option, const std::string& value, long long least) {
    // from_chars skips no blanks and accepts no '+'. For "12x" it stops early, so end differs from
    // the end of the text; a number too large for long long sets ec; "-1" parses and is then
    // refused by the check against least.
    long long n = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
    if (ec != std::errc() || end != value.data() + value.size() || n < least)
        throw std::invalid_argument(option + " needs a whole number of " + std::to_string(least) + " or more, got '" +
                                    value + "'");
    return n;
}
}  // namespace

Options ParseArguments(const std::vector<std::string>& args) {
    // The options that name a file or folder, each given at most once like every other option.
    struct PathOption {
        std::string_view name;
        // A pointer to member, so one assignment further down serves every path option and a new
        // one needs just a table row.
        fs::path Options::*field;
    };
    static constexpr PathOption kPathOptions[] = {
        {"--package", &Options::packageDir}, {"--persistent", &Options::persistentDir},
        {"--settings", &Options::settingsFile}, {"--scene", &Options::sceneFile},
        {"--capture", &Options::captureDir},   {"--input", &Options::inputFile},
    };
    Options o;
    std::set<std::string, std::less<>> seen;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::string value;
        bool inlineValue = false;
        // Splits at the first '=', so "--input=a=b.txt" gives the value "a=b.txt". The "--" test
        // keeps an '=' in any other argument from being treated as a separator.
        if (const auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            inlineValue = true;
        }
        // Help does not end the scan: a bad argument after it is still an error. Any inline value
        // is ignored.
        if (arg == "--help" || arg == "-h") {
            o.help = true;
            continue;
        }
        // The projection compares names only. The end of the table means this is not a path
        // option, which leaves the two numeric options or an unknown argument.
        const auto* found = std::ranges::find(kPathOptions, std::string_view(arg), &PathOption::name);
        const PathOption* path = found == std::end(kPathOptions) ? nullptr : found;
        if (!path && arg != "--frames" && arg != "--capture-every")
            throw std::invalid_argument("unknown argument '" + args[i] + "'");
        if (!inlineValue) {
            if (i + 1 >= args.size()) throw std::invalid_argument(arg + " needs a value");
            // Consumes the next argument whatever it looks like, so in "--package --frames" the
            // folder is named "--frames".
            value = args[++i];
        }
        if (value.empty()) throw std::invalid_argument(arg + " needs a non-empty value");
        // Checked after the '=' split, so "--frames=5 --frames 6" counts as a repeat too.
        if (!seen.insert(arg).second) throw std::invalid_argument(arg + " is given twice");
        // Numbers are checked here: --capture-every must be at least 1 because Run divides by it,
        // while --frames may be 0.
        if (path) o.*(path->field) = value;
        else if (arg == "--capture-every") o.captureEvery = WholeNumber(arg, value, 1);
        else o.frames = WholeNumber(arg, value, 0);
    }
    // Checked after the loop so options can come in any order. Help lifts the need for a package.
    if (!o.help && !seen.contains("--package")) throw std::invalid_argument("--package is required");
    if (seen.contains("--capture-every") && !seen.contains("--capture"))
        throw std::invalid_argument("--capture-every needs --capture");
    return o;
}

namespace {

// The internal test packages may run without the startup keys.
engine::PackageKind KindOf(const fs::path& package) {
    // A package without this file counts as Regular. The whole content is compared, so even a
    // trailing newline after the name makes it Regular.
    std::ifstream in(package / "AssetBundles" / "package_name.bytes", std::ios::binary);
    if (!in) return engine::PackageKind::Regular;
    std::ostringstream text;
    text << in.rdbuf();
    const std::string name = text.str();
    return name == "TEST" || name == "TESTIOS" ? engine::PackageKind::Test : engine::PackageKind::Regular;
}

// The screen of the frame just run as DIR/frame-NNNNNN.png (written whole or not at all).
void CaptureScreen(const fs::path& dir, long long frame) {
    engine::RenderTexture& screen = engine::RenderPipeline::GetScreen();
    engine::Texture2D image(screen.GetWidth(), screen.GetHeight());
    engine::RenderTexture* previous = engine::RenderTexture::GetActive();
    // ReadPixels is given no source; it reads the active render texture. The screen is therefore
    // made active for the read, and the earlier target is put back for the code that runs next.
    engine::RenderTexture::SetActive(&screen);
    image.ReadPixels({0.0f, 0.0f, static_cast<float>(screen.GetWidth()), static_cast<float>(screen.GetHeight())}, 0, 0);
    engine::RenderTexture::SetActive(previous);
    const std::vector<std::uint8_t> png = image.EncodeToPNG();
    char name[32];
    // Frame 42 becomes "frame-000042.png". Six digits is a minimum width, so longer numbers are
    // kept whole; even 19 digits need 30 bytes with the terminator and fit the buffer.
    std::snprintf(name, sizeof name, "frame-%06lld.png", frame);
    std::string error;
    // A failed write is logged and the run goes on.
    if (!engine::WriteFileAtomically(dir / name, png, error)) engine::Debug::LogError("player: capture: " + error);
}

// Counts the failures of the run: every exception entry on the engine console (a script error or an engine
// exception that the host caught and went on from).
class FailureCount {
public:
    // The callback holds this, which is why the class cannot be copied and why the destructor
    // unsubscribes.
    FailureCount()
        : m_token(engine::Debug::Subscribe([this](engine::LogType type, const std::string&, const std::string&) {
              if (type == engine::LogType::Exception) ++m_count;
          })) {}
    ~FailureCount() { engine::Debug::Unsubscribe(m_token); }
    FailureCount(const FailureCount&) = delete;
    FailureCount& operator=(const FailureCount&) = delete;
    int Count() const { return m_count; }

private:
    // Atomic so that a log entry from another thread can raise it. It is declared before m_token
    // so that it is initialized before the subscription can call back.
    std::atomic<int> m_count{0};
    int m_token;
};

}  // namespace

int Run(const Options& options, std::ostream& err, const std::atomic<bool>* stop) {
    // A bad input file stops the run before anything starts.
    std::optional<InputScript> input;
    if (!options.inputFile.empty()) {
        try {
            input = InputScript::Load(options.inputFile);
        } catch (const InputScriptError& e) {
            err << "player: --input " << e.what() << "\n";
            return kExitFailure;
        }
    }
    std::error_code ec;
    if (!fs::is_directory(options.packageDir, ec)) {
        err << "player: the package folder '" << options.packageDir.string() << "' does not exist or is not a folder\n";
        return kExitFailure;
    }
    // Made absolute once, so the default paths built from it do not depend on a later change of
    // the working directory.
    const fs::path package = fs::absolute(options.packageDir).lexically_normal();
    const fs::path settingsFile = options.settingsFile.empty() ? package / "settings.json" : options.settingsFile;

    engine::Settings settings;
    try {
        settings = engine::Settings::Load(settingsFile, KindOf(package));
    } catch (const engine::SettingsError& e) {
        err << "player: " << e.what() << "\n";
        return kExitFailure;
    }

    fs::path persistent = options.persistentDir;
    // Covers both finding the default folder and creating it; a folder that already exists is not
    // an error.
    try {
        if (persistent.empty()) persistent = engine::Application::DefaultPersistentDataPath(package);
        fs::create_directories(persistent);
    } catch (const std::exception& e) {
        err << "player: the persistent data folder cannot be used: " << e.what() << "\n";
        return kExitFailure;
    }

    engine::Settings::SetCurrent(settings);
    // The device facts first: the client's report lines read them when its settings are applied.
    engine::SystemInfo::Configure(settings);
    velko::Setting::Apply(settings);
    // Stops the client's report uploads however the run ends.
    const engine::ScopeExit clientShutdown([] { velko::Logger::Shutdown(); });
    engine::Application::Configure(settings, package, fs::absolute(persistent));
    engine::Screen::Configure(settings);
    engine::Random::Configure(settings);
    engine::WebCore::Configure(settings);
    // Subscribed before the player exists, so exceptions logged while the first scene loads count
    // as well. As the earlier local it also outlives the player.
    const FailureCount failures;

    engine::Player player;
    player.SetTimeScale(static_cast<float>(settings.GetNumber("timeScale")));
    qirn::RegisterPlayerTypes();
    // The developer test scenes (--scene samples/devtools/...) name these; Lua never sees them.
    qirn::RegisterDevToolTypes();
    // Set before the first scene is loaded, and built from the package folder even when --scene
    // names a template elsewhere.
    player.SetSceneLoader(engine::ObjectTemplateLoader::MakeSceneLoader(engine::ObjectTemplateLoader::FolderFinder(package)));
    try {
        engine::ObjectTemplateLoader::LoadFirstScene(player, options.sceneFile.empty() ? package / "FirstScene.json"
                                                                                       : options.sceneFile);
    } catch (const engine::TemplateError& e) {
        err << "player: the first scene cannot be loaded: " << e.what() << "\n";
        return kExitFailure;
    }

    // Done before the loop, so an unusable folder or render context ends the run before its first
    // frame.
    if (!options.captureDir.empty()) {
        try {
            fs::create_directories(options.captureDir);
            engine::RenderContext::Ensure();
        } catch (const std::exception& e) {
            err << "player: frames cannot be captured: " << e.what() << "\n";
            return kExitFailure;
        }
    }

    using Clock = std::chrono::steady_clock;
    long long frames = 0;
    LaunchConsole console(std::cout);
    auto last = Clock::now();
    // The time at which the next frame is due. It is kept apart from last, which measures the time
    // handed to Step; the first Step therefore gets a delta close to zero.
    auto next = last;
    // With --frames 0 the scene is loaded and the quit steps run, but no frame does.
    while (!(options.frames && frames >= *options.frames)) {
        // Tested between frames, so the frame that asks to quit is still captured and reported.
        if (engine::Application::IsQuitRequested() || (stop && stop->load())) break;
        // frames counts finished frames while the script counts from 1, hence the +1. Injecting
        // before Step lets that same frame see the actions.
        if (input) input->InjectFrame(frames + 1);
        const auto now = Clock::now();
        player.Step(std::chrono::duration<double>(now - last).count());
        last = now;
        ++frames;
        // Tested after Step and before the capture, so no image is taken once the render context
        // has failed. This return skips the quit and save steps below.
        if (const std::string& failure = engine::RenderPipeline::GetContextFailure(); !failure.empty()) {
            err << "player: " << failure << "\n";
            return kExitFailure;
        }
        // frames has already been raised, so --capture-every 10 writes frames 10, 20, 30 and so
        // on.
        if (!options.captureDir.empty() && frames % options.captureEvery == 0) CaptureScreen(options.captureDir, frames);
        console.Poll();
        const int fps = engine::Application::TargetFrameRate();
        // A target of zero or less runs unpaced.
        if (fps > 0) {
            // Adds to the due time instead of to the current time, so small oversleeps do not pile
            // up. At 50 fps the due times lie 20 ms apart: a frame that finishes 5 ms after the
            // last due time sleeps about 15 ms.
            next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
            const auto after = Clock::now();
            if (next > after) std::this_thread::sleep_until(next);
            else next = after;  // running late: do not try to catch up
        }
    }
    // Comes before the save, so preferences changed while quitting are saved too, and before the
    // failure count is read, so exceptions logged while quitting fail the run.
    player.ApplicationQuit();
    engine::Preferences::Shared().Save();
    engine::RuntimeAssets::Clear();
    engine::Debug::Log("player: stopped after " + std::to_string(frames) + " frames");
    if (failures.Count() > 0) {
        err << "player: the run failed: " << failures.Count() << " uncaught script or engine error"
            << (failures.Count() == 1 ? "" : "s") << " (printed above)\n";
        // With failures, a quit code of 3 stays 3, while 0 becomes kExitFailure.
        return engine::Application::QuitCode() != 0 ? engine::Application::QuitCode() : kExitFailure;
    }
    return engine::Application::QuitCode();
}

int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const std::atomic<bool>* stop) {
    Options options;
    try {
        options = ParseArguments(args);
    } catch (const std::invalid_argument& e) {
        err << "player: " << e.what() << "\n" << Usage();
        return kExitUsage;
    }
    // Help that was asked for goes to out and succeeds; the usage text after a bad command line
    // goes to err.
    if (options.help) {
        out << Usage();
        return kExitOk;
    }
    try {
        return Run(options, err, stop);
    } catch (const std::exception& e) {
        // By now Run's locals are gone, so the report uploads have been stopped before this
        // message is printed.
        const engine::ExceptionDescription d = engine::DescribeException(e);
        err << "player: stopped by an error: " << d.message << "\n";
        if (!d.stackTrace.empty()) err << d.stackTrace << "\n";
        return kExitFailure;
    }
}

}  // namespace playerapp
