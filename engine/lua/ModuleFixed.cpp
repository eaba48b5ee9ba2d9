#include "engine/lua/ModuleFixed.h"

#include <cmath>
#include <stdexcept>
#include <utility>

namespace engine::fixmath {

namespace {

// CORDIC works on 30 fraction bits (Q30) in 64-bit integers; these constants are rounded from the exact values.
constexpr int kCordicSteps = 31;
// atan(2^-i) in Q30.
constexpr std::int64_t kAtan[kCordicSteps] = {
    843314857, 497837829, 263043837, 133525159, 67021687, 33543516, 16775851, 8388437, 4194283, 2097149, 1048576,
    524288,    262144,    131072,    65536,     32768,    16384,    8192,     4096,    2048,    1024,    512,
    256,       128,       64,        32,        16,       8,        4,       2,       1,
};
constexpr std::int64_t kCordicGain = 652032874;    // prod 1/sqrt(1 + 2^-2i) in Q30
constexpr std::int64_t kPiQ30 = 3373259426;
constexpr std::int64_t kHalfPiQ30 = 1686629713;
// The range reduction runs on 40 fraction bits, so large angles keep their accuracy.
constexpr std::int64_t kPiQ40 = 3454217652358;
constexpr std::int64_t kTwoPiQ40 = 6908435304715;

// Signed right shift rounding to nearest, ties away from zero.
constexpr std::int64_t RoundShift(std::int64_t v, int bits) {
    const std::int64_t half = std::int64_t{1} << (bits - 1);
    return v >= 0 ? (v + half) >> bits : -((-v + half) >> bits);
}

// (cos, sin) of an angle given in Q16 radians, both in Q30.
std::pair<std::int64_t, std::int64_t> CosSinQ30(Fixed angle) {
    // Reduce to [-pi, pi] in Q40, then to Q30.
    std::int64_t a40 = (static_cast<std::int64_t>(angle.raw) * (std::int64_t{1} << 24)) % kTwoPiQ40;
    if (a40 > kPiQ40) a40 -= kTwoPiQ40;
    if (a40 < -kPiQ40) a40 += kTwoPiQ40;
    std::int64_t z = RoundShift(a40, 10);
    // CORDIC converges on [-pi/2, pi/2]; fold the outer half-planes in with a sign flip.
    bool flip = false;
    if (z > kHalfPiQ30) {
        z -= kPiQ30;
        flip = true;
    } else if (z < -kHalfPiQ30) {
        z += kPiQ30;
        flip = true;
    }
    std::int64_t x = kCordicGain, y = 0;
    for (int i = 0; i < kCordicSteps; ++i) {
        const std::int64_t dx = y >> i, dy = x >> i;
        if (z >= 0) {
            x -= dx;
            y += dy;
            z -= kAtan[i];
        } else {
            x += dx;
            y -= dy;
            z += kAtan[i];
        }
    }
    return flip ? std::pair{-x, -y} : std::pair{x, y};
}

Fixed FromQ30(std::int64_t v) { return Fixed::Saturate(RoundShift(v, 14)); }

// Unit-circle results never exceed one in magnitude, whatever the last bit of the iteration did.
Fixed ClampUnit(Fixed f) {
    if (f.raw > Fixed::kOne) return Fixed{Fixed::kOne};
    if (f.raw < -Fixed::kOne) return Fixed{-Fixed::kOne};
    return f;
}

std::uint64_t ISqrt(std::uint64_t n) {
    std::uint64_t root = 0;
    std::uint64_t bit = std::uint64_t{1} << 62;
    while (bit > n) bit >>= 2;
    while (bit != 0) {
        if (n >= root + bit) {
            n -= root + bit;
            root = (root >> 1) + bit;
        } else {
            root >>= 1;
        }
        bit >>= 2;
    }
    return root;
}

}  // namespace

Fixed Fixed::FromInteger(std::int64_t value) {
    if (value < -32768 || value > 32767) {
        throw std::out_of_range("integer " + std::to_string(value) + " is outside the fixed-point range");
    }
    return Fixed{static_cast<std::int32_t>(value * kOne)};
}

Fixed Fixed::FromDouble(double value) {
    if (!std::isfinite(value)) throw std::out_of_range("cannot make a fixed-point number from nan or infinity");
    const double r = std::round(value * 65536.0);  // halves away from zero
    if (r > static_cast<double>(kMaxRaw) || r < static_cast<double>(kMinRaw)) {
        throw std::out_of_range("number " + std::to_string(value) + " is outside the fixed-point range");
    }
    return Fixed{static_cast<std::int32_t>(r)};
}

std::string Fixed::ToString() const {
    const std::int64_t a = raw < 0 ? -static_cast<std::int64_t>(raw) : raw;
    std::string text = (raw < 0 ? "-" : "") + std::to_string(a >> 16);
    const std::int64_t frac = a & 0xFFFF;
    if (frac == 0) return text;
    // Fewest decimals whose value rounds back to this raw value; five always do, as half of 1e-5 is less than
    // half a raw step (2^-17).
    std::int64_t scale = 1;
    for (int digits = 1; digits <= 5; ++digits) {
        scale *= 10;
        const std::int64_t q = (frac * scale * 2 + 65536) / (2 * 65536);
        const std::int64_t back = (q * 65536 * 2 + scale) / (2 * scale);
        if (q < scale && back == frac) {
            std::string decimals = std::to_string(q);
            decimals.insert(0, static_cast<std::size_t>(digits) - decimals.size(), '0');
            return text + "." + decimals;
        }
    }
    throw std::logic_error("Fixed::ToString: no round-trip decimal");  // unreachable: five digits always fit
}

Fixed Add(Fixed a, Fixed b) { return Fixed::Saturate(std::int64_t{a.raw} + b.raw); }
Fixed Sub(Fixed a, Fixed b) { return Fixed::Saturate(std::int64_t{a.raw} - b.raw); }

Fixed Mul(Fixed a, Fixed b) { return Fixed::Saturate(RoundShift(std::int64_t{a.raw} * b.raw, 16)); }

Fixed Div(Fixed a, Fixed b) {
    if (b.raw == 0) throw std::domain_error("fixed-point division by zero");
    const std::int64_t num = std::int64_t{a.raw} * Fixed::kOne;
    const std::int64_t an = num < 0 ? -num : num;
    const std::int64_t ab = b.raw < 0 ? -std::int64_t{b.raw} : b.raw;
    const std::int64_t q = (2 * an + ab) / (2 * ab);
    return Fixed::Saturate((num < 0) != (b.raw < 0) ? -q : q);
}

Fixed Mod(Fixed a, Fixed b) {
    if (b.raw == 0) throw std::domain_error("fixed-point modulo by zero");
    std::int64_t r = std::int64_t{a.raw} % b.raw;
    if (r != 0 && ((r < 0) != (b.raw < 0))) r += b.raw;
    return Fixed::Saturate(r);
}

Fixed Neg(Fixed a) { return Fixed::Saturate(-std::int64_t{a.raw}); }
Fixed Abs(Fixed a) { return a.raw < 0 ? Neg(a) : a; }
Fixed Floor(Fixed a) { return Fixed{static_cast<std::int32_t>(a.raw & ~std::int32_t{0xFFFF})}; }
Fixed Ceil(Fixed a) { return Fixed::Saturate((std::int64_t{a.raw} + 0xFFFF) & ~std::int64_t{0xFFFF}); }

Fixed Sqrt(Fixed a) {
    if (a.raw < 0) throw std::domain_error("square root of a negative fixed-point number");
    const std::uint64_t n = static_cast<std::uint64_t>(a.raw) << 16;
    std::uint64_t r = ISqrt(n);
    if (n - r * r > r) ++r;  // round to nearest: n > (r + 1/2)^2
    return Fixed::Saturate(static_cast<std::int64_t>(r));
}

Fixed Sin(Fixed a) { return ClampUnit(FromQ30(CosSinQ30(a).second)); }
Fixed Cos(Fixed a) { return ClampUnit(FromQ30(CosSinQ30(a).first)); }

Fixed Atan2(Fixed y, Fixed x) {
    if (x.raw == 0 && y.raw == 0) return Fixed{};
    std::int64_t X = x.raw, Y = y.raw;
    // Scale both up together (the angle does not change) so the iteration keeps 30 bits of precision.
    while ((X < 0 ? -X : X) < (std::int64_t{1} << 29) && (Y < 0 ? -Y : Y) < (std::int64_t{1} << 29)) {
        X *= 2;
        Y *= 2;
    }
    // Vectoring converges for x > 0; the left half-plane is a rotation by pi away.
    std::int64_t z = 0;
    if (X < 0) {
        z = Y >= 0 ? kPiQ30 : -kPiQ30;
        X = -X;
        Y = -Y;
    }
    for (int i = 0; i < kCordicSteps; ++i) {
        const std::int64_t dx = Y >> i, dy = X >> i;
        if (Y > 0) {
            X += dx;
            Y -= dy;
            z += kAtan[i];
        } else {
            X -= dx;
            Y += dy;
            z -= kAtan[i];
        }
    }
    return FromQ30(z);
}

}  // namespace engine::fixmath
