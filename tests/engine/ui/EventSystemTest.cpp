// The UI event system driven by injected pointers through whole frames: clicks, drags against the threshold,
// enter and exit along the hovered chain, handlers destroying what is being dispatched to, several fingers,
// ranking across raycasters, 3D objects through a camera's raycaster, and pointers that make no sense.

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/PhysicsRaycaster.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::EventSystem;
using engine::Input;
using engine::PointerEventData;
using engine::SceneObject;
using engine::Vector2;
using Kind = engine::PointerAction::Kind;

// Writes "<object>.<event>" for every pointer event it takes; `onEvent` may act on it (destroy, disable...).
class Recorder : public engine::Behaviour,
                 public engine::IPointerEnterHandler,
                 public engine::IPointerExitHandler,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler,
                 public engine::IPointerClickHandler,
                 public engine::IBeginDragHandler,
                 public engine::IDragHandler,
                 public engine::IEndDragHandler,
                 public engine::IDropHandler {
public:
    // Not owned. Several recorders share one list, so it shows the order of events across objects;
    // null turns recording off.
    std::vector<std::string>* log = nullptr;
    std::function<void(const std::string&, PointerEventData&)> onEvent;

    void OnPointerEnter(PointerEventData& e) override { Note("enter", e); }
    void OnPointerExit(PointerEventData& e) override { Note("exit", e); }
    void OnPointerDown(PointerEventData& e) override { Note("down", e); }
    void OnPointerUp(PointerEventData& e) override { Note("up", e); }
    void OnPointerClick(PointerEventData& e) override { Note("click", e); }
    void OnBeginDrag(PointerEventData& e) override { Note("begin", e); }
    void OnDrag(PointerEventData& e) override { Note("drag", e); }
    void OnEndDrag(PointerEventData& e) override { Note("end", e); }
    void OnDrop(PointerEventData& e) override { Note("drop", e); }

private:
    void Note(const char* what, PointerEventData& e) {
        const std::string name = GetSceneObject()->GetName();
        // Logged before onEvent runs, so an event whose callback destroys this object is still on
        // record.
        if (log) log->push_back(name + "." + what);
        if (onEvent) onEvent(what, e);
    }
};

// Only clicks, so its object is a click target but no drag target.
class ClickOnly : public engine::Behaviour, public engine::IPointerClickHandler {
public:
    int clicks = 0;
    void OnPointerClick(PointerEventData&) override { ++clicks; }
};

class EventTest : public uitest::UiTest {
protected:
    void SetUp() override {
        // The override replaces the base SetUp, so that has to be called explicitly, before any
        // object is made.
        UiTest::SetUp();
        m_canvas = Node("Canvas");
        m_canvas->AddComponent<engine::Canvas>();  // overlay: screen pixels, centre (960, 540)
        m_canvas->AddComponent<engine::GraphicRaycaster>();
        m_system = SceneObject::Create("EventSystem")->AddComponent<EventSystem>();
    }

    // A 100 x 100 image centred at the screen point, with a recorder, under `parent` (the canvas by default).
    SceneObject* Box(const std::string& name, Vector2 centre, SceneObject* parent = nullptr, float side = 100) {
        // The parent matters for hovering too: a box below another box puts both into the hovered
        // chain.
        SceneObject* o = Node(name, parent ? parent : m_canvas);
        auto* image = o->AddComponent<engine::Image>();
        const Vector2 parentCentre = parent ? Centre(parent) : Vector2(960, 540);
        image->GetRectTransform()->SetSizeDelta({side, side});
        // The anchored position is measured from the parent's centre, so a box at (860, 540) under
        // a panel at (960, 540) gets (-100, 0).
        image->GetRectTransform()->SetAnchoredPosition(centre - parentCentre);
        m_centres.emplace_back(o, centre);
        o->AddComponent<Recorder>()->log = &m_log;
        return o;
    }
    // Finds the centre that Box stored for an object. One that Box did not make, such as a second
    // overlay canvas, falls back to the screen centre, which is where such a canvas has its
    // middle.
    Vector2 Centre(SceneObject* o) const {
        for (const auto& [obj, c] : m_centres)
            if (obj == o) return c;
        return {960, 540};
    }

