/*
 * Runs the player in-process through playerapp::Main and checks what a caller can observe: the
 * exit code, the two output streams, the captured engine log, files on disk and the pixels of
 * captured frames. Command-line and input-script parsing are tested first on their own, since both
 * report bad text by exception and need no package. The PlayerRun fixture then writes a minimal
 * package into a temporary folder, and tests damage or replace parts of it before a run. The last
 * two tests work on copies of the packed sample and measure colours in the PNG files a run leaves
 * behind. Engine state such as the screen size is static and outlives a run, which lets tests read
 * it after Main returns.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "app/player/InputScript.h"
#include "app/player/PlayerApp.h"
#include "client/core/logging/Logger.h"
#include "engine/base/Debug.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Screen.h"
#include "engine/runtime/SystemInfo.h"
#include "tests/support/TempDir.h"

namespace {

using playerapp::Options;
using playerapp::ParseArguments;

// One command line and the outcome it must have. The error is only a fragment of the exception's
// text, so wording around it can change without breaking the table.
struct ArgsCase {
    std::vector<std::string> args;
    const char* error;  // null: parses
};

TEST(PlayerArguments, Table) {
    // Values may follow an option as the next argument or after '='. The two ways of leaving one
    // out are told apart: a trailing "--package" needs a value, while "--frames=" has one that is
    // empty. A repeated option is refused even when the two forms are mixed, as with "--input
    // a.txt" and "--input=b.txt".
    const ArgsCase cases[] = {
        {{"--package", "p"}, nullptr},
        {{"--package=p", "--frames=3", "--settings", "s.json", "--persistent", "d"}, nullptr},
        {{"--help"}, nullptr},
        {{}, "--package is required"},
        {{"--package"}, "--package needs a value"},
        {{"--package", "p", "--package", "q"}, "given twice"},
        {{"--package", "p", "--frames", "-1"}, "whole number"},
        {{"--package", "p", "--frames", "3x"}, "whole number"},
        {{"--package", "p", "--frames="}, "non-empty value"},
        {{"--package", "p", "--fast"}, "unknown argument '--fast'"},
        {{"--package", "p", "--input", "a.txt", "--input=b.txt"}, "given twice"},
        {{"--package", "p", "--input"}, "--input needs a value"},
        {{"--package", "p", "--scene", "a.json", "--scene", "b.json"}, "given twice"},
        {{"--package", "p", "--scene="}, "non-empty value"},
        {{"p"}, "unknown argument 'p'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        if (!c.error) {
            EXPECT_NO_THROW(ParseArguments(c.args));
            continue;
        }
        // Only std::invalid_argument is caught, so an exception of another type leaves the loop
        // and fails the test. ADD_FAILURE covers the opposite case, where nothing is thrown at
        // all.
        try {
            ParseArguments(c.args);
            ADD_FAILURE() << "parsed";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
    }
    // The table shows only that a line parses; this call checks that each value reaches its own
    // field, with both spellings in one command line.
    const Options o =
        ParseArguments({"--package=p", "--frames=3", "--settings", "s.json", "--persistent", "d", "--scene", "t.json"});
    EXPECT_EQ(o.packageDir, "p");
    EXPECT_EQ(o.sceneFile, "t.json");
    EXPECT_EQ(o.settingsFile, "s.json");
    EXPECT_EQ(o.persistentDir, "d");
    EXPECT_EQ(o.frames, 3);
}

// Valid settings for a short run: the high frame rate keeps frames from being paced slowly, and
// the startup URLs point at the local machine. The key's text is searched for later in error
// output, so a change here must be made in that test too.
constexpr const char* kSettings = R"({"targetFrameRate": 1000, "screen": {"width": 640, "height": 360},
    "startup": {"urls": ["http://127.0.0.1:1/", "http://127.0.0.1:2/", "http://127.0.0.1:3/"],
                "apiKey": "abcdefghijklmnopqrstuv"}})";
// A small scene that loads: a root object with nothing but a camera.
constexpr const char* kScene = R"({"format": 1, "root": {"name": "Main Camera", "tag": "MainCamera",
    "components": [{"type": "engine.Camera"}]}})";

// A copy of the packed sample package under dir, with these settings.
std::filesystem::path CopySamplePackage(const std::filesystem::path& dir, const std::string& settings) {
    // Tests rewrite files in the package, so they work on a copy and leave the shared build output
    // untouched.
    const std::filesystem::path package = dir / "package";
    std::filesystem::copy(GC_SAMPLE_PACKAGE, package, std::filesystem::copy_options::recursive);
    // Written after the copy, so these settings replace any the package brought along.
    testsupport::WriteFile(package / "settings.json", settings);
    return package;
}

// Reads a captured frame.
::testing::AssertionResult LoadFrame(const std::filesystem::path& file, engine::Texture2D& frame) {
    const std::string png = testsupport::ReadFile(file);
    // The file's bytes are passed as a pointer and a length, because PNG data may contain zero
    // bytes. On failure the result carries the path and the texture's own error, which a plain
    // bool would lose.
    if (frame.LoadImage({reinterpret_cast<const std::uint8_t*>(png.data()), png.size()})) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << file << ": " << frame.LastError();
}

// Gives each test a fresh package folder and a separate folder for persistent data. The run is
// told to use "data" inside the latter, which the fixture does not create, so its existence shows
// whether a run got as far as setting up.
class PlayerRun : public ::testing::Test {
protected:
    // Also called by hand from a test that breaks the package repeatedly: writing both files again
    // undoes a damaged or deleted one.
    void SetUp() override {
        testsupport::WriteFile(m_package / "settings.json", kSettings);
        testsupport::WriteFile(m_package / "FirstScene.json", kScene);
    }
    // Puts the package and persistent options first and appends the extra ones. These two must not
    // be passed again in the extra arguments, since a repeated option is an error.
    int Run(std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"--package", m_package.Str(), "--persistent", (m_persistent / "data").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        // Emptying both streams makes Err() describe the latest run alone when a test runs the
        // player more than once.
        m_out.str("");
        m_err.str("");
        return playerapp::Main(args, m_out, m_err);
    }
    std::string Err() const { return m_err.str(); }

    engine::LogCapture m_log;  // keeps the engine console off the test output
    testsupport::TempDir m_package;
    testsupport::TempDir m_persistent;
    std::ostringstream m_out, m_err;
};

TEST(PlayerInputScript, LinesBecomeActionsByFrame) {
    using Kind = engine::PointerAction::Kind;
    // Six lines give four entries, because the comment and the blank line are skipped. The rest
    // vary the spacing: a CR before the line end, leading blanks, tabs and a trailing blank. The
    // third action reads as frame 7, Up, pointer 0 at (100, 360), with 1e2 accepted as a number.
    const playerapp::InputScript script = playerapp::InputScript::Parse(
        "# frame kind pointer x y\n\n3 down 0 640 360\r\n3 move 0 650.5 -2\n  7\tup\t0 1e2 360 \n9 cancel -3 0 0\n", "in.txt");
    const auto& e = script.Entries();
    // Fatal on purpose: the checks below index up to e[3].
    ASSERT_EQ(e.size(), 4u);
    EXPECT_EQ(e[0].frame, 3);
    EXPECT_EQ(e[0].action.kind, Kind::Down);
    EXPECT_EQ(e[1].action.position, engine::Vector2(650.5f, -2.0f));
    EXPECT_EQ(e[2].frame, 7);
    EXPECT_EQ(e[2].action.kind, Kind::Up);
    EXPECT_EQ(e[2].action.position, engine::Vector2(100.0f, 360.0f));
    EXPECT_EQ(e[3].action.kind, Kind::Cancel);
    EXPECT_EQ(e[3].action.pointerId, -3);
}

TEST(PlayerInputScript, ABadLineIsAnErrorNamingFileAndLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"1 down 0 1 1\n2 tap 0 1 1\n", "in.txt:2: unknown kind 'tap'"},
        {"1 down 0 1\n", "in.txt:1: expected 5 fields"},
        {"1 down 0 1 1 1\n", "in.txt:1: expected 5 fields"},
        {"0 down 0 1 1\n", "in.txt:1: the frame must be a whole number of 1 or more, got '0'"},
        {"x down 0 1 1\n", "in.txt:1: the frame"},
        {"1.5 down 0 1 1\n", "in.txt:1: the frame"},
        {"1 down -4 1 1\n", "in.txt:1: the pointer must be a whole number of -3 or more, got '-4'"},
        {"1 down 0.5 1 1\n", "in.txt:1: the pointer"},
        {"#\n\n1 down 0 nan 1\n", "in.txt:3: x must be a finite number, got 'nan'"},
        {"1 down 0 1 inf\n", "in.txt:1: y must be a finite number"},
        {"1 down 0 1 2px\n", "in.txt:1: y must be a finite number, got '2px'"},
        {"5 down 0 1 1\n4 up 0 1 1\n", "in.txt:2: frame 4 comes after frame 5"},
        {"99999999999999999999 down 0 1 1\n", "in.txt:1: the frame"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            playerapp::InputScript::Parse(c.text, "in.txt");
            ADD_FAILURE() << "parsed";
        } catch (const playerapp::InputScriptError& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
    }
}

TEST_F(PlayerRun, RunsTheFirstSceneForTheFramesAsked) {
    ASSERT_EQ(Run({"--frames", "3"}), playerapp::kExitOk) << Err();
    EXPECT_TRUE(m_log.Contains("player: stopped after 3 frames"));
    EXPECT_TRUE(std::filesystem::is_directory(m_persistent / "data"));
    // Main has returned by now; these are the static engine values the run set from the settings
    // file and the command line.
    EXPECT_EQ(engine::Screen::Width(), 640);
    EXPECT_EQ(engine::Application::TargetFrameRate(), 1000);
    EXPECT_EQ(engine::Application::PersistentDataPath(), (m_persistent / "data").string());
}

// Report lines name the device the settings give, also when other device facts were current before the run.
TEST_F(PlayerRun, ReportLinesCarryTheConfiguredDevice) {
    // Other facts are set and read by the logger first, so the check below passes only if the run
    // makes the logger take up the new ones.
    engine::SystemInfo::Configure("before", "run");
    velko::Logger::ReadDeviceFacts();
    // This replaces the whole file, so the startup section has to be given again; without it the
    // run would fail before the report line could be checked.
    testsupport::WriteFile(m_package / "settings.json", R"({"device": {"model": "M7", "uniqueIdentifier": "id-9"},
        "startup": {"urls": ["http://127.0.0.1:1/", "http://127.0.0.1:2/", "http://127.0.0.1:3/"],
                    "apiKey": "abcdefghijklmnopqrstuv"}})");
    ASSERT_EQ(Run({"--frames", "1"}), playerapp::kExitOk) << Err();
    EXPECT_NE(velko::Logger::BuildReportLine("x").find(" device:M7/id-9 "), std::string::npos)
        << velko::Logger::BuildReportLine("x");
}

TEST_F(PlayerRun, StopsWhenAsked) {
    // The flag is already set when Main is entered, so the loop ends before its first frame. A
    // requested stop still counts as a successful run.
    std::atomic<bool> stop{true};
    // Run() has no way to pass the stop flag, so the arguments are built here. No frame limit is
    // given, which leaves the flag to end the run.
    std::vector<std::string> args = {"--package", m_package.Str(), "--persistent", m_persistent.Str()};
    ASSERT_EQ(playerapp::Main(args, m_out, m_err, &stop), playerapp::kExitOk) << m_err.str();
    EXPECT_TRUE(m_log.Contains("player: stopped after 0 frames"));
}

// One way to make a package unusable: an edit applied to a valid package, further arguments, and a
// fragment the error output must contain.
struct Failure {
    const char* what;
    std::function<void(const testsupport::TempDir& package)> breakIt;
    std::vector<std::string> extra;
    const char* message;
};

TEST_F(PlayerRun, UnusablePackagesExitWithAClearMessage) {
    const Failure cases[] = {
        {"settings not JSON", [](const auto& p) { testsupport::WriteFile(p / "settings.json", "{ nope"); }, {},
         "settings.json"},
        {"settings key of the wrong type",
         [](const auto& p) { testsupport::WriteFile(p / "settings.json", R"({"targetFrameRate": "fast"})"); }, {},
         "targetFrameRate"},
        {"settings missing", [](const auto& p) { std::filesystem::remove(p / "settings.json"); }, {}, "settings.json"},
        {"startup keys missing", [](const auto& p) { testsupport::WriteFile(p / "settings.json", "{}"); }, {},
         "startup."},
        {"other settings file unreadable", [](const auto&) {}, {"--settings", "/nonexistent/s.json"}, "/nonexistent/s.json"},
        {"first scene malformed",
         [](const auto& p) { testsupport::WriteFile(p / "FirstScene.json", R"({"format": 1, "root": {}})"); }, {},
         "the first scene cannot be loaded"},
        {"first scene missing", [](const auto& p) { std::filesystem::remove(p / "FirstScene.json"); }, {},
         "FirstScene.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case left the package broken. Restoring it gives each case one fault only;
        // for example, settings.json is back after the case that deletes it.
        SetUp();
        c.breakIt(m_package);
        // The table is const, so the arguments are extended in a copy. The frame limit makes the
        // run end even if a broken package is accepted by mistake.
        std::vector<std::string> extra = c.extra;
        extra.insert(extra.end(), {"--frames", "1"});
        EXPECT_EQ(Run(extra), playerapp::kExitFailure);
        EXPECT_NE(Err().find(c.message), std::string::npos) << Err();
        EXPECT_EQ(Err().find("abcdefghijklmnopqrstuv"), std::string::npos);  // the key never shows
    }
}

// A bad or missing input file stops the run before it starts: nothing is set up, no frame runs.
TEST_F(PlayerRun, ABadInputFileStopsTheRunBeforeItStarts) {
    const std::filesystem::path input = m_package / "input.txt";
    testsupport::WriteFile(input, "1 down 0 10 10\n2 up 0 10 ten\n");
    EXPECT_EQ(Run({"--frames", "3", "--input", input.string()}), playerapp::kExitFailure);
    EXPECT_NE(Err().find("player: --input " + input.string() + ":2: y must be a finite number, got 'ten'"), std::string::npos)
        << Err();
    // An earlier successful run would have created this folder, so the refused run has to come
    // first in this test.
    EXPECT_FALSE(std::filesystem::exists(m_persistent / "data")) << "nothing started";
    EXPECT_FALSE(m_log.Contains("player: stopped after"));

    EXPECT_EQ(Run({"--input", (m_package / "none.txt").string()}), playerapp::kExitFailure);
    EXPECT_NE(Err().find("none.txt: cannot be read"), std::string::npos) << Err();

    // The same path and options with a readable y value now succeed, which shows that the file's
    // content caused the first refusal.
    testsupport::WriteFile(input, "1 down 0 10 10\n2 up 0 10 10\n");
    EXPECT_EQ(Run({"--frames", "3", "--input", input.string()}), playerapp::kExitOk) << Err();
}

TEST_F(PlayerRun, TestPackagesNeedNoStartupKeys) {
    // Empty settings fail in the table of unusable packages. Here they pass because the package
    // name file holds exactly "TEST"; one added line end makes it an ordinary package again, and
    // the missing startup keys matter.
    testsupport::WriteFile(m_package / "settings.json", "{}");
    testsupport::WriteFile(m_package / "AssetBundles/package_name.bytes", "TEST");
    EXPECT_EQ(Run({"--frames", "1"}), playerapp::kExitOk) << Err();
    testsupport::WriteFile(m_package / "AssetBundles/package_name.bytes", "TEST\n");  // not the test package
    EXPECT_EQ(Run({"--frames", "1"}), playerapp::kExitFailure);
}

TEST_F(PlayerRun, MissingPackageFolderAndBadCommandLine) {
    // Main is called directly because Run() supplies a valid package each time. The three outcomes
    // differ: a folder that is not there is a failure, a missing required option is a usage error
    // with the usage text on the error stream, and --help succeeds and prints to the output
    // stream.
    std::ostringstream out, err;
    EXPECT_EQ(playerapp::Main({"--package", (m_package / "nowhere").string()}, out, err), playerapp::kExitFailure);
    EXPECT_NE(err.str().find("does not exist"), std::string::npos) << err.str();
    err.str("");
    EXPECT_EQ(playerapp::Main({"--frames", "2"}, out, err), playerapp::kExitUsage);
    EXPECT_NE(err.str().find("usage: player"), std::string::npos);
    EXPECT_EQ(playerapp::Main({"--help"}, out, err), playerapp::kExitOk);
    EXPECT_NE(out.str().find("--persistent DIR"), std::string::npos);
}

TEST_F(PlayerRun, SamplePackageRuns) {
    std::ostringstream out, err;
    const std::vector<std::string> args = {"--package", (testsupport::SourceDir() / "samples/package").string(),
                                           "--persistent", m_persistent.Str(), "--frames", "2"};
    EXPECT_EQ(playerapp::Main(args, out, err), playerapp::kExitOk) << err.str();
    // A zero exit code alone would not reveal errors that were logged while the run carried on.
    EXPECT_EQ(m_log.Count(engine::LogType::Error), 0u);
}

// The last captured frame of the packed sample's boot: the loading panel (background, the progress bar's track, the
// tip text inked in its row) and, when the bundle server is missing, the network-error dialog over it.
TEST_F(PlayerRun, BootFramesShowTheLoadingPanelAndDialogs) {
    struct Case {
        const char* what;
        bool serverMissing;
        int frames;
    };
    const Case cases[] = {{"boot", false, 30}, {"bundle server missing", true, 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A folder for each case keeps persistent data and captured frames of one boot away from
        // the next.
        testsupport::TempDir dir;
        // Fast frames, and game time fast enough that the boot gives up on a missing server within the run.
        const std::filesystem::path package = CopySamplePackage(
            dir.Path(), R"({"screen": {"width": 1280, "height": 720}, "targetFrameRate": 1000, "timeScale": 20})");
        // Points the package at a folder that is never created, which gives a missing server
        // without using the network.
        if (c.serverMissing)
            testsupport::WriteFile(package / "AssetBundles/AssetBundleServerUrl.txt",
                                   "file://" + (dir.Path() / "missing").string() + "/");
        // The capture interval equals the frame count, so the last frame is captured: 300 frames
        // give frame-000300.png, the name built below.
        const std::vector<std::string> args = {"--package", package.string(), "--persistent", (dir.Path() / "data").string(),
                                               "--frames", std::to_string(c.frames), "--capture",
                                               (dir.Path() / "frames").string(), "--capture-every", std::to_string(c.frames)};
        m_err.str("");
        ASSERT_EQ(playerapp::Main(args, m_out, m_err), playerapp::kExitOk) << m_err.str();
        char name[32];
        std::snprintf(name, sizeof name, "frame-%06d.png", c.frames);
        // The starting size does not matter; loading the image replaces it, as the two size checks
        // confirm.
        engine::Texture2D frame(1, 1);
        ASSERT_TRUE(LoadFrame(dir.Path() / "frames" / name, frame));
        ASSERT_EQ(frame.GetWidth(), 1280);
        ASSERT_EQ(frame.GetHeight(), 720);
        // Allows each colour channel to be off by 3 and ignores alpha. The background's red of 26
        // accepts 23 to 29, which stays clear of the track's 41 and the dialog's 51, so the three
        // colours cannot be mistaken for one another.
        const auto near = [&](int x, int y, engine::Color32 want) {
            const engine::Color32 got = frame.GetPixel32(x, y);
            return std::abs(got.r - want.r) <= 3 && std::abs(got.g - want.g) <= 3 && std::abs(got.b - want.b) <= 3;
        };
        // Light pixels (the orange spinner and bar are not) in rows y0..y1 between x0 and x1.
        const auto lightPixels = [&](int x0, int x1, int y0, int y1) {
            // Counts pixels with all three channels above 160. The upper bounds x1 and y1 are
            // excluded.
            int n = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    const engine::Color32 p = frame.GetPixel32(x, y);
                    n += p.r > 160 && p.g > 160 && p.b > 160;
                }
            return n;
        };
        const engine::Color32 background{26, 31, 46, 255}, track{41, 46, 61, 255}, dialog{51, 61, 84, 255};
        EXPECT_TRUE(near(20, 20, background));
        // The bar spans x 160..1120, y 78..102 (origin bottom-left); its 3-pixel rim is track whatever the progress.
        EXPECT_TRUE(near(161, 90, track));
        EXPECT_TRUE(near(1118, 80, track));
        // Row 110 lies above the bar's top edge at 102, so finding the track colour here would
        // mean the bar is too tall or misplaced.
        EXPECT_FALSE(near(640, 110, track));
        EXPECT_GT(lightPixels(0, 1280, 118, 162), 400);  // the tip text's row
        // The dialog spans x 280..1000, y 170..550; its message is inked in its middle rows.
        EXPECT_EQ(near(290, 360, dialog), c.serverMissing);
        // The point is 10 pixels inside the dialog's left edge. Comparing with the case's flag
        // checks both directions: the dialog must appear when the server is missing and must be
        // absent from a normal boot.
        EXPECT_EQ(near(290, 360, background), !c.serverMissing);
        EXPECT_EQ(lightPixels(300, 980, 340, 420) > 300, c.serverMissing);
    }
}

// Each developer test scene of samples/devtools runs in the player on the packed sample package, and its debug GUI
// is drawn into the captured frame (the first button's box at the top-left, over the camera's background).
TEST_F(PlayerRun, DeveloperScenesRunAndDrawTheirGui) {
    struct Case {
        const char* scene;
        int frames;
        bool fps;             // the scene holds the frame-rate label
        engine::Vector2 box;  // a point inside the first button's box, clear of its text, GUI pixels from the top-left; x < 0: none
    };
    const Case cases[] = {{"ABLoadTest", 20, true, {3, 102}}, {"SceneTests", 20, true, {-1, -1}},
                          {"ModelTest", 20, true, {3, 62}}, {"BundleScenes", 20, false, {3, 102}},
                          {"LuaTest", 400, false, {3, 62}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        testsupport::TempDir dir;
        const std::filesystem::path package = CopySamplePackage(
            dir.Path(), R"({"screen": {"width": 640, "height": 360}, "targetFrameRate": 1000, "timeScale": 20})");
        // The scenes name the packed sample by its path in the build tree; point them at this copy.
        std::string scene = testsupport::ReadFile(testsupport::SourceDir() / "samples/devtools" / (std::string(c.scene) + ".json"));
        // The search begins again at the start after each replacement, so the loop ends only
        // because the new path does not itself contain the text being replaced.
        for (std::size_t at; (at = scene.find("build/ci/samples/package")) != std::string::npos;)
            scene.replace(at, std::strlen("build/ci/samples/package"), package.string());
        testsupport::WriteFile(dir.Path() / "scene.json", scene);
        // The captured log spans the whole test, so it is emptied for the exception count to
        // belong to this scene alone.
        m_log.Clear();
        const std::vector<std::string> args = {"--package", package.string(), "--persistent", (dir.Path() / "data").string(),
                                               "--scene", (dir.Path() / "scene.json").string(), "--frames",
                                               std::to_string(c.frames), "--capture", (dir.Path() / "frames").string(),
                                               "--capture-every", "5"};
        m_err.str("");
        ASSERT_EQ(playerapp::Main(args, m_out, m_err), playerapp::kExitOk) << m_err.str();
        EXPECT_EQ(m_log.Count(engine::LogType::Exception), 0u);
        // The last frame captured (the sample game may quit before the frames run out).
        std::filesystem::path last;
        // Frame numbers are padded with zeros, so the greatest path is also the latest frame:
        // frame-000020.png sorts after frame-000015.png.
        for (const auto& f : std::filesystem::directory_iterator(dir.Path() / "frames")) last = std::max(last, f.path());
        ASSERT_FALSE(last.empty());
        engine::Texture2D frame(1, 1);
        ASSERT_TRUE(LoadFrame(last, frame));
        // The FPS label's red ink in its rectangle (x 100..225, y 5..45 from the top).
        int red = 0;
        // Image rows count from the bottom while the label's rectangle is given from the top, so
        // rows 5 to 45 become 315 up to, but not including, 355.
        for (int y = 360 - 45; y < 360 - 5; ++y)
            for (int x = 100; x < 225; ++x) {
                const engine::Color32 p = frame.GetPixel32(x, y);
                red += p.r > 150 && p.g < 80 && p.b < 80;
            }
        if (c.fps) {
            EXPECT_GT(red, 30) << "FPS label";
        }
        // A scene without a button ends here, after its exit code, log and label have been
        // checked.
        if (c.box.x < 0) continue;
        // Turns the row around for a 360-pixel-high image: GUI row 0 is image row 359, and the box
        // point (3, 102) is read at (3, 257).
        const engine::Color32 box = frame.GetPixel32(static_cast<int>(c.box.x), 359 - static_cast<int>(c.box.y));
        // A pixel near the bottom-right corner, away from the GUI, serves as the reference, so the
        // test needs no fixed background colour.
        const engine::Color32 background = frame.GetPixel32(630, 5);
        EXPECT_GT(box.r, background.r + 15) << "the button box is lighter than the background";
        // Grey means nearly equal channels: the red-green and green-blue differences together may
        // reach 8.
        EXPECT_LE(std::abs(box.r - box.g) + std::abs(box.g - box.b), 8) << "and grey";
    }
}

}  // namespace
