#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "client/core/buffers/DataUtils.h"

namespace {

using velko::DataUtils;

std::vector<std::uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

TEST(DataUtilsTest, HttpGetInfoKeepsTheFirstValueOfEachKey) {
    const struct {
        const char* query;
        DataUtils::QueryTable table;
    } cases[] = {
        {"a=1&b=2&a=3&c", {{"a", "1"}, {"b", "2"}}},
        {"x=1=2", {{"x", "1"}}},
        {"=v&k=", {{"", "v"}, {"k", ""}}},
        {"p=%20+q", {{"p", "%20+q"}}},
        {"&&", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        const auto table = DataUtils::HttpGetInfo(c.query);
        ASSERT_TRUE(table.has_value());
        EXPECT_EQ(*table, c.table);
    }
    EXPECT_FALSE(DataUtils::HttpGetInfo("").has_value());
}

TEST(DataUtilsTest, BytesToStringDecodesAndTrimsWhiteSpace) {
    const struct {
        std::string bytes;
        std::string text;
    } cases[] = {
        {"  hi there\t\r\n", "hi there"},
        {"\xE3\x80\x80\xE4\xB8\xAD\xC2\xA0", "\xE4\xB8\xAD"},  // ideographic and no-break spaces
        {"\xE2\x80\x8A x \xE2\x80\xA8", "x"},
        {"a\xFF", "a\xEF\xBF\xBD"},  // a malformed byte becomes U+FFFD
        {" \n ", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(DataUtils::BytesToString(Bytes(c.bytes)), c.text);
    }
}

TEST(DataUtilsTest, StringToBytesIsUtf8) {
    EXPECT_EQ(DataUtils::StringToUTFBytes("h\xC3\xA9"), (std::vector<std::uint8_t>{0x68, 0xC3, 0xA9}));
    EXPECT_EQ(DataUtils::StringToBytes("h\xC3\xA9"), DataUtils::StringToUTFBytes("h\xC3\xA9"));
}

TEST(DataUtilsTest, CopyBytesChecksRangesFirst) {
    std::vector<std::uint8_t> dst(4, 0);
    const std::vector<std::uint8_t> src{1, 2, 3};
    DataUtils::CopyBytes(dst, 1, src, 1, 2);
    EXPECT_EQ(dst, (std::vector<std::uint8_t>{0, 2, 3, 0}));
    EXPECT_THROW(DataUtils::CopyBytes(dst, 3, src, 0, 2), std::out_of_range);
    EXPECT_THROW(DataUtils::CopyBytes(dst, 0, src, 2, 2), std::out_of_range);
    EXPECT_THROW(DataUtils::CopyBytes(dst, 0, src, 0, -1), std::out_of_range);
    EXPECT_EQ(dst, (std::vector<std::uint8_t>{0, 2, 3, 0}));
}

}  // namespace
