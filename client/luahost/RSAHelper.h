#pragma once
// Textbook RSA over texts, with keys packed as one Base64 text: [n][A: n bytes][B: the rest], A the exponent and B
// the modulus, both unsigned big-endian.
//
//   RSA::RSAKey key = RSA::RSAHelper::GetRASKey();
//   std::string sealed = RSA::RSAHelper::EncryptString("abc", key.PrivateKey);   // m^d mod n, upper-case hex
//   std::string plain = RSA::RSAHelper::DecryptString(sealed, key.PublicKey);    // "abc"
//
// The text operations never throw: on any error they answer their input unchanged. A check that must fail closed
// uses TryDecryptString, which answers nothing on any error. "Characters" are UTF-16 code units.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace RSA {

struct RSAKey {
    std::string PublicKey;   // exponent E and the modulus
    std::string PrivateKey;  // exponent D and the same modulus
};

class RSAHelper {
public:
    RSAHelper() = delete;

    static constexpr int DWKEYSIZE = 1024;

    // A new DWKEYSIZE-bit key pair (public exponent 65537).
    static RSAKey GetRASKey();
    // A new key pair with the given bit size and public exponent; throws std::runtime_error when the generator
    // fails and std::invalid_argument for an even or too small exponent.
    static RSAKey GenerateKey(int bits, std::uint32_t publicExponent);

    static std::string ComponentKey(const std::vector<std::uint8_t>& b1, const std::vector<std::uint8_t>& b2);
    // Throws std::invalid_argument for a text that is not Base64 or too short for its length byte.
    static void ResolveKey(std::string_view key, std::vector<std::uint8_t>& b1, std::vector<std::uint8_t>& b2);

    // True when the text is short enough for one block (fewer than 118 characters).
    static bool CheckSourceValidate(std::string_view source);

    static std::string EncryptString(std::string_view source, std::string_view key);
    // Throws on an arithmetic failure (a zero modulus).
    static std::string EncryptString(std::string_view source, const std::vector<std::uint8_t>& d,
                                     const std::vector<std::uint8_t>& n);
    static std::string DecryptString(std::string_view encryptString, std::string_view key);
    // Throws std::invalid_argument for an entry that is not hexadecimal.
    static std::string DecryptString(std::string_view encryptString, const std::vector<std::uint8_t>& e,
                                     const std::vector<std::uint8_t>& n);

    // ---- native only ----

    // DecryptString's bytes, or nothing on any error (bad key text, bad entry, no entry at all).
    static std::optional<std::string> TryDecryptString(std::string_view encryptString, std::string_view key);
    // EncryptString that throws instead of answering its input (for signing tools).
    static std::string EncryptStringOrThrow(std::string_view source, std::string_view key);

    static std::string ToBase64(const std::vector<std::uint8_t>& bytes);
    // Standard alphabet with padding; white space is skipped. Throws std::invalid_argument.
    static std::vector<std::uint8_t> FromBase64(std::string_view text);
};

}  // namespace RSA
