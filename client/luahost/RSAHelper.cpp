#include "client/luahost/RSAHelper.h"

#include <stdexcept>

#include "client/luahost/BigInteger.h"
#include "engine/base/Utf.h"

namespace RSA {

namespace {

using velko::BigInteger;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// The "@"-separated entries, each trimmed; empty ones dropped.
std::vector<std::string_view> Entries(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('@', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view e = text.substr(start, end - start);
        while (!e.empty() && IsBlank(e.front())) e.remove_prefix(1);
        while (!e.empty() && IsBlank(e.back())) e.remove_suffix(1);
        if (!e.empty()) out.push_back(e);
        start = end + 1;
    }
    return out;
}

// The raw plain bytes of every entry, concatenated.
std::string DecryptBytes(std::string_view encryptString, const std::vector<std::uint8_t>& e,
                         const std::vector<std::uint8_t>& n) {
    const BigInteger exponent = BigInteger::FromBytes(e);
    const BigInteger modulus = BigInteger::FromBytes(n);
    std::string out;
    for (const std::string_view entry : Entries(encryptString)) {
        const std::vector<std::uint8_t> m = BigInteger::FromHex(entry).ModPow(exponent, modulus).ToBytes();
        out.append(m.begin(), m.end());
    }
    return out;
}

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

std::string RSAHelper::ToBase64(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t left = bytes.size() - i;
        const std::uint32_t v = (std::uint32_t{bytes[i]} << 16) | (left > 1 ? std::uint32_t{bytes[i + 1]} << 8 : 0) |
                                (left > 2 ? std::uint32_t{bytes[i + 2]} : 0);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += left > 1 ? kAlphabet[(v >> 6) & 63] : '=';
        out += left > 2 ? kAlphabet[v & 63] : '=';
    }
    return out;
}

std::vector<std::uint8_t> RSAHelper::FromBase64(std::string_view text) {
    std::string digits;
    digits.reserve(text.size());
    for (const char c : text)
        if (!IsBlank(c)) digits += c;
    if (digits.size() % 4 != 0) throw std::invalid_argument("not a Base64 text: its length is not a multiple of 4");
    std::vector<std::uint8_t> out;
    out.reserve(digits.size() / 4 * 3);
    for (std::size_t i = 0; i < digits.size(); i += 4) {
        const bool last = i + 4 == digits.size();
        int pad = 0;
        std::uint32_t v = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const char c = digits[i + k];
            int d = 0;
            if (c == '=' && last && k >= 2) {
                ++pad;
            } else {
                if (pad > 0) throw std::invalid_argument("not a Base64 text: data after padding");
                d = Base64Value(c);
                if (d < 0) throw std::invalid_argument("not a Base64 text: bad character");
            }
            v = (v << 6) | static_cast<std::uint32_t>(d);
        }
        out.push_back(static_cast<std::uint8_t>(v >> 16));
        if (pad < 2) out.push_back(static_cast<std::uint8_t>(v >> 8));
        if (pad < 1) out.push_back(static_cast<std::uint8_t>(v));
    }
    return out;
}

RSAKey RSAHelper::GetRASKey() { return GenerateKey(DWKEYSIZE, 65537); }

RSAKey RSAHelper::GenerateKey(int bits, std::uint32_t publicExponent) {
    if (publicExponent < 3 || publicExponent % 2 == 0) {
        throw std::invalid_argument("the public exponent must be odd and at least 3");
    }
    const velko::RsaKeyParts key = velko::GenerateRsaKey(bits, publicExponent);
    return RSAKey{ComponentKey(key.publicExponent, key.modulus), ComponentKey(key.privateExponent, key.modulus)};
}

std::string RSAHelper::ComponentKey(const std::vector<std::uint8_t>& b1, const std::vector<std::uint8_t>& b2) {
    std::vector<std::uint8_t> packed;
    packed.reserve(1 + b1.size() + b2.size());
    packed.push_back(static_cast<std::uint8_t>(b1.size() & 0xFF));
    packed.insert(packed.end(), b1.begin(), b1.end());
    packed.insert(packed.end(), b2.begin(), b2.end());
    return ToBase64(packed);
}

