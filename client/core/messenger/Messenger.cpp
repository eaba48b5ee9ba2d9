/*
 * Keeps one table from event name to a list of type-erased listeners and the signature they share.
 * AddListener first lets OnListenerAdding create the entry or refuse a mismatched signature, then
 * appends; RemoveListener takes out one listener and lets OnListenerRemoved drop the entry once it
 * is empty. BroadcastAny compares the broadcaster's signature with the entry's before it runs a
 * copy of the list. The table and the permanent names are function-local statics without a lock,
 * so calls must stay on one thread.
 */
#include "client/core/messenger/Messenger.h"

#include <algorithm>

#include "client/core/messenger/MessengerHelper.h"
#include "engine/base/Debug.h"
#include "engine/base/Format.h"

namespace velko {

std::unordered_map<std::string, Messenger::Entry>& Messenger::EventTable() {
    static std::unordered_map<std::string, Entry> table;
    return table;
}

std::vector<std::string>& Messenger::PermanentMessages() {
    static std::vector<std::string> names;
    return names;
}

void Messenger::EnsureHelper() { MessengerHelper::EnsureCreated(); }

void Messenger::AddListener(const std::string& eventType, const AnyCallback& handler) {
    // Runs before the entry is touched, so a signature mismatch throws with the table unchanged.
    // It also creates the entry, which means an empty handler for a new name leaves a name with no
    // listeners and a null signature.
    OnListenerAdding(eventType, handler);
    if (handler.IsEmpty()) return;  // combining with nothing leaves the entry as it is
    Entry& entry = EventTable()[eventType];
    entry.signature = handler.Signature();
    entry.listeners.push_back(handler);
}

void Messenger::RemoveListener(const std::string& eventType, const AnyCallback& handler) {
    OnListenerRemoving(eventType, handler);
    auto& table = EventTable();
    const auto it = table.find(eventType);
    if (it == table.end()) return;
    Entry& entry = it->second;
    // A handler of another signature cannot be part of the entry, so it removes nothing.
    if (entry.signature && handler.Signature() && *entry.signature == *handler.Signature()) {
        // Searches from the back, so a listener added twice loses its latest registration:
        // removing A from [A, B, A] leaves [A, B].
        const auto last = std::find_if(entry.listeners.rbegin(), entry.listeners.rend(),
                                       [&](const AnyCallback& l) { return l.SameAs(handler); });
        // erase needs a forward iterator, and base() points one past the element of its reverse
        // iterator, hence the extra step.
        if (last != entry.listeners.rend()) entry.listeners.erase(std::next(last).base());
        if (entry.listeners.empty()) entry.signature = nullptr;
    }
    // Runs even when nothing matched, so an entry left empty by a null handler is dropped here
    // too.
    OnListenerRemoved(eventType);
}

void Messenger::BroadcastAny(const std::string& eventType, const CallbackSignature& signature, const void* const* args) {
    OnBroadcasting(eventType);
    auto& table = EventTable();
    const auto it = table.find(eventType);
    if (it == table.end()) return;
    const Entry& entry = it->second;
    // An entry without listeners has a null signature and throws as well, while a name without an
    // entry returns quietly above.
    if (!entry.signature || !(*entry.signature == signature)) throw CreateBroadcastSignatureException(eventType);
    // Listeners may add or remove listeners while running: the list as it was at the start runs.
    const std::vector<AnyCallback> listeners = entry.listeners;
    // An exception from a listener goes straight to the broadcaster, and the listeners after it do
    // not run.
    for (const AnyCallback& l : listeners) l.Invoke(args);
}

std::shared_ptr<const CallbackSignature> Messenger::EntrySignature(const std::string& eventType) {
    const auto& table = EventTable();
    const auto it = table.find(eventType);
    return it == table.end() ? nullptr : it->second.signature;
}

bool Messenger::ContainsEvent(const std::string& eventType) { return EventTable().contains(eventType); }

std::size_t Messenger::ListenerCount(const std::string& eventType) {
    const auto& table = EventTable();
    const auto it = table.find(eventType);
    return it == table.end() ? 0 : it->second.listeners.size();
}

void Messenger::OnListenerAdding(const std::string& eventType, const AnyCallback& listenerBeingAdded) {
    EnsureHelper();
    auto& table = EventTable();
    auto it = table.find(eventType);
    if (it == table.end()) {
        // Not reset by Clear, so a name that is dropped and added again gets a higher number and
        // prints after the older ones.
        static std::uint64_t nextOrder = 0;
        Entry entry;
        entry.order = nextOrder++;
        table.emplace(eventType, std::move(entry));
        return;
    }
    const Entry& entry = it->second;
    const auto& added = listenerBeingAdded.Signature();
    if (entry.signature && added && !(*entry.signature == *added)) {
        throw ListenerException(engine::Format(
            "Attempting to add listener with inconsistent signature for event type {0}. Current listeners have type "
            "{1} and listener being added has type {2}",
            eventType, entry.signature->name, added->name));
    }
}

void Messenger::OnListenerRemoving(const std::string&, const AnyCallback&) {}

void Messenger::OnListenerRemoved(const std::string& eventType) {
    auto& table = EventTable();
    const auto it = table.find(eventType);
    if (it != table.end() && it->second.listeners.empty()) table.erase(it);
}

void Messenger::OnBroadcasting(const std::string&) {}

// Drops the name with its listeners even if it is marked permanent; the mark itself stays.
void Messenger::RemovedUIMgrOnBroad(const std::string& eventType) { EventTable().erase(eventType); }

Messenger::BroadcastException Messenger::CreateBroadcastSignatureException(const std::string& eventType) {
    return BroadcastException("Broadcasting message \"" + eventType +
                              "\" but listeners have a different signature than the broadcaster.");
}

void Messenger::MarkAsPermanent(const std::string& eventType) {
    auto& names = PermanentMessages();
    if (std::find(names.begin(), names.end(), eventType) == names.end()) names.push_back(eventType);
}

void Messenger::Cleanup() {
    auto& table = EventTable();
    const auto& permanent = PermanentMessages();
    // The names are collected first because erasing inside the loop would invalidate the iterator
    // it stands on.
    std::vector<std::string> toRemove;
    for (const auto& [name, entry] : table) {
        if (std::find(permanent.begin(), permanent.end(), name) == permanent.end()) toRemove.push_back(name);
    }
    for (const std::string& name : toRemove) table.erase(name);
}

void Messenger::PrintEventTable() {
    std::vector<const std::pair<const std::string, Entry>*> rows;
    for (const auto& row : EventTable()) rows.push_back(&row);
    std::sort(rows.begin(), rows.end(), [](auto* a, auto* b) { return a->second.order < b->second.order; });
    engine::Debug::Log("\t\t\t=== MESSENGER PrintEventTable ===");
    for (const auto* row : rows) {
        const std::string type = row->second.signature ? row->second.signature->name : std::string();
        engine::Debug::Log("\t\t\t" + row->first + "\t\t" + type);
    }
    engine::Debug::Log("\n");
}

void Messenger::Clear() {
    EventTable().clear();
    PermanentMessages().clear();
}

}  // namespace velko
