// Runs the engine_*.lua scripts of tests/lua in a real LuaEnv with every engine binding, inside a player with
// injected clocks, a configured screen, application and device; plus the listener cases that need the VM closed.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/luaface/LuaFace.h"
#include "engine/assets/JsonAsset.h"
#include "engine/base/Debug.h"
#include "engine/input/Input.h"
#include "engine/lua/Class.h"
#include "engine/lua/LuaEnv.h"
#include "engine/render/ModelAsset.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/RuntimeAssets.h"
#include "engine/render/Shader.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Screen.h"
#include "engine/runtime/SystemInfo.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Bindings.h"
#include "engine/ui/Button.h"
#include "engine/ui/UITypes.h"
#include "tests/engine/mesh/GltfFixture.h"
#include "tests/support/LuaScriptTest.h"
#include "tests/support/TempDir.h"

namespace {

class EngineLua : public ::testing::Test {
protected:
    EngineLua() : m_player(Clocks()) {}

    void SetUp() override {
        engine::RegisterUITypes();
        engine::Screen::SetResolution(1280, 720);
        engine::Screen::SetSafeArea(engine::Rect(0.0f, 40.0f, 1280.0f, 640.0f));
        engine::Screen::SetSleepTimeout(engine::SleepTimeout::SystemSetting);
        engine::Application::Config app;
        app.packageDataPath = m_dir / "package";
        app.persistentDataPath = m_dir / "persistent";
        app.platform = engine::RuntimePlatform::LinuxPlayer;
        app.targetFrameRate = 45;
        engine::Application::Configure(app);
        engine::SystemInfo::Configure("TestPhone 3", "device-0042");

        auto shader = std::make_shared<engine::Shader>("Test/Unlit", engine::RenderQueue::Transparent);
        shader->DeclareProperty({"_Tint", engine::ShaderPropertyType::Color, engine::Vector4(1, 0, 0, 1)});
        engine::Shader::Register(shader);
    }

    void TearDown() override {
        engine::RuntimeAssets::Clear();
        engine::Shader::UnregisterAll();
        engine::Shader::ClearGlobals();
    }

    // Every engine binding, and `test`: Step(dt) runs a frame, SetRealtime(s) sets the real-time clock, and the
    // configured folders.
    void Setup(engine::LuaEnv& env) {
        luaface::PreparePlayerVm(env);
        env.Set("test.Step", std::function<void(double)>([this](double dt) { m_player.Step(dt); }));
        env.Set("test.SetRealtime", std::function<void(double)>([this](double s) { m_realtime = s; }));
        env.Set("test.packagePath", (m_dir / "package").string());
        env.Set("test.persistentPath", (m_dir / "persistent").string());
        // A pointer action for the next frame: kind "down", "move", "up" or "cancel".
        env.Set("test.Inject", std::function<void(std::string, int, float, float)>([](std::string kind, int id, float x, float y) {
            using K = engine::PointerAction::Kind;
            const K k = kind == "down" ? K::Down : kind == "up" ? K::Up : kind == "cancel" ? K::Cancel : K::Move;
            engine::Input::Inject({k, id, {x, y}});
        }));
        // A controller asset as a bundle would give it, from its payload text.
        env.Set("test.Controller", std::function<engine::AnimatorControllerAsset*(std::string)>([](std::string text) {
            auto json = nlohmann::json::parse(text);
            auto* asset = engine::RuntimeAssets::Make<engine::AnimatorControllerAsset>(std::move(text), std::move(json));
            asset->SetName("hero.controller");
            return asset;
        }));
        // The two-bone glTF leg with its "Bend" clip, as a bundle would load it.
        env.Set("test.Leg", std::function<engine::ModelAsset*()>([this] {
            m_models.push_back(engine::ModelAsset::LoadFromMemory(gltftest::Leg().Glb(), "leg"));
            return m_models.back().get();
        }));
    }

    std::string Run(const std::string& script) {
        return testsupport::RunLuaScript(script, [this](engine::LuaEnv& env) { Setup(env); });
    }

    engine::Player::Clocks Clocks() {
        engine::Player::Clocks c;
        c.realtime = [this] { return m_realtime; };
        return c;
    }

    engine::LogCapture m_log;
    testsupport::TempDir m_dir;
    double m_realtime = 0.0;
    engine::Player m_player;
    std::vector<std::shared_ptr<engine::ModelAsset>> m_models;
};

TEST_F(EngineLua, SceneScript) { EXPECT_EQ(Run("engine_scene"), ""); }
TEST_F(EngineLua, RuntimeScript) { EXPECT_EQ(Run("engine_runtime"), ""); }
TEST_F(EngineLua, RenderScript) { EXPECT_EQ(Run("engine_render"), ""); }
TEST_F(EngineLua, DrawScript) {
    engine::RegisterBuiltinShaders();  // the fixture's TearDown unregisters every shader, the built-in ones too
    EXPECT_EQ(Run("engine_draw"), "");
}
TEST_F(EngineLua, UiScript) { EXPECT_EQ(Run("engine_ui"), ""); }
TEST_F(EngineLua, InputAndEventsScript) { EXPECT_EQ(Run("engine_input"), ""); }
TEST_F(EngineLua, PhysicsScript) { EXPECT_EQ(Run("engine_physics"), ""); }
TEST_F(EngineLua, AnimationAndParticlesScript) { EXPECT_EQ(Run("engine_anim"), ""); }

// A listener left behind by a closed VM does nothing; a new VM's listener on the same button works.
TEST_F(EngineLua, ListenerOfAClosedVmDoesNothing) {
    engine::Button* button = engine::SceneObject::CreateUI("Ok")->AddComponent<engine::Button>();
    int oldCalls = 0;
    {
        engine::LuaEnv env;
        Setup(env);
        env.Set("count", std::function<void()>([&] { ++oldCalls; }));
        env.Set("button", button);
        env.DoString("button.onClick:AddListener(function() count() end)");
        ASSERT_TRUE(button->Press());
        ASSERT_EQ(oldCalls, 1);
        env.Close();
    }
    EXPECT_TRUE(button->Press());
    EXPECT_TRUE(button->Press());
    EXPECT_EQ(oldCalls, 1);
    EXPECT_EQ(m_log.Count(engine::LogType::Warning, "Lua VM was closed"), 1u);
    EXPECT_EQ(m_log.Count(engine::LogType::Exception), 0u);

    engine::LuaEnv fresh;
    Setup(fresh);
    int newCalls = 0;
    fresh.Set("count", std::function<void()>([&] { ++newCalls; }));
    fresh.Set("button", button);
    fresh.DoString("button.onClick:AddListener(function() count() end)");
    EXPECT_TRUE(button->Press());
    EXPECT_EQ(newCalls, 1);
    EXPECT_EQ(oldCalls, 1);
    EXPECT_EQ(button->onClick.GetListenerCount(), 2);
}

// A Lua error in one listener is logged with its message; the click goes on to the next listener.
TEST_F(EngineLua, ListenerErrorIsLoggedAndTheNextOneRuns) {
    engine::Button* button = engine::SceneObject::CreateUI("Ok")->AddComponent<engine::Button>();
    engine::LuaEnv env;
    Setup(env);
    env.Set("button", button);
    env.DoString(R"(
        reached = false
        button.onClick:AddListener(function() error("listener broke") end)
        button.onClick:AddListener(function() reached = true end))");
    EXPECT_TRUE(button->Press());
    EXPECT_TRUE(env.Get<bool>("reached"));
    EXPECT_EQ(m_log.Count(engine::LogType::Exception, "listener broke"), 1u);
}

}  // namespace
