// The effects' Lua face (tests/lua/effects_face.lua) in a VM built by the player's installer.

#include <string>

#include "client/core/TweenCalls.h"
#include "client/launch/ClientSetup.h"
#include "engine/base/Debug.h"
#include "engine/lua/Class.h"
#include "tests/client/effects/EffectsFixture.h"
#include "tests/support/LuaScriptTest.h"

namespace effectstest {
namespace {

struct Host {};

class EffectsLua : public EffectsTest {
protected:
    void SetUp() override {
        EffectsTest::SetUp();
        s_self = this;
    }
    void TearDown() override {
        s_self = nullptr;
        velko::TweenCalls::Clear();
        EffectsTest::TearDown();
    }
    static void Setup(engine::LuaEnv& env) {
        qirn::InstallClientLua(env);
        engine::lua::Class<Host>(env, "host")
            .Static("Step", [](int frames) { s_self->Frame(frames); })
            .Static("Pixel", [](int x, int y) { return Px(x, y); })
            .Static("Logged", [](std::string text) { return s_self->m_log.Contains(text); });
    }
    static inline EffectsLua* s_self = nullptr;
    engine::LogCapture m_log;
};

TEST_F(EffectsLua, Script) { EXPECT_EQ(testsupport::RunLuaScript("effects_face", &Setup), ""); }

}  // namespace
}  // namespace effectstest
