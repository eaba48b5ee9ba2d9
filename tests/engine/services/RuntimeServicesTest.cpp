/*
 * Checks the process-wide services Application, Screen, SystemInfo and Random, mostly by
 * configuring them from a short settings text and reading the values back. Their state is static
 * and outlives a test, so each test first configures or seeds what it reads. Only environment
 * variables are put back, through a scope object. One test also forks a child, to get the id of a
 * process that has really ended.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "engine/base/SafeFile.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Screen.h"
#include "engine/runtime/Settings.h"
#include "engine/runtime/SystemInfo.h"
#include "tests/support/TempDir.h"

namespace {

using engine::Application;
using engine::Random;
using engine::Settings;

// Sets or clears an environment variable for the scope, then restores it.
class ScopedEnv {
public:
    // Copies the old value before changing anything, since setenv may invalidate the pointer
    // getenv gave. A null value removes the variable, while "" sets it to empty; the cases below
    // use both.
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (m_old) {
            setenv(m_name, m_old->c_str(), 1);
        } else {
            unsetenv(m_name);
        }
    }

private:
    // The pointer is kept, not the text, so the name must outlive this object; the callers pass
    // literals.
    const char* m_name;
    // Empty when the variable was not set, so the destructor removes it instead of leaving it set
    // to "".
    std::optional<std::string> m_old;
};

TEST(Application, DefaultPersistentFolderFollowsXdg) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* package;
        const char* expected;
    };
    // The result is a base folder plus the last name in the package path, so "/games/pkg/" and
    // "/games/pkg/." both end in "pkg". An XDG value that is unset, empty or relative is passed
    // over for HOME plus ".local/share".
    const Case cases[] = {
        {"/data/xdg", "/home/u", "/games/pkg", "/data/xdg/pkg"},
        {"/data/xdg", "/home/u", "/games/pkg/", "/data/xdg/pkg"},
        {nullptr, "/home/u", "/games/pkg", "/home/u/.local/share/pkg"},
        {"", "/home/u", "/games/pkg", "/home/u/.local/share/pkg"},
        {"relative/xdg", "/home/u", "/games/pkg/.", "/home/u/.local/share/pkg"},
    };
    for (const Case& c : cases) {
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(Application::DefaultPersistentDataPath(c.package), c.expected) << c.package;
    }
    // With neither variable set there is no base folder to build on, and the call throws instead
    // of choosing one.
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    ScopedEnv home("HOME", nullptr);
    EXPECT_THROW(Application::DefaultPersistentDataPath("/games/pkg"), std::runtime_error);
}

TEST(Application, ConfiguredFromSettings) {
    const Settings settings = Settings::Parse(R"({"platform": "iPhone", "targetFrameRate": 60})", "s.json");
    // Raises the flag first, so that the check after Configure shows it being cleared and not
    // merely never set.
    Application::Quit();
    Application::Configure(settings, "/games/pkg/", "/save/pkg//");
    EXPECT_EQ(Application::StreamingAssetsPath(), "/games/pkg");
    EXPECT_EQ(Application::DataPath(), "/games/pkg");
    EXPECT_EQ(Application::PersistentDataPath(), "/save/pkg");
    EXPECT_EQ(Application::Platform(), engine::RuntimePlatform::IPhonePlayer);
    EXPECT_EQ(Application::PlatformName(), "iPhone");
    EXPECT_EQ(Application::TargetFrameRate(), 60);
    EXPECT_FALSE(Application::IsEditor());
    EXPECT_FALSE(Application::IsQuitRequested());  // a new configuration starts afresh
    Application::Quit();
    EXPECT_TRUE(Application::IsQuitRequested());
    EXPECT_THROW(Application::ParsePlatform("android"), std::invalid_argument);
    EXPECT_THROW(Application::Configure(Application::Config{}), std::invalid_argument);
}

TEST(Application, StartRemovesTheTemporariesOfInterruptedWrites) {
    testsupport::TempDir dir;
    // The child leaves through _exit, so it neither flushes the parent's copied output buffers nor
    // runs its exit handlers. The parent must also wait for it: until reaped, the ended child
    // still holds its process id.
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);  // a writer that has ended
    const std::string ended = std::to_string(child);
    // A temporary's name is a dot, the target's name, ".tmp-", the writer's process id and one
    // more number. The finished bundle beside it must survive.
    const auto orphan = dir / ("persistent/AssetBundles/.lualua.assetbundle.tmp-" + ended + "-4");
    const auto cached = dir / ("persistent/BundleCache/.index.json.tmp-" + ended + "-0");
    const auto bundle = dir / "persistent/AssetBundles/lualua.assetbundle";
    for (const auto& file : {orphan, cached, bundle}) testsupport::WriteFile(file, "x");

    engine::Application::Configure({dir / "pkg", dir / "persistent"});
    EXPECT_FALSE(std::filesystem::exists(orphan));
    EXPECT_FALSE(std::filesystem::exists(cached));
    EXPECT_TRUE(std::filesystem::exists(bundle));
}

TEST(Screen, SafeAreaIsTheFullScreenUnlessGiven) {
    engine::Screen::Configure(Settings::Parse(R"({"screen": {"width": 800, "height": 600}})", "s.json"));
    EXPECT_EQ(engine::Screen::SafeArea(), engine::Rect(0, 0, 800, 600));
    // With no safe area given, it follows a later change of resolution too.
    engine::Screen::SetResolution(1024, 768);
    EXPECT_EQ(engine::Screen::SafeArea(), engine::Rect(0, 0, 1024, 768));

    engine::Screen::Configure(Settings::Parse(R"({"screen.safeArea": [10, 0, 780, 590]})", "s.json"));
    // Neither the 800 nor the 1024 from above remains: Configure goes back to the default for a
    // key the new settings leave out.
    EXPECT_EQ(engine::Screen::Width(), 1280);
    EXPECT_EQ(engine::Screen::SafeArea(), engine::Rect(10, 0, 780, 590));
    EXPECT_THROW(engine::Screen::SetResolution(0, 10), std::invalid_argument);
    EXPECT_THROW(engine::Screen::SetSafeArea(engine::Rect(0, 0, -1, 10)), std::invalid_argument);
}

TEST(SystemInfo, DeviceFactsFromSettings) {
    engine::SystemInfo::Configure(
        Settings::Parse(R"({"device": {"model": "Pixel 7", "uniqueIdentifier": "abc-123"}})", "s.json"));
    EXPECT_EQ(engine::SystemInfo::DeviceModel(), "Pixel 7");
    EXPECT_EQ(engine::SystemInfo::DeviceUniqueIdentifier(), "abc-123");
    engine::SystemInfo::Configure(Settings());
    EXPECT_EQ(engine::SystemInfo::DeviceModel(), "headless");
}

// A mixed run of draws, as a game would make them.
std::vector<double> Draws() {
    // The argument types pick the integer or the float Range. Float widens to double exactly, so
    // whole runs can be compared with ==.
    std::vector<double> out;
    for (int i = 0; i < 50; ++i) {
        out.push_back(Random::Range(0, 30));
        out.push_back(Random::Range(-0.15f, 0.15f));
        out.push_back(Random::Value());
    }
    return out;
}

TEST(Random, SameSeedSameSequence) {
    Random::InitState(1234);
    const auto first = Draws();
    Random::InitState(1234);
    EXPECT_EQ(Draws(), first);
    Random::InitState(1235);
    EXPECT_NE(Draws(), first);

    // A seed from the settings must start the same sequence as InitState with that number.
    Random::Configure(Settings::Parse(R"({"random.seed": 1234})", "s.json"));
    EXPECT_EQ(Draws(), first);
}

TEST(Random, RangesKeepTheirBounds) {
    // The fixed seed makes the result repeatable. With 2000 draws over 270 - 90 = 180 values,
    // about 0.003 values would be expected to stay unseen.
    Random::InitState(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = Random::Range(90, 270);
        ASSERT_GE(v, 90);
        ASSERT_LT(v, 270);
        seen.insert(v);
        const float f = Random::Range(-0.15f, 0.15f);
        ASSERT_GE(f, -0.15f);
        // The float range may return its maximum, while the integer range above may not.
        ASSERT_LE(f, 0.15f);
        const float u = Random::Value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
    }
    EXPECT_EQ(seen.size(), 180u);  // every value of the range turns up, the maximum never
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
    for (int i = 0; i < 100; ++i) {
        // Reversed bounds are accepted: this draws from 0 to 9, with the larger bound still left
        // out.
        const int v = Random::Range(10, 0);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 10);
    }
    // The span is 4294967295, more than an int can hold, so subtracting the bounds as int would
    // overflow.
    const int wide = Random::Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    EXPECT_LT(wide, std::numeric_limits<int>::max());
}

}  // namespace
