#pragma once
// A Lua error seen from C++: the error message and Lua's traceback of where it was raised.

#include <stdexcept>
#include <string>

namespace engine {

class LuaError : public std::runtime_error {
public:
    explicit LuaError(const std::string& message, std::string traceback = {})
        : std::runtime_error(message), m_traceback(std::move(traceback)) {}

    std::string Message() const { return what(); }
    // "stack traceback:\n\t..." as Lua prints it; empty when the error did not come from running Lua code.
    const std::string& Traceback() const { return m_traceback; }

private:
    std::string m_traceback;
};

}  // namespace engine
