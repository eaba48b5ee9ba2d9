#pragma once
// Exception descriptions: message plus the stack captured where the exception was made (when it carries one).

#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

namespace engine {

struct ExceptionDescription {
    std::string message;
    std::string stackTrace;
};

// An exception that records the native call stack (glibc backtrace) at construction, or carries a stack text
// it was given (a script's traceback).
class TracedError : public std::runtime_error {
public:
    explicit TracedError(const std::string& message);
    TracedError(const std::string& message, std::string stackTrace)
        : std::runtime_error(message), m_stack(std::move(stackTrace)) {}
    const std::string& StackTrace() const { return m_stack; }

private:
    std::string m_stack;
};

// The current native call stack as text, one frame per line.
std::string CaptureStackTrace(int skipFrames = 1);

// Message and stack trace of any exception; the stack is empty for exceptions that carry none.
ExceptionDescription DescribeException(const std::exception& e);

}  // namespace engine
