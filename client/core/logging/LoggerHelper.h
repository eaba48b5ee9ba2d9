#pragma once
// The main-thread side of logging: replays records that other threads or the scripts queue for the main thread,
// forwards the engine's errors, assertions and exceptions to Logger::LogError, and drives the 1 s report timer.
// The boot starts it first of all services: LoggerHelper::Instance()->Startup().

#include <cstddef>
#include <string>
#include <vector>

#include "client/core/utility/ComponentSingleton.h"

namespace velko {

class LoggerHelper : public ComponentSingleton<LoggerHelper> {
public:
    static constexpr const char* ClassName = "LoggerHelper";
    // Seconds between report timer ticks (the first tick too).
    static constexpr float ReportInterval = 1.0f;

    enum class LOG_TYPE : int { LOG = 0, LOG_ERR = 1 };
    struct log_info {
        LOG_TYPE type;
        std::string msg;
    };

    // Queues a record for the next frame's replay. Callable from any thread and from Lua.
    void LogToMainThread(int type, std::string msg) { QueueRecord(type, std::move(msg)); }
    // The same without an instance: workers never touch Instance(), so nothing is created off the main thread.
    static void QueueRecord(int type, std::string msg);
    static std::size_t QueuedRecordCount();

    // Empties the queued records, then the batch buffer, then disposes as the base does.
    void Dispose() override;
    // The report timer's target: one Logger::CheckReportError tick.
    void CheckReport();

    // Gives the type its name and the "CheckReport" method the timer calls by name. Idempotent.
    static void RegisterType();

    void Init() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::vector<log_info> m_tmpLogList;
    int m_hookToken = 0;  // 0: not subscribed to the engine log
};

}  // namespace velko
