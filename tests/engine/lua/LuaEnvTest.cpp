// The VM wrapper: errors, loaders and searchers, typed globals, garbage collection, deferred close.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/base/Debug.h"
#include "engine/lua/Class.h"
#include "engine/lua/LuaEnv.h"
#include "tests/support/TempDir.h"

namespace {

using engine::LuaChunk;
using engine::LuaEnv;
using engine::LuaError;

// Runs a chunk that must fail and hands back its error. If nothing is raised, the test is marked
// as failed and an empty error is returned, so the caller's remaining checks still run.
LuaError ErrorOf(LuaEnv& env, const std::string& chunk, const std::string& name = "chunk") {
    try {
        env.DoString(chunk, name);
    } catch (const LuaError& e) {
        return e;
    }
    ADD_FAILURE() << "no error from: " << chunk;
    return LuaError("");
}

TEST(LuaEnv, ErrorsCarryMessageAndTraceback) {
    LuaEnv env;
    const LuaError e = ErrorOf(env, "local function inner() error('bad thing') end\ninner()", "@probe.lua");
    EXPECT_EQ(e.Message(), "probe.lua:1: bad thing");
    // Searching backwards from position 0 can match only at the start, so this is a prefix check.
    EXPECT_EQ(e.Traceback().rfind("stack traceback:", 0), 0u) << e.Traceback();
    EXPECT_NE(e.Traceback().find("probe.lua:1: in"), std::string::npos) << e.Traceback();
    EXPECT_NE(e.Traceback().find("probe.lua:2:"), std::string::npos) << e.Traceback();
}

TEST(LuaEnv, ErrorMessagesOfEveryKind) {
    struct Case {
        const char* chunk;
        const char* message;
    };
    // The error values are a table with __tostring, nil, a number raised at level 0 (which adds no
    // position), a syntax error and a runtime error. Each has to end up as readable text.
    const Case cases[] = {
        {"error(setmetatable({}, {__tostring = function() return 'custom' end}))", "custom"},
        {"error(nil)", "nil"},
        {"error(42, 0)", "42"},
        {"x = = 1", "[string \"chunk\"]:1: unexpected symbol near '='"},
        {"local t = nil; return t.x", "attempt to index a nil value (local 't')"},
    };
    LuaEnv env;
    // The cases share one VM, so anything left on the stack by one of them shows in the check at
    // the end.
    for (const Case& c : cases) {
        const LuaError e = ErrorOf(env, c.chunk);
        EXPECT_NE(e.Message().find(c.message), std::string::npos) << c.chunk << " -> " << e.Message();
    }
    // The VM stays usable after errors, with a clean stack.
    env.DoString("ok = true");
    EXPECT_TRUE(env.Get<bool>("ok"));
    EXPECT_EQ(lua_gettop(env.State()), 0);
}

// Chunks run from C++ (under the VM's message handler) see load as stock Lua has it, text chunks only.
TEST(LuaEnv, LoadBehavesAsStockLuaOutsideAnyPcall) {
    struct Case {
        const char* chunk;
        const char* message;  // what the chunk leaves in `got`
    };
    // A failing reader and a refused mode must come back as nil plus a message and not be raised,
    // while wrong argument types do raise and are therefore caught with pcall inside the chunk.
    const Case cases[] = {
        {"local f, m = load(function() error('reader failed', 0) end) got = tostring(f) .. ' ' .. m", "nil reader failed"},
        {"local f, m = load('return 1', 'txt', 'b') got = tostring(f) .. ' ' .. m", "nil attempt to load a text chunk"},
        {"got = tostring(load('return 7', 'txt', 'bt')())", "7"},
        {"local ok, m = pcall(load, 42, {}) got = m", "bad argument #2 to 'load' (string expected, got table)"},
        {"local ok, m = pcall(load) got = m", "bad argument #1 to 'load' (function expected, got no value)"},
    };
    LuaEnv env;
    for (const Case& c : cases) {
        env.DoString(c.chunk);
        const std::string got = env.Get<std::string>("got");
        // Only the start is compared, since stock Lua may add more, such as the mode after the
        // text chunk message.
        EXPECT_EQ(got.rfind(c.message, 0), 0u) << c.chunk << " -> " << got;
    }
    // No pcall surrounds this call, so the argument error has to leave the VM as a LuaError.
    EXPECT_NE(ErrorOf(env, "load(nil)").Message().find("bad argument #1 to 'load'"), std::string::npos);
}

TEST(LuaEnv, LeadingBomIsDropped) {
    LuaEnv env;
    // The three bytes are the UTF-8 byte order mark, which the Lua parser would reject as an
    // unexpected symbol. DoString and the loader are separate ways in, so both are tried.
    env.DoString("\xEF\xBB\xBFvalue = 1");
    env.AddLoader([](const std::string&) { return LuaChunk{"\xEF\xBB\xBFreturn 'bom'", "bom.lua"}; });
    env.DoString("loaded = require('anything')");
    EXPECT_EQ(env.Get<int>("value"), 1);
    EXPECT_EQ(env.Get<std::string>("loaded"), "bom");
}

// Opener for the preloaded module. Returning 1 tells Lua that the one pushed value is the result,
// which require then hands to the script.
int OpenPre(lua_State* L) {
    lua_pushliteral(L, "from preload");
    return 1;
}

TEST(LuaEnv, PreloadComesBeforeTheLoaders) {
    LuaEnv env;
    std::vector<std::string> asked;
    env.AddPreload("pre", &OpenPre);
    // Returning nullopt means "not mine" and passes the name on to the next loader in the order
    // they were added.
    env.AddLoader([&](const std::string& name) -> std::optional<LuaChunk> {
        asked.push_back(name);
        return std::nullopt;
    });
    env.AddLoader([&](const std::string& name) -> std::optional<LuaChunk> {
        asked.push_back("second:" + name);
        if (name == "mine") return LuaChunk{"return 'second loader'", ""};
        return std::nullopt;
    });
    env.DoString("a = require('pre') b = require('mine')");
    EXPECT_EQ(env.Get<std::string>("a"), "from preload");
    EXPECT_EQ(env.Get<std::string>("b"), "second loader");
    // "pre" is absent because preload answered it before a loader was asked, and "mine" reached
    // the second loader only after the first had declined.
    EXPECT_EQ(asked, (std::vector<std::string>{"mine", "second:mine"}));
}

TEST(LuaEnv, RequireNeverReadsFiles) {
    testsupport::TempDir dir;
    testsupport::WriteFile(dir / "onfile.lua", "return 'read from the file system'");
    LuaEnv env;
    env.Set("dir", dir.Str());
    // The file exists and package.path points straight at it, so stock require would load it. The
    // failure shows that setting these paths does not bring file lookup back.
    const LuaError e = ErrorOf(env,
                               "package.path = dir .. '/?.lua'\n"
                               "package.cpath = dir .. '/?.so'\n"
                               "require('onfile')");
    EXPECT_NE(e.Message().find("module 'onfile' not found"), std::string::npos) << e.Message();
    EXPECT_NE(e.Message().find("no custom loader has 'onfile'"), std::string::npos) << e.Message();
}

TEST(LuaEnv, LoaderFailuresBecomeLuaErrors) {
    LuaEnv env;
    env.AddLoader([](const std::string& name) -> std::optional<LuaChunk> {
        // An exception must not unwind through Lua's own frames; it becomes a Lua error holding
        // the module name and the what() text.
        if (name == "throws") throw std::runtime_error("loader broke");
        // Escape followed by "Lua" is the signature of precompiled chunks. Code from loaders is
        // limited to text chunks, so it is refused by its first bytes.
        if (name == "binary") return LuaChunk{"\x1bLua\x53", "binary.lua"};
        return std::nullopt;
    });
    EXPECT_NE(ErrorOf(env, "require('throws')").Message().find("error loading module 'throws': loader broke"),
              std::string::npos);
    EXPECT_NE(ErrorOf(env, "require('binary')").Message().find("attempt to load a binary chunk"), std::string::npos);
}

TEST(LuaEnv, TypedGlobals) {
    LuaEnv env;
    env.DoString(R"(
        GameMain = {StartUpdater = function(a, b) return a + b end}
        function Pair(s) return #s, s .. '!' end
        function Bad() return 'text' end
        function Fails() error('failed inside') end
    )");
    const auto add = env.Global<int(int, int)>("GameMain.StartUpdater");
    ASSERT_TRUE(add);
    EXPECT_EQ(add(2, 3), 5);
    // A tuple return type maps to several Lua results, in order: for "ab" the length 2 and then
    // "ab!".
    const auto pair = env.Global<std::tuple<int, std::string>(std::string)>("Pair");
    EXPECT_EQ(pair("ab"), std::make_tuple(2, std::string("ab!")));

    // The lookup succeeds because Bad is a function; the throw comes from converting its result
    // 'text' to int.
    EXPECT_THROW(env.Global<int()>("Bad")(), LuaError);
    try {
        env.Global<void()>("Fails")();
        ADD_FAILURE();
    } catch (const LuaError& e) {
        EXPECT_NE(e.Message().find("failed inside"), std::string::npos);
        EXPECT_FALSE(e.Traceback().empty());
    }

    // A path through a missing table gives an empty handle and does not throw. The error comes
    // only if the handle is called, so callers can test it first.
    const auto missing = env.Global<void()>("Nope.Deeper");
    EXPECT_FALSE(missing);
    EXPECT_THROW(missing(), LuaError);
    EXPECT_FALSE(env.Global<void()>("GameMain")) << "a table is not a function";
    // The failed calls and lookups above must also leave nothing behind on the stack.
    EXPECT_EQ(lua_gettop(env.State()), 0);
}

TEST(LuaEnv, StringKeyedMapsCrossAsTables) {
    LuaEnv env;
    env.DoString(R"(
        function Bump(m) local out = {} for k, v in pairs(m) do out[k] = v + 1 end return out end
        function NumberKey() return {a = 1, [1] = 2} end
        function BadValue() return {a = 1, b = 'x'} end
        function NotATable() return 5 end
    )");
    using Map = std::map<std::string, int>;
    const auto bump = env.Global<Map(Map)>("Bump");
    // Values go up by one on the way through Lua, and the keys must survive unchanged, including
    // one with a space and the empty one.
    EXPECT_EQ(bump(Map{{"a", 1}, {"b c", 2}, {"", 3}}), (Map{{"a", 2}, {"b c", 3}, {"", 4}}));
    EXPECT_EQ(bump(Map{}), Map{});
    // These fail on a number key, a string value and a result that is no table. The first two can
    // fail in the middle of walking the table, where a key and value are still on the stack, so
    // the stack is checked after each.
    for (const char* bad : {"NumberKey", "BadValue", "NotATable"}) {
        EXPECT_THROW(env.Global<Map()>(bad)(), LuaError) << bad;
        EXPECT_EQ(lua_gettop(env.State()), 0) << bad;
    }
}

TEST(LuaEnv, NumberOnlyCallsPassTheirArgumentsAndLeaveTheStackAsFound) {
    LuaEnv env;
    env.DoString(R"(
        function Tick(dt, unscaled) last = dt .. ' ' .. unscaled end
        function Broken(dt) error('tick broke at ' .. dt) end
    )");
    lua_pushinteger(env.State(), 7);  // a caller's value below the call stays put
    env.Global<void(float, double)>("Tick")(0.5f, 0.25);
    // 0.5 and 0.25 are exact in binary, so widening the float to a Lua number does not change the
    // printed text.
    EXPECT_EQ(env.Get<std::string>("last"), "0.5 0.25");
    try {
        env.Global<void(double)>("Broken")(2.0);
        ADD_FAILURE();
    } catch (const LuaError& e) {
        // Lua prints a float with a whole value as 2.0 and an integer as 2, so this also shows
        // that the double was not turned into an integer.
        EXPECT_NE(e.Message().find("tick broke at 2.0"), std::string::npos) << e.Message();
        EXPECT_NE(e.Traceback().find("stack traceback:"), std::string::npos);
    }
    // Both the successful and the failing call must remove only what they pushed, which leaves the
    // 7 alone at index 1.
    ASSERT_EQ(lua_gettop(env.State()), 1);
    EXPECT_EQ(lua_tointeger(env.State(), 1), 7);
}

// Each count of number arguments has its own call path (five and more take the general one).
TEST(LuaEnv, NumberOnlyCallsOfEveryCountPassTheirArgumentsInOrder) {
    LuaEnv env;
    // table.pack records the real argument count in n, so a lost or extra argument shows before
    // the colon. The %g format drops the ".0" of whole floats, so 1.0 is printed as 1.
    env.DoString(R"(
        function Join(...)
            local t = table.pack(...)
            for i = 1, t.n do t[i] = string.format('%g', t[i]) end
            last = t.n .. ':' .. table.concat(t, ' ')
        end
    )");
    const auto last = [&] { return env.Get<std::string>("last"); };
    env.Global<void()>("Join")();
    EXPECT_EQ(last(), "0:");
    env.Global<void(float)>("Join")(1.5f);
    EXPECT_EQ(last(), "1:1.5");
    env.Global<void(double, float)>("Join")(1, 2.5f);
    EXPECT_EQ(last(), "2:1 2.5");
    env.Global<void(double, double, double)>("Join")(1, 2, 3);
    EXPECT_EQ(last(), "3:1 2 3");
    env.Global<void(double, float, double, double)>("Join")(1, 2, 3, 4.25);
    EXPECT_EQ(last(), "4:1 2 3 4.25");
    env.Global<void(double, double, double, double, double)>("Join")(5, 4, 3, 2, 1);
    EXPECT_EQ(last(), "5:5 4 3 2 1");
    EXPECT_EQ(lua_gettop(env.State()), 0);
}

TEST(LuaEnv, LoadCompilesWithoutRunning) {
    LuaEnv env;
    const engine::LuaRef chunk = env.Load("ran = true return 1 + 2", "=loaded");
    // Reading the unset global as an optional gives nullopt, which proves the chunk has not run
    // yet.
    EXPECT_EQ(env.Get<std::optional<bool>>("ran"), std::nullopt);
    EXPECT_EQ(chunk.Call<int>(), 3);
    EXPECT_TRUE(env.Get<bool>("ran"));
    // Syntax errors are reported by Load itself, not by a later Call.
    EXPECT_THROW(env.Load("return +", "=broken"), LuaError);
}

TEST(LuaEnv, GetAndSetAtPaths) {
    LuaEnv env;
    // Neither a nor a.b exists yet, so Set has to create the tables along the path.
    env.Set("a.b.c", 5);
    env.Set("s", std::string("text"));
    EXPECT_EQ(env.Get<int>("a.b.c"), 5);
    EXPECT_EQ(env.Get<std::string>("s"), "text");
    EXPECT_EQ(env.Get<std::optional<int>>("a.x"), std::nullopt);
    // An optional covers only a missing value. One that is present with the wrong type throws.
    EXPECT_THROW(env.Get<int>("s"), LuaError);
}

// Counts its destructor runs through a pointer, which makes collection by Lua visible from C++.
struct Tracked {
    explicit Tracked(int* d) : drops(d) {}
    ~Tracked() { ++*drops; }
    int* drops;
};

TEST(LuaEnv, GcStepCollectsGarbage) {
    LuaEnv env;
    int drops = 0;
    engine::lua::Class<Tracked>(env, "Tracked").Factory([&drops] { return std::make_shared<Tracked>(&drops); });
    env.DoString("for i = 1, 10 do Tracked() end");
    // The ten objects are unreachable by now, but none has been finalized during so short a chunk.
    EXPECT_EQ(drops, 0);
    int steps = 0;
    // How many steps a full cycle takes is not fixed, so the loop runs until all ten are gone. The
    // upper bound turns a collector that makes no progress into a failed check and not an endless
    // loop.
    while (drops < 10 && steps < 100000) {
        env.GcStep(10);
        ++steps;
    }
    EXPECT_EQ(drops, 10);
}

struct Probe {};

TEST(LuaEnv, CloseDuringACallWaitsForTheCallToReturn) {
    auto env = std::make_unique<LuaEnv>();
    std::vector<std::string> marks;
    engine::LuaFunction<void()> later;
    engine::lua::Class<Probe>(*env, "probe")
        .Static("Close", [&] { env->Close(); })
        .Static("CallLater", [&] { later(); })
        .Static("Mark", [&](const std::string& m) {
            // Records how the VM looks from inside the call: the label, whether it is open, and
            // how deeply calls are nested.
            marks.push_back(m + (env->IsOpen() ? ":open" : ":closed") + ":" + std::to_string(env->CallDepth()));
        });
    env->DoString("function Later() probe.Mark('later') end");
    later = env->Global<void()>("Later");
    // The first CallLater runs at depth 2, inside the chunk at depth 1. After Close the VM reports
    // closed and depth 0 although the chunk is still running, and the second CallLater adds no
    // mark, so only three are left.
    env->DoString("probe.CallLater() probe.Close() probe.Mark('after') probe.CallLater() probe.Mark('end')");
    // The chunk ran to its end; a call from C++ into the closing VM did nothing.
    EXPECT_EQ(marks, (std::vector<std::string>{"later:open:2", "after:closed:0", "end:closed:0"}));
    EXPECT_FALSE(env->IsOpen());
    // With the outermost call finished the state is really gone. New work throws, and handles
    // taken earlier report themselves as stale.
    EXPECT_EQ(env->State(), nullptr);
    EXPECT_THROW(env->DoString("x = 1"), LuaError);
    EXPECT_TRUE(later.IsStale());
}

TEST(LuaEnv, DestroyingTheEnvDuringACallIsDeferredToo) {
    auto env = std::make_unique<LuaEnv>();
    bool after = false;
    // Drop destroys the LuaEnv object while its own VM is running this function. The Lua state
    // must outlive the object until Run returns, or the following probe.After would run on freed
    // memory.
    engine::lua::Class<Probe>(*env, "probe").Static("Drop", [&] { env.reset(); }).Static("After", [&] {
        after = true;
    });
    env->DoString("function Run() probe.Drop() probe.After() end");
    // The handle is held apart from env, so it can still be asked whether it is stale once the
    // environment is gone.
    const auto run = env->Global<void()>("Run");
    run();
    EXPECT_TRUE(after);
    EXPECT_EQ(env, nullptr);
    EXPECT_TRUE(run.IsStale());
}

TEST(LuaEnv, GenerationsAreUniqueAndIncreasing) {
    LuaEnv a;
    LuaEnv b;
    EXPECT_NE(a.Generation(), 0u);
    // b is created while a is alive and gets the larger number, so generations tell VMs apart by
    // age.
    EXPECT_GT(b.Generation(), a.Generation());
    a.DoString("function f() end");
    // A reference carries the generation of the VM it was taken from.
    EXPECT_EQ(a.GlobalRef("f").Generation(), a.Generation());
}

}  // namespace
