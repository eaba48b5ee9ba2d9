// The three UI listeners, their handlers called with pointer events as the event system hands them over.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/components/ui/UIClickListener.h"
#include "client/components/ui/UIDragListener.h"
#include "client/components/ui/UIEventListener.h"
#include "tests/client/components/ui/UiComponentFixture.h"

namespace {

using engine::PointerEventData;
using engine::SceneObject;
using qirn::UIClickListener;
using qirn::UIDragListener;
using qirn::UIEventListener;
using uicomponents::UiComponentTest;

// One recorded delegate call. The defaulted comparison checks the object by its address and both
// coordinates exactly, which lets whole vectors of calls be compared.
struct Call {
    SceneObject* go;
    float x;
    float y;
    bool operator==(const Call&) const = default;
};

// Get creates a listener when the object has none and otherwise returns the existing one, so
// callers may call it repeatedly without stacking components.
TEST_F(UiComponentTest, GetReturnsTheOneListenerAndAfterRemoveAFreshEmptyOne) {
    SceneObject* go = Node("Button");
    UIEventListener* first = UIEventListener::Get(go);
    EXPECT_EQ(UIEventListener::Get(go), first);
    // Stored so that the check on the fresh listener can show that delegates do not carry over
    // from the removed one.
    first->onClick = [](SceneObject*, float, float) {};
    UIEventListener::Remove(go);
    EXPECT_EQ(go->GetComponent<UIEventListener>(), nullptr) << "removed at once, not at the end of the frame";

    UIEventListener* fresh = UIEventListener::Get(go);
    ASSERT_NE(fresh, nullptr);
    // Exactly one, so the removed listener does not linger beside its successor.
    EXPECT_EQ(go->GetComponents<UIEventListener>().size(), 1u);
    EXPECT_FALSE(fresh->onClick);

    UIClickListener* click = UIClickListener::Get(go);
    UIDragListener* drag = UIDragListener::Get(go);
    EXPECT_EQ(UIClickListener::Get(go), click);
    EXPECT_EQ(UIDragListener::Get(go), drag);
    UIClickListener::Remove(go);
    UIDragListener::Remove(go);
    EXPECT_NE(UIClickListener::Get(go), nullptr);
    EXPECT_NE(UIDragListener::Get(go), nullptr);
}

// A component given to Destroy stays on the object until the frame ends. If Get returned it, the
// caller's delegate would vanish with it, so Get has to add a new listener instead.
TEST_F(UiComponentTest, GetTreatsAListenerPendingDestructionAsNone) {
    SceneObject* go = Node("Button");
    UIClickListener* old = UIClickListener::Get(go);
    engine::Destroy(old);  // at the end of the frame
    UIClickListener* fresh = UIClickListener::Get(go);
    EXPECT_NE(fresh, old);
    m_player.Step(0.02);
    // The step carries out the delayed destruction, after which the fresh listener alone is left.
    EXPECT_EQ(go->GetComponents<UIClickListener>(), (std::vector<UIClickListener*>{fresh}));
}

TEST_F(UiComponentTest, RemoveTakesOnlyItsOwnClassAndIgnoresAnObjectWithoutOne) {
    SceneObject* go = Node("Button");
    UIClickListener* click = UIClickListener::Get(go);
    // The object holds just a click listener at this point, so both calls find nothing to remove
    // and must pass silently.
    EXPECT_NO_THROW(UIEventListener::Remove(go));
    EXPECT_NO_THROW(UIDragListener::Remove(go));
    UIEventListener::Get(go);
    UIEventListener::Remove(go);
    // The same pointer as before shows that the click listener was left in place, not removed and
    // made again.
    EXPECT_EQ(go->GetComponent<UIClickListener>(), click);
    // A missing component is tolerated but a null object is not: Get and Remove both throw
    // invalid_argument for it.
    EXPECT_THROW(UIClickListener::Get(nullptr), std::invalid_argument);
    EXPECT_THROW(UIEventListener::Remove(nullptr), std::invalid_argument);
}

TEST_F(UiComponentTest, EachEventReachesItsFieldWithTheListenersObjectAndThePointerPosition) {
    SceneObject* go = Node("Slot");
    UIEventListener* l = UIEventListener::Get(go);
    std::vector<std::string> fired;
    std::vector<Call> calls;
    using Field = UIEventListener::VoidDelegate UIEventListener::*;
    using Handler = void (UIEventListener::*)(PointerEventData&);
    // Pairs each delegate field with the handler that should fire it, through member pointers, so
    // that one loop can check all nine.
    const struct {
        Field field;
        Handler handler;
        const char* name;
    } cases[] = {
        {&UIEventListener::onClick, &UIEventListener::OnPointerClick, "onClick"},
        {&UIEventListener::onDown, &UIEventListener::OnPointerDown, "onDown"},
        {&UIEventListener::onEnter, &UIEventListener::OnPointerEnter, "onEnter"},
        {&UIEventListener::onExit, &UIEventListener::OnPointerExit, "onExit"},
        {&UIEventListener::onUp, &UIEventListener::OnPointerUp, "onUp"},
        {&UIEventListener::onDrag, &UIEventListener::OnDrag, "onDrag"},
        {&UIEventListener::onDragBegin, &UIEventListener::OnBeginDrag, "onDragBegin"},
        {&UIEventListener::onDragEnd, &UIEventListener::OnEndDrag, "onDragEnd"},
        {&UIEventListener::onDrop, &UIEventListener::OnDrop, "onDrop"},
    };
    // Every field gets a recorder before the first handler runs. A handler that called a wrong
    // field, or a second one, would then show up in fired.
    for (const auto& c : cases) {
        // The name is copied into the function, so the recorder depends on nothing from the loop
        // variable after the pass ends.
        l->*c.field = [&, name = std::string(c.name)](SceneObject* o, float x, float y) {
            fired.push_back(name);
            calls.push_back({o, x, y});
        };
    }
    // x grows by 1 per case and y is twice x, giving (1, 2), (2, 4) and so on. A position left
    // over from the case before, or swapped coordinates, would not match.
    float x = 1.0f;
    for (const auto& c : cases) {
        fired.clear();
        calls.clear();
        PointerEventData e = At(x, 2.0f * x);
        (l->*c.handler)(e);
        EXPECT_EQ(fired, (std::vector<std::string>{c.name}));
        EXPECT_EQ(calls, (std::vector<Call>{{go, x, 2.0f * x}})) << c.name;
        x += 1.0f;
    }
}

TEST_F(UiComponentTest, TheNineHandlersSkipTheTriggersEntriesWhileTheOthersRunThem) {
    SceneObject* go = Node("Slot");
    UIEventListener* l = UIEventListener::Get(go);
    std::string ran;
    // An entry for an event that the listener handles itself. It must stay unused, because the
    // listener's own handler calls the delegate field and not the entries.
    l->AddEntry(engine::EventTriggerType::PointerClick).AddListener([&](engine::BaseEventData&) { ran += "click "; });
    l->AddEntry(engine::EventTriggerType::Scroll).AddListener([&](engine::BaseEventData&) { ran += "scroll "; });
    l->AddEntry(engine::EventTriggerType::InitializePotentialDrag).AddListener([&](engine::BaseEventData&) {
        ran += "init ";
    });
    PointerEventData e = At(5, 5);
    // The calls go through the base class, as a caller that knows only EventTrigger would make
    // them. The click reaches the listener's override; scroll and potential drag still run the
    // entries.
    engine::EventTrigger* trigger = l;
    trigger->OnPointerClick(e);  // empty onClick: nothing at all
    trigger->OnScroll(e);
    trigger->OnInitializePotentialDrag(e);
    EXPECT_EQ(ran, "scroll init ");
}

TEST_F(UiComponentTest, CanClickFalseSilencesOnlyTheClickListeners) {
    SceneObject* go = Node("Button");
    std::vector<std::string> fired;
    UIClickListener::Get(go)->onClick = [&](SceneObject*, float, float) { fired.push_back("click listener"); };
    UIEventListener::Get(go)->onClick = [&](SceneObject*, float, float) { fired.push_back("event listener"); };
    UIDragListener::Get(go)->onDrag = [&](SceneObject*, float, float, PointerEventData&) {
        fired.push_back("drag listener");
    };
    // A click listener on a second object, to show that the flag is shared by the class and not
    // kept per listener.
    SceneObject* other = Node("Other");
    UIClickListener::Get(other)->onClick = [&](SceneObject*, float, float) { fired.push_back("other click"); };

    UIClickListener::canClick = false;
    PointerEventData e = At(1, 1);
    UIClickListener::Get(go)->OnPointerClick(e);
    UIClickListener::Get(other)->OnPointerClick(e);
    UIEventListener::Get(go)->OnPointerClick(e);
    UIDragListener::Get(go)->OnDrag(e);
    // Neither "click listener" nor "other click" appears, while the event and drag listeners
    // ignore the flag.
    EXPECT_EQ(fired, (std::vector<std::string>{"event listener", "drag listener"}));

    // Opening the gate is enough: the delegate stored earlier fires again without being set anew.
    UIClickListener::canClick = true;
    fired.clear();
    UIClickListener::Get(go)->OnPointerClick(e);
    EXPECT_EQ(fired, (std::vector<std::string>{"click listener"}));
}

TEST_F(UiComponentTest, EachDragEventCarriesItsOwnPositionAndTheEventRecord) {
    SceneObject* go = Node("Handle");
    UIDragListener* l = UIDragListener::Get(go);
    // Holds copies of the press position and delta. The test changes one event record in place
    // between calls, so a reference to it would show the last values for all three events.
    struct Seen {
        std::string field;
        Call call;
        engine::Vector2 press;
        engine::Vector2 delta;
    };
    std::vector<Seen> seen;
    auto note = [&](std::string field) {
        return [&seen, field](SceneObject* o, float x, float y, PointerEventData& e) {
            seen.push_back({field, {o, x, y}, e.pressPosition, e.delta});
        };
    };
    l->onDragBegin = note("begin");
    l->onDrag = note("drag");
    l->onDragEnd = note("end");

    // One gesture: pressed at (10, 10), then three moves.
    PointerEventData e = At(25, 10);
    e.pressPosition = {10, 10};
    e.delta = {15, 0};
    l->OnBeginDrag(e);
    // From (25, 10) to (40, 12), hence the delta of (15, 2). The press position is left alone and
    // must read (10, 10) in every event.
    e.position = {40, 12};
    e.delta = {15, 2};
    l->OnDrag(e);
    e.position = {41, 12};
    e.delta = {1, 0};
    l->OnEndDrag(e);

    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].field, "begin");
    EXPECT_EQ(seen[0].call, (Call{go, 25, 10}));
    EXPECT_EQ(seen[1].field, "drag");
    EXPECT_EQ(seen[1].call, (Call{go, 40, 12}));
    EXPECT_EQ(seen[1].delta, engine::Vector2(15, 2));
    EXPECT_EQ(seen[2].field, "end");
    EXPECT_EQ(seen[2].call, (Call{go, 41, 12}));
    for (const Seen& s : seen) EXPECT_EQ(s.press, engine::Vector2(10, 10)) << s.field;
}

