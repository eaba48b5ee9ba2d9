#include "engine/ui/EventTrigger.h"

#include <algorithm>

namespace engine {

EventTrigger::Callback& EventTrigger::AddEntry(EventTriggerType eventID) {
    auto entry = std::make_shared<Entry>();
    entry->eventID = eventID;
    m_entries.push_back(entry);
    return entry->callback;
}

int EventTrigger::RemoveEntries(EventTriggerType eventID) {
    return static_cast<int>(std::erase_if(m_entries, [&](const auto& e) { return e->eventID == eventID; }));
}

void EventTrigger::Execute(EventTriggerType eventID, BaseEventData& eventData) {
    // The snapshot keeps removed entries alive until their call returns.
    const std::vector<std::shared_ptr<Entry>> snapshot = m_entries;
    for (const auto& entry : snapshot) {
        if (entry->eventID == eventID) entry->callback.Invoke(eventData);
    }
}

void EventTrigger::OnDestroy() {
    // Entries may hold script functions; none may outlive the component.
    m_entries.clear();
}

}  // namespace engine