    // One frame with these actions.
    void Frame(std::initializer_list<engine::PointerAction> actions) {
        // Everything is queued before the one step, so a press and a release passed together are
        // handled within the same frame. An empty list just lets a frame go by.
        for (const auto& a : actions) Input::Inject(a);
        m_player.Step(1.0 / 30.0);
    }
    // Hands over the events gathered so far and leaves the list empty, so the next check sees only
    // what came after this one.
    std::vector<std::string> Take() { return std::exchange(m_log, {}); }

    SceneObject* m_canvas = nullptr;
    EventSystem* m_system = nullptr;
    // Hides the base fixture's m_log, which holds engine messages; in these tests the name means
    // the list of pointer events.
    std::vector<std::string> m_log;
    // Screen centres by object, kept so that Box can turn a child's screen point into an offset
    // from its parent.
    std::vector<std::pair<SceneObject*, Vector2>> m_centres;
};

using Log = std::vector<std::string>;

TEST_F(EventTest, PressAndReleaseOnAButtonClicksItOnce) {
    SceneObject* ok = Box("Ok", {960, 540});
    auto* button = ok->AddComponent<engine::Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Box("Other", {1400, 540});
    m_player.Step(0.01);  // the canvas update counts the drawing order

    Frame({{Kind::Down, 0, {960, 540}}});
    EXPECT_EQ(Take(), (Log{"Ok.enter", "Ok.down"}));
    Frame({});
    // The release is 5 px from the press, below the drag threshold, so it still counts as a click.
    // The exit comes last because a lifted finger no longer hovers over anything.
    Frame({{Kind::Up, 0, {965, 540}}});
    EXPECT_EQ(Take(), (Log{"Ok.up", "Ok.click", "Ok.exit"}));
    EXPECT_EQ(clicks, 1);
    Frame({});
    EXPECT_EQ(clicks, 1) << "one release, one click";

    // Released over another object: the press's object hears up, nobody clicks.
    Frame({{Kind::Down, 0, {960, 540}}});
    Frame({{Kind::Move, 0, {1400, 540}}});  // 440 px: a drag of Ok's recorder begins
    Frame({{Kind::Up, 0, {1400, 540}}});
    // The drop goes to the object under the release, between the up and the end that go to the
    // dragged one. Other is never entered and Ok is left only at the release, because a held
    // finger keeps the hover it got at its press.
    EXPECT_EQ(Take(), (Log{"Ok.enter", "Ok.down", "Ok.begin", "Ok.drag", "Ok.up", "Other.drop", "Ok.end", "Ok.exit"}));
    EXPECT_EQ(clicks, 1);

    // The mouse's right button does not press a button; the left one does.
    Frame({{Kind::Down, Input::MouseRight, {960, 540}}});
    Frame({{Kind::Up, Input::MouseRight, {960, 540}}});
    Frame({{Kind::Down, Input::MouseLeft, {960, 540}}, {Kind::Up, Input::MouseLeft, {960, 540}}});
    EXPECT_EQ(clicks, 2);
}

