#pragma once
// The 128-bit decimal that binary writers and readers carry: a 96-bit magnitude (low, mid, high words) and a
// flags word holding the scale (power of ten to divide by, 0..28) in bits 16-23 and the sign in bit 31.

#include <cstdint>
#include <string>

namespace CustomDataStruct {

struct Decimal {
    std::uint32_t lo = 0;
    std::uint32_t mid = 0;
    std::uint32_t hi = 0;
    std::uint32_t flags = 0;

    static constexpr int MaxScale = 28;

    // Throws std::invalid_argument for a scale above 28.
    static Decimal FromParts(std::uint32_t lo, std::uint32_t mid, std::uint32_t hi, bool negative, int scale);
    // Throws std::invalid_argument when the flags word has bits outside the scale and sign, or a scale above 28.
    static Decimal FromBits(std::uint32_t lo, std::uint32_t mid, std::uint32_t hi, std::uint32_t flags);
    // The nearest decimal of at most 15 significant digits, trailing zeros dropped (1.5 is 15 with scale 1).
    // Throws std::overflow_error for NaN, infinities and magnitudes beyond the 96-bit range.
    static Decimal FromDouble(double value);

    int Scale() const { return static_cast<int>((flags >> 16) & 0xFF); }
    bool IsNegative() const { return (flags & 0x80000000u) != 0; }
    // Plain decimal text such as "-12.50" (the scale's digits are all written).
    std::string ToString() const;
    double ToDouble() const;

    friend bool operator==(const Decimal&, const Decimal&) = default;
};

}  // namespace CustomDataStruct
