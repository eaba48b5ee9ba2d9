#include "engine/base/Utf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Utf, Utf8ToUtf16ReplacesIllFormedSequences) {
    struct Case {
        std::string utf8;
        std::u16string utf16;
    };
    const std::vector<Case> cases = {
        {"", u""},
        {"abc", u"abc"},
        {"\xC3\xA9\xE4\xB8\xAD", u"\u00E9\u4E2D"},
        {"\xF0\x9F\x98\x80!", u"\U0001F600!"},
        {"a\xFF" "b", u"a\uFFFDb"},
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                    // overlong '/'
        {"\xE0\x80\x80", u"\uFFFD\uFFFD\uFFFD"},          // overlong NUL
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},          // an encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
        {"\xE4\xB8" "A", u"\uFFFDA"},                      // truncated, then a new character
        {"x\xF0\x9F\x98", u"x\uFFFD"},                     // truncated at the end
        {"\x80\xBF", u"\uFFFD\uFFFD"},                     // stray continuation bytes
        {"\xEF\xBF\xBD", u"\uFFFD"},                       // a genuine replacement character
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.utf8));
        EXPECT_EQ(engine::Utf8ToUtf16(c.utf8), c.utf16);
        EXPECT_EQ(engine::Utf16Length(c.utf8), c.utf16.size());
        // Well-formed input survives the round trip unchanged; ill-formed input becomes its sanitized form.
        EXPECT_EQ(engine::Utf16ToUtf8(c.utf16), engine::SanitizeUtf8(c.utf8));
        EXPECT_EQ(engine::IsValidUtf8(c.utf8), c.utf16.find(u'\uFFFD') == std::u16string::npos || c.utf8 == "\xEF\xBF\xBD");
    }
}

TEST(Utf, Utf16ToUtf8ReplacesLoneSurrogates) {
    struct Case {
        std::u16string utf16;
        std::string utf8;
    };
    const std::vector<Case> cases = {
        {u"\U0001F600", "\xF0\x9F\x98\x80"},
        {std::u16string{char16_t(0xD83D)}, "\xEF\xBF\xBD"},
        {std::u16string{char16_t(0xDE00), char16_t(0xD83D)}, "\xEF\xBF\xBD\xEF\xBF\xBD"},  // pair in the wrong order
        {std::u16string{char16_t(0xD83D), u'a'}, "\xEF\xBF\xBD" "a"},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::Utf16ToUtf8(c.utf16), c.utf8);
    EXPECT_EQ(engine::CombineSurrogates(engine::HighSurrogateOf(0x1F600), engine::LowSurrogateOf(0x1F600)), 0x1F600u);
}

TEST(Utf, TextBytesHonourByteOrderMarks) {
    struct Case {
        std::string bytes;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"\xEF\xBB\xBFhi", "hi"},
        {"hi", "hi"},
        {std::string("\xFF\xFEh\0\x2D\x4E", 6), "h\xE4\xB8\xAD"},
        {std::string("\xFE\xFF\0h\x4E\x2D", 6), "h\xE4\xB8\xAD"},
        {std::string("\xFF\xFEh\0i", 5), "h\xEF\xBF\xBD"},  // odd trailing byte
        {"\xEF\xBB\xBF\xFF", "\xEF\xBF\xBD"},
        {"\xEF\xBB", "\xEF\xBF\xBD"},  // a broken BOM is just bad text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.bytes));
        EXPECT_EQ(engine::DecodeTextBytes(c.bytes), c.text);
    }
    EXPECT_EQ(engine::StripUtf8Bom("\xEF\xBB\xBF\xEF\xBB\xBFx"), "\xEF\xBB\xBFx");  // only one mark is dropped
}

}  // namespace
