// The Lua test buttons, reached through the real Lua host booted from a Lua bundle with the player's own Lua
// installer: one button per function of "GameTest/GameTestMain", rows of screen width / 100, a press calls the
// function once; and the developer components are out of Lua's reach while templates place them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/devtools/LuaTest.h"
#include "client/devtools/DevToolTypes.h"
#include "client/launch/ClientSetup.h"
#include "engine/input/Input.h"
#include "engine/lua/LuaEnv.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/ObjectTemplate.h"
#include "tests/client/devtools/GuiClick.h"
#include "tests/client/luahost/LuaHostFixture.h"

namespace {

using engine::GuiRecord;

// A test module of `count` functions "t01".. plus entries that must not become buttons.
std::string TestModule(int count) {
    // `Calls` is a global, so a test can read the counts from outside the module. A function's
    // entry stays nil until its first call.
    std::string text = "Calls = {}\nlocal M = {answer = 42, [1] = function() end}\n";
    for (int i = 1; i <= count; ++i) {
        // The zero keeps text order equal to number order, since "t09" sorts before "t10" while a
        // plain "t9" would sort after it. This holds for counts up to 99.
        const std::string name = (i < 10 ? "t0" : "t") + std::to_string(i);
        text += "function M." + name + "() Calls." + name + " = (Calls." + name + " or 0) + 1 end\n";
    }
    return text + "return M\n";
}

class LuaTestScene : public luahosttest::LuaHostTest {
protected:
    // The types and the bindings installer are set here because a test calls Boot() later, in its
    // own body. A width of 1080 gives 1080 / 100 = 10 buttons to a row, so the 23 functions fill
    // rows of 10, 10 and 3.
    void SetUp() override {
        LuaHostTest::SetUp();
        qirn::RegisterPlayerTypes();
        qirn::RegisterDevToolTypes();
        qirn::LuaManager::SetBindingsInstaller(&qirn::InstallClientLua);
        engine::Screen::SetResolution(1080, 1920);
        engine::Input::Reset();
        BuildPackage({{"Common/Main", "require('GameMain')"},
                      {"GameMain", "GameMain = {}\nfunction GameMain.StartUpdater() end"},
                      {"LuaSupport/HotfixMain", "HotfixMain = {Start = function() end, Stop = function() end}"},
                      {"GameTest/GameTestMain", TestModule(23)}});
    }
    // Input is static state, so a click injected but not yet applied would otherwise carry over
    // into the next test.
    void TearDown() override {
        engine::Input::Reset();
        LuaHostTest::TearDown();
    }

    velko::LuaTest* AddScene() { return engine::SceneObject::Create("LuaTest")->AddComponent<velko::LuaTest>(); }
    engine::LuaEnv& Env() { return *Manager().GetLuaEnv(); }

