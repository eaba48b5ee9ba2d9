#pragma once
// Runs Lua test scripts from tests/lua in a real LuaEnv. A script is a module that builds a table of test
// functions and ends with `return T.run(tests)` (T = require("assert")); T.run raises one error listing every
// failure. Suites that use this link engine_lua.
//
//   TEST(MyLua, Script) {
//       EXPECT_EQ(testsupport::RunLuaScript("my_script", [](engine::LuaEnv& env) { RegisterMyBindings(env); }), "");
//   }

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/lua/LuaEnv.h"
#include "tests/support/TempDir.h"

namespace testsupport {

// Module "a.b" is the file <root>/a/b.lua, loaded under the chunk name "a/b.lua".
inline engine::LuaLoader FolderLoader(std::filesystem::path root) {
    return [root = std::move(root)](const std::string& module) -> std::optional<engine::LuaChunk> {
        std::string relative = module;
        for (char& c : relative)
            if (c == '.') c = '/';
        relative += ".lua";
        const std::filesystem::path file = root / relative;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
        return engine::LuaChunk{ReadFile(file), relative};
    };
}

inline std::filesystem::path LuaTestDir() { return SourceDir() / "tests/lua"; }

// Empty when the script passed, else what failed (message and traceback).
inline std::string RunLuaScript(const std::string& module, const std::function<void(engine::LuaEnv&)>& setup = {},
                                const std::filesystem::path& root = LuaTestDir()) {
    engine::LuaEnv env;
    if (setup) setup(env);
    env.AddLoader(FolderLoader(root));
    try {
        env.DoString("require('" + module + "')", "=" + module);
    } catch (const engine::LuaError& e) {
        return e.Message() + "\n" + e.Traceback();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

}  // namespace testsupport
