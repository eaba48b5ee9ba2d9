#include "engine/base/Debug.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <memory>

#include "engine/base/Exceptions.h"

namespace engine {

namespace {

// One registered subscriber. `active` counts calls in progress (on any thread), guarded by the console mutex, so
// that Unsubscribe can wait until no other thread is still inside the callback.
struct Slot {
    Debug::Subscriber fn;
    int active = 0;
    bool removed = false;
};

struct Console {
    std::mutex mutex;
    std::condition_variable idle;
    std::vector<std::pair<int, std::shared_ptr<Slot>>> subscribers;
    int nextToken = 1;
    std::atomic<bool> stderrEnabled{true};
    std::atomic<int> silencers{0};
};

Console& TheConsole() {
    static Console console;
    return console;
}

// Slots this thread is calling right now (a subscriber may unsubscribe itself or log again).
thread_local std::vector<const Slot*> t_dispatching;

// Marks one call into a slot as in progress for the lifetime of the object.
class CallGuard {
public:
    CallGuard(Console& c, Slot& slot) : m_console(c), m_slot(slot) { t_dispatching.push_back(&slot); }
    ~CallGuard() {
        t_dispatching.pop_back();
        std::lock_guard lock(m_console.mutex);
        --m_slot.active;
        m_console.idle.notify_all();
    }
    CallGuard(const CallGuard&) = delete;
    CallGuard& operator=(const CallGuard&) = delete;

private:
    Console& m_console;
    Slot& m_slot;
};

}  // namespace

const char* LogTypeName(LogType type) {
    switch (type) {
        case LogType::Error: return "Error";
        case LogType::Assert: return "Assert";
        case LogType::Warning: return "Warning";
        case LogType::Log: return "Log";
        case LogType::Exception: return "Exception";
    }
    return "Log";
}

void Debug::Write(LogType type, std::string_view condition, std::string_view stackTrace) {
    Console& c = TheConsole();
    const std::string cond(condition);
    const std::string stack(stackTrace);
    std::vector<std::shared_ptr<Slot>> targets;
    {
        std::lock_guard lock(c.mutex);
        if (c.stderrEnabled && c.silencers == 0) {
            std::fprintf(stderr, "[%s] %s\n", LogTypeName(type), cond.c_str());
            if (!stack.empty() && type != LogType::Log) std::fprintf(stderr, "%s\n", stack.c_str());
        }
        targets.reserve(c.subscribers.size());
        for (auto& s : c.subscribers) targets.push_back(s.second);
    }
    // Called outside the lock so that a subscriber may log again; one removed meanwhile is skipped.
    for (auto& slot : targets) {
        {
            std::lock_guard lock(c.mutex);
            if (slot->removed) continue;
            ++slot->active;
        }
        CallGuard guard(c, *slot);
        slot->fn(type, cond, stack);
    }
}

void Debug::Log(std::string_view message) { Write(LogType::Log, message); }
void Debug::LogWarning(std::string_view message) { Write(LogType::Warning, message); }
void Debug::LogError(std::string_view message) { Write(LogType::Error, message); }
void Debug::LogAssertion(std::string_view message) { Write(LogType::Assert, message); }

void Debug::LogException(const std::exception& e) {
    const ExceptionDescription d = DescribeException(e);
    Write(LogType::Exception, d.message, d.stackTrace);
}

void Debug::LogException(std::string_view message, std::string_view stackTrace) {
    Write(LogType::Exception, message, stackTrace);
}

int Debug::Subscribe(Subscriber subscriber) {
    Console& c = TheConsole();
    std::lock_guard lock(c.mutex);
    const int token = c.nextToken++;
    auto slot = std::make_shared<Slot>();
    slot->fn = std::move(subscriber);
    c.subscribers.emplace_back(token, std::move(slot));
    return token;
}

void Debug::Unsubscribe(int token) {
    Console& c = TheConsole();
    std::unique_lock lock(c.mutex);
    const auto it = std::find_if(c.subscribers.begin(), c.subscribers.end(), [token](const auto& s) { return s.first == token; });
    if (it == c.subscribers.end()) return;
    const std::shared_ptr<Slot> slot = it->second;
    slot->removed = true;
    c.subscribers.erase(it);
    // Wait for calls still running on other threads, so the subscriber's captures may be freed on return;
    // calls on this thread (unsubscribing from inside a callback) cannot finish first and are not waited for.
    const auto ownCalls = std::count(t_dispatching.begin(), t_dispatching.end(), slot.get());
    c.idle.wait(lock, [&] { return slot->active <= ownCalls; });
}

void Debug::SetStderrEnabled(bool enabled) { TheConsole().stderrEnabled = enabled; }

LogCapture::LogCapture(bool silenceStderr) : m_silenced(silenceStderr) {
    if (m_silenced) ++TheConsole().silencers;
    m_token = Debug::Subscribe([this](LogType type, const std::string& condition, const std::string& stack) {
        std::lock_guard lock(m_mutex);
        m_entries.push_back({type, condition, stack});
    });
}

LogCapture::~LogCapture() {
    Debug::Unsubscribe(m_token);
    if (m_silenced) --TheConsole().silencers;
}

std::vector<LogCapture::Entry> LogCapture::Entries() const {
    std::lock_guard lock(m_mutex);
    return m_entries;
}

std::size_t LogCapture::Count(LogType type, std::string_view contains) const {
    std::lock_guard lock(m_mutex);
    return static_cast<std::size_t>(std::count_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) {
        return e.type == type && e.condition.find(contains) != std::string::npos;
    }));
}

bool LogCapture::Contains(std::string_view text) const {
    std::lock_guard lock(m_mutex);
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [&](const Entry& e) { return e.condition.find(text) != std::string::npos; });
}

void LogCapture::Clear() {
    std::lock_guard lock(m_mutex);
    m_entries.clear();
}

}  // namespace engine