TEST_F(EventTest, DragBeginsAtTheThresholdAndThenNoClick) {
    Box("Card", {960, 540});
    Box("Slot", {1200, 540});
    m_player.Step(0.01);
    struct Case {
        float dx;
        Log log;
    };
    // The threshold is inclusive: 9 px is still a click, while 10 px begins a drag and gives up
    // the click. The first drag follows its begin in the same frame. Card spans x 910 to 1010, so
    // a release at 970 is still over it and it receives its own drop.
    const Case cases[] = {
        {9.0f, {"Card.enter", "Card.down", "Card.up", "Card.click", "Card.exit"}},
        {10.0f, {"Card.enter", "Card.down", "Card.begin", "Card.drag", "Card.up", "Card.drop", "Card.end", "Card.exit"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        Frame({{Kind::Down, 1, {960, 540}}});
        Frame({{Kind::Move, 1, {960 + c.dx, 540}}});
        Frame({{Kind::Up, 1, {960 + c.dx, 540}}});
        EXPECT_EQ(Take(), c.log);
    }

    // Each drag event carries its own position; the press position stays.
    std::vector<Vector2> positions;
    Vector2 press;
    auto* card = m_canvas->GetTransform()->Find("Card")->GetSceneObject()->GetComponent<Recorder>();
    // The press position is stored on every event, the final exit included, so the check below
    // sees whether it ever moved.
    card->onEvent = [&](const std::string& what, PointerEventData& e) {
        if (what == "begin" || what == "drag" || what == "end") positions.push_back(e.position);
        press = e.pressPosition;
    };
    Frame({{Kind::Down, 1, {960, 540}}});
    Frame({{Kind::Move, 1, {980, 540}}});
    Frame({{Kind::Move, 1, {1200, 540}}});
    // Releasing 5 px away from the last position makes this frame carry motion as well as the
    // release.
    Frame({{Kind::Up, 1, {1200, 545}}});
    // The release frame's move is a drag of its own before the end.
    EXPECT_EQ(positions, (std::vector<Vector2>{{980, 540}, {980, 540}, {1200, 540}, {1200, 545}, {1200, 545}}));
    EXPECT_EQ(press, Vector2(960, 540));
    const Log log = Take();
    // Slot spans x 1150 to 1250, so the release at 1200 lands on it and not on Card.
    EXPECT_EQ(std::count(log.begin(), log.end(), "Slot.drop"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Card.click"), 0);
    card->onEvent = nullptr;

    // The 40 px move below would have begun a drag at the old threshold and is now a click again.
    // The release at x 1000 is still inside Card, whose right edge is at 1010; outside it there
    // would be no click either.
    m_system->pixelDragThreshold = 50;
    Frame({{Kind::Down, 1, {960, 540}}});
    Frame({{Kind::Move, 1, {1000, 540}}});
    Frame({{Kind::Up, 1, {1000, 540}}});
    EXPECT_EQ(Take(), (Log{"Card.enter", "Card.down", "Card.up", "Card.click", "Card.exit"}));
}

TEST_F(EventTest, EnterAndExitFollowTheHoveredChain) {
    // The panel covers x 660 to 1260 and y 240 to 840, so both children lie inside it with bare
    // panel around them.
    SceneObject* panel = Box("Panel", {960, 540}, nullptr, 600);
    Box("A", {860, 540}, panel);
    Box("B", {1060, 540}, panel);
    m_player.Step(0.01);
    const Vector2 off{100, 100};
    struct Step {
        Vector2 to;
        Log log;
    };
    // Enter reaches the child before its parent. Going from A to B leaves Panel alone, as it is an
    // ancestor of both. The point (960, 700) is on Panel but above the children, which end at y
    // 590, so only B is left there. Entering B from outside enters the whole chain again.
    const Step steps[] = {
        {{860, 540}, {"A.enter", "Panel.enter"}},
        {{870, 540}, {}},
        {{1060, 540}, {"A.exit", "B.enter"}},
        {{960, 700}, {"B.exit"}},
        {off, {"Panel.exit"}},
        {{1060, 540}, {"B.enter", "Panel.enter"}},
    };
    for (const Step& s : steps) {
        Frame({{Kind::Move, Input::MouseLeft, s.to}});
        EXPECT_EQ(Take(), s.log) << s.to.x << ", " << s.to.y;
    }
    // Without an argument the question is about the mouse, which the last step left on B.
    EXPECT_TRUE(m_system->IsPointerOverGameObject());

    // A finger enters at its press and leaves everything at its release, wherever it went meanwhile.
    Frame({{Kind::Down, 2, {860, 540}}});
    EXPECT_EQ(Take(), (Log{"A.enter", "Panel.enter", "A.down"}));
    Frame({{Kind::Move, 2, {865, 545}}});
    EXPECT_EQ(Take(), Log{});
    EXPECT_TRUE(m_system->IsPointerOverGameObject(2));
    Frame({{Kind::Up, 2, {865, 545}}});
    EXPECT_EQ(Take(), (Log{"A.up", "A.click", "A.exit", "Panel.exit"}));
    EXPECT_FALSE(m_system->IsPointerOverGameObject(2)) << "a lifted finger is forgotten";
}

TEST_F(EventTest, AHandlerDestroyingItsObjectStopsTheRestOfItsDispatch) {
    struct Case {
        const char* how;
        void (*destroy)(engine::Object*);
    };
    const Case cases[] = {{"now", [](engine::Object* o) { engine::DestroyNow(o); }},
                          {"deferred", [](engine::Object* o) { engine::Destroy(o); }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        SceneObject* item = Box("Item", {960, 540});
        // Both recorders write the same object name, so a second Item.click line would show that
        // the dispatch went on after the first one had destroyed the object.
        auto* second = item->AddComponent<Recorder>();
        second->log = &m_log;
        auto* third = item->AddComponent<ClickOnly>();
        // DestroyNow leaves the raw pointer dangling, so the count is read later through this
        // reference, which tests false once the component is gone.
        const engine::Ref<ClickOnly> thirdRef(third);
        item->GetComponent<Recorder>()->onEvent = [&, item](const std::string& what, PointerEventData&) {
            if (what == "click") c.destroy(item);
        };
        m_player.Step(0.01);
        Frame({{Kind::Down, 0, {960, 540}}, {Kind::Up, 0, {960, 540}}});
        const Log log = Take();
        EXPECT_EQ(std::count(log.begin(), log.end(), "Item.click"), 1) << "the second recorder is skipped";
        if (thirdRef) {
            EXPECT_EQ(thirdRef->clicks, 0);
        }
        // A deferred destruction needs the frame to run its course; after this step both ways must
        // have removed the item.
        m_player.Step(0.01);
        EXPECT_TRUE(m_canvas->GetTransform()->Find("Item") == nullptr);
        Frame({{Kind::Down, 0, {960, 540}}, {Kind::Up, 0, {960, 540}}});
        EXPECT_EQ(Take(), Log{}) << "nothing left to hit";
    }

    // A handler that disables the next component of the object: that one is skipped too.
    SceneObject* item = Box("Item", {960, 540});
    // Added after the recorder, so the click reaches it second, when it has already been disabled.
    auto* other = item->AddComponent<ClickOnly>();
    item->GetComponent<Recorder>()->onEvent = [&](const std::string& what, PointerEventData&) {
        // The list of handlers may be collected before the first one runs, so the enabled state
        // has to be looked at again right before each call.
        if (what == "click") other->SetEnabled(false);
    };
    m_player.Step(0.01);
    Frame({{Kind::Down, 0, {960, 540}}, {Kind::Up, 0, {960, 540}}});
    EXPECT_EQ(other->clicks, 0);
}

TEST_F(EventTest, TwoFingersAreFollowedApart) {
    Box("Left", {500, 540});
    Box("Right", {1400, 540});
    m_player.Step(0.01);
    Frame({{Kind::Down, 0, {500, 540}}, {Kind::Down, 1, {1400, 540}}});
    // A 40 px move starts a drag for finger 0 alone; finger 1 has not moved and must still get its
    // click.
    Frame({{Kind::Move, 0, {540, 540}}});
    Frame({{Kind::Up, 1, {1400, 540}}});
    Frame({{Kind::Up, 0, {540, 540}}});
    // Within the first frame the events follow the order of the fingers, all of Left before all of
    // Right. Left spans x 450 to 550, so the release at 540 is a drop on itself.
    EXPECT_EQ(Take(), (Log{"Left.enter", "Left.down", "Right.enter", "Right.down", "Left.begin", "Left.drag",
                           "Right.up", "Right.click", "Right.exit", "Left.up", "Left.drop", "Left.end", "Left.exit"}));
    // The data of a finger lives from its press to its release, so a lookup afterwards gives null.
    EXPECT_EQ(m_system->GetPointerEventData(0), nullptr);
}

TEST_F(EventTest, ACancelledTouchReleasesWithoutAClick) {
    Box("Ok", {960, 540});
    m_player.Step(0.01);
    Frame({{Kind::Down, 0, {960, 540}}});
    // The cancel lies right on the pressed object, where a plain release would have clicked.
    Frame({{Kind::Cancel, 0, {960, 540}}});
    EXPECT_EQ(Take(), (Log{"Ok.enter", "Ok.down", "Ok.up", "Ok.exit"}));
}

TEST_F(EventTest, TheTopmostHitRanksAcrossRaycasters) {
    engine::RegisterPhysicsTypes();
    SceneObject* cameraObject = SceneObject::Create("Main Camera");
    // The unit stays at the origin, 10 units straight ahead of the camera, so the screen centre
    // hits its collider as well as both images.
    cameraObject->GetTransform()->SetPosition({0, 0, -10});
    cameraObject->AddComponent<engine::Camera>();
    cameraObject->AddComponent<engine::PhysicsRaycaster>();
    SceneObject* unit = SceneObject::Create("Unit");
    unit->AddComponent<engine::BoxCollider>()->SetSize({2, 2, 2});
    unit->AddComponent<Recorder>()->log = &m_log;

    SceneObject* low = Box("Low", {960, 540});
    SceneObject* top = Node("TopCanvas");
    // The higher sorting order has to win over the canvas from SetUp, although both have an image
    // at the same point.
    top->AddComponent<engine::Canvas>()->sortingOrder = 5;
    top->AddComponent<engine::GraphicRaycaster>();
    Box("High", {960, 540}, top);
    m_player.Step(0.01);

    PointerEventData e;
    e.position = {960, 540};
    std::vector<engine::RaycastResult> hits;
    // The hits come back sorted with the topmost first, and the dispatch relies on that order.
    m_system->RaycastAll(e, hits);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].gameObject->GetName(), "High");
    EXPECT_EQ(hits[1].gameObject->GetName(), "Low");
    EXPECT_EQ(hits[2].gameObject->GetName(), "Unit") << "overlay canvases are drawn over every camera";
    Frame({{Kind::Down, 0, {960, 540}}, {Kind::Up, 0, {960, 540}}});
    EXPECT_EQ(Take(), (Log{"High.enter", "High.down", "High.up", "High.click", "High.exit"}))
        << "the dispatch takes the first of those";

    // With both images inactive the same press falls through to the collider, which shows that 3D
    // objects take part in the dispatch and not just in the ranking.
    low->SetActive(false);
    top->SetActive(false);
    Frame({{Kind::Down, 0, {960, 540}}, {Kind::Up, 0, {960, 540}}});
    EXPECT_EQ(Take(), (Log{"Unit.enter", "Unit.down", "Unit.up", "Unit.click", "Unit.exit"}));
    e.position = {5, 5};
    // The vector still holds three hits from the call above, so an empty result also shows that
    // the call clears its output.
    m_system->RaycastAll(e, hits);
    EXPECT_TRUE(hits.empty());
}

TEST_F(EventTest, PointersThatMakeNoSenseAreIgnored) {
    Box("Ok", {960, 540});
    m_player.Step(0.01);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The first two positions are not finite. The third lies exactly on Ok, so nothing but its
    // pointer id can rule it out.
    const engine::PointerState bad[] = {
        {0, {nan, 540}, {}, true, true, false, false},
        {0, {960, inf}, {}, true, true, false, false},
        {-9, {960, 540}, {}, true, true, false, false},
    };
    // Passed to the system directly, without going through Input or a frame.
    m_system->Process(bad);
    EXPECT_EQ(Take(), Log{});
    EXPECT_EQ(m_system->GetPointerEventData(0), nullptr);
    // An id that has never been seen is no error: it hovers over nothing and has no data.
    EXPECT_FALSE(m_system->IsPointerOverGameObject(42));
    EXPECT_EQ(m_system->GetPointerEventData(42), nullptr);

    PointerEventData e;
    e.position = {nan, nan};
    // Starts with one entry, so the check fails if a position that is not a number makes the call
    // return before it clears the list.
    std::vector<engine::RaycastResult> hits{engine::RaycastResult{}};
    m_system->RaycastAll(e, hits);
    EXPECT_TRUE(hits.empty());

    // A release the system never saw pressed (the finger went down before it existed) does nothing.
    const engine::PointerState stray[] = {{7, {960, 540}, {}, false, true, false, false}};
    // No press is on record for pointer 7, so there is no object to release or click, even though
    // the point lies on Ok.
    m_system->Process(stray);
    EXPECT_EQ(Take(), Log{});
}

TEST_F(EventTest, OnlyTheFirstEnabledSystemDispatches) {
    Box("Ok", {960, 540});
    // Created after the system from SetUp, so that one stays current for as long as it is enabled.
    auto* second = SceneObject::Create("Second")->AddComponent<EventSystem>();
    m_player.Step(0.01);
    EXPECT_EQ(EventSystem::GetCurrent(), m_system);
    Frame({{Kind::Down, 0, {960, 540}}, {Kind::Up, 0, {960, 540}}});
    // The five are enter, down, up, click and exit; two systems at work would have given ten.
    EXPECT_EQ(Take().size(), 5u) << "one dispatch, not two";
    m_system->SetEnabled(false);
    // Disabling the current system passes the role to the next enabled one; with none left the
    // result is null and input reaches nobody.
    EXPECT_EQ(EventSystem::GetCurrent(), second);
    second->SetEnabled(false);
    EXPECT_EQ(EventSystem::GetCurrent(), nullptr);
    Frame({{Kind::Down, 0, {960, 540}}, {Kind::Up, 0, {960, 540}}});
    EXPECT_EQ(Take(), Log{});
}

}  // namespace