void RSAHelper::ResolveKey(std::string_view key, std::vector<std::uint8_t>& b1, std::vector<std::uint8_t>& b2) {
    const std::vector<std::uint8_t> packed = FromBase64(key);
    if (packed.empty()) throw std::invalid_argument("empty key text");
    const std::size_t n = packed[0];
    if (packed.size() < 1 + n) throw std::invalid_argument("key text shorter than its length byte says");
    b1.assign(packed.begin() + 1, packed.begin() + 1 + static_cast<std::ptrdiff_t>(n));
    b2.assign(packed.begin() + 1 + static_cast<std::ptrdiff_t>(n), packed.end());
}

bool RSAHelper::CheckSourceValidate(std::string_view source) { return engine::Utf16Length(source) < 118; }

std::string RSAHelper::EncryptString(std::string_view source, std::string_view key) {
    try {
        return EncryptStringOrThrow(source, key);
    } catch (const std::exception&) {
        return std::string(source);
    }
}

std::string RSAHelper::EncryptStringOrThrow(std::string_view source, std::string_view key) {
    if (!CheckSourceValidate(source)) throw std::invalid_argument("source string too long");
    std::vector<std::uint8_t> exponent;
    std::vector<std::uint8_t> modulus;
    ResolveKey(key, exponent, modulus);
    return EncryptString(source, exponent, modulus);
}

std::string RSAHelper::EncryptString(std::string_view source, const std::vector<std::uint8_t>& d,
                                     const std::vector<std::uint8_t>& n) {
    constexpr std::size_t kChunk = 128;
    const BigInteger exponent = BigInteger::FromBytes(d);
    const BigInteger modulus = BigInteger::FromBytes(n);
    const std::u16string units = engine::Utf8ToUtf16(source);
    std::string out;
    for (std::size_t i = 0; i < units.size(); i += kChunk) {
        // A pair cut in two becomes two replacement characters, as the platform's encoder does.
        const std::string chunk = engine::Utf16ToUtf8(std::u16string_view(units).substr(i, kChunk));
        const BigInteger m = BigInteger::FromBytes(reinterpret_cast<const std::uint8_t*>(chunk.data()), chunk.size());
        if (!out.empty()) out += '@';
        out += m.ModPow(exponent, modulus).ToHex();
    }
    return out;
}

std::string RSAHelper::DecryptString(std::string_view encryptString, std::string_view key) {
    try {
        std::vector<std::uint8_t> exponent;
        std::vector<std::uint8_t> modulus;
        ResolveKey(key, exponent, modulus);
        return DecryptString(encryptString, exponent, modulus);
    } catch (const std::exception&) {
        return std::string(encryptString);
    }
}

std::string RSAHelper::DecryptString(std::string_view encryptString, const std::vector<std::uint8_t>& e,
                                     const std::vector<std::uint8_t>& n) {
    const BigInteger exponent = BigInteger::FromBytes(e);
    const BigInteger modulus = BigInteger::FromBytes(n);
    std::string out;
    for (const std::string_view entry : Entries(encryptString)) {
        const std::vector<std::uint8_t> m = BigInteger::FromHex(entry).ModPow(exponent, modulus).ToBytes();
        out += engine::SanitizeUtf8(std::string_view(reinterpret_cast<const char*>(m.data()), m.size()));
    }
    return out;
}

std::optional<std::string> RSAHelper::TryDecryptString(std::string_view encryptString, std::string_view key) {
    try {
        std::vector<std::uint8_t> exponent;
        std::vector<std::uint8_t> modulus;
        ResolveKey(key, exponent, modulus);
        if (Entries(encryptString).empty()) return std::nullopt;
        return DecryptBytes(encryptString, exponent, modulus);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace RSA
