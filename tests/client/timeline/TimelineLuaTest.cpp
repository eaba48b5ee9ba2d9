// The cutscene player's Lua face, in a VM built by the player's own installer (tests/lua/timeline_player.lua).

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "client/launch/ClientSetup.h"
#include "client/luahost/LuaManager.h"
#include "engine/assets/JsonAsset.h"
#include "engine/base/Debug.h"
#include "engine/lua/Class.h"
#include "engine/render/RuntimeAssets.h"
#include "engine/runtime/Player.h"
#include "tests/support/LuaScriptTest.h"

namespace {

TEST(TimelineLua, PlayerScript) {
    engine::LogCapture console;
    engine::Player player;
    qirn::RegisterClientTypes();
    const std::string failure = testsupport::RunLuaScript("timeline_player", [&player](engine::LuaEnv& env) {
        qirn::InstallClientLua(env);
        env.Set("test.Step", std::function<void(double)>([&player](double dt) { player.Step(dt); }));
        env.Set("test.Timeline", std::function<engine::TimelineAssetData*(std::string)>([](std::string text) {
            auto json = nlohmann::json::parse(text);
            auto* asset = engine::RuntimeAssets::Make<engine::TimelineAssetData>(std::move(text), std::move(json));
            asset->SetName("cut.timeline");
            return asset;
        }));
    });
    qirn::LuaManager::SetBindingsInstaller(nullptr);
    engine::RuntimeAssets::Clear();
    EXPECT_EQ(failure, "");
}

}  // namespace
