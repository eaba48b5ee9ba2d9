// Runs each Lua test script of tests/lua in a real LuaEnv with the test bindings.

#include <gtest/gtest.h>

#include "tests/engine/lua/TestBindings.h"
#include "tests/support/LuaScriptTest.h"
#include "tests/support/TempDir.h"

namespace {

// The order matters: the extension reopens Node without giving a name, so test.Node has to be
// registered first.
void RegisterAll(engine::LuaEnv& env, const std::shared_ptr<luatest::World>& world) {
    luatest::RegisterTestBindings(env, world);
    luatest::RegisterNodeExtensions(env);
}

class LuaScripts : public ::testing::TestWithParam<const char*> {};

TEST_P(LuaScripts, Passes) {
    auto world = std::make_shared<luatest::World>();
    // RunLuaScript returns the failure text, so an empty string means that the script passed.
    // Comparing the strings makes gtest print that text.
    EXPECT_EQ(testsupport::RunLuaScript(GetParam(), [&](engine::LuaEnv& env) { RegisterAll(env, world); }), "");
}

INSTANTIATE_TEST_SUITE_P(Scripts, LuaScripts,
                         ::testing::Values("env_sandbox", "binder_members", "binder_objects", "binder_delegates",
                                           "value_types"));

// The harness itself: a failing assertion fails the run, with the test's name and the assertion's message.
TEST(LuaScriptRunner, ReportsEveryFailure) {
    // The probe script is written to a temporary folder, and the loader added below lets the
    // runner find it there by name.
    testsupport::TempDir dir;
    testsupport::WriteFile(dir / "probe.lua", R"(
        local T = require("assert")
        return T.run({
            good = function() T.eq(1, 1) end,
            bad = function() T.eq(1, 2, "one is two") end,
            raising = function() T.raises(function() end, "never") end,
        }))");
    const std::string failure = testsupport::RunLuaScript(
        "probe", [&](engine::LuaEnv& env) { env.AddLoader(testsupport::FolderLoader(dir.Path())); });
    // Two of the three fail: bad compares 1 with 2, and raising expects an error from a function
    // that raises none.
    EXPECT_NE(failure.find("2 of 3 failed"), std::string::npos) << failure;
    EXPECT_NE(failure.find("bad: "), std::string::npos) << failure;
    EXPECT_NE(failure.find("one is two: expected 2, got 1"), std::string::npos) << failure;
    EXPECT_NE(failure.find("raising: "), std::string::npos) << failure;
    // A test that passed must not be named in the report.
    EXPECT_EQ(failure.find("good: "), std::string::npos) << failure;
}

}  // namespace
