#pragma once
// The one place where the TCP client reaches the error log (thread-safe: the receive thread logs too).

#include <exception>
#include <string>
#include <string_view>

namespace Networks::net_log {

void LogError(std::string_view message);
// prefix + message + "\n" + stack trace (the frames where it was raised, else where it was caught).
void LogException(std::string_view prefix, const std::exception& e);
// A handler (a script callback) failed on the main thread: prefix + message, logged as a failure of the run
// (an exception entry with its stack trace, one report line), so the player's exit code tells of it.
void LogHandlerFailure(std::string_view prefix, const std::exception* e);
// The exception's message and stack trace, as above.
struct Described {
    std::string message;
    std::string stackTrace;
};
Described Describe(const std::exception& e);

}  // namespace Networks::net_log
