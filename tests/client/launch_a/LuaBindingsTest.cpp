#include <gtest/gtest.h>

#include "app/luaface/LuaFace.h"
#include "client/launch/Bindings.h"
#include "client/launch/LuaAssetbundleUpdater.h"
#include "engine/base/Debug.h"
#include "engine/lua/Class.h"
#include "engine/lua/LuaEnv.h"
#include "engine/lua/Bindings.h"
#include "tests/client/launch_a/LaunchFixture.h"
#include "tests/support/LuaScriptTest.h"

namespace {

class LaunchLuaTest : public launchtest::LaunchTest {};

TEST_F(LaunchLuaTest, StartupParamAndBuildUtilsFromLua) {
    const std::string failures = testsupport::RunLuaScript(
        "launch_a_bindings",
        [](engine::LuaEnv& env) {
            luaface::PreparePlayerVm(env);
            env.AddLoader(testsupport::FolderLoader(testsupport::LuaTestDir()));
        },
        testsupport::SourceDir() / "tests/client/launch_a/lua");
    EXPECT_EQ(failures, "");
}

TEST_F(LaunchLuaTest, LauncherMembersReachableFromLua) {
    auto* updater = engine::SceneObject::Create("UILoading")->AddComponent<qirn::LuaAssetbundleUpdater>();
    engine::LogCapture log;
    engine::LuaEnv env;
    luaface::PreparePlayerVm(env);
    env.Set("updater", updater);
    env.DoString(R"(
        assert(type(updater:GetStartUpUrl()) == "string")
        updater:HandleFromStartup({})
        updater:TestHotfix()
    )", "launcher");
    EXPECT_TRUE(log.Contains(qirn::LuaAssetbundleUpdater::TestHotfixMarker));
}

}  // namespace
