#include <gtest/gtest.h>

#include "client/launch/Bindings.h"
#include "engine/lua/Bindings.h"
#include "tests/client/launch_a/LaunchFixture.h"
#include "tests/support/LuaScriptTest.h"

namespace {

class LaunchLuaTest : public launchtest::LaunchTest {};

TEST_F(LaunchLuaTest, StartupParamAndBuildUtilsFromLua) {
    const std::string failures = testsupport::RunLuaScript(
        "launch_a_bindings",
        [](engine::LuaEnv& env) {
            engine::lua::RegisterBaseBindings(env);
            client::launch::RegisterLua(env);
            env.AddLoader(testsupport::FolderLoader(testsupport::LuaTestDir()));
        },
        testsupport::SourceDir() / "tests/client/launch_a/lua");
    EXPECT_EQ(failures, "");
}

}  // namespace
