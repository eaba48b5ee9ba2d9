// The UI listeners' and widgets' Lua face, in a VM prepared as the player prepares its VMs
// (tests/lua/components_ui.lua).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/luaface/LuaFace.h"
#include "client/components/ui/UIClickListener.h"
#include "client/core/tween/TweenCalls.h"
#include "client/luahost/LuaManager.h"
#include "engine/base/Debug.h"
#include "engine/lua/Class.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Screen.h"
#include "tests/support/LuaScriptTest.h"

namespace {

TEST(UiComponentsLua, PlayerScript) {
    engine::LogCapture console;
    engine::Player player;
    engine::Screen::SetResolution(1280, 720);
    // Runs the script after preparing the VM and returns a failure text, empty on success. The
    // script advances frames itself through test.Step, which drives the player above.
    const std::string failure = testsupport::RunLuaScript("components_ui", [&player](engine::LuaEnv& env) {
        luaface::PreparePlayerVm(env);
        env.Set("test.Step", std::function<void(double)>([&player](double dt) { player.Step(dt); }));
    });
    // No fixture tidies up here, so the static state the script may have changed is reset before
    // the result is checked.
    qirn::LuaManager::SetBindingsInstaller(nullptr);
    qirn::UIClickListener::canClick = true;
    velko::TweenCalls::Clear();
    EXPECT_EQ(failure, "");
}

}  // namespace
