/*
 * Expands composite format strings and turns single values into text. FormatArgs walks the string
 * once, copies literal characters, and hands the argument of a placeholder, with its specifier, to
 * FormatOne, which picks the integer or floating path by the stored variant type. Apart from the
 * plain decimal and hex integer forms, finite numbers become a Decimal, are rounded there where a
 * precision asks for it, and are laid out by General or Fixed. No state is shared between calls,
 * and errors leave as FormatError exceptions, so a partly built string is not returned.
 */
#include "engine/base/Format.h"

#include <bit>
#include <charconv>
#include <cmath>

#include "engine/base/Utf.h"

namespace engine {

namespace {

constexpr int kMaxPrecision = 99;
// The parser tests this limit and the next after adding a digit, so the running number stays below
// ten million and cannot overflow int.
constexpr int kMaxIndex = 999999;
constexpr int kMaxAlignment = 999999;
// Significant digits below which the shortest form of a number stays in positional notation.
constexpr int kDoublePrecision = 15;
constexpr int kSinglePrecision = 7;

// A decimal number 0.d1d2d3... x 10^scale. No leading or trailing zero digits; zero has no digits.
struct Decimal {
    // Kept even when digits is empty, which is how a negative value rounded to zero still prints
    // its minus sign.
    bool negative = false;
    std::string digits;
    // 123.45 is "12345" with scale 3, and 0.00012 is "12" with scale -3.
    int scale = 0;
};

// Scale counts from the front of the digits, so dropping zeros at the back leaves it valid. Zero
// is given scale 0 to have one form whatever it was rounded from.
void StripTrailingZeros(Decimal& d) {
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    if (d.digits.empty()) d.scale = 0;
}

// Parses to_chars output ("-1.2345e+07", "123.045", "0.00012") into digits and scale.
Decimal FromChars(std::string_view text) {
    Decimal d;
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-') {
        d.negative = true;
        ++i;
    }
    int pointPos = -1;
    int count = 0;  // digits seen, leading zeros included
    int leadingZeros = 0;
    bool seenNonZero = false;
    for (; i < text.size() && text[i] != 'e'; ++i) {
        const char c = text[i];
        if (c == '.') {
            pointPos = count;
            continue;
        }
        if (!seenNonZero && c == '0') {
            ++leadingZeros;
            ++count;
            continue;
        }
        seenNonZero = true;
        d.digits += c;
        ++count;
    }
    // Without a point, as in "1e+20", the point sits after the last digit.
    if (pointPos < 0) pointPos = count;
    int exponent = 0;
    if (i < text.size() && text[i] == 'e') {
        // from_chars does not accept a leading plus sign, so it is stepped over; a minus sign is
        // left for it to read.
        std::from_chars(text.data() + i + 1 + (text[i + 1] == '+' ? 1 : 0), text.data() + text.size(), exponent);
    }
    // "0.00012" has its point after 1 digit and 4 leading zeros, giving 1 - 4 + 0 = -3;
    // "-1.2345e+07" gives 1 - 0 + 7 = 8.
    d.scale = pointPos - leadingZeros + exponent;
    StripTrailingZeros(d);
    return d;
}

// Every digit of the exact binary value: a double is m * 2^e, which has exactly max(0, -e) decimal fraction
// digits once m is odd, so a fixed conversion to that many places loses nothing.
Decimal ExactDecimal(double v) {
    int e2 = 0;
    const double m = std::frexp(std::fabs(v), &e2);
    // Scaling by 2^53 makes the whole significand an integer, and dropping its trailing zero bits
    // makes it odd. For 0.125, frexp yields 0.5 and -2, e2 falls to -55 and rises by 52 to -3, so
    // three places are requested.
    auto mant = static_cast<std::uint64_t>(std::ldexp(m, 53));
    e2 -= 53;
    if (mant != 0) e2 += std::countr_zero(mant);
    const int fractionDigits = e2 < 0 ? -e2 : 0;
    // The extra 330 characters cover the 309 integer digits of the largest double plus sign and
    // point.
    std::string buf(static_cast<std::size_t>(fractionDigits) + 330, '\0');
    const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::fixed, fractionDigits);
    return FromChars(std::string_view(buf.data(), static_cast<std::size_t>(r.ptr - buf.data())));
}

// The fewest digits that read back as the same value (as a float when single).
Decimal ShortestDecimal(double v, bool single) {
    char buf[64];
    // Widening a float to double is exact, so the cast restores the original; treated as a double,
    // 1.1f would come out as 1.100000023841858.
    const auto r = single ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(v), std::chars_format::scientific)
                          : std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    return FromChars(std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)));
}

