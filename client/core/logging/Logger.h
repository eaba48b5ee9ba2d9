#pragma once
// The single logging front: info lines to the engine console, and error lines that become report lines with the
// client's context, queued and posted in batches as plain text to the report server.
//
//   Logger::Log("plain text");                       // console, unchanged
//   Logger::Log("loaded {0} in {1}ms", name, ms);     // console, "YYYY-MM-DD HH:MM:SS -- loaded ..."
//   Logger::LogError("bad header in {0}", path);      // report line (and console on white-list runs)
//   Logger::LogError(e.what());                       // one argument: never formatted, braces are safe
//
// LogError may be called from any thread (the TCP receive thread does); the report queue and the context have
// their own lock. Everything else is main-thread only, except LogToMainThread / LogErrorToMainThread.

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/base/Format.h"

namespace velko {

// The argument array of the "(format, args)" members; an empty span stands for a null or empty array.
using LogArgs = std::span<const engine::FormatValue>;

// The report context strings, each a Lua property of the same name (see ReportFieldNames).
enum class ReportField {
    clientVerstion,
    loginUid,
    localIP,
    platName,
    sceneName,
    DEBUG_BUILD_VER,
    platChannel,
    errorReportUri,
};

struct ReportFieldName {
    const char* name;
    ReportField field;
};
inline constexpr std::array<ReportFieldName, 8> ReportFieldNames{{
    {"clientVerstion", ReportField::clientVerstion},
    {"loginUid", ReportField::loginUid},
    {"localIP", ReportField::localIP},
    {"platName", ReportField::platName},
    {"sceneName", ReportField::sceneName},
    {"DEBUG_BUILD_VER", ReportField::DEBUG_BUILD_VER},
    {"platChannel", ReportField::platChannel},
    {"errorReportUri", ReportField::errorReportUri},
}};

// One formatting argument: a value FormatValue takes, where the only arrays and pointers are texts (so an array
// of values goes to the LogArgs overloads instead of turning into a pointer).
template <class T>
concept LogArgument =
    (std::is_array_v<T> ? std::is_same_v<std::remove_cv_t<std::remove_extent_t<T>>, char>
                        : (!std::is_pointer_v<T> || std::is_same_v<std::remove_cv_t<std::remove_pointer_t<T>>, char>)) &&
    std::is_constructible_v<engine::FormatValue, const T&>;

namespace detail {
template <class T>
engine::FormatValue ToLogValue(const T& v) {
    if constexpr (std::is_array_v<T>) {
        return engine::FormatValue(std::string_view(v));  // a string literal
    } else {
        return engine::FormatValue(v);
    }
}
}  // namespace detail

class Logger {
public:
    Logger() = delete;

    // Lines kept while an upload hangs; older lines are dropped first and counted.
    static constexpr std::size_t MaxQueuedLines = 1000;
    // Seconds an upload may take before it is given up.
    static constexpr long UploadTimeoutSeconds = 30;
    static constexpr const char* ReportPath = "/logs/default/report";

    // --- info lines ---
    // Writes msg unchanged (no time, no formatting).
    static void Log(std::string_view msg);
    // Formats when args is non-empty, then writes "<local date-time> -- <text>".
    static void Log(std::string_view format, LogArgs args);
    template <LogArgument A0, LogArgument... Rest>
    static void Log(std::string_view format, const A0& a0, const Rest&... rest) {
        const engine::FormatValue values[] = {detail::ToLogValue(a0), detail::ToLogValue(rest)...};
        Log(format, LogArgs(values));
    }

    // --- errors and reports ---
    // The finished message: never formatted.
    static void LogError(std::string_view msg);
    // Formats when args is non-empty; prints on white-list runs or in the editor; always queues a report line.
    static void LogError(std::string_view format, LogArgs args);
    template <LogArgument A0, LogArgument... Rest>
    static void LogError(std::string_view format, const A0& a0, const Rest&... rest) {
        const engine::FormatValue values[] = {detail::ToLogValue(a0), detail::ToLogValue(rest)...};
        LogError(format, LogArgs(values));
    }

    // Format now, replay on the main thread's next frame (LoggerHelper). Callable from any thread.
    static void LogToMainThread(std::string_view format, LogArgs args = {});
    static void LogErrorToMainThread(std::string_view format, LogArgs args = {});
    template <LogArgument A0, LogArgument... Rest>
    static void LogToMainThread(std::string_view format, const A0& a0, const Rest&... rest) {
        const engine::FormatValue values[] = {detail::ToLogValue(a0), detail::ToLogValue(rest)...};
        LogToMainThread(format, LogArgs(values));
    }
    template <LogArgument A0, LogArgument... Rest>
    static void LogErrorToMainThread(std::string_view format, const A0& a0, const Rest&... rest) {
        const engine::FormatValue values[] = {detail::ToLogValue(a0), detail::ToLogValue(rest)...};
        LogErrorToMainThread(format, LogArgs(values));
    }

    // A failure of the run (a script error the host caught and went on from): written once to the engine console
    // as an exception entry with its stack text, whatever the white list says, and queued as one report line
    // (message, line break, stack text).
    static void LogException(std::string_view message, std::string_view stackTrace);
    // Queues the report line alone, for an entry that is on the engine console already (the engine-log hook).
    static void QueueReport(std::string_view msg);
    // True while LogException writes to the engine console on this thread: the engine-log hook leaves that entry
    // alone, it is reported already.
    static bool IsWritingToConsole();

    // When condition is false: LogError("Assert failed! Message:\n" + format, args).
    static void Assert(bool condition, std::string_view format, LogArgs args = {});
    // LogError of msg, "\r\n", then "{0} {1}\r\n" (module, function) per native frame, innermost first.
    static void LogStackTrace(std::string_view msg);

    // --- timing and memory ---
    // The frame clock: scaled seconds since start.
    static float Watch();
    // Console line msg + ", use " + whole elapsed milliseconds on the frame clock + "ms".
    static void LogWithTime(std::string_view msg, float startTime);
    static std::int64_t GetUseTime() { return 0; }
    // Heap in use, whole megabytes, as "<n> mb".
    static std::string GetUseMemory();

    // --- report timer ---
    // One tick: every fifth tick with no upload in flight flushes the queue into one upload.
    static void CheckReportError();

    // --- report context (thread-safe) ---
    static std::string Get(ReportField field);
    static void Set(ReportField field, std::string value);
    // The default of errorReportUri for a report server base ("" when there is none: no uploads).
    static std::string DefaultReportUri(std::string_view reportServer);

    // --- state for the host, tools and tests ---
    // Report lines waiting for the next flush, oldest first (the drop line is not among them).
    static std::vector<std::string> QueuedLines();
    static std::size_t DroppedLineCount();
    // No upload is in flight.
    static bool CanTakeError();
    static int Counter();
    // Reads the device model and identifier for the report lines again (after the device facts are set up).
    static void ReadDeviceFacts();
    // Blocks until the upload in flight, if any, has ended.
    static void WaitForUpload();
    // Aborts any upload and waits for it. Called at shutdown.
    static void Shutdown();
    // Shutdown, then back to the start state: empty queue, default context, counter 0.
    static void Reset();
    // Builds the report line for a message with the current context (what LogError queues).
    static std::string BuildReportLine(std::string_view message);
};

}  // namespace velko
