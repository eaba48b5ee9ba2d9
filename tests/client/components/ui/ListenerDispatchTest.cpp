// The listeners reached the way a game reaches them: injected pointer actions, the event system's dispatch through
// whole frames, and the listener's scene object (not the hit child) handed to the delegates.
#include <algorithm>
#include <string>
#include <vector>

#include "client/components/ui/UIClickListener.h"
#include "client/components/ui/UIDragListener.h"
#include "client/components/ui/UIEventListener.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "tests/client/components/ui/UiComponentFixture.h"

namespace {

using engine::Input;
using engine::SceneObject;
using Kind = engine::PointerAction::Kind;
using qirn::UIClickListener;
using qirn::UIDragListener;
using qirn::UIEventListener;

// Builds a 400 x 400 panel in the screen's centre with a 100 x 100 icon on top of it. A press at
// (960, 540) therefore hits the icon, and listeners on the panel are reached only if the event
// climbs to the parent.
class ListenerDispatchTest : public uicomponents::UiComponentTest {
protected:
    void SetUp() override {
        UiComponentTest::SetUp();
        SceneObject* canvas = Node("Canvas");
        canvas->AddComponent<engine::Canvas>();  // overlay: screen pixels, centre (960, 540)
        canvas->AddComponent<engine::GraphicRaycaster>();
        SceneObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        m_panel = Node("Panel", canvas);
        m_panel->AddComponent<engine::Image>()->GetRectTransform()->SetSizeDelta({400, 400});
        m_icon = Node("Icon", m_panel);
        m_icon->AddComponent<engine::Image>()->GetRectTransform()->SetSizeDelta({100, 100});
        m_player.Step(0.01);  // the canvas update counts the drawing order
    }
    // Injects the actions first and then runs one frame, so the event system handles them in that
    // frame. Down and Up go into separate calls to span two frames.
    void Frame(std::initializer_list<engine::PointerAction> actions) {
        for (const auto& a : actions) Input::Inject(a);
        m_player.Step(1.0 / 30.0);
    }

    SceneObject* m_panel = nullptr;
    SceneObject* m_icon = nullptr;
    // Hides the base fixture's log capture of the same name; here it collects the delegate calls
    // in order.
    std::vector<std::string> m_log;
};

TEST_F(ListenerDispatchTest, ATapOnAChildReachesEveryListenerOfTheParentOnce) {
    auto note = [this](const char* what) {
        return [this, what](SceneObject* go, float x, float y) {
            // The object's name goes into the entry so that a delegate given the hit icon instead
            // of the panel would read "Icon" and fail.
            m_log.push_back(std::string(what) + " " + go->GetName() + " " + std::to_string(int(x)) + "," +
                            std::to_string(int(y)));
        };
    };
    UIEventListener* events = UIEventListener::Get(m_panel);
    events->onDown = note("down");
    events->onUp = note("up");
    events->onClick = note("event-click");
    UIClickListener::Get(m_panel)->onClick = note("click");

    Frame({{Kind::Down, 0, {960, 540}}});
    Frame({{Kind::Up, 0, {962, 541}}});
    // The order matters: up comes before both clicks, and the event listener, added first, is
    // called before the click listener. The 2 pixel move between press and release still counts as
    // a click.
    EXPECT_EQ(m_log, (std::vector<std::string>{"down Panel 960,540", "up Panel 962,541", "event-click Panel 962,541",
                                               "click Panel 962,541"}));

    m_log.clear();
    // The flag is static, so it holds back click listeners on any object until the fixture's
    // TearDown sets it again.
    UIClickListener::canClick = false;
    Frame({{Kind::Down, 0, {960, 540}}});
    Frame({{Kind::Up, 0, {960, 540}}});
    EXPECT_EQ(m_log, (std::vector<std::string>{"down Panel 960,540", "up Panel 960,540", "event-click Panel 960,540"}))
        << "the gate holds only the click listeners";
}

TEST_F(ListenerDispatchTest, ADragGestureHandsEachEventItsOwnPosition) {
    std::vector<std::string> log;
    auto note = [&log](const char* what) {
        return [&log, what](SceneObject*, float x, float, engine::PointerEventData& e) {
            log.push_back(std::string(what) + " " + std::to_string(int(x)) + " from " +
                          std::to_string(int(e.pressPosition.x)));
        };
    };
    UIDragListener* drag = UIDragListener::Get(m_icon);
    drag->onDragBegin = note("begin");
    drag->onDrag = note("drag");
    drag->onDragEnd = note("end");

    Frame({{Kind::Down, 0, {960, 540}}});
    Frame({{Kind::Move, 0, {965, 540}}});  // below the threshold
    EXPECT_TRUE(log.empty());
    // 20 pixels from the press, which is past the threshold that the 5 pixels of the frame before
    // stayed under.
    Frame({{Kind::Move, 0, {980, 540}}});
    Frame({{Kind::Move, 0, {1000, 540}}});
    Frame({{Kind::Up, 0, {1000, 540}}});
    // Stops the test here if too little was logged, as front and back need a non-empty vector.
    ASSERT_GE(log.size(), 3u);
    // A prefix test: rfind limited to position 0 matches only at the start. The position given to
    // the begin event is left open.
    EXPECT_EQ(log.front().rfind("begin ", 0), 0u) << log.front();
    // "from 960" shows that the press position stays that of the Down action while the event's own
    // position moves on to 1000.
    EXPECT_EQ(log.back(), "end 1000 from 960");
    EXPECT_NE(std::find(log.begin(), log.end(), "drag 1000 from 960"), log.end());
}

}  // namespace
