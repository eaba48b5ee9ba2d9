/*
 * Turns exceptions into log entries, with Describe supplying message and trace to both exception
 * paths. Handler failures pass the trace to the logger separately, while LogException joins
 * everything into one error text.
 */
#include "client/net/NetLog.h"

#include "client/core/logging/Logger.h"
#include "engine/base/Exceptions.h"

namespace Networks::net_log {

void LogError(std::string_view message) { velko::Logger::LogError(message); }

Described Describe(const std::exception& e) {
    engine::ExceptionDescription d = engine::DescribeException(e);
    // Runs only when the exception brought no trace of its own, so an existing one is never
    // overwritten.
    if (d.stackTrace.empty()) d.stackTrace = engine::CaptureStackTrace(2);
    return {std::move(d.message), std::move(d.stackTrace)};
}

void LogHandlerFailure(std::string_view prefix, const std::exception* e) {
    std::string message(prefix);
    // With a null e there is nothing to describe, so a fixed text and the current stack are
    // logged.
    if (e) {
        const Described d = Describe(*e);
        message += d.message;
        velko::Logger::LogException(message, d.stackTrace);
    } else {
        message += "unknown exception";
        velko::Logger::LogException(message, engine::CaptureStackTrace(2));
    }
}

void LogException(std::string_view prefix, const std::exception& e) {
    const Described d = Describe(e);
    std::string line(prefix);
    line += d.message;
    line += "\n";
    line += d.stackTrace;
    LogError(line);
}

}  // namespace Networks::net_log
