// Runs the core services' Lua scripts (tests/lua/core_*.lua) in a real LuaEnv with the engine and core
// bindings, under a player with fixed clocks, with loopback report servers and a temporary folder.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/luaface/LuaFace.h"
#include "client/core/Bindings.h"
#include "client/core/buffers/StreamBufferPool.h"
#include "client/core/logging/Logger.h"
#include "client/core/messenger/Callback.h"
#include "client/core/messenger/Messenger.h"
#include "client/core/utility/Setting.h"
#include "engine/base/Debug.h"
#include "engine/input/Input.h"
#include "engine/lua/Class.h"
#include "engine/lua/LuaEnv.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Settings.h"
#include "engine/runtime/SystemInfo.h"
#include "engine/web/WebCore.h"
#include "tests/client/core_logging/ReportServer.h"
#include "tests/support/LuaScriptTest.h"
#include "tests/support/TempDir.h"

namespace {

using velko::Logger;
using velko::Messenger;
using velko::Setting;

constexpr const char* kApiKey = "Kq4$lua-test-signing22";  // 22 printable characters
// The 999 ms at the end tell truncation from rounding: the integer division by 1000 below gives
// 1700000000, while rounding would give 1700000001.
constexpr std::int64_t kUnixMs = 1'700'000'000'999;

// The "host" table: what the scripts need from the test around them.
struct Host {};

engine::Player::Clocks FixedClocks() {
    engine::Player::Clocks c;
    c.localNow = [] { return engine::DateTime{2024, 5, 1, 13, 4, 5, 678}; };
    c.unixTimeMilliseconds = [] { return kUnixMs; };
    return c;
}

// The parameter is the name of the script to run, so each script is a test case with its own
// fixture, servers and folder.
class CoreLua : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        // Has to come before Apply, since it resets the settings too and would wipe what Apply has
        // just set.
        Reset();
        // The JSON is put together at run time because the report server's port is known only once
        // it is bound. The server is a fixture member, so it is already listening here.
        const std::string json =
            std::string(R"({"startup": {"urls": ["https://one.example.test/startup", "https://two.example.test/s",
            "https://three.example.test/t"], "apiKey": ")") +
            kApiKey + R"("}, "reportServer": ")" + m_reports.Base() +
            R"(", "codec": {"startupSplitCount": 5, "startupSplitStartPos": 4}})";
        Setting::Apply(engine::Settings::Parse(json, "core_lua.json"));
    }
    void TearDown() override {
        // Covers what was captured since the script last called ClearConsole, which empties this
        // same capture.
        EXPECT_FALSE(m_console.Contains(kApiKey)) << "the signing key reached the console";
        Reset();
    }

    // Clears the state that outlives a fixture, so neither listeners nor settings pass from one
    // script to the next. SystemInfo is configured before the device facts are read from it.
    static void Reset() {
        Logger::Reset();
        Messenger::Clear();
        Setting::Reset();
        engine::SystemInfo::Configure("M", "I");
        Logger::ReadDeviceFacts();
    }

    static std::vector<std::string> Bodies(const reporttest::ReportServer& server) {
        std::vector<std::string> out;
        for (const auto& p : server.Posts()) out.push_back(p.body);
        return out;
    }

    void Register(engine::LuaEnv& env) {
        luaface::PreparePlayerVm(env);
        velko::RegisterCoreLua(env);  // a second registration changes nothing
        // Many of these functions capture the fixture and read it when the script calls them, so
        // the VM must not be used after the fixture is gone.
        engine::lua::Class<Host>(env, "host")
            .StaticReadOnly("tempDir", [this] { return m_dir.Str(); })
            .StaticReadOnly("reportUri", [this] { return m_reports.Uri(); })
            .StaticReadOnly("reportBase", [this] { return m_reports.Base(); })
            .StaticReadOnly("hangUri", [this] { return m_hanging.Uri(); })
            .StaticReadOnly("apiKey", [] { return std::string(kApiKey); })
            .StaticReadOnly("unixSeconds", [] { return kUnixMs / 1000; })
            .StaticReadOnly("startupSplitCount", [] { return Setting::startupSplitCount(); })
            .Static("Step", [this](double dt) { m_player.Step(dt); })
            // A finger pressed and lifted at the point in one frame.
            .Static("Tap",
                    [this](float x, float y) {
                        // Both actions are injected before the single step, which is what puts
                        // press and release into one frame.
                        engine::Input::Inject({engine::PointerAction::Kind::Down, 0, {x, y}});
                        engine::Input::Inject({engine::PointerAction::Kind::Up, 0, {x, y}});
                        m_player.Step(1.0 / 30.0);
                    })
            .Static("Wait", [](int ms) { engine::WebCore::Wait(ms); })
            // Console conditions of one type ("Log", "Error", ...), oldest first.
            .Static("Console",
                    [this](const std::string& type) {
                        std::vector<std::string> out;
                        // Types are compared by name, so a misspelt type gives the script an empty
                        // list and not an error.
                        for (const auto& e : m_console.Entries())
                            if (type == engine::LogTypeName(e.type)) out.push_back(e.condition);
                        return out;
                    })
            .Static("ClearConsole", [this] { m_console.Clear(); })
            .Static("ResetLogger",
                    [] {
                        // The same pair of calls as in the fixture's Reset. SystemInfo keeps its
                        // "M" and "I", so the report context still names that device.
                        Logger::Reset();
                        Logger::ReadDeviceFacts();
                    })
            .Static("QueuedLines", [] { return Logger::QueuedLines(); })
            .Static("WaitForUpload", [] { Logger::WaitForUpload(); })
            .Static("Posts", [this] { return Bodies(m_reports); })
            .Static("PooledBuffers", [] { return CustomDataStruct::StreamBufferPool::BufferCount(); })
            .Static("AddIntListener",
                    [](const std::string& name) { Messenger::AddListener(name, Callback<int>([](int) {})); })
            .Static("BroadcastNative", [](const std::string& name) { Messenger::Broadcast<>(name); })
            .Static("HasEvent", [](const std::string& name) { return Messenger::ContainsEvent(name); })
            .Static("ListenerCount", [](const std::string& name) { return Messenger::ListenerCount(name); });
    }

    // Declared first and therefore destroyed last, so the capture is in place for the whole life
    // of the servers and the player.
    engine::LogCapture m_console;
    reporttest::ReportServer m_reports;
    // Scripts get its address but no way to release it. Requests hang until its destructor lets
    // them go, which it does before it stops the server.
    reporttest::ReportServer m_hanging{true};
    testsupport::TempDir m_dir;
    engine::Player m_player{FixedClocks()};
};

