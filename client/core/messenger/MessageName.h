#pragma once
// Event names shared by C++ and the scripts (readable from Lua).

namespace velko {

struct MessageName {
    static constexpr const char* MN_TEST_MSG = "TestMsg";
};

}  // namespace velko
