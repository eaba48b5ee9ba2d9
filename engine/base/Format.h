#pragma once
// The system's composite formatter: "{index[,align][:spec]}" with "{{" and "}}" escapes.
// Numbers without a specifier print in their shortest round-trip form ("5" for 5.0, "0.1", "1E+20", "1.5E-07";
// positional up to 15 significant places for doubles, 7 for floats), booleans as "True"/"False", null as "".
// Specifiers: F/f[n] fixed (2 places by default), G/g[n] significant digits, R shortest; for integers also D[n]
// zero-padded and X/x[n] hex (64-bit two's complement for negatives). Text, booleans and null ignore the
// specifier. Fixed and significant-digit forms round the exact binary value, exact ties away from zero (0.125:F2
// is "0.13", 2.675:F2 is "2.67"). The sign of a negative floating value survives rounding to zero ("-0", "-0.00").
// NaN and infinities print "NaN", "Infinity", "-Infinity". Alignment pads with spaces to a width in UTF-16 units.
// No locale. An invalid format, a bad specifier or a missing argument throws FormatError.

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace engine {

class FormatError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// One argument: null, boolean, signed or unsigned integer, floating point or text.
class FormatValue {
public:
    using Storage = std::variant<std::monostate, bool, std::int64_t, std::uint64_t, double, std::string>;

    FormatValue() = default;
    FormatValue(std::nullptr_t) {}
    FormatValue(bool v) : m_value(v) {}
    template <class T>
        requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && std::is_signed_v<T>)
    FormatValue(T v) : m_value(static_cast<std::int64_t>(v)) {}
    template <class T>
        requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && std::is_unsigned_v<T>)
    FormatValue(T v) : m_value(static_cast<std::uint64_t>(v)) {}
    FormatValue(float v) : m_value(static_cast<double>(v)), m_single(true) {}
    FormatValue(double v) : m_value(v) {}
    FormatValue(const char* v) : m_value(v ? std::string(v) : std::string()) {}
    FormatValue(std::string_view v) : m_value(std::string(v)) {}
    FormatValue(std::string v) : m_value(std::move(v)) {}

    const Storage& Value() const { return m_value; }
    // A float argument prints in single-precision shortest form (1.1f -> "1.1").
    bool IsSingle() const { return m_single; }

private:
    Storage m_value;
    bool m_single = false;
};

std::string FormatArgs(std::string_view format, std::span<const FormatValue> args);

template <class... Args>
std::string Format(std::string_view format, const Args&... args) {
    const FormatValue values[] = {FormatValue(), FormatValue(args)...};
    return FormatArgs(format, std::span<const FormatValue>(values + 1, sizeof...(Args)));
}

// A single value as "{0}" prints it.
std::string ToText(const FormatValue& value);

}  // namespace engine
