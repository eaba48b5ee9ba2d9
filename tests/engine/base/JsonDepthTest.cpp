// The nesting bound that every reader of outside JSON applies before parsing.
#include "engine/base/JsonDepth.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

TEST(JsonDepth, FindsTheFirstBracketBeyondTheLimit) {
    struct Case {
        std::string text;
        std::size_t limit;
        std::optional<std::size_t> at;
    };
    const Case cases[] = {
        {"[[1]]", 2, std::nullopt},
        {"[[[1]]]", 2, 2},
        {R"({"a": {"b": [1]}})", 3, std::nullopt},
        {R"({"a": {"b": [1]}})", 2, 12},
        {"[[]] [[]] [[]]", 2, std::nullopt},  // siblings do not add up
        {R"(["[[[[", "\"[[[["])", 1, std::nullopt},  // brackets inside strings, escaped quotes too
        {R"(["\\", [[]]])", 2, 8},  // an escaped backslash ends before the quote
        {"]]]][[", 2, std::nullopt},  // stray closers do not lower the count below zero
        {"]]]][[[", 2, 6},
        {std::string(100000, '[') + std::string(100000, ']'), 512, 512},
        {std::string(512, '{') + std::string(512, '}'), 512, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::FindJsonTooDeep(c.text, c.limit), c.at) << c.text.substr(0, 40);
    EXPECT_EQ(engine::JsonTooDeepText(511), "nesting deeper than 512 levels at byte 512");
}

}  // namespace
