/*
 * Conversions meet at single code points: NextCodePoint decodes UTF-8 and AppendUtf8 and
 * AppendUtf16 encode, and the whole-text functions are loops over them. Bad input is turned into
 * U+FFFD inside these three, so the loops carry no error path. DecodeTextBytes sits on top,
 * choosing by the byte order mark between the UTF-16 route and SanitizeUtf8.
 */
#include "engine/base/Utf.h"

namespace engine {

void AppendUtf8(std::string& out, char32_t c) {
    if (IsSurrogate(c) || c > 0x10FFFF) c = kReplacementChar;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // U+20AC takes this branch: its top 4, middle 6 and low 6 bits give E2 82 AC.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void AppendUtf16(std::u16string& out, char32_t c) {
    if (IsSurrogate(c) || c > 0x10FFFF) c = kReplacementChar;
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
    } else {
        // U+1F600 less 0x10000 is 0xF600; its upper ten bits give D83D and its lower ten DE00.
        out += HighSurrogateOf(c);
        out += LowSurrogateOf(c);
    }
}

// Needs pos < s.size(), as the first byte is read unchecked. Each call advances pos by at least
// one byte, so loops over it end.
char32_t NextCodePoint(std::string_view s, std::size_t& pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char b0 = byte(pos);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    int length;
    char32_t c;
    // Allowed range of the second byte, which rules out overlong forms, surrogates and values past U+10FFFF.
    unsigned char lo = 0x80, hi = 0xBF;
    // C0 and C1 are left out because they could only start overlong forms of ASCII.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        c = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        c = b0 & 0x0F;
        // After E0 a second byte below A0 would encode a value under U+0800; after ED one above 9F
        // would encode a surrogate.
        if (b0 == 0xE0) lo = 0xA0;
        if (b0 == 0xED) hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        c = b0 & 0x07;
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;
    } else {
        ++pos;
        return kReplacementChar;
    }
    std::size_t i = pos + 1;
    for (int k = 1; k < length; ++k, ++i) {
        if (i >= s.size()) {
            pos = i;
            return kReplacementChar;
        }
        // For E2 82 41 the third byte fails, so one U+FFFD covers E2 82 and the next call starts
        // at 41.
        const unsigned char b = byte(i);
        const unsigned char mn = k == 1 ? lo : 0x80;
        const unsigned char mx = k == 1 ? hi : 0xBF;
        if (b < mn || b > mx) {
            // The ill-formed subpart ends before the offending byte, which starts the next sequence.
            pos = i;
            return kReplacementChar;
        }
        c = (c << 6) | (b & 0x3F);
    }
    pos = i;
    return c;
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    // Enough for any input: no sequence gives more units than it has bytes, and four bytes give
    // two.
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) AppendUtf16(out, NextCodePoint(utf8, pos));
    return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
    std::string out;
    // A starting size only; a unit can need three bytes, and the string then grows.
    out.reserve(utf16.size() * 3 / 2);
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const char16_t u = utf16[i];
        if (IsHighSurrogate(u) && i + 1 < utf16.size() && IsLowSurrogate(utf16[i + 1])) {
            AppendUtf8(out, CombineSurrogates(u, utf16[i + 1]));
            ++i;
        } else {
            AppendUtf8(out, u);  // a lone surrogate turns into U+FFFD here
        }
    }
    return out;
}

std::size_t Utf16Length(std::string_view utf8) {
    std::size_t n = 0;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        if (static_cast<unsigned char>(utf8[pos]) < 0x80) {
            ++pos;
            ++n;
            continue;
        }
        // Code points from U+10000 up take a surrogate pair; a replacement for bad input counts as
        // one unit.
        n += NextCodePoint(utf8, pos) >= 0x10000 ? 2 : 1;
    }
    return n;
}

bool IsValidUtf8(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        // The lead byte matters as well as the length: a cut-off F0 9F 98 also consumes three
        // bytes, but only a real U+FFFD starts with EF.
        if (NextCodePoint(text, pos) == kReplacementChar) {
            // A genuine U+FFFD is three bytes long; a replacement for bad input never is.
            if (pos - start != 3 || static_cast<unsigned char>(text[start]) != 0xEF) return false;
        }
    }
    return true;
}

std::string SanitizeUtf8(std::string_view text) {
    // Valid text is copied unchanged, without the decoding and encoding pass below.
    if (IsValidUtf8(text)) return std::string(text);
    std::string out;
    out.reserve(text.size() + 8);
    std::size_t pos = 0;
    while (pos < text.size()) AppendUtf8(out, NextCodePoint(text, pos));
    return out;
}

std::string_view StripUtf8Bom(std::string_view text) {
    if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF && static_cast<unsigned char>(text[1]) == 0xBB &&
        static_cast<unsigned char>(text[2]) == 0xBF)
        text.remove_prefix(3);
    return text;
}

std::string DecodeTextBytes(std::string_view bytes) {
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    if (bytes.size() >= 2 && ((at(0) == 0xFF && at(1) == 0xFE) || (at(0) == 0xFE && at(1) == 0xFF))) {
        const bool little = at(0) == 0xFF;
        std::u16string units;
        units.reserve(bytes.size() / 2);
        std::size_t i = 2;
        for (; i + 1 < bytes.size(); i += 2)
            units += static_cast<char16_t>(little ? (at(i) | (at(i + 1) << 8)) : ((at(i) << 8) | at(i + 1)));
        std::string out = Utf16ToUtf8(units);
        // The loop stops with i on an unpaired last byte: FF FE 41 00 42 gives "A" and then
        // U+FFFD.
        if (i < bytes.size()) AppendUtf8(out, kReplacementChar);
        return out;
    }
    return SanitizeUtf8(StripUtf8Bom(bytes));
}

std::string DecodeTextBytes(std::span<const std::uint8_t> bytes) {
    return DecodeTextBytes(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace engine