Decimal IntegerDecimal(std::uint64_t magnitude, bool negative) {
    Decimal d;
    d.negative = negative;
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, magnitude);
    d.digits.assign(buf, r.ptr);
    // Taken before the trailing zeros go: 1200 becomes "12" with scale 4.
    d.scale = static_cast<int>(d.digits.size());
    StripTrailingZeros(d);
    return d;
}

// Keeps `keep` leading digits, rounding half away from zero on the exact digits that follow.
void RoundDigits(Decimal& d, int keep) {
    if (keep >= static_cast<int>(d.digits.size())) return;
    // A negative count means the value is below a tenth of the last place, so it rounds to zero:
    // 0.001 to one place has scale -2 and asks for -1 digits.
    if (keep < 0) {
        d.digits.clear();
        d.scale = 0;
        return;
    }
    // One digit decides, because the digits after it can only push a 5 further above the half.
    const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') d.digits[static_cast<std::size_t>(i--)] = '0';
        if (i >= 0) {
            ++d.digits[static_cast<std::size_t>(i)];
        } else {
            // The carry ran past the first kept digit: 9.99 kept to one digit turns "9" into "0",
            // gains a 1 in front and scale 2, which reads as 10. With keep at 0, 0.75 becomes 1
            // the same way.
            d.digits.insert(d.digits.begin(), '1');
            ++d.scale;
        }
    }
    StripTrailingZeros(d);
}

// Reads zero outside the stored digits, which restores stripped trailing zeros and, for negative
// indexes, supplies the zeros between the point and the first digit.
char DigitAt(const Decimal& d, int index) {
    return index >= 0 && index < static_cast<int>(d.digits.size()) ? d.digits[static_cast<std::size_t>(index)] : '0';
}

void AppendExponent(std::string& out, int exponent, char expChar, int minDigits) {
    out += expChar;
    out += exponent < 0 ? '-' : '+';
    std::string digits = std::to_string(exponent < 0 ? -exponent : exponent);
    if (static_cast<int>(digits.size()) < minDigits) out.append(static_cast<std::size_t>(minDigits) - digits.size(), '0');
    out += digits;
}

// Positional when the decimal point falls within maxDigits of the first digit and the number is not below
// 0.0001; otherwise scientific with a signed two-digit exponent ("1E+20", "1.5E-07").
std::string General(const Decimal& d, int maxDigits, char expChar) {
    std::string out;
    if (d.negative) out += '-';
    if (d.digits.empty()) return out + '0';
    // 0.0001 has scale -3 and stays positional; 0.00001 has scale -4 and becomes 1E-05.
    if (d.scale > maxDigits || d.scale < -3) {
        out += d.digits[0];
        if (d.digits.size() > 1) {
            out += '.';
            out.append(d.digits, 1);
        }
        // Scale assumes the point before the first digit, while scientific form puts it after,
        // hence one less.
        AppendExponent(out, d.scale - 1, expChar, 2);
        return out;
    }
    if (d.scale <= 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-d.scale), '0');
        out += d.digits;
        return out;
    }
    for (int i = 0; i < d.scale; ++i) out += DigitAt(d, i);
    if (static_cast<int>(d.digits.size()) > d.scale) {
        out += '.';
        out.append(d.digits, static_cast<std::size_t>(d.scale));
    }
    return out;
}

std::string Fixed(Decimal d, int decimals) {
    // Keeps the places before the point plus the requested decimals. The layout must read scale
    // after this call, since a carry can move it: 9.999 to two places becomes "1" with scale 2 and
    // prints 10.00.
    RoundDigits(d, d.scale + decimals);
    std::string out;
    if (d.negative) out += '-';
    if (d.scale > 0 && !d.digits.empty()) {
        for (int i = 0; i < d.scale; ++i) out += DigitAt(d, i);
    } else {
        out += '0';
    }
    if (decimals > 0) {
        out += '.';
        // For 0.05 the scale is -1, so reading starts at index -1 and yields a zero, then the 5.
        const int start = d.digits.empty() ? 0 : d.scale;
        for (int i = 0; i < decimals; ++i) out += d.digits.empty() ? '0' : DigitAt(d, start + i);
    }
    return out;
}

struct Spec {
    char kind = 0;        // 0 when there is no specifier
    int precision = -1;   // -1 when not given
};

