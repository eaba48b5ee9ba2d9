#pragma once
// The string-keyed event table. Listeners register a Callback under an event name; Broadcast runs every listener
// of that name at once, in registration order, on the caller's thread. One signature per name: mixing them throws.
// Names are dropped at every scene load unless marked permanent (MessengerHelper runs Cleanup).
//
//   Callback<int> onGold([](int n) { ... });
//   Messenger::AddListener("GoldChanged", onGold);
//   Messenger::Broadcast<int>("GoldChanged", 10);   // payload types are written out, never deduced
//   Messenger::RemoveListener("GoldChanged", onGold);
//
// Main thread only.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "client/core/messenger/Callback.h"

namespace velko {

class Messenger {
public:
    Messenger() = delete;

    class ListenerException : public std::logic_error {
    public:
        using std::logic_error::logic_error;
    };
    class BroadcastException : public std::logic_error {
    public:
        using std::logic_error::logic_error;
    };

    template <class... Args>
    static void AddListener(const std::string& eventType, const Callback<Args...>& handler) {
        AddListener(eventType, handler.Erase());
    }
    template <class... Args>
    static void RemoveListener(const std::string& eventType, const Callback<Args...>& handler) {
        RemoveListener(eventType, handler.Erase());
    }
    template <class... Args>
    static void Broadcast(const std::string& eventType, std::type_identity_t<Args>... args) {
        const void* const values[] = {static_cast<const void*>(&args)..., nullptr};
        BroadcastAny(eventType, *CallbackSignatureOf<Args...>(), values);
    }

    // The type-erased forms, shared by C++ and Lua listeners.
    static void AddListener(const std::string& eventType, const AnyCallback& handler);
    static void RemoveListener(const std::string& eventType, const AnyCallback& handler);
    // Runs the listeners when their signature is the broadcaster's; args holds one pointer per payload value.
    static void BroadcastAny(const std::string& eventType, const CallbackSignature& signature, const void* const* args);
    // The signature of a name's listeners; null when the name is absent or its entry is empty.
    static std::shared_ptr<const CallbackSignature> EntrySignature(const std::string& eventType);
    static bool ContainsEvent(const std::string& eventType);
    static std::size_t ListenerCount(const std::string& eventType);

    static void OnListenerAdding(const std::string& eventType, const AnyCallback& listenerBeingAdded);
    static void OnListenerRemoving(const std::string& eventType, const AnyCallback& listenerBeingRemoved);
    static void OnListenerRemoved(const std::string& eventType);
    static void OnBroadcasting(const std::string& eventType);
    static void RemovedUIMgrOnBroad(const std::string& eventType);
    static BroadcastException CreateBroadcastSignatureException(const std::string& eventType);

    static void MarkAsPermanent(const std::string& eventType);
    // Drops every name that is not permanent.
    static void Cleanup();
    static void PrintEventTable();

    // Drops every name and every permanent mark (a fresh client, and tests).
    static void Clear();

private:
    struct Entry {
        std::shared_ptr<const CallbackSignature> signature;  // null while empty
        std::vector<AnyCallback> listeners;
        std::uint64_t order = 0;  // insertion order, for printing
    };
    static std::unordered_map<std::string, Entry>& EventTable();
    static std::vector<std::string>& PermanentMessages();
    static void EnsureHelper();
};

}  // namespace velko
