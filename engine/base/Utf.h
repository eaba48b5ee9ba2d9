#pragma once
// UTF-8 <-> UTF-16 conversion. Texts are UTF-8 in memory; UTF-16 is used only where code units are counted.
// Invalid input never throws: each ill-formed sequence (maximal subpart) becomes one U+FFFD, and an unpaired
// surrogate becomes U+FFFD.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace engine {

inline constexpr char32_t kReplacementChar = 0xFFFD;

constexpr bool IsHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
constexpr bool IsLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }
constexpr bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }
// Code point of a high/low pair (both must be valid halves).
constexpr char32_t CombineSurrogates(char16_t high, char16_t low) {
    return 0x10000 + ((static_cast<char32_t>(high) - 0xD800) << 10) + (static_cast<char32_t>(low) - 0xDC00);
}
// The pair for a code point above U+FFFF.
constexpr char16_t HighSurrogateOf(char32_t c) { return static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)); }
constexpr char16_t LowSurrogateOf(char32_t c) { return static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)); }

// Appends one code point; surrogates and values above U+10FFFF append U+FFFD.
void AppendUtf8(std::string& out, char32_t c);
void AppendUtf16(std::u16string& out, char32_t c);

// Decodes the code point at pos and advances pos past it (or past one ill-formed subpart, giving U+FFFD).
char32_t NextCodePoint(std::string_view utf8, std::size_t& pos);

std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);
// UTF-16 code units of the text, as Utf8ToUtf16 would give them, without building the result.
std::size_t Utf16Length(std::string_view utf8);
bool IsValidUtf8(std::string_view text);
// The text with every ill-formed sequence replaced by U+FFFD.
std::string SanitizeUtf8(std::string_view text);

// The text without a leading UTF-8 byte order mark.
std::string_view StripUtf8Bom(std::string_view text);
// Bytes of a text file as UTF-8: a UTF-8 BOM is dropped, a UTF-16 LE or BE BOM selects UTF-16 decoding (an odd
// trailing byte becomes U+FFFD), anything else is read as UTF-8; ill-formed sequences become U+FFFD.
std::string DecodeTextBytes(std::string_view bytes);
std::string DecodeTextBytes(std::span<const std::uint8_t> bytes);

}  // namespace engine
