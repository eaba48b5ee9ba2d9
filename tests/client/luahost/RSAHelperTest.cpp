// RSAHelper's text forms and key packing, with a generated key and with tiny hand-made keys whose results are
// known exactly.

#include <gtest/gtest.h>

#include <regex>

#include "client/luahost/RSAHelper.h"

namespace {

using RSA::RSAHelper;
using Bytes = std::vector<std::uint8_t>;

const RSA::RSAKey& Key() {
    static const RSA::RSAKey key = RSAHelper::GenerateKey(RSAHelper::DWKEYSIZE, 17);
    return key;
}

TEST(RSAHelper, KeysPackExponentAndModulus) {
    const RSA::RSAKey key = Key();
    EXPECT_EQ(key.PublicKey.size(), 176u);  // [1][e: 1 byte][n: 128 bytes]
    Bytes e, n, d, n2;
    RSAHelper::ResolveKey(key.PublicKey, e, n);
    RSAHelper::ResolveKey(key.PrivateKey, d, n2);
    EXPECT_EQ(e, Bytes{17});
    EXPECT_EQ(n.size(), 128u);
    EXPECT_EQ(n, n2);

    const Bytes exponents[] = {{}, {1}, Bytes(255, 0xAB)};
    for (const Bytes& a : exponents) {
        Bytes b1, b2;
        RSAHelper::ResolveKey(RSAHelper::ComponentKey(a, {9, 8, 7}), b1, b2);
        EXPECT_EQ(b1, a);
        EXPECT_EQ(b2, (Bytes{9, 8, 7}));
    }
    Bytes b1, b2;
    EXPECT_THROW(RSAHelper::ResolveKey("not base64!", b1, b2), std::invalid_argument);
    EXPECT_THROW(RSAHelper::ResolveKey(RSAHelper::ToBase64({5, 1, 2}), b1, b2), std::invalid_argument);
}

TEST(RSAHelper, TextsRoundTripUnderThePairAndFailOpenOnBadInput) {
    const RSA::RSAKey key = Key();
    for (const std::string text : {"0123456789abcdef0123456789abcdef", "\xE4\xBD\xA0\xE5\xA5\xBD, world", "x"}) {
        const std::string sealed = RSAHelper::EncryptString(text, key.PrivateKey);
        EXPECT_TRUE(std::regex_match(sealed, std::regex("[1-9A-F][0-9A-F]*"))) << sealed;
        EXPECT_EQ(RSAHelper::DecryptString(sealed, key.PublicKey), text);
    }
    const std::string longest(117, 'a');
    const std::string tooLong(118, 'a');
    EXPECT_EQ(RSAHelper::EncryptString(longest, key.PrivateKey).find('@'), std::string::npos);
    EXPECT_NE(RSAHelper::EncryptString(longest, key.PrivateKey), longest);
    EXPECT_EQ(RSAHelper::EncryptString(tooLong, key.PrivateKey), tooLong);
    EXPECT_TRUE(RSAHelper::CheckSourceValidate(longest));
    EXPECT_FALSE(RSAHelper::CheckSourceValidate(tooLong));
    // Characters are UTF-16 units: 117 three-byte characters are one block.
    std::string wide;
    for (int i = 0; i < 117; ++i) wide += "\xE4\xBD\xA0";
    EXPECT_TRUE(RSAHelper::CheckSourceValidate(wide));

    EXPECT_EQ(RSAHelper::DecryptString("ABC", "%%%"), "ABC");
    EXPECT_EQ(RSAHelper::EncryptString("abc", "%%%"), "abc");
    EXPECT_EQ(RSAHelper::DecryptString("XYZ", key.PublicKey), "XYZ");
}

// With e = d = 1 the operations are the identity on the numbers, so the exact text forms show.
TEST(RSAHelper, TextFormsWithAnIdentityKey) {
    const Bytes one{1};
    const Bytes modulus{1, 0, 0, 0, 0};
    struct Case {
        std::string plain;
        std::string sealed;
    };
    const Case cases[] = {
        {"A", "41"},
        {"\x01" "A", "141"},  // no leading zero digit, though the number takes whole bytes
        {"ab", "6162"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RSAHelper::EncryptString(c.plain, one, modulus), c.sealed) << c.plain;
        EXPECT_EQ(RSAHelper::DecryptString(c.sealed, one, modulus), c.plain) << c.sealed;
    }
    // Entries: split on "@", blanks around them and empty ones ignored, either letter case.
    EXPECT_EQ(RSAHelper::DecryptString(" 41 @@ 6162\t@\n", one, modulus), "Aab");
    EXPECT_EQ(RSAHelper::DecryptString("6a6B", one, modulus), "jk");
    // 128 characters make one chunk, the rest another.
    const std::string text = std::string(128, 'a') + "b";
    const std::string sealed = RSAHelper::EncryptString(text, one, Bytes(130, 0xFF));
    EXPECT_EQ(std::count(sealed.begin(), sealed.end(), '@'), 1);
    EXPECT_EQ(sealed.substr(sealed.find('@') + 1), "62");

    const std::string key = RSAHelper::ComponentKey(one, modulus);
    // The check fails closed on any fault; the public operation answers its input (or nothing for no entry).
    struct Bad {
        const char* text;
        const char* publicResult;
    };
    const Bad bad[] = {{"-41", "-41"}, {"41G", "41G"}, {"0x41", "0x41"}, {"4 1", "4 1"}, {"   ", ""}, {"@", ""}};
    for (const Bad& b : bad) {
        EXPECT_FALSE(RSAHelper::TryDecryptString(b.text, key)) << b.text;
        EXPECT_EQ(RSAHelper::DecryptString(b.text, key), b.publicResult) << b.text;
    }
    EXPECT_EQ(RSAHelper::TryDecryptString("41@42", key), "AB");
    EXPECT_FALSE(RSAHelper::TryDecryptString("41", "%%%"));
    EXPECT_FALSE(RSAHelper::TryDecryptString("41", RSAHelper::ComponentKey(one, {0})));
}

}  // namespace
