/*
 * Checks the packer's encoder against the decoder the client uses, by encoding known bytes,
 * decoding them and comparing. It covers explicit keys and fillers as well as keys derived by the
 * encoder itself. A last case compares the MD5 helper with published digests.
 */
#include <gtest/gtest.h>

#include "app/bundletool/Encoding.h"
#include "client/core/utility/GameUtility.h"
#include "engine/base/Debug.h"

namespace {

// The factor 37 is odd, so the values repeat only after 256 bytes: 11, 48, 85 and so on. A shifted
// or swapped byte therefore shows up in a comparison.
std::vector<std::uint8_t> Pattern(std::size_t n) {
    std::vector<std::uint8_t> v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<std::uint8_t>(i * 37 + 11);
    return v;
}

}  // namespace

TEST(Stategy1Encoding, IsTheExactInverseOfTheClientDecoder) {
    const std::array<std::uint8_t, 10> key{0x00, 0xFF, 0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80};
    // The sizes sit on both sides of the ten-byte key length, where repeating the key begins to
    // matter.
    const std::size_t sizes[] = {0, 1, 9, 10, 11, 4096};
    const std::size_t fillers[] = {0, 1, 17};
    for (std::size_t size : sizes) {
        for (std::size_t filler : fillers) {
            const auto plain = Pattern(size);
            const std::vector<std::uint8_t> pad(filler, 0xAB);
            const auto encoded = bundletool::EncodeStategy1(plain, key, pad);
            EXPECT_EQ(encoded.size(), 16 + filler + size);
            const auto decoded = velko::GameUtility::DecodeStategy1(encoded);
            ASSERT_TRUE(decoded.has_value()) << size << "/" << filler;
            EXPECT_EQ(*decoded, plain) << size << "/" << filler;
        }
    }
}

TEST(Stategy1Encoding, KeyRepeatsEveryTenBytes) {
    const std::array<std::uint8_t, 10> key{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    // Zero bytes encode to the key bytes themselves, and with no filler the payload starts at
    // offset 16.
    const std::vector<std::uint8_t> zeros(12, 0);
    const auto encoded = bundletool::EncodeStategy1(zeros, key, {});
    EXPECT_EQ(encoded[16 + 10], 1);  // byte 10 takes key byte 0 again
    EXPECT_EQ(encoded[16 + 11], 2);
    EXPECT_EQ(encoded[0], 1);
    EXPECT_EQ(encoded[1], 0);
}

TEST(Stategy1Encoding, DerivedKeysAreRepeatableAndDecode) {
    const auto plain = Pattern(1000);
    const auto a = bundletool::EncodeStategy1(plain);
    EXPECT_EQ(a, bundletool::EncodeStategy1(plain));
    // The payload is the tail of the file, so counting back from the end finds it whatever the
    // filler length.
    EXPECT_NE(std::vector<std::uint8_t>(a.end() - 1000, a.end()), plain);
    EXPECT_EQ(velko::GameUtility::DecodeAB(a, velko::AB_COMPRESS_TYPE::STATEGY1), plain);
}

TEST(Md5, MatchesKnownDigests) {
    const std::pair<std::string, const char*> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    };
    for (const auto& [text, hex] : cases)
        EXPECT_EQ(bundletool::Md5Hash({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}).ToString(), hex);
}
