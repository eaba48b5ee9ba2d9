#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "client/core/utility/StringHelper.h"
#include "engine/base/Debug.h"

namespace {

using engine::LogCapture;
using engine::LogType;

TEST(StringHelper, DealsTheRotatedTextIntoStrands) {
    struct Case {
        std::string text;
        int n, s;
        std::vector<std::string> strands;
    };
    const Case cases[] = {
        {"abcdefg", 3, 2, {"cfb", "dg", "ea"}},
        {"abcdefg", 3, 0, {"adg", "be", "cf"}},
        {"abcdefg", 3, 7, {"adg", "be", "cf"}},  // a full rotation is no rotation
        {"abcdefg", 1, 3, {"defgabc"}},
        {"ab", 3, 1, {"b", "a", ""}},            // more strands than characters: strands only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " n=" + std::to_string(c.n) + " s=" + std::to_string(c.s));
        const auto strands = StringHelper::EncodeStringToArray(c.text, c.n, c.s);
        ASSERT_TRUE(strands.has_value());
        EXPECT_EQ(*strands, c.strands);
        EXPECT_EQ(StringHelper::DecodeString(*strands, c.n, c.s), c.text);
    }
    EXPECT_EQ(StringHelper::EncodeString("abcdefg", 3, 2), "cfbdgea");
    EXPECT_EQ(StringHelper::DecodeString(std::string("cfbdgea"), 3, 2), "abcdefg");
}

TEST(StringHelper, RoundTripsKeepEveryCodeUnit) {
    struct Case {
        std::string text;
        int n, s;
    };
    const Case cases[] = {
        {"https://startup.example.test:8443/gate/index.php?x=1", 3, 2},
        {"https://startup.example.test:8443/gate/index.php?x=1", 7, 51},
        {"武将名字列表_abc", 4, 1},
        // Characters outside the BMP are two code units and may be split across strands.
        {"a\U0001F600b\U0001F601c\U0001F602", 3, 1},
        {"\U0001F600\U0001F600\U0001F600\U0001F600", 2, 3},
        {"x\U00010348y", 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " n=" + std::to_string(c.n) + " s=" + std::to_string(c.s));
        const std::string joined = StringHelper::EncodeString(c.text, c.n, c.s);
        ASSERT_FALSE(joined.empty());
        EXPECT_NE(joined, c.text);
        EXPECT_EQ(StringHelper::DecodeString(joined, c.n, c.s), c.text);
        const auto strands = StringHelper::EncodeStringToArray(c.text, c.n, c.s);
        ASSERT_TRUE(strands.has_value());
        EXPECT_EQ(strands->size(), static_cast<std::size_t>(c.n));
        EXPECT_EQ(StringHelper::DecodeString(*strands, c.n, c.s), c.text);
    }
}

TEST(StringHelper, EncodingRefusesTextsTooShortForItsParameters) {
    LogCapture log;
    EXPECT_FALSE(StringHelper::EncodeStringToArray("abc", 2, 4).has_value());
    EXPECT_EQ(log.Count(LogType::Error, "Input string is too short: abc, but want starts at 4"), 1u);
    EXPECT_FALSE(StringHelper::EncodeStringToArray("abc", 2, -1).has_value());
    EXPECT_EQ(log.Count(LogType::Error, "Input string is too short: abc, but want starts at -1"), 1u);

    EXPECT_EQ(StringHelper::EncodeString("abc", 3, 0), "");
    EXPECT_EQ(StringHelper::EncodeString("abc", 5, 0), "");
    EXPECT_EQ(log.Count(LogType::Error, "Input string is too short, abc"), 2u);
    EXPECT_EQ(StringHelper::EncodeString("abcd", 2, 9), "");
    EXPECT_EQ(log.Count(LogType::Error, "but want starts at 9"), 1u);
}

TEST(StringHelper, DecodingInputThatEncodingCannotProduceGivesNothing) {
    struct Case {
        const char* what;
        std::vector<std::string> strands;
        int n, s;
    };
    const Case cases[] = {
        {"start beyond the text", {"cfb", "dg", "ea"}, 3, 8},
        {"negative start", {"cfb", "dg", "ea"}, 3, -1},
        {"too few strands", {"cfb", "dg"}, 3, 2},
        {"too many strands", {"cf", "bd", "ge", "a"}, 3, 2},
        {"wrong strand lengths", {"c", "fbd", "gea"}, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        EXPECT_EQ(StringHelper::DecodeString(c.strands, c.n, c.s), "");
        EXPECT_EQ(log.Count(LogType::Error, "DecodeString failed: length"), 1u);
    }
    LogCapture log;
    EXPECT_EQ(StringHelper::DecodeString(std::string("cfbdgea"), 3, 8), "");
    EXPECT_EQ(log.Count(LogType::Error, "DecodeString failed: length 7, splitCount 3, startPos 8"), 1u);
}

TEST(StringHelper, StrandCountBelowOneIsMisuse) {
    for (int n : {0, -3}) {
        EXPECT_THROW(StringHelper::EncodeStringToArray("abcdef", n, 0), std::invalid_argument);
        EXPECT_THROW(StringHelper::EncodeString("abcdef", n, 0), std::invalid_argument);
        EXPECT_THROW(StringHelper::DecodeString(std::string("abcdef"), n, 0), std::invalid_argument);
        EXPECT_THROW(StringHelper::DecodeString(std::vector<std::string>{"abcdef"}, n, 0), std::invalid_argument);
    }
}

}  // namespace