TEST_F(UiComponentTest, AHandlerMayRemoveItsOwnListenerWhileItRuns) {
    SceneObject* go = Node("Button");
    std::vector<std::string> fired;
    UIClickListener::Get(go)->onClick = [&](SceneObject* o, float, float) {
        // Destroys the listener whose delegate is running. The next line still uses the captured
        // vector, so the function has to outlive the listener that stored it until the call
        // returns.
        UIClickListener::Remove(o);
        fired.push_back("click after remove");
    };
    UIEventListener::Get(go)->onClick = [&](SceneObject* o, float, float) {
        UIEventListener::Remove(o);
        // Goes one step further and destroys the object as well, so the handler cannot touch its
        // listener or object once the delegate returns.
        engine::DestroyNow(o);
        fired.push_back("event after destroying the object");
    };
    PointerEventData e = At(1, 1);
    UIClickListener::Get(go)->OnPointerClick(e);
    // Checked before the second call, because that call destroys the object and go dangles
    // afterwards.
    EXPECT_EQ(go->GetComponent<UIClickListener>(), nullptr);
    go->GetComponent<UIEventListener>()->OnPointerClick(e);
    EXPECT_EQ(fired, (std::vector<std::string>{"click after remove", "event after destroying the object"}));
}

TEST_F(UiComponentTest, DestructionLetsGoOfEveryStoredFunction) {
    // Its use count tells how many stored functions are alive, since each copy of the lambda holds
    // one share.
    auto token = std::make_shared<int>(0);
    SceneObject* go = Node("Button");
    {
        // Takes any arguments, so it fits both the three-argument delegates and the drag delegates
        // with their extra event. The enclosing block ends its own share before the count is read.
        auto holding = [token](auto&&...) {};
        UIClickListener::Get(go)->onClick = holding;
        UIDragListener* drag = UIDragListener::Get(go);
        drag->onDrag = drag->onDragBegin = drag->onDragEnd = holding;
        UIEventListener* e = UIEventListener::Get(go);
        for (auto* f : {&e->onClick, &e->onDown, &e->onEnter, &e->onExit, &e->onUp, &e->onDrag, &e->onDragBegin,
                        &e->onDragEnd, &e->onDrop})
            *f = holding;
    }
    // The test's own share, one click delegate, three drag delegates and nine event delegates: 14
    // in all.
    EXPECT_EQ(token.use_count(), 1 + 1 + 3 + 9);

    // Destruction waits for the end of the frame, so the step below is needed before the count can
    // drop.
    engine::Destroy(go);
    m_player.Step(0.02);
    EXPECT_EQ(token.use_count(), 1) << "no listener holds a function once its object is gone";
}

}  // namespace