    // Buttons per horizontal row of the last pass.
    static std::vector<int> Rows() {
        // A BeginHorizontal record opens a new count and each Button adds to the newest one. The
        // count relies on a button coming after some BeginHorizontal, because back() needs a
        // non-empty vector.
        std::vector<int> rows;
        for (const GuiRecord& r : engine::DebugGui::LastPass()) {
            if (r.kind == GuiRecord::Kind::BeginHorizontal) rows.push_back(0);
            if (r.kind == GuiRecord::Kind::Button) ++rows.back();
        }
        return rows;
    }
};

// The component is added before Boot(), so its first frame finds no game and must leave `init`
// false and try again on a later frame.
TEST_F(LuaTestScene, WaitsForTheGameThenShowsEveryFunctionInRowsOfTen) {
    velko::LuaTest* scene = AddScene();
    Step();
    EXPECT_FALSE(scene->init) << "no game yet";
    Boot();
    ASSERT_TRUE(Manager().HasGameStart());
    Step();
    ASSERT_TRUE(scene->init);
    ASSERT_EQ(scene->nameList.size(), 23u);
    EXPECT_EQ(scene->nameList.front(), "t01");
    EXPECT_EQ(scene->nameList.back(), "t23");
    EXPECT_TRUE(std::is_sorted(scene->nameList.begin(), scene->nameList.end()));
    EXPECT_EQ(Rows(), (std::vector<int>{10, 10, 3}));
    const GuiRecord* first = devtoolstest::FindButton("t01");
    const GuiRecord* eleventh = devtoolstest::FindButton("t11");
    ASSERT_TRUE(first && eleventh);
    // Buttons are 100 by 50 and the first row starts at y 60. The eleventh opens the second row,
    // so x returns to 0 and y is 60 + 50 = 110.
    EXPECT_EQ(first->rect, (engine::Rect{0, 60, 100, 50}));
    EXPECT_EQ(eleventh->rect, (engine::Rect{0, 110, 100, 50}));
}

TEST_F(LuaTestScene, APressCallsItsFunctionOnce) {
    Boot();
    AddScene();
    Step();
    ASSERT_TRUE(devtoolstest::Click("t07"));
    // The first frame applies the injected press and release, and the second shows that the call
    // is not repeated. "t06" was never called, so its count is nil and reads as nullopt.
    Step();
    Step();
    EXPECT_EQ(Env().Get<int>("Calls.t07"), 1);
    EXPECT_EQ(Env().Get<std::optional<int>>("Calls.t06"), std::nullopt);
}

TEST_F(LuaTestScene, InitialisesOnceSoLaterFunctionsGetNoButton) {
    Boot();
    velko::LuaTest* scene = AddScene();
    Step();
    // The function is added after the names were collected, so neither the list nor the button
    // rows may grow.
    Manager().SafeDoString("function GameTestMain.late() end");
    Step();
    EXPECT_EQ(scene->nameList.size(), 23u);
    EXPECT_EQ(devtoolstest::FindButton("late"), nullptr);
    EXPECT_EQ(Rows(), (std::vector<int>{10, 10, 3}));
}

TEST_F(LuaTestScene, AScreenNarrowerThanOneButtonShowsNone) {
    Boot();
    // In whole numbers 99 / 100 is 0 buttons per row. Initialising still completes, and the pass
    // must hold no records at all, not even an empty row.
    engine::Screen::SetResolution(99, 800);
    velko::LuaTest* scene = AddScene();
    Step();
    EXPECT_TRUE(scene->init);
    EXPECT_TRUE(engine::DebugGui::LastPass().empty());
}

TEST_F(LuaTestScene, TemplatesPlaceDeveloperComponentsButLuaCannotReachThem) {
    Boot();
    const auto tmpl = engine::ObjectTemplate::Parse(
        R"({"format": 1, "root": {"name": "Tools", "components": [{"type": "velko.LuaTest"}, {"type": "qirn.FPS"}]}})",
        "tools");
    // Zero parse errors means both type names are known to templates, so the refusals below come
    // from the Lua side alone.
    EXPECT_EQ(tmpl->GetParseErrorCount(), 0);
    engine::SceneObject* tools = tmpl->Instantiate();
    EXPECT_NE(tools->GetComponent<velko::LuaTest>(), nullptr);
    for (const char* type : {"velko.LuaTest", "velko.ABLoadTest", "qirn.FPS", "qirn.MoveMe"}) {
        SCOPED_TRACE(type);
        try {
            Env().DoString(std::string("engine.SceneObject('x'):AddComponent('") + type + "')");
            // Reached only when DoString did not throw, so a successful call is what fails the
            // test.
            ADD_FAILURE() << "Lua added a developer component";
        } catch (const engine::LuaError& e) {
            EXPECT_NE(std::string(e.what()).find("unknown component type"), std::string::npos) << e.what();
        }
        try {
            // The instance is found under its template name plus "(Clone)". It does carry two of
            // the listed types, so the expected error must concern the type name and not a missing
            // component.
            Env().DoString(std::string("return engine.SceneObject.Find('Tools(Clone)'):GetComponent('") + type + "')");
            ADD_FAILURE() << "Lua found a developer component";
        } catch (const engine::LuaError& e) {
            EXPECT_NE(std::string(e.what()).find("unknown component type"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