[[noreturn]] void ThrowBadSpec(std::string_view spec) {
    throw FormatError("Format specifier was invalid: \"" + std::string(spec) + "\"");
}

Spec ParseSpec(std::string_view text) {
    Spec s;
    if (text.empty()) return s;
    if (!((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z'))) ThrowBadSpec(text);
    s.kind = text[0];
    if (text.size() > 1) {
        // One letter and at most two digits keep the precision within 0 to 99.
        if (text.size() > 3) ThrowBadSpec(text);
        int p = 0;
        for (std::size_t i = 1; i < text.size(); ++i) {
            if (text[i] < '0' || text[i] > '9') ThrowBadSpec(text);
            p = p * 10 + (text[i] - '0');
        }
        s.precision = p;
    }
    return s;
}

std::string FormatFloating(double v, bool single, std::string_view specText) {
    // Parsed before the NaN and infinity tests, so a malformed specifier throws for those values
    // too; whether the letter is supported is decided in the switch, which they do not reach.
    const Spec spec = ParseSpec(specText);
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v < 0 ? "-Infinity" : "Infinity";
    switch (spec.kind) {
        case 0:
        case 'R':
        case 'r': {
            const Decimal d = ShortestDecimal(v, single);
            // The limit grows with the digit count, so a 17-digit whole number is written out
            // rather than switching to an exponent after 15.
            return General(d, std::max(static_cast<int>(d.digits.size()), single ? kSinglePrecision : kDoublePrecision),
                           'E');
        }
        case 'G':
        case 'g': {
            const char expChar = spec.kind == 'G' ? 'E' : 'e';
            if (spec.precision <= 0) {
                const Decimal d = ShortestDecimal(v, single);
                return General(d,
                               std::max(static_cast<int>(d.digits.size()), single ? kSinglePrecision : kDoublePrecision),
                               expChar);
            }
            Decimal d = ExactDecimal(v);
            RoundDigits(d, spec.precision);
            return General(d, spec.precision, expChar);
        }
        case 'F':
        case 'f':
            return Fixed(ExactDecimal(v), spec.precision < 0 ? 2 : spec.precision);
        default:
            ThrowBadSpec(specText);
    }
}

std::string Hex(std::uint64_t bits, bool upper, int minDigits) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, bits, 16);
    std::string digits(buf, r.ptr);
    if (upper)
        for (char& c : digits)
            if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
    if (static_cast<int>(digits.size()) < minDigits) digits.insert(0, static_cast<std::size_t>(minDigits) - digits.size(), '0');
    return digits;
}

// The decimal forms use magnitude and sign, while hex reads bits: -1 arrives as magnitude 1 with
// 64 set bits, and X prints sixteen F digits.
std::string FormatInteger(std::uint64_t magnitude, bool negative, std::uint64_t bits, std::string_view specText) {
    const Spec spec = ParseSpec(specText);
    switch (spec.kind) {
        case 0:
        case 'D':
        case 'd': {
            char buf[32];
            const auto r = std::to_chars(buf, buf + sizeof buf, magnitude);
            std::string digits(buf, r.ptr);
            // The width counts digits, and the sign is added afterwards: -5 with D3 is -005. An
            // absent precision is -1 and pads nothing.
            if (static_cast<int>(digits.size()) < spec.precision)
                digits.insert(0, static_cast<std::size_t>(spec.precision) - digits.size(), '0');
            return negative ? "-" + digits : digits;
        }
        case 'X':
        case 'x':
            return Hex(bits, spec.kind == 'X', spec.precision);
        case 'G':
        case 'g': {
            Decimal d = IntegerDecimal(magnitude, negative);
            // The largest 64-bit value has 20 digits, so without a precision nothing is rounded or
            // put in exponent form. With G2, 12345 is cut to "12" at scale 5, above the limit of
            // 2, and prints 1.2E+04.
            const int maxDigits = spec.precision <= 0 ? 20 : spec.precision;
            RoundDigits(d, maxDigits);
            if (d.digits.empty()) d.negative = false;
            return General(d, maxDigits, spec.kind == 'G' ? 'E' : 'e');
        }
        case 'F':
        case 'f':
            return Fixed(IntegerDecimal(magnitude, negative), spec.precision < 0 ? 2 : spec.precision);
        default:
            ThrowBadSpec(specText);
    }
}

std::string FormatOne(const FormatValue& value, std::string_view spec) {
    const auto& v = value.Value();
    if (std::holds_alternative<std::monostate>(v)) return {};
    if (const bool* b = std::get_if<bool>(&v)) return *b ? "True" : "False";
    if (const std::string* s = std::get_if<std::string>(&v)) return *s;
    if (const std::int64_t* i = std::get_if<std::int64_t>(&v)) {
        const std::uint64_t bits = static_cast<std::uint64_t>(*i);
        // Negating in unsigned arithmetic also works for the lowest int64 value, whose magnitude
        // does not fit the signed type.
        const std::uint64_t magnitude = *i < 0 ? ~bits + 1 : bits;
        return FormatInteger(magnitude, *i < 0, bits, spec);
    }
    if (const std::uint64_t* u = std::get_if<std::uint64_t>(&v)) return FormatInteger(*u, false, *u, spec);
    return FormatFloating(std::get<double>(v), value.IsSingle(), spec);
}

[[noreturn]] void ThrowAt(std::string_view format, std::size_t pos, const std::string& reason) {
    throw FormatError("Invalid format string \"" + std::string(format) + "\" at position " + std::to_string(pos) +
                      ": " + reason);
}

}  // namespace

