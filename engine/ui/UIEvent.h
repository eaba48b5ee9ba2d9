#pragma once
// Events of UI elements (a button's click, a slider's value change): listeners added at run time, plus the
// persistent calls a template wires up (a component and one of its registered methods).
//
//   auto id = button->onClick.AddListener([] { ... });     // the id removes it again
//   slider->onValueChanged.AddListener([](float v) { ... });
//   button->onClick.RemoveListener(id);
//
// Invoke runs the persistent calls, then the listeners, over a snapshot taken when it starts: a listener added
// during a dispatch waits for the next one; a listener removed during it (itself, another, or all of them) is
// skipped if it has not run yet, and the function that is running stays alive until it returns. A listener that
// throws is logged and the next one still runs. The owner may even be destroyed by a listener: the dispatch
// touches only its snapshot. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/runtime/Player.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

// A call stored in a template: `method` is registered (ComponentTypeBuilder::Method) for the target component's
// type, or, for a scene object as target, for the type of the first of its components that has it. Events that
// carry one text pass it to the method; other events pass `argument`.
struct PersistentCall {
    Ref<Object> target;
    std::string method;
    std::string argument;

    bool operator==(const PersistentCall&) const = default;
};

namespace detail {
// Runs one persistent call; a destroyed target does nothing, an unknown method logs an error.
void InvokePersistentCall(const PersistentCall& call, const std::string& text);
template <class... Args>
inline constexpr bool kCarriesOneText =
    sizeof...(Args) == 1 && (std::is_same_v<std::remove_cvref_t<Args>, std::string> && ...);
}  // namespace detail

template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = std::int64_t;

    UIEvent() = default;
    UIEvent(const UIEvent&) = delete;
    UIEvent& operator=(const UIEvent&) = delete;
    // A dispatch still running over this event skips whatever it has not called yet.
    ~UIEvent() { RemoveAllListeners(); }

    // `tag` lets a caller remove listeners by an identity of its own (a binding's function handle).
    // An empty function throws std::invalid_argument.
    ListenerId AddListener(Listener listener, const void* tag = nullptr) {
        if (!listener) throw std::invalid_argument("UIEvent.AddListener: empty listener");
        auto e = std::make_shared<Entry>();
        e->id = m_nextId++;
        e->fn = std::move(listener);
        e->tag = tag;
        m_entries.push_back(e);
        return e->id;
    }
    // False when no listener has that id.
    bool RemoveListener(ListenerId id) {
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            if ((*it)->id == id) {
                (*it)->removed = true;
                m_entries.erase(it);
                return true;
            }
        }
        return false;
    }
    // Removes every listener added with the tag; returns how many.
    int RemoveListenersWithTag(const void* tag) {
        int n = 0;
        std::erase_if(m_entries, [&](const std::shared_ptr<Entry>& e) {
            if (e->tag != tag) return false;
            e->removed = true;
            ++n;
            return true;
        });
        return n;
    }
    // The run-time listeners; persistent calls stay.
    void RemoveAllListeners() {
        for (auto& e : m_entries) e->removed = true;
        m_entries.clear();
    }
    int GetListenerCount() const { return static_cast<int>(m_entries.size()); }

    const std::vector<PersistentCall>& GetPersistentCalls() const { return m_persistent; }
    void SetPersistentCalls(std::vector<PersistentCall> calls) { m_persistent = std::move(calls); }
    int GetPersistentEventCount() const { return static_cast<int>(m_persistent.size()); }

    void Invoke(const Args&... args) {
        if (!m_persistent.empty()) {
            const std::vector<PersistentCall> calls = m_persistent;
            for (const PersistentCall& call : calls) {
                detail::Guarded([&] {
                    if constexpr (detail::kCarriesOneText<Args...>)
                        detail::InvokePersistentCall(call, args...);
                    else
                        detail::InvokePersistentCall(call, call.argument);
                });
            }
        }
        if (m_entries.empty()) return;
        const std::vector<std::shared_ptr<Entry>> snapshot = m_entries;
        for (const auto& e : snapshot) {
            if (e->removed) continue;
            detail::Guarded([&] { e->fn(args...); });
        }
    }

private:
    struct Entry {
        ListenerId id = 0;
        Listener fn;
        const void* tag = nullptr;
        bool removed = false;
    };

    std::vector<std::shared_ptr<Entry>> m_entries;
    std::vector<PersistentCall> m_persistent;
    ListenerId m_nextId = 1;
};

// In templates a persistent call is a list: [{"ref": ID}, "Method"] or [{"ref": ID}, "Method", "argument"].
template <>
struct FieldTraits<PersistentCall> {
    static FieldValue To(const PersistentCall& c);
    static PersistentCall From(const FieldValue& v);
};

}  // namespace engine
