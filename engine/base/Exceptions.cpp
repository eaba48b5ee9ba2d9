/*
 * Records the call stack as text when a TracedError is constructed, and lets DescribeException
 * recover it from a plain std::exception reference.
 */
#include "engine/base/Exceptions.h"

#include <execinfo.h>

#include <cstdlib>
#include <memory>

namespace engine {

std::string CaptureStackTrace(int skipFrames) {
    void* frames[64];
    // Stacks deeper than 64 frames are cut off at the outer end.
    const int n = backtrace(frames, 64);
    // One free releases the array and its strings together; a null result gives an empty trace.
    std::unique_ptr<char*, decltype(&std::free)> symbols(backtrace_symbols(frames, n), &std::free);
    std::string out;
    if (!symbols) return out;
    for (int i = skipFrames; i < n; ++i) {
        out += "  at ";
        out += symbols.get()[i];
        out += '\n';
    }
    return out;
}

TracedError::TracedError(const std::string& message) : std::runtime_error(message), m_stack(CaptureStackTrace(2)) {}

ExceptionDescription DescribeException(const std::exception& e) {
    ExceptionDescription d{e.what(), {}};
    if (const auto* traced = dynamic_cast<const TracedError*>(&e)) d.stackTrace = traced->StackTrace();
    return d;
}

}  // namespace engine
