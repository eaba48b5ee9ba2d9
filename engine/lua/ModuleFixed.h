#pragma once
// Deterministic 16.16 fixed-point arithmetic behind the "fixmath" Lua module. Integer operations only, so the
// same inputs give the same raw results on every machine and compiler.
//
// Overflow rule: every result that does not fit saturates to Fixed::Max / Fixed::Min (about +-32768).
// Rounding: to nearest, ties away from zero (products, quotients, conversions, sqrt, trig results).

#include <compare>
#include <cstdint>
#include <string>

namespace engine::fixmath {

struct Fixed {
    std::int32_t raw = 0;

    static constexpr std::int32_t kOne = 1 << 16;
    static constexpr std::int32_t kMaxRaw = INT32_MAX;
    static constexpr std::int32_t kMinRaw = INT32_MIN;

    static constexpr Fixed FromRaw(std::int32_t r) { return Fixed{r}; }
    // Raw value from a wider intermediate, saturated.
    static constexpr Fixed Saturate(std::int64_t r) {
        return Fixed{r > kMaxRaw ? kMaxRaw : r < kMinRaw ? kMinRaw : static_cast<std::int32_t>(r)};
    }
    // Throws std::out_of_range when the value does not fit (construction is not saturated: it is a bug).
    static Fixed FromInteger(std::int64_t value);
    // Nearest raw value; throws std::out_of_range for NaN, infinities and values outside the range.
    static Fixed FromDouble(double value);

    // Exact: every raw value is a double.
    double ToDouble() const { return raw / 65536.0; }
    // The shortest decimal text that reads back to the same raw value ("0.1", "-2.5", "3").
    std::string ToString() const;

    friend constexpr bool operator==(Fixed a, Fixed b) = default;
    friend constexpr auto operator<=>(Fixed a, Fixed b) = default;
};

Fixed Add(Fixed a, Fixed b);
Fixed Sub(Fixed a, Fixed b);
Fixed Mul(Fixed a, Fixed b);
// Throws std::domain_error on division by zero.
Fixed Div(Fixed a, Fixed b);
// Floored modulo, as Lua's % (the result has the sign of b); throws std::domain_error when b is zero.
Fixed Mod(Fixed a, Fixed b);
Fixed Neg(Fixed a);
Fixed Abs(Fixed a);
Fixed Floor(Fixed a);
Fixed Ceil(Fixed a);
// Throws std::domain_error for a negative argument.
Fixed Sqrt(Fixed a);
// Angles in radians. Computed by CORDIC on 30 fraction bits, then rounded.
Fixed Sin(Fixed a);
Fixed Cos(Fixed a);
// In [-pi, pi]; atan2(0, 0) is 0.
Fixed Atan2(Fixed y, Fixed x);

// pi rounded to 16.16.
inline constexpr Fixed kPi{205887};

}  // namespace engine::fixmath
