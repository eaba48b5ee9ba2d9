// References and delegates across the VM's life: sharing, staleness after close, errors, the main-thread rule.

#include <gtest/gtest.h>

#include <thread>

#include "engine/base/Debug.h"
#include "engine/lua/Class.h"
#include "engine/lua/LuaEnv.h"
#include "tests/engine/lua/TestBindings.h"

namespace {

using engine::LogCapture;
using engine::LogType;
using engine::LuaEnv;
using engine::LuaError;
using engine::LuaRef;

// Covers the handle itself: copying, resetting, and equality by the Lua value referred to rather
// than by the handle.
TEST(LuaRef, CopiesShareOneValue) {
    LuaEnv env;
    env.DoString("function f(x) return x * 2 end");
    LuaRef a = env.GlobalRef("f");
    LuaRef b = a;
    // Reset empties only a. The copy b still refers to f, so the call below gives 4 * 2 = 8.
    a.Reset();
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_EQ(b.Call<int>(4), 8);
    EXPECT_TRUE(b.RawEquals(env.GlobalRef("f")));
    EXPECT_FALSE(b.RawEquals(env.GlobalRef("print")));
    // Two empty references count as equal, and looking up a global that is nil gives an empty
    // reference instead of one that holds nil.
    EXPECT_TRUE(LuaRef().RawEquals(LuaRef()));
    EXPECT_TRUE(env.GlobalRef("missing").IsEmpty());
}

TEST(LuaRef, ReleasedRefsFreeTheirRegistrySlot) {
    LuaEnv env;
    env.DoString("t = {}");
    // Counts every registry entry. lua_next needs a key on the stack, so nil starts the walk and
    // popping just the value leaves the key for the next step. The last lua_next removes the key,
    // so the stack ends as it began.
    const auto count = [&] {
        lua_State* L = env.State();
        int n = 0;
        lua_pushnil(L);
        while (lua_next(L, LUA_REGISTRYINDEX)) {
            ++n;
            lua_pop(L, 1);
        }
        return n;
    };
    std::vector<LuaRef> refs;
    for (int i = 0; i < 50; ++i) refs.push_back(env.GlobalRef("t"));
    // Measured while all fifty references are held, so the later count is compared at the same
    // load. If clear() kept the slots taken, the second batch would push the count above this
    // number.
    const int filled = count();
    refs.clear();
    // Released slots are reused: fifty new references need no new registry entries.
    for (int i = 0; i < 50; ++i) refs.push_back(env.GlobalRef("t"));
    EXPECT_EQ(count(), filled);
}

TEST(LuaRef, StaleAfterCloseDoesNothingAndLogsOnce) {
    LogCapture log;
    // Held by pointer so that the VM can be closed here and the LuaEnv object destroyed only at
    // the end, after f has been reset.
    auto env = std::make_unique<LuaEnv>();
    env->DoString("calls = 0 function f() calls = calls + 1 return 7 end");
    LuaRef f = env->GlobalRef("f");
    // A second, separate reference to the same function. It logs its own warning, which is why two
    // lines are expected below.
    const auto typed = env->Global<int()>("f");
    EXPECT_EQ(f.Call<int>(), 7);
    env->Close();

    EXPECT_TRUE(f.IsStale());
    EXPECT_FALSE(f);
    EXPECT_EQ(f.State(), nullptr);
    // A stale call does not throw; it returns the zero value of the result type.
    EXPECT_EQ(f.Call<int>(), 0);
    EXPECT_EQ(f.Call<int>(), 0);
    EXPECT_EQ(typed(), 0);

    LuaEnv other;
    // Push reports failure but still leaves one nil on the stack, so the caller has to pop it
    // either way.
    EXPECT_FALSE(f.Push(other.State()));
    EXPECT_TRUE(lua_isnil(other.State(), -1));
    lua_pop(other.State(), 1);

    // One line per reference, however often it is reached.
    EXPECT_EQ(log.Count(LogType::Warning, "closed"), 2u);
    f.Reset();
    env.reset();
}

TEST(LuaRef, ReleasingStaleRefsLogsOncePerVm) {
    LogCapture log;
    std::vector<LuaRef> refs;
    {
        // The VM ends with this scope while refs still holds three references, so clear() releases
        // all three too late and one line must cover them.
        LuaEnv env;
        env.DoString("t = {}");
        for (int i = 0; i < 3; ++i) refs.push_back(env.GlobalRef("t"));
    }
    refs.clear();
    EXPECT_EQ(log.Count(LogType::Warning, "released after their Lua VM was closed"), 1u);
}

TEST(LuaRef, UseOffTheMainThreadIsRefused) {
    LuaEnv env;
    env.DoString("function f() return 1 end ticks = 0 function tick(dt) ticks = ticks + dt end");
    const LuaRef f = env.GlobalRef("f");
    const auto tick = env.Global<void(float)>("tick");
    std::string error;
    std::string tickError;
    std::thread t([&] {
        // Each call has its own try: an exception leaving a thread function would end the process,
        // and a shared try would skip the second call once the first had thrown.
        try {
            f.Call<int>();
        } catch (const std::logic_error& e) {
            error = e.what();
        }
        try {
            tick(1.0f);
        } catch (const std::logic_error& e) {
            tickError = e.what();
        }
    });
    // The strings are written by the thread, so they may be read only after the join.
    t.join();
    EXPECT_NE(error.find("main thread"), std::string::npos) << error;
    EXPECT_NE(tickError.find("main thread"), std::string::npos) << tickError;
    // Still 0, so the call was refused before any Lua code ran.
    EXPECT_EQ(env.Get<double>("ticks"), 0.0);
    EXPECT_EQ(f.Call<int>(), 1);
}

TEST(LuaDelegate, LuaErrorThrowsLuaErrorToTheCppCaller) {
    LuaEnv env;
    auto world = std::make_shared<luatest::World>();
    luatest::RegisterTestBindings(env, world);
    auto counter = std::make_shared<luatest::Counter>();
    env.Set("counter", counter);
    env.DoString("counter.onChange = function(v) if v < 0 then error('negative ' .. v) end return v + 1 end");
    // Must hold before going on, because calling an empty std::function throws
    // std::bad_function_call.
    ASSERT_TRUE(counter->onChange);
    EXPECT_EQ(counter->onChange(1), 2);
    try {
        counter->onChange(-3);
        ADD_FAILURE() << "no error";
    } catch (const LuaError& e) {
        EXPECT_NE(e.Message().find("negative -3"), std::string::npos) << e.Message();
        EXPECT_NE(e.Traceback().find("stack traceback:"), std::string::npos);
    }
    // Through a bound call the same error is a Lua error again, catchable by pcall.
    env.DoString("ok, msg = pcall(counter.Fire, counter, -1)");
    EXPECT_FALSE(env.Get<bool>("ok"));
    EXPECT_NE(env.Get<std::string>("msg").find("negative -1"), std::string::npos);
}

TEST(LuaDelegate, OutlivingTheVmMakesCallsDoNothing) {
    LogCapture log;
    // Created outside the inner scope so that it outlives the VM, with onChange still set.
    auto counter = std::make_shared<luatest::Counter>();
    {
        LuaEnv env;
        auto world = std::make_shared<luatest::World>();
        luatest::RegisterTestBindings(env, world);
        env.Set("counter", counter);
        env.DoString("counter.onChange = function(v) return v * 3 end");
        EXPECT_EQ(counter->Fire(2), 6);
    }
    // The 0 comes from the stale reference inside onChange. Had onChange become empty, Fire would
    // return -1.
    EXPECT_EQ(counter->Fire(2), 0);
    EXPECT_EQ(counter->Fire(2), 0);
    EXPECT_EQ(log.Count(LogType::Warning, "closed"), 1u);
    const engine::LuaRef* fn = engine::lua::Delegate<int(int)>::LuaFunctionOf(counter->onChange);
    ASSERT_NE(fn, nullptr);
    EXPECT_TRUE(fn->IsStale());
}

// The signature matches a Lua-backed delegate, yet the result is null because the function wraps a
// C++ lambda.
TEST(LuaDelegate, CppFunctionsAreNotLuaBacked) {
    const std::function<int(int)> f = [](int v) { return v; };
    EXPECT_EQ(engine::lua::Delegate<int(int)>::LuaFunctionOf(f), nullptr);
}

}  // namespace
