#include "engine/base/Debug.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>

#include "engine/base/Exceptions.h"

namespace engine {

namespace {

struct Console {
    std::mutex mutex;
    std::vector<std::pair<int, std::shared_ptr<Debug::Subscriber>>> subscribers;
    int nextToken = 1;
    std::atomic<bool> stderrEnabled{true};
    std::atomic<int> silencers{0};
};

Console& TheConsole() {
    static Console console;
    return console;
}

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
    std::vector<std::shared_ptr<Subscriber>> targets;
    {
        std::lock_guard lock(c.mutex);
        if (c.stderrEnabled && c.silencers == 0) {
            std::fprintf(stderr, "[%s] %s\n", LogTypeName(type), cond.c_str());
            if (!stack.empty() && type != LogType::Log) std::fprintf(stderr, "%s\n", stack.c_str());
        }
        targets.reserve(c.subscribers.size());
        for (auto& s : c.subscribers) targets.push_back(s.second);
    }
    // Called outside the lock so that a subscriber may log again.
    for (auto& s : targets) (*s)(type, cond, stack);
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
    c.subscribers.emplace_back(token, std::make_shared<Subscriber>(std::move(subscriber)));
    return token;
}

void Debug::Unsubscribe(int token) {
    Console& c = TheConsole();
    std::lock_guard lock(c.mutex);
    std::erase_if(c.subscribers, [token](const auto& s) { return s.first == token; });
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
