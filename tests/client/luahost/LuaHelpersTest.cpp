// Runs tests/lua/luahost_helpers.lua in a VM built as the player builds it, with a few test bindings, then checks
// what the script left on the C++ side.

#include "app/luaface/LuaFace.h"
#include "client/core/messenger/Callback.h"
#include "client/luahost/CoroutineRunner.h"
#include "tests/client/luahost/LuaHostFixture.h"
#include "tests/support/LuaScriptTest.h"

namespace luahosttest {
namespace {

// A class with registered members for the delegate helpers, and one member that is not registered.
struct Target {
    explicit Target(int v) : value(v) {}
    static void Sum(int a, int b) { last = a + b; }
    static void Four(int a, int b, int c, int d) { last = a * 1000 + b * 100 + c * 10 + d; }
    static void Hidden() { last = -1; }
    void Add(int n) { value += n; }
    void Reset() { value = 0; }
    int value;
    static inline int last = 0;
};

engine::Routine WaitFrames(int frames) {
    for (int i = 0; i < frames; ++i) co_await engine::NextFrame{};
}


class LuaHelpersTest : public LuaHostTest {};

TEST_F(LuaHelpersTest, Script) {
    std::vector<int> heard;
    velko::Messenger::AddListener("IntEvent", Callback<int>([&heard](int n) { heard.push_back(n); }));
    engine::LogCapture log;
    engine::Player* player = m_player.get();

    const std::string failure = testsupport::RunLuaScript("luahost_helpers", [player](engine::LuaEnv& env) {
        namespace lua = engine::lua;
        luaface::PreparePlayerVm(env);
        lua::Class<Probe>(env, "test.Probe").Static("Note", &Probe::Note);
        lua::Class<Target>(env, "test.Target")
            .Ctor<int>()
            .Static("Sum", &Target::Sum)
            .Static("Four", &Target::Four)
            .Method("Add", &Target::Add)
            .Method("Reset", &Target::Reset)
            .Property("value", &Target::value)
            .StaticReadOnly("last", [] { return Target::last; });
        env.Set("test.Step", std::function<void(int)>([player](int n) {
            for (int i = 0; i < n; ++i) player->Step(0.02);
        }));
        env.Set("test.WaitFrames", std::function<engine::Routine(int)>(&WaitFrames));
    });
    EXPECT_EQ(failure, "");

    // The C++ listener of the same event got the converted integers, up to the last broadcast.
    EXPECT_EQ(heard, (std::vector<int>{3, 2, 4, 12, 1, 9, 10}));
    EXPECT_EQ(ReportCount("You should register eventType : Unregistered first!"), 1);
    EXPECT_EQ(log.Count(engine::LogType::Exception, "callback broke"), 1u);
}

}  // namespace
}  // namespace luahosttest
