#pragma once
// A Lua error seen from C++: the error message and Lua's traceback of where it was raised. Its stack trace is the Lua traceback, so every description of an exception shows where the script failed.

#include <string>
#include <utility>

#include "engine/base/Exceptions.h"

namespace engine {

class LuaError : public TracedError {
public:
    explicit LuaError(const std::string& message, std::string traceback = {})
        : TracedError(message, std::move(traceback)) {}

    std::string Message() const { return what(); }
    // "stack traceback:\n\t..." as Lua prints it; empty when the error did not come from running Lua code.
    const std::string& Traceback() const { return StackTrace(); }
};

}  // namespace engine
