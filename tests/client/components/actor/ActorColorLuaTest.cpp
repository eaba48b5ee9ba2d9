// Actor colouring's Lua face, in a VM prepared as the player prepares its VMs (tests/lua/actor_color.lua).

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/luaface/LuaFace.h"
#include "client/luahost/LuaManager.h"
#include "engine/base/Debug.h"
#include "engine/lua/Class.h"
#include "engine/runtime/Player.h"
#include "tests/support/LuaScriptTest.h"

namespace {

TEST(ActorColorLua, PlayerScript) {
    engine::LogCapture console;
    engine::Player player;
    const std::string failure = testsupport::RunLuaScript("actor_color", [&player](engine::LuaEnv& env) {
        luaface::PreparePlayerVm(env);
        env.Set("test.Step", std::function<void(double)>([&player](double dt) { player.Step(dt); }));
    });
    qirn::LuaManager::SetBindingsInstaller(nullptr);
    EXPECT_EQ(failure, "");
}

}  // namespace
