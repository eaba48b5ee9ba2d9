/*
 * Exercises event dispatch while the listener list changes under it, and button presses that
 * depend on state or destroy the button. In the table test three listeners append letters to a
 * string, so one comparison checks both who ran and in what order. The later tests cover a
 * listener whose closure is removed while it runs, one that throws, and a click that destroys its
 * own object.
 */
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/UIEvent.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::Button;
using engine::UIEvent;
using uitest::UiTest;

// The two strings are the letters expected from two Invoke calls in a row. The action belongs to
// the first listener, so it runs again in the second dispatch unless that listener has gone.
struct DispatchCase {
    const char* name;
    // What the first listener does to the event when it runs.
    std::function<void(UIEvent<int>&, std::vector<UIEvent<int>::ListenerId>&, std::string&)> action;
    std::string firstDispatch;
    std::string secondDispatch;
};

TEST(UIEvent, ListenersChangedDuringADispatchFollowTheSnapshot) {
    using Ids = std::vector<UIEvent<int>::ListenerId>;
    // A removal counts at once, even for a listener still waiting its turn, while an addition
    // waits for the next dispatch. In "adds one" the second dispatch gives ABCD, not ABCDD,
    // because the D added during it waits again.
    const std::vector<DispatchCase> cases = {
        {"nothing", [](UIEvent<int>&, Ids&, std::string&) {}, "ABC", "ABC"},
        {"removes itself", [](UIEvent<int>& e, Ids& ids, std::string&) { e.RemoveListener(ids[0]); }, "ABC", "BC"},
        {"removes a later one", [](UIEvent<int>& e, Ids& ids, std::string&) { e.RemoveListener(ids[1]); }, "AC",
         "AC"},
        {"removes all", [](UIEvent<int>& e, Ids&, std::string&) { e.RemoveAllListeners(); }, "A", ""},
        {"adds one", [](UIEvent<int>& e, Ids&, std::string& out) { e.AddListener([&out](int) { out += 'D'; }); },
         "ABC", "ABCD"},
    };
    for (const DispatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        UIEvent<int> event;
        std::string out;
        Ids ids;
        // The ids are captured by reference because they are filled in after this closure is made;
        // they are complete before the first Invoke.
        ids.push_back(event.AddListener([&](int) {
            out += 'A';
            c.action(event, ids, out);
        }));
        ids.push_back(event.AddListener([&](int) { out += 'B'; }));
        ids.push_back(event.AddListener([&](int) { out += 'C'; }));
        event.Invoke(1);
        EXPECT_EQ(out, c.firstDispatch);
        out.clear();
        event.Invoke(2);
        EXPECT_EQ(out, c.secondDispatch);
    }
}

TEST(UIEvent, ARunningListenerOutlivesItsRemovalAndThrowingOnesAreLogged) {
    engine::LogCapture log;
    UIEvent<std::string> event;
    std::string seen;
    // The captured text lives in the listener's own closure: removing every listener must not free it mid-call.
    const std::string mine = "captured text that owns heap memory, longer than any small-string buffer";
    event.AddListener([&event, &seen, mine](const std::string& arg) {
        event.RemoveAllListeners();
        seen = mine + "|" + arg;
    });
    event.Invoke("x");
    EXPECT_EQ(seen, mine + "|x");
    EXPECT_EQ(event.GetListenerCount(), 0);

    int after = 0;
    // The exception must stop neither the dispatch nor the caller: the listener added after it
    // still runs, and the log gets one entry.
    event.AddListener([](const std::string&) { throw std::runtime_error("listener broke"); });
    event.AddListener([&after](const std::string&) { ++after; });
    event.Invoke("y");
    EXPECT_EQ(after, 1);
    EXPECT_EQ(log.Count(engine::LogType::Exception, "listener broke"), 1u);

    const int tag = 0;
    // The address serves as the key, so one call removes both listeners.
    event.AddListener([](const std::string&) {}, &tag);
    event.AddListener([](const std::string&) {}, &tag);
    EXPECT_EQ(event.RemoveListenersWithTag(&tag), 2);
    EXPECT_FALSE(event.RemoveListener(12345));
    EXPECT_THROW(event.AddListener({}), std::invalid_argument);
}

TEST_F(UiTest, ButtonPressRunsOnlyWhenActiveAndInteractable) {
    auto* button = Node("Btn")->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&clicks] { ++clicks; });

    EXPECT_TRUE(button->Press());
    // Each condition is restored before the next is broken, so every refusal has a single cause.
    button->SetInteractable(false);
    EXPECT_FALSE(button->Press());
    button->SetInteractable(true);
    button->SetEnabled(false);
    EXPECT_FALSE(button->Press());
    button->SetEnabled(true);
    button->GetSceneObject()->SetActive(false);
    EXPECT_FALSE(button->Press());
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, AButtonDestroyedByItsOwnClickSkipsTheRestAndDoesNotCrash) {
    auto* button = Node("Btn")->AddComponent<Button>();
    // The reference lets the test see the destruction; the raw button pointer must not be used
    // after Press.
    engine::Ref<engine::SceneObject> object(button->GetSceneObject());
    int later = 0;
    button->onClick.AddListener([&object] { engine::DestroyNow(object.Get()); });
    button->onClick.AddListener([&later] { ++later; });
    button->Press();
    EXPECT_TRUE(object.IsNull());
    EXPECT_EQ(later, 0);
    m_player.Step(0.02);
}

}  // namespace
