// LuaUpdater: the three ticks into Lua with the frame's deltas, errors per call, and what OnDispose and Restart
// change. Deltas are binary-exact (fixed 0.125 s, frames of 0.3125 s), so the fixed-step counts are exact.

#include "client/luahost/LuaUpdater.h"
#include "tests/client/luahost/LuaHostFixture.h"

namespace luahosttest {
namespace {

class LuaUpdaterTest : public LuaHostTest {
protected:
    void SetUp() override {
        LuaHostTest::SetUp();
        InstallTestBindings(m_env);
        m_player->SetFixedDeltaTime(0.125f);
        m_updater = engine::SceneObject::Create("LuaManager")->AddComponent<velko::LuaUpdater>();
        // Fixed steps reach a component once it has started; this frame uses up its time exactly.
        m_player->Step(0.25);
    }
    void Frame() { m_player->Step(0.3125); }

    engine::LuaEnv m_env;
    velko::LuaUpdater* m_updater = nullptr;
};

TEST_F(LuaUpdaterTest, EachDefinedFunctionGetsItsTickAndDeltas) {
    struct Case {
        const char* script;
        std::vector<std::string> notes;  // of two frames
    };
    const Case cases[] = {
        {"function Update(dt, u) test.Probe.Note('u ' .. dt .. ' ' .. u) end", {"u 0.125 0.25", "u 0.125 0.25"}},
        {"function LateUpdate() test.Probe.Note('late') end", {"late", "late"}},
        {"function FixedUpdate(d) test.Probe.Note('fixed ' .. d) end", {"fixed 0.125", "fixed 0.125"}},
        {"function Update() test.Probe.Note('u') end function LateUpdate() test.Probe.Note('l') end "
         "function FixedUpdate() test.Probe.Note('f') end",
         {"f", "u", "l", "f", "u", "l"}},
    };
    // Frames of 0.25 s at half speed: exactly one fixed step each.
    m_player->SetTimeScale(0.5f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Probe::Notes().clear();
        m_env.DoString("Update, LateUpdate, FixedUpdate = nil, nil, nil " + std::string(c.script));
        m_updater->OnInit(&m_env);
        m_player->Step(0.25);
        m_player->Step(0.25);
        EXPECT_EQ(Probe::Notes(), c.notes);
        EXPECT_EQ(velko::Logger::QueuedLines().size(), 0u);
    }
}

TEST_F(LuaUpdaterTest, FixedStepsFollowTheAccumulator) {
    m_env.DoString("steps = 0 function FixedUpdate() steps = steps + 1 end");
    m_updater->OnInit(&m_env);
    // 0.3125 s per frame with a 0.125 s step: 2, 3, 2, 3 steps (the remainder carries over).
    const int expected[] = {2, 5, 7, 10};
    for (const int total : expected) {
        Frame();
        EXPECT_EQ(m_env.Get<int>("steps"), total);
    }
}

TEST_F(LuaUpdaterTest, AnErrorIsLoggedPerCallAndTheFunctionStays) {
    m_env.DoString(R"(
        calls = 0
        function Update() calls = calls + 1 error("update broke") end
        function LateUpdate() error("late broke") end
        function FixedUpdate() error("fixed broke") end
    )");
    m_updater->OnInit(&m_env);
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(m_env.Get<int>("calls"), 3);
    EXPECT_EQ(ReportCount("luaUpdate err : "), 3);
    EXPECT_EQ(ReportCount("luaLateUpdate err : "), 3);
    EXPECT_EQ(ReportCount("luaFixedUpdate err : "), 7);  // 2 + 3 + 2 fixed steps
    EXPECT_EQ(ReportCount("update broke\nstack traceback:"), 3);
}

TEST_F(LuaUpdaterTest, FunctionsAreReadOnlyByOnInitAndRestartAndDroppedByOnDispose) {
    m_env.DoString("function Update() test.Probe.Note('first') end");
    m_updater->OnInit(&m_env);
    m_env.DoString("function Update() test.Probe.Note('second') end function LateUpdate() test.Probe.Note('late') end");
    Frame();
    EXPECT_EQ(Probe::Notes(), std::vector<std::string>{"first"});

    m_updater->Restart(&m_env);
    Frame();
    EXPECT_EQ(Probe::Notes(), (std::vector<std::string>{"first", "second", "late"}));

    m_updater->OnDispose();
    Frame();
    EXPECT_EQ(Probe::Notes().size(), 3u);
    EXPECT_FALSE(m_updater->IsPendingDestroy());

    // A missing global replaces an earlier function.
    m_updater->OnInit(&m_env);
    m_env.DoString("LateUpdate = nil");
    m_updater->Restart(&m_env);
    Frame();
    EXPECT_EQ(Probe::Notes().back(), "second");
    EXPECT_EQ(Probe::Count("late"), 1);
}

}  // namespace
}  // namespace luahosttest
