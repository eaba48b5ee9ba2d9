/*
 * Checks that a 128-bit hash survives the trip between its three forms: four 32-bit words, 16
 * bytes and 32 hex digits. All three share one order, with the first word's highest byte first, so
 * text, bytes and words can be compared directly. Malformed text must be refused by both parsing
 * calls, and the all-zero hash counts as not valid.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

#include "engine/assets/Hash128.h"

using engine::Hash128;

TEST(Hash128, TextFormRoundTripsAndKeepsWords) {
    struct Case {
        std::array<std::uint32_t, 4> words;
        const char* hex;
    };
    const Case cases[] = {
        {{0, 0, 0, 0}, "00000000000000000000000000000000"},
        {{0, 0, 0, 1}, "00000000000000000000000000000001"},
        {{0, 0, 0, 0xFFFFFFFF}, "000000000000000000000000ffffffff"},
        {{0x01234567, 0x89abcdef, 0xfedcba98, 0x76543210}, "0123456789abcdeffedcba9876543210"},
    };
    for (const Case& c : cases) {
        const Hash128 h(c.words[0], c.words[1], c.words[2], c.words[3]);
        EXPECT_EQ(h.ToString(), c.hex);
        // Parsing accepts upper-case digits, while ToString writes lower case.
        std::string upper = c.hex;
        std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char ch) { return std::toupper(ch); });
        EXPECT_EQ(Hash128::Parse(upper), h) << c.hex;
        EXPECT_EQ(Hash128::FromBytes(h.Bytes()), h);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(h.Word(i), c.words[static_cast<std::size_t>(i)]);
        // A single nonzero word is enough to be valid; the second row has just the last one set.
        EXPECT_EQ(h.IsValid(), (c.words != std::array<std::uint32_t, 4>{}));
    }
}

// Byte i holds the value i, so any swap shows up: bytes 0 to 3 must form word 0 as 0x00010203, not
// 0x03020100.
TEST(Hash128, BytesReadInTextOrder) {
    std::array<std::uint8_t, 16> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i);
    const Hash128 h = Hash128::FromBytes(bytes);
    EXPECT_EQ(h.ToString(), "000102030405060708090a0b0c0d0e0f");
    EXPECT_EQ(h.Word(0), 0x00010203u);
    EXPECT_EQ(h.Bytes(), bytes);
}

TEST(Hash128, EqualityIsOverAllWords) {
    const Hash128 a(1, 2, 3, 4);
    EXPECT_EQ(a, Hash128(1, 2, 3, 4));
    EXPECT_NE(a, Hash128(1, 2, 3, 5));
    EXPECT_NE(a, Hash128(0, 2, 3, 4));
    EXPECT_EQ(Hash128::Zero(), Hash128());
    EXPECT_FALSE(Hash128::Zero().IsValid());
    // Word indexes run from 0 to 3; 4 throws.
    EXPECT_THROW(a.Word(4), std::out_of_range);
}

TEST(Hash128, RejectsMalformedText) {
    const std::string cases[] = {
        "",
        std::string(31, '0'),
        std::string(33, '0'),
        "g" + std::string(31, '0'),
        " " + std::string(31, '0'),
        std::string(30, '0') + "0x",
    };
    // The last three texts have the right length of 32, so the characters themselves must cause
    // the refusal. TryParse reports it as an empty optional, Parse by throwing.
    for (const std::string& text : cases) {
        EXPECT_FALSE(Hash128::TryParse(text).has_value()) << "'" << text << "'";
        EXPECT_THROW(Hash128::Parse(text), std::invalid_argument) << "'" << text << "'";
    }
}
