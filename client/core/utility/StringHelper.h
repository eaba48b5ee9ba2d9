#pragma once
// The system's reversible scrambling of short texts: rotate left by startPos, then deal the characters round-robin
// into splitCount strands. Works on UTF-16 code units (texts are UTF-8 in memory; a character outside the BMP may
// be split across strands) and never changes a character, only its position. Both sides share n and s; there is
// no key.
//
//   auto strands = StringHelper::EncodeStringToArray("abcdefg", 3, 2);   // {"cfb", "dg", "ea"}
//   StringHelper::DecodeString(*strands, 3, 2);                            // "abcdefg"
//
// A strand count below 1 is misuse (std::invalid_argument). Other bad input logs an engine error and gives
// nothing (no strands, or the empty text).

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class StringHelper {
public:
    StringHelper() = default;

    // None (and an error line) when startPos is outside 0..length.
    static std::optional<std::vector<std::string>> EncodeStringToArray(std::string_view input, int splitCount,
                                                                       int startPos);
    // The strands concatenated in order; "" (and an error line) when splitCount is not below the length.
    static std::string EncodeString(std::string_view input, int splitCount, int startPos);
    // The clear text; "" (and an error line) when the strands cannot come from encoding with these parameters.
    static std::string DecodeString(const std::vector<std::string>& inputArray, int splitCount, int startPos);
    static std::string DecodeString(std::string_view input, int splitCount, int startPos);

    // The same on UTF-16 code units.
    static std::optional<std::vector<std::u16string>> EncodeUnits(std::u16string_view input, int splitCount,
                                                                  int startPos);
    static std::optional<std::u16string> DecodeUnits(std::span<const std::u16string> strands, int splitCount,
                                                     int startPos);
};
