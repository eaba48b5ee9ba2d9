// Runs the native modules' Lua test scripts (tests/lua/module_*.lua) in a real LuaEnv with the five modules
// preloaded. The "pb" script finds its descriptor sets in the global `pbsets` (full, game, common).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/lua/LuaEnv.h"
#include "engine/lua/NativeModules.h"
#include "tests/support/LuaScriptTest.h"
#include "tests/support/TempDir.h"

namespace {

void PrepareEnv(engine::LuaEnv& env) {
    engine::lua::AddNativeModules(env);
    for (const char* name : {"full", "game", "common"}) {
        env.Set<std::string>(std::string("pbsets.") + name,
                             testsupport::ReadFile(std::string(GC_PB_FIXTURE_DIR) + "/" + name + ".pb"));
    }
}

class ModuleScripts : public ::testing::TestWithParam<const char*> {};

TEST_P(ModuleScripts, Passes) { EXPECT_EQ(testsupport::RunLuaScript(GetParam(), PrepareEnv), ""); }

INSTANTIATE_TEST_SUITE_P(Lua, ModuleScripts,
                         ::testing::Values("module_pb", "module_rapidjson", "module_fixmath", "module_pathing",
                                           "module_cutil"));

// The modules open from package.preload: no custom loader is ever asked for them, and each VM gets its own.
TEST(NativeModules, OpenFromPreloadWithoutAskingLoaders) {
    std::vector<std::string> asked;
    for (int vm = 0; vm < 2; ++vm) {
        engine::LuaEnv env;
        engine::lua::AddNativeModules(env);
        env.AddLoader([&](const std::string& name) -> std::optional<engine::LuaChunk> {
            asked.push_back(name);
            return std::nullopt;
        });
        env.DoString(R"(
            for _, name in ipairs({"pb", "fixmath", "pathing", "cutil", "rapidjson"}) do
                assert(type(require(name)) == "table", name)
            end
            assert(require("pb").decode ~= nil and require("rapidjson").null ~= nil)
        )");
        EXPECT_THROW(env.DoString("require('pbx')"), engine::LuaError);
    }
    EXPECT_EQ(asked, (std::vector<std::string>{"pbx", "pbx"}));
}

}  // namespace
