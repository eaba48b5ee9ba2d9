// The cutscene player's Lua face, in a VM prepared as the player prepares its VMs (tests/lua/timeline_player.lua).

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/luaface/LuaFace.h"
#include "client/core/tween/TweenCalls.h"
#include "client/luahost/LuaManager.h"
#include "engine/assets/JsonAsset.h"
#include "engine/base/Debug.h"
#include "engine/lua/Class.h"
#include "engine/render/RuntimeAssets.h"
#include "engine/runtime/Player.h"
#include "engine/scene/ObjectTemplate.h"
#include "tests/support/LuaScriptTest.h"

namespace {

// A timeline asset as a bundle gives it, from its payload text.
engine::TimelineAssetData* MakeAsset(std::string text) {
    // Parsed before the text is moved into the asset, because its content cannot be relied on
    // afterwards. Malformed JSON throws here.
    auto json = nlohmann::json::parse(text);
    auto* asset = engine::RuntimeAssets::Make<engine::TimelineAssetData>(std::move(text), std::move(json));
    asset->SetName("cut.timeline");
    return asset;
}

// The script drives the player through the functions set under "test". Step holds a reference to
// player, so player has to stay alive for as long as the script can call it.
TEST(TimelineLua, PlayerScript) {
    engine::LogCapture console;
    engine::Player player;
    const std::string failure = testsupport::RunLuaScript("timeline_player", [&player](engine::LuaEnv& env) {
        luaface::PreparePlayerVm(env);
        env.Set("test.Step", std::function<void(double)>([&player](double dt) { player.Step(dt); }));
        env.Set("test.Timeline", std::function<engine::TimelineAssetData*(std::string)>(&MakeAsset));
        // The root name is pasted into the JSON as it is, so it must hold no quotes or
        // backslashes. It also serves as the template's own name.
        env.Set("test.Template", std::function<engine::ObjectTemplate*(std::string)>([](std::string root) {
            return engine::RuntimeAssets::Adopt(engine::ObjectTemplate::Parse(
                R"({"format": 1, "root": {"name": ")" + root + R"("}})", root));
        }));
    });
    // The installer and the runtime assets are reached through static calls and do not go away
    // with player, so they are reset here for the tests that follow.
    qirn::LuaManager::SetBindingsInstaller(nullptr);
    engine::RuntimeAssets::Clear();
    EXPECT_EQ(failure, "");
}

// The sample cutscene (samples/timeline) plays to its end with the expected reports.
TEST(TimelineLua, SampleCutscene) {
    engine::LogCapture console;
    engine::Player player;
    std::vector<std::string> printed;
    const auto dir = testsupport::SourceDir() / "samples/timeline";
    const std::string failure = testsupport::RunLuaScript(
        "intro",
        [&](engine::LuaEnv& env) {
            luaface::PreparePlayerVm(env);
            env.Set("host.Step", std::function<void(double)>([&player](double dt) { player.Step(dt); }));
            env.Set("host.Print", std::function<void(std::string)>([&printed](std::string s) { printed.push_back(s); }));
            // Both the script and its assets come from the sample's directory: dir is also the
            // last argument of RunLuaScript, and the script asks for assets by file name.
            env.Set("host.Asset", std::function<engine::TimelineAssetData*(std::string)>([dir](std::string name) {
                return MakeAsset(testsupport::ReadFile(dir / name));
            }));
        },
        dir);
    qirn::LuaManager::SetBindingsInstaller(nullptr);
    engine::RuntimeAssets::Clear();
    // Tweens are static state too, and one left behind would carry over into the next test.
    velko::TweenCalls::Clear();
    EXPECT_EQ(failure, "");
    // The whole output in order, with the wait for a tap between the two dialogue lines.
    const std::vector<std::string> expected{"cutscene with 2 lines and 1 commands", "dialog: Welcome back.",
                                            "command 1", "waiting for tap", "dialog: The gate is open.",
                                            "ended at 2.50 s, hero at x 3.0"};
    EXPECT_EQ(printed, expected);
}

}  // namespace
