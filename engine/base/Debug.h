#pragma once
// The engine console: leveled log entries to stderr and to every subscriber (the "engine log stream").
// Thread-safe: an entry reaches each subscriber synchronously on the thread that logged it.

#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

const char* LogTypeName(LogType type);

class Debug {
public:
    using Subscriber = std::function<void(LogType type, const std::string& condition, const std::string& stackTrace)>;

    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    static void LogAssertion(std::string_view message);
    // Message and stack trace of an exception (see DescribeException).
    static void LogException(const std::exception& e);
    static void LogException(std::string_view message, std::string_view stackTrace);
    static void Write(LogType type, std::string_view condition, std::string_view stackTrace = {});

    // Returns a token for Unsubscribe. A subscriber may log again; guarding its own re-entry is its job.
    static int Subscribe(Subscriber subscriber);
    // After it returns no call of that subscriber is still running on another thread, so its captures may go.
    // A subscriber may unsubscribe itself or others from inside its callback; a removed one is not called again.
    static void Unsubscribe(int token);

    // Turns the stderr copy off (tests capture through subscribers instead) or on.
    static void SetStderrEnabled(bool enabled);
};

// Records every entry while alive; for tests and tools. Thread-safe.
class LogCapture {
public:
    struct Entry {
        LogType type;
        std::string condition;
        std::string stackTrace;
    };
    explicit LogCapture(bool silenceStderr = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Entry> Entries() const;
    // Entries of one type whose condition contains the text.
    std::size_t Count(LogType type, std::string_view contains = {}) const;
    bool Contains(std::string_view text) const;
    void Clear();

private:
    mutable std::mutex m_mutex;
    std::vector<Entry> m_entries;
    int m_token;
    bool m_silenced;
};

}  // namespace engine