std::string FormatArgs(std::string_view format, std::span<const FormatValue> args) {
    std::string out;
    out.reserve(format.size() + 16 * args.size());
    const std::size_t n = format.size();
    std::size_t i = 0;
    while (i < n) {
        const char c = format[i];
        if (c == '}') {
            if (i + 1 < n && format[i + 1] == '}') {
                out += '}';
                i += 2;
                continue;
            }
            ThrowAt(format, i, "unmatched '}' (write \"}}\" for a literal brace)");
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < n && format[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        // Remembered so that most errors inside the item report its opening brace, not the place
        // where scanning stopped.
        const std::size_t itemStart = i;
        ++i;
        if (i >= n || format[i] < '0' || format[i] > '9') ThrowAt(format, itemStart, "expected an argument index after '{'");
        int index = 0;
        while (i < n && format[i] >= '0' && format[i] <= '9') {
            index = index * 10 + (format[i] - '0');
            if (index > kMaxIndex) ThrowAt(format, itemStart, "argument index too large");
            ++i;
        }
        while (i < n && format[i] == ' ') ++i;
        int alignment = 0;
        if (i < n && format[i] == ',') {
            ++i;
            while (i < n && format[i] == ' ') ++i;
            bool left = false;
            if (i < n && format[i] == '-') {
                left = true;
                ++i;
            }
            if (i >= n || format[i] < '0' || format[i] > '9') ThrowAt(format, itemStart, "expected an alignment width after ','");
            while (i < n && format[i] >= '0' && format[i] <= '9') {
                alignment = alignment * 10 + (format[i] - '0');
                if (alignment > kMaxAlignment) ThrowAt(format, itemStart, "alignment too large");
                ++i;
            }
            while (i < n && format[i] == ' ') ++i;
            if (left) alignment = -alignment;
        }
        std::string_view spec;
        if (i < n && format[i] == ':') {
            // The specifier runs to the first closing brace, so it cannot contain an escaped one.
            // "{0:}" yields an empty view, the same as no specifier.
            const std::size_t specStart = ++i;
            while (i < n && format[i] != '}') {
                if (format[i] == '{') ThrowAt(format, i, "'{' inside a format specifier");
                ++i;
            }
            spec = format.substr(specStart, i - specStart);
        }
        if (i >= n || format[i] != '}') ThrowAt(format, itemStart, "unterminated format item (missing '}')");
        ++i;
        // Tested once the item is fully parsed, so a syntax error in it is reported ahead of a
        // missing argument.
        if (static_cast<std::size_t>(index) >= args.size())
            ThrowAt(format, itemStart, "argument index " + std::to_string(index) + " is not below the argument count " +
                                           std::to_string(args.size()));
        const std::string text = FormatOne(args[static_cast<std::size_t>(index)], spec);
        const std::size_t width = static_cast<std::size_t>(alignment < 0 ? -alignment : alignment);
        // Width 0 skips the count and takes the plain append below, since 0 >= 0. Text longer than
        // its width is kept whole; "ab" in "{0,5}" gets three spaces in front.
        const std::size_t length = width == 0 ? 0 : Utf16Length(text);
        if (length >= width) {
            out += text;
        } else if (alignment > 0) {
            out.append(width - length, ' ');
            out += text;
        } else {
            out += text;
            out.append(width - length, ' ');
        }
    }
    return out;
}

std::string ToText(const FormatValue& value) { return FormatOne(value, {}); }

}  // namespace engine
