// Runs the bundle subsystem's Lua scripts (tests/lua/assetbundles_*.lua) in a real LuaEnv with the engine, core and
// bundle bindings, over a package built by the bundle suites' fixtures. The script steps frames through "host".

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/luaface/LuaFace.h"
#include "client/assetbundles/AssetBundleMgr.h"
#include "client/assetbundles/Bindings.h"
#include "client/core/logging/Logger.h"
#include "engine/base/Debug.h"
#include "engine/lua/Class.h"
#include "engine/lua/LuaEnv.h"
#include "tests/client/assetbundles/BundleFixtures.h"
#include "tests/support/LuaScriptTest.h"

namespace {

// The "host" table: what the scripts need from the test around them.
struct Host {};

constexpr const char* kPanel = R"({"format": 1, "root": {"name": "Panel", "active": true}})";

class AssetBundlesLua : public abtest::BundleTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        BundleTest::SetUp();
        WritePackage({{"ui/panel.assetbundle",
                       {{"UI/panel.prefab", kPanel, engine::AssetType::ObjectTemplate}, {"UI/readme.txt", "hello"}},
                       {"shared/dep.assetbundle"}},
                      {"shared/dep.assetbundle", {{"Shared/d.bytes", "dep"}}, {}}});
    }

    void Register(engine::LuaEnv& env) {
        luaface::PreparePlayerVm(env);
        AssetBundles::RegisterLua(env);  // a second registration changes nothing
        engine::lua::Class<Host>(env, "host")
            .StaticReadOnly("packageDir", [this] { return (m_dir / "pkg").string(); })
            .Static("Step",
                    [this](int frames) {
                        if (frames < 0 || frames > 1000) throw std::invalid_argument("Step: 0 to 1000 frames");
                        BundleTest::Step(frames);
                    })
            .Static("Reports",
                    [] {
                        std::vector<std::string> lines = velko::Logger::QueuedLines();
                        return lines;
                    })
            .Static("ConsoleErrors", [this] {
                std::vector<std::string> out;
                for (const auto& e : m_console.Entries())
                    if (e.type != engine::LogType::Log) out.push_back(e.condition);
                return out;
            });
    }

    engine::LogCapture m_console;
};

TEST_P(AssetBundlesLua, ScriptPasses) {
    EXPECT_EQ(testsupport::RunLuaScript(GetParam(), [this](engine::LuaEnv& env) { Register(env); }), "");
}

INSTANTIATE_TEST_SUITE_P(Scripts, AssetBundlesLua,
                         ::testing::Values("assetbundles_names", "assetbundles_loading"));

}  // namespace
