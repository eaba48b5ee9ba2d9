// The effects' Lua face (tests/lua/effects_face.lua) and the sample of samples/effects, in a VM built by the
// player's own installer.

#include <string>

#include "client/core/tween/TweenCalls.h"
#include "client/launch/ClientSetup.h"
#include "client/luahost/LuaManager.h"
#include "engine/base/Debug.h"
#include "engine/lua/Class.h"
#include "engine/lua/LuaEnv.h"
#include "tests/client/effects/EffectsFixture.h"
#include "tests/support/LuaScriptTest.h"

namespace effectstest {
namespace {

// Empty on purpose: it gives the Lua table "host" a type to hang its static functions on, and no
// instance is made.
struct Host {};

class EffectsLua : public EffectsTest {
protected:
    void TearDown() override {
        velko::TweenCalls::Clear();
        EffectsTest::TearDown();
    }
    // Returns an empty string on success and the error text otherwise, so the EXPECT_EQ in the
    // test prints the Lua message itself.
    std::string Run(const std::string& script) {
        qirn::RegisterClientTypes();
        auto* manager = engine::SceneObject::Create("LuaManager")->AddComponent<qirn::LuaManager>();
        manager->InitLuaEnv();
        engine::LuaEnv* env = manager->GetLuaEnv();
        if (!env) return "no VM";
        // Both loaders must be in place before DoString, whose chunk starts with a require of the
        // script by name.
        env->AddLoader(testsupport::FolderLoader(testsupport::LuaTestDir()));
        env->AddLoader(testsupport::FolderLoader(testsupport::SourceDir() / "samples/effects"));
        // Step and Logged capture this, so the script may call them only while the test object
        // lives.
        engine::lua::Class<Host>(*env, "host")
            .Static("Step", [this](int frames) { Frame(frames); })
            .Static("Pixel", [](int x, int y) { return Px(x, y); })
            .Static("Logged", [this](std::string text) { return m_log.Contains(text); });
        // Handlers are tried in order; LuaError stands first so that its traceback is kept.
        try {
            env->DoString("require('" + script + "')", "=" + script);
        } catch (const engine::LuaError& e) {
            return e.Message() + "\n" + e.Traceback();
        } catch (const std::exception& e) {
            return e.what();
        }
        return "";
    }
    engine::LogCapture m_log;
};

TEST_F(EffectsLua, Script) { EXPECT_EQ(Run("effects_face"), ""); }

}  // namespace
}  // namespace effectstest
