#include "engine/assets/Hash128.h"

#include <stdexcept>

namespace engine {

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

Hash128 Hash128::FromBytes(std::span<const std::uint8_t, 16> bytes) {
    Hash128 h;
    for (int w = 0; w < 4; ++w) {
        std::uint32_t v = 0;
        for (int b = 0; b < 4; ++b) v = (v << 8) | bytes[static_cast<std::size_t>(w * 4 + b)];
        h.m_words[static_cast<std::size_t>(w)] = v;
    }
    return h;
}

std::optional<Hash128> Hash128::TryParse(std::string_view hex) {
    if (hex.size() != 32) return std::nullopt;
    std::array<std::uint8_t, 16> bytes{};
    for (std::size_t i = 0; i < 16; ++i) {
        const int hi = HexValue(hex[2 * i]);
        const int lo = HexValue(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        bytes[i] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return FromBytes(bytes);
}

Hash128 Hash128::Parse(std::string_view hex) {
    if (auto h = TryParse(hex)) return *h;
    throw std::invalid_argument("not a 128-bit hash (32 hex digits): \"" + std::string(hex) + "\"");
}

std::uint32_t Hash128::Word(int index) const {
    if (index < 0 || index > 3) throw std::out_of_range("Hash128 word index " + std::to_string(index));
    return m_words[static_cast<std::size_t>(index)];
}

std::array<std::uint8_t, 16> Hash128::Bytes() const {
    std::array<std::uint8_t, 16> out{};
    for (std::size_t w = 0; w < 4; ++w)
        for (std::size_t b = 0; b < 4; ++b) out[w * 4 + b] = static_cast<std::uint8_t>(m_words[w] >> (24 - 8 * b));
    return out;
}

std::string Hash128::ToString() const {
    std::string out;
    AppendTo(out);
    return out;
}

void Hash128::AppendTo(std::string& out) const {
    static constexpr char digits[] = "0123456789abcdef";
    std::size_t at = out.size();
    out.resize(at + 32);
    for (std::uint8_t b : Bytes()) {
        out[at++] = digits[b >> 4];
        out[at++] = digits[b & 15];
    }
}

}  // namespace engine
