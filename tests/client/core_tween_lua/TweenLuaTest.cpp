// Runs the tween facades' Lua scripts (tests/lua/tween_*.lua) in a real LuaEnv with the engine and tween
// bindings; host.Step(n, dt) steps the player n frames.

#include <gtest/gtest.h>

#include <string>

#include "app/luaface/LuaFace.h"
#include "client/core/tween/Bindings.h"
#include "client/core/tween/TweenCalls.h"
#include "engine/base/Debug.h"
#include "engine/lua/Class.h"
#include "engine/lua/LuaEnv.h"
#include "engine/runtime/Player.h"
#include "tests/support/LuaScriptTest.h"

namespace {

struct Host {};

class TweenLua : public ::testing::Test {
protected:
    TweenLua() {
        velko::TweenCalls::Clear();
        s_player = &m_player;
    }
    ~TweenLua() override {
        velko::TweenCalls::Clear();
        s_player = nullptr;
    }

    static void Setup(engine::LuaEnv& env) {
        luaface::PreparePlayerVm(env);
        velko::RegisterTweenLua(env);  // a second registration changes nothing
        engine::lua::Class<Host>(env, "host").Static("Step", [](int frames, double dt) {
            for (int i = 0; i < frames; ++i) s_player->Step(dt);
        });
    }
    static std::string Run(const std::string& script) { return testsupport::RunLuaScript(script, &Setup); }

    static inline engine::Player* s_player = nullptr;
    engine::LogCapture m_console;
    engine::Player m_player;
};

TEST_F(TweenLua, Scripts) {
    for (const char* script : {"tween_shortcuts", "tween_options", "tween_controls"}) {
        EXPECT_EQ(Run(script), "") << script;
        velko::TweenCalls::Clear();
    }
}

// Tweens made by a closed VM keep running, but their Lua setters and callbacks do nothing, also when a new VM
// takes the old one's place.
TEST_F(TweenLua, CallbacksOfAClosedVmDoNothing) {
    ASSERT_EQ(Run("tween_restart_a"), "");
    ASSERT_EQ(Run("tween_restart_b"), "");
}

}  // namespace
