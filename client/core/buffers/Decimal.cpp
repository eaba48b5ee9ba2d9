#include "client/core/buffers/Decimal.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace CustomDataStruct {
namespace {

// 96-bit magnitude held as three 32-bit words, low first; small helpers for the decimal conversions.
struct U96 {
    std::uint32_t w[3] = {0, 0, 0};

    bool IsZero() const { return w[0] == 0 && w[1] == 0 && w[2] == 0; }

    // Multiplies by a small factor; answers false on overflow (the value is then unusable).
    bool MulSmall(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (std::uint32_t& word : w) {
            const std::uint64_t v = static_cast<std::uint64_t>(word) * factor + carry;
            word = static_cast<std::uint32_t>(v);
            carry = v >> 32;
        }
        return carry == 0;
    }

    // Divides by a small divisor and answers the remainder.
    std::uint32_t DivSmall(std::uint32_t divisor) {
        std::uint64_t rem = 0;
        for (int i = 2; i >= 0; --i) {
            const std::uint64_t cur = (rem << 32) | w[i];
            w[i] = static_cast<std::uint32_t>(cur / divisor);
            rem = cur % divisor;
        }
        return static_cast<std::uint32_t>(rem);
    }
};

}  // namespace

Decimal Decimal::FromParts(std::uint32_t lo, std::uint32_t mid, std::uint32_t hi, bool negative, int scale) {
    if (scale < 0 || scale > MaxScale) throw std::invalid_argument("Decimal scale must be between 0 and 28.");
    Decimal d;
    d.lo = lo;
    d.mid = mid;
    d.hi = hi;
    d.flags = (static_cast<std::uint32_t>(scale) << 16) | (negative ? 0x80000000u : 0u);
    return d;
}

Decimal Decimal::FromBits(std::uint32_t lo, std::uint32_t mid, std::uint32_t hi, std::uint32_t flags) {
    if ((flags & 0x7F00FFFFu) != 0 || ((flags >> 16) & 0xFF) > MaxScale)
        throw std::invalid_argument("Decimal bits are not valid.");
    Decimal d;
    d.lo = lo;
    d.mid = mid;
    d.hi = hi;
    d.flags = flags;
    return d;
}

Decimal Decimal::FromDouble(double value) {
    if (!std::isfinite(value))
        throw std::overflow_error("Value was either too large or too small for a Decimal.");
    if (value == 0.0) return Decimal{};
    const bool negative = value < 0;
    // 15 significant digits, correctly rounded by the C library: "d.dddddddddddddde+XX".
    char text[40];
    std::snprintf(text, sizeof text, "%.14e", negative ? -value : value);
    std::uint64_t digits = 0;
    const char* p = text;
    for (; *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') digits = digits * 10 + static_cast<std::uint64_t>(*p - '0');
    int power = std::atoi(p + 1) - 14;
    while (digits % 10 == 0) {
        digits /= 10;
        ++power;
    }
    if (power > 28) throw std::overflow_error("Value was either too large or too small for a Decimal.");
    int scale = 0;
    if (power < 0) {
        scale = -power;
        // Too many fractional digits for the type: round the excess away, half away from zero.
        while (scale > MaxScale) {
            const std::uint64_t rem = digits % 10;
            digits = digits / 10 + (rem >= 5 ? 1 : 0);
            --scale;
        }
        if (digits == 0) return Decimal{};
        while (scale > 0 && digits % 10 == 0) {
            digits /= 10;
            --scale;
        }
    }
    U96 m;
    m.w[0] = static_cast<std::uint32_t>(digits);
    m.w[1] = static_cast<std::uint32_t>(digits >> 32);
    for (int i = 0; i < power; ++i)
        if (!m.MulSmall(10)) throw std::overflow_error("Value was either too large or too small for a Decimal.");
    return FromParts(m.w[0], m.w[1], m.w[2], negative, scale);
}

std::string Decimal::ToString() const {
    U96 m;
    m.w[0] = lo;
    m.w[1] = mid;
    m.w[2] = hi;
    // Digits come out lowest first; 29 digits hold any 96-bit value, plus a leading zero before the point.
    char reversed[40];
    int count = 0;
    do {
        reversed[count++] = static_cast<char>('0' + m.DivSmall(10));
    } while (!m.IsZero());
    const int scale = Scale();
    while (count <= scale) reversed[count++] = '0';
    std::string text;
    text.reserve(static_cast<std::size_t>(count) + 2);
    if (IsNegative()) text.push_back('-');
    for (int i = count - 1; i >= 0; --i) {
        text.push_back(reversed[i]);
        if (i == scale && scale > 0) text.push_back('.');
    }
    return text;
}

double Decimal::ToDouble() const {
    return std::strtod(ToString().c_str(), nullptr);
}

}  // namespace CustomDataStruct
