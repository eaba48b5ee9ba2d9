/*
 * Runs the immediate-mode GUI through whole player frames and checks what its latest pass
 * recorded. A test hands a drawing function to a Panel, queues pointer actions in GUI coordinates,
 * steps the player and then reads LastPass() or counters that the function captured by reference.
 * Actions have to be injected before the step that is meant to consume them. Input is static state
 * shared by the tests, so it is reset after a test and also between the cases of the click table.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/DebugGui.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::DebugGui;
using engine::GuiRecord;
using engine::Rect;
using Kind = GuiRecord::Kind;

class Panel : public engine::Behaviour {
public:
    std::function<void()> draw;
    void OnEnable() override {
        // Zero means not registered yet. The check keeps a second OnEnable, as after re-enabling,
        // from adding another drawer that would run draw twice a frame. The lambda tests draw at
        // call time because MakePanel fills it in only after AddComponent has returned.
        if (m_token == 0) m_token = DebugGui::AddDrawer(*this, [this] { if (draw) draw(); });
    }
    int m_token = 0;
};

class DebugGuiTest : public uitest::UiTest {
protected:
    void TearDown() override { engine::Input::Reset(); }
    // The function usually captures locals of the test by reference, so those must outlive every
    // step taken while the panel exists.
    Panel* MakePanel(std::function<void()> draw) {
        auto* p = engine::SceneObject::Create("Panel")->AddComponent<Panel>();
        p->draw = std::move(draw);
        return p;
    }
    void Step() { m_player.Step(1.0 / 30.0); }
    // A click (down and up) at a point given in GUI coordinates (top-left origin).
    static void Inject(engine::PointerAction::Kind kind, float x, float y, int pointer = engine::Input::MouseLeft) {
        // Pointer actions count y from the bottom of the screen and the GUI from the top, hence
        // the flip: on a screen 1080 high, GUI y 130 is injected as 950.
        engine::Input::Inject({kind, pointer, {x, static_cast<float>(engine::Screen::Height()) - y}});
    }
};

struct Expected {
    Kind kind;
    std::string text;
    Rect rect;
};

TEST_F(DebugGuiTest, RecordsTheLayoutOfAKnownSequence) {
    engine::GuiStyle red;
    red.fontSize = 26;
    red.textColor = {1, 0, 0, 1};
    MakePanel([&] {
        DebugGui::BeginVertical();
        DebugGui::Space(60);
        // A row advances x and keeps y: a takes x 0 to 100, b starts at 100, and the row closes as
        // 200 x 50.
        DebugGui::BeginHorizontal();
        DebugGui::Button("a", {DebugGui::Width(100), DebugGui::Height(50)});
        // Equal minimum and maximum pin the size, so b must come out just as large as a, which
        // uses Width and Height.
        DebugGui::Button("b", {DebugGui::MinWidth(100), DebugGui::MaxWidth(100), DebugGui::MinHeight(50),
                               DebugGui::MaxHeight(50)});
        DebugGui::EndHorizontal();
        DebugGui::Space(10);
        DebugGui::Button("c", {DebugGui::Width(150), DebugGui::Height(60)});
        DebugGui::EndVertical();
        // An explicit rectangle is recorded as given, whatever the layout groups before it have
        // used up.
        DebugGui::Label({100, 5, 125, 40}, "FPS:30", red);
        // Inside an area the layout starts at the area's corner, yet records stay in screen
        // coordinates, so d is expected at (500, 400) and not at (0, 0).
        DebugGui::BeginArea({500, 400, 300, 300});
        DebugGui::Button("d", {DebugGui::Width(20), DebugGui::Height(30)});
        DebugGui::EndArea();
    });
    Step();
    // A group's begin record has a position but no size, since its content is still unknown; the
    // end record carries the measured size. The column is 60 + 50 + 10 + 60 = 180 high and as wide
    // as its widest child, the 200 of the row. An area begins with its given size and ends with
    // that of its content.
    const std::vector<Expected> expected = {
        {Kind::BeginVertical, "", {0, 0, 0, 0}},
        {Kind::Space, "", {0, 0, 0, 60}},
        {Kind::BeginHorizontal, "", {0, 60, 0, 0}},
        {Kind::Button, "a", {0, 60, 100, 50}},
        {Kind::Button, "b", {100, 60, 100, 50}},
        {Kind::EndHorizontal, "", {0, 60, 200, 50}},
        {Kind::Space, "", {0, 110, 0, 10}},
        {Kind::Button, "c", {0, 120, 150, 60}},
        {Kind::EndVertical, "", {0, 0, 200, 180}},
        {Kind::Label, "FPS:30", {100, 5, 125, 40}},
        {Kind::BeginArea, "", {500, 400, 300, 300}},
        {Kind::Button, "d", {500, 400, 20, 30}},
        {Kind::EndArea, "", {500, 400, 20, 30}},
    };
    const std::vector<GuiRecord>& pass = DebugGui::LastPass();
    ASSERT_EQ(pass.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pass[i].kind, expected[i].kind);
        EXPECT_EQ(pass[i].text, expected[i].text);
        EXPECT_EQ(pass[i].rect, expected[i].rect);
        EXPECT_FALSE(pass[i].pressed);
    }
    // Index 9 is the label, the one control drawn with the custom style.
    EXPECT_EQ(pass[9].fontSize, 26);
    EXPECT_EQ(pass[9].textColor, (engine::Color{1, 0, 0, 1}));
    // The frame counter has already moved past the frame just stepped, hence the minus one.
    EXPECT_EQ(DebugGui::LastPassFrame(), m_player.GetFrameCount() - 1);
}

TEST_F(DebugGuiTest, SkinFontSizeAppliesToLaterButtons) {
    MakePanel([] {
        DebugGui::Button("small");
        // The skin is changed in the middle of a pass, so the button recorded before this line
        // must keep its size of 14.
        DebugGui::Skin().button.fontSize = 24;
        DebugGui::Button("large");
    });
    Step();
    const std::vector<GuiRecord>& pass = DebugGui::LastPass();
    ASSERT_EQ(pass.size(), 2u);
    EXPECT_EQ(pass[0].fontSize, 14);
    EXPECT_EQ(pass[1].fontSize, 24);
    EXPECT_GT(pass[1].rect.height, pass[0].rect.height) << "an unsized button grows with its font";
}

// The button "go" lies at (0, 100, 150, 60): its centre is (75, 130).
struct ClickCase {
    const char* name;
    // Actions injected before the first and the second step; either list may be empty.
    std::vector<std::pair<engine::PointerAction::Kind, engine::Vector2>> frame1, frame2;
    int clicks;
};

TEST_F(DebugGuiTest, InjectedPointerPressesAButtonOnce) {
    using PK = engine::PointerAction::Kind;
    // A click needs both the press and the release on the button. The rectangle is half open: it
    // starts at x 0 and is 150 wide, so x 150 is already outside.
    const std::vector<ClickCase> cases = {
        {"down and up in one frame", {{PK::Down, {75, 130}}, {PK::Up, {75, 130}}}, {}, 1},
        {"down, then up a frame later", {{PK::Down, {75, 130}}}, {{PK::Up, {80, 140}}}, 1},
        {"outside the button", {{PK::Down, {200, 130}}, {PK::Up, {200, 130}}}, {}, 0},
        {"down on it, up elsewhere", {{PK::Down, {75, 130}}}, {{PK::Move, {400, 400}}, {PK::Up, {400, 400}}}, 0},
        {"down elsewhere, up on it", {{PK::Down, {400, 400}}}, {{PK::Move, {75, 130}}, {PK::Up, {75, 130}}}, 0},
        {"the right edge is outside", {{PK::Down, {150, 130}}, {PK::Up, {150, 130}}}, {}, 0},
    };
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.name);
        int clicks = 0;
        std::vector<bool> pressedPerFrame;
        Panel* panel = MakePanel([&] {
            DebugGui::Space(100);
            if (DebugGui::Button("go", {DebugGui::Width(150), DebugGui::Height(60)})) ++clicks;
        });
        for (const auto& [kind, at] : c.frame1) Inject(kind, at.x, at.y);
        Step();
        for (const auto& [kind, at] : c.frame2) Inject(kind, at.x, at.y);
        Step();
        // A further step without input would show a click that is reported again in a later frame.
        Step();
        EXPECT_EQ(clicks, c.clicks);
        // The drawer refers to locals of this iteration, so the panel has to go before they do.
        engine::DestroyNow(panel->GetSceneObject());
        engine::Input::Reset();
    }
}

TEST_F(DebugGuiTest, AClickOnATouchCountsAndEachFingerIsItsOwn) {
    int clicks = 0;
    MakePanel([&] {
        if (DebugGui::Button("go", {DebugGui::Width(100), DebugGui::Height(100)})) ++clicks;
    });
    Inject(engine::PointerAction::Kind::Down, 50, 50, 0);
    Inject(engine::PointerAction::Kind::Down, 300, 300, 1);
    Step();
    // The release lies on the button while finger 0 still holds it; presses are matched by pointer
    // id, so it must not complete finger 0's click.
    Inject(engine::PointerAction::Kind::Up, 50, 50, 1);  // finger 1 went down elsewhere
    Step();
    EXPECT_EQ(clicks, 0);
    Inject(engine::PointerAction::Kind::Up, 50, 50, 0);
    Step();
    EXPECT_EQ(clicks, 1);
    ASSERT_EQ(DebugGui::LastPass().size(), 1u);
    EXPECT_TRUE(DebugGui::LastPass()[0].pressed);
    Step();
    // The pressed flag belongs to the pass in which the click happened and is gone from the next
    // one.
    EXPECT_FALSE(DebugGui::LastPass()[0].pressed);
}

TEST_F(DebugGuiTest, DrawersRunOnlyForLiveEnabledOwners) {
    int runs = 0;
    Panel* panel = MakePanel([&] {
        ++runs;
        DebugGui::Label("x");
    });
    Step();
    EXPECT_EQ(runs, 1);
    panel->SetEnabled(false);
    Step();
    EXPECT_EQ(runs, 1);
    // A pass without drawers still replaces the records of the pass before it.
    EXPECT_TRUE(DebugGui::LastPass().empty());
    panel->SetEnabled(true);
    Step();
    EXPECT_EQ(runs, 2);
    engine::DestroyNow(panel->GetSceneObject());
    Step();
    EXPECT_EQ(runs, 2);
}

TEST_F(DebugGuiTest, MisuseIsReportedNotFatal) {
    // No pass is open here, so the error reaches the caller; errors raised inside a drawer end up
    // in the log instead, as checked below.
    EXPECT_THROW(DebugGui::Button("outside a pass"), std::logic_error);
    int after = 0;
    MakePanel([] {
        DebugGui::EndHorizontal();  // nothing open
        DebugGui::BeginVertical();  // left open
        throw std::runtime_error("drawer failed");
    });
    MakePanel([&] {
        ++after;
        DebugGui::Button("next", {DebugGui::Width(10), DebugGui::Height(10)});
    });
    Step();
    EXPECT_EQ(after, 1) << "a failing drawer does not stop the others";
    EXPECT_TRUE(m_log.Contains("without a matching begin"));
    EXPECT_TRUE(m_log.Contains("drawer failed"));
    // The failing drawer may have left records of its own, so the check looks at the last one,
    // which comes from the panel made second.
    const std::vector<GuiRecord>& pass = DebugGui::LastPass();
    ASSERT_FALSE(pass.empty());
    EXPECT_EQ(pass.back().rect, (engine::Rect{0, 0, 10, 10})) << "the next drawer starts at the top-left again";
}

}  // namespace