TEST_P(CoreLua, ScriptPasses) {
    // The runner returns a text that is empty on success; comparing it with "" puts any other text
    // into the failure message.
    EXPECT_EQ(testsupport::RunLuaScript(GetParam(), [this](engine::LuaEnv& env) { Register(env); }), "");
}

// A new script runs only once its name is added to this list.
INSTANTIATE_TEST_SUITE_P(Scripts, CoreLua,
                         ::testing::Values("core_logging", "core_settings", "core_codec", "core_messenger",
                                           "core_buffers", "core_containers", "core_files", "core_hash", "core_http",
                                           "core_scene", "core_picking"));

// A Lua listener outlives its VM harmlessly: once the VM is closed a broadcast reaches nothing.
TEST(CoreLuaListeners, AListenerFromAClosedVmDoesNothing) {
    engine::LogCapture console;
    // This test does not use the fixture, so it clears the shared messenger itself, here and at
    // the end.
    Messenger::Clear();
    {
        engine::LuaEnv env;
        velko::RegisterCoreLua(env);
        env.DoString("hits = 0; velko.Messenger.AddListener('Stale', function() hits = hits + 1 end)");
        Messenger::Broadcast<>("Stale");
        // Shows that the listener works while the VM is open; otherwise the silence checked below
        // would prove nothing.
        EXPECT_EQ(env.Get<int>("hits"), 1);
    }
    EXPECT_NO_THROW(Messenger::Broadcast<>("Stale"));
    // Closing the VM does not unregister the listener. The entry stays and is still counted after
    // the broadcast, until Clear removes it.
    EXPECT_EQ(Messenger::ListenerCount("Stale"), 1u);
    Messenger::Clear();
}

}  // namespace
