/*
 * Calls the handlers of a trigger directly, without an event system or a frame, and reads from the
 * letters added to a string which entries ran and in what order.
 */
#include <string>

#include "engine/ui/EventTrigger.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::EventTrigger;
using engine::EventTriggerType;
using uitest::UiTest;

TEST_F(UiTest, EventTriggerRunsTheEntriesOfTheEventKind) {
    auto* trigger = Node("t")->AddComponent<EventTrigger>();
    std::string out;
    trigger->AddEntry(EventTriggerType::PointerClick).AddListener([&](engine::BaseEventData&) { out += 'a'; });
    trigger->AddEntry(EventTriggerType::PointerDown).AddListener([&](engine::BaseEventData&) { out += 'd'; });
    // A second entry for the same kind is added beside the first, not merged with it: both run in
    // the order they were added, and removing the kind reports 2.
    trigger->AddEntry(EventTriggerType::PointerClick).AddListener([&](engine::BaseEventData&) { out += 'b'; });
    engine::PointerEventData e;
    trigger->OnPointerClick(e);
    EXPECT_EQ(out, "ab");
    trigger->OnPointerDown(e);
    EXPECT_EQ(out, "abd");
    EXPECT_EQ(trigger->RemoveEntries(EventTriggerType::PointerClick), 2);
    trigger->OnPointerClick(e);
    EXPECT_EQ(out, "abd");
}

TEST_F(UiTest, EventTriggerEntryRemovingEntriesMidEventFinishesTheEvent) {
    auto* trigger = Node("t")->AddComponent<EventTrigger>();
    std::string out;
    trigger->AddEntry(EventTriggerType::Drop).AddListener([&](engine::BaseEventData&) {
        out += 'a';
        // Removes the entry that is running. The event works on its own copy, so the captures stay
        // valid for the next line and b still runs; the removal shows from the next drop on.
        trigger->RemoveEntries(EventTriggerType::Drop);
        out += 'x';
    });
    trigger->AddEntry(EventTriggerType::Drop).AddListener([&](engine::BaseEventData&) { out += 'b'; });
    engine::PointerEventData e;
    trigger->OnDrop(e);
    EXPECT_EQ(out, "axb") << "the running event keeps its snapshot";
    trigger->OnDrop(e);
    EXPECT_EQ(out, "axb");
}

}  // namespace
