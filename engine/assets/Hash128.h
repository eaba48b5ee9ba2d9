#pragma once
// A 128-bit hash: bundle content hashes in the manifest and the versions of the bundle cache.
// Four 32-bit words; the text form is 32 lower-case hex digits, the words in order, each most significant digit
// first (so an MD5 digest keeps its usual spelling and the cache's version v, Hash128(0, 0, 0, v), ends in v).
// The all-zero hash stands for "no hash".

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

class Hash128 {
public:
    constexpr Hash128() = default;
    constexpr Hash128(std::uint32_t u0, std::uint32_t u1, std::uint32_t u2, std::uint32_t u3) : m_words{u0, u1, u2, u3} {}

    static constexpr Hash128 Zero() { return {}; }
    // The 16 bytes in text order (an MD5 digest as computed).
    static Hash128 FromBytes(std::span<const std::uint8_t, 16> bytes);
    // Exactly 32 hex digits, either case; anything else gives none.
    static std::optional<Hash128> TryParse(std::string_view hex);
    // As TryParse; std::invalid_argument naming the text otherwise.
    static Hash128 Parse(std::string_view hex);

    // Not the all-zero hash.
    constexpr bool IsValid() const { return (m_words[0] | m_words[1] | m_words[2] | m_words[3]) != 0; }
    // Word 0..3; std::out_of_range otherwise.
    std::uint32_t Word(int index) const;
    std::array<std::uint8_t, 16> Bytes() const;
    std::string ToString() const;
    // The same 32 digits added to the end of `out`.
    void AppendTo(std::string& out) const;

    constexpr bool operator==(const Hash128&) const = default;
    constexpr auto operator<=>(const Hash128&) const = default;

private:
    std::array<std::uint32_t, 4> m_words{};
};

}  // namespace engine

template <>
struct std::hash<engine::Hash128> {
    std::size_t operator()(const engine::Hash128& h) const noexcept {
        std::size_t seed = 0;
        for (int i = 0; i < 4; ++i) seed = seed * 1000003u ^ std::hash<std::uint32_t>()(h.Word(i));
        return seed;
    }
};
