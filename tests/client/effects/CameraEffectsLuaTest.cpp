// The camera effects' Lua face (tests/lua/effects_camera.lua) in a VM built by the player's own installer.

#include <gtest/gtest.h>

#include "client/launch/ClientSetup.h"
#include "client/luahost/LuaManager.h"
#include "engine/lua/Class.h"
#include "engine/lua/LuaEnv.h"
#include "tests/client/effects/CameraEffectsFixture.h"
#include "tests/support/LuaScriptTest.h"

namespace effectstest {
namespace {

// An empty type, needed only because Class<> takes one. The script uses just the static Step and
// never a Host object.
struct Host {};

class CameraEffectsLua : public CameraEffectsTest {};

TEST_F(CameraEffectsLua, ScriptReachesEveryCameraEffect) {
    qirn::RegisterClientTypes();
    auto* manager = engine::SceneObject::Create("LuaManager")->AddComponent<qirn::LuaManager>();
    manager->InitLuaEnv();
    engine::LuaEnv* env = manager->GetLuaEnv();
    ASSERT_NE(env, nullptr);
    // Both folders must be searchable before the `require` below runs.
    env->AddLoader(testsupport::FolderLoader(testsupport::LuaTestDir()));
    env->AddLoader(testsupport::FolderLoader(testsupport::SourceDir() / "samples/effects"));
    // Lets the script advance the fixture's frames itself, between its own checks.
    engine::lua::Class<Host>(*env, "host").Static("Step", [this](int frames) { Frames(frames); });
    std::string failure;
    try {
        env->DoString("require('effects_camera')", "=effects_camera");
    } catch (const engine::LuaError& e) {
        // Keeping the message and traceback as text makes a failed comparison print where the Lua
        // script stopped. An empty string means it ran to its end.
        failure = e.Message() + "\n" + e.Traceback();
    }
    EXPECT_EQ(failure, "");
}

}  // namespace
}  // namespace effectstest
