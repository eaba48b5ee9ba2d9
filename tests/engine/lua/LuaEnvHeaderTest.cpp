// Logic files use the VM through engine/lua/LuaEnv.h alone, without the Lua headers.

#include "engine/lua/LuaEnv.h"

#if defined(LUA_VERSION_NUM) || defined(lua_h)
#error "engine/lua/LuaEnv.h must not pull in the Lua headers"
#endif

#include <gtest/gtest.h>

namespace {

TEST(LuaEnvHeader, TicksAndValuesWithoutLuaHeaders) {
    engine::LuaEnv env;
    env.DoString("total = 0 function Update(dt, unscaled) total = total + dt + unscaled end");
    const auto update = env.Global<void(float, float)>("Update");
    update(0.5f, 0.25f);
    update(1.0f, 0.0f);
    EXPECT_DOUBLE_EQ(env.Get<double>("total"), 1.75);
    env.Set("greeting", std::string("hi"));
    EXPECT_EQ(env.Get<std::string>("greeting"), "hi");
}

}  // namespace
