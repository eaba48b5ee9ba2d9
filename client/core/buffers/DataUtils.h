#pragma once
// Small static helpers over bytes and text used by the HTTP helpers, the startup request and the scripts.
// Texts are UTF-8, which is also the platform's default encoding here.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace velko {

class DataUtils {
public:
    DataUtils() = delete;

    using QueryTable = std::unordered_map<std::string, std::string>;

    // Destination first. A range outside either array throws std::out_of_range before any byte moves.
    static void CopyBytes(std::span<std::uint8_t> dst, int dstOffset, std::span<const std::uint8_t> src, int srcOffset,
                          int length);
    static std::vector<std::uint8_t> StringToBytes(std::string_view text);
    static std::vector<std::uint8_t> StringToUTFBytes(std::string_view text);
    // Decoded (malformed bytes become U+FFFD) and trimmed of white space at both ends.
    static std::string BytesToString(std::span<const std::uint8_t> bytes);
    // "a=1&b=2" -> {a: 1, b: 2}; the first occurrence of a key wins, pieces without "=" are skipped, nothing is
    // URL-decoded. Empty text gives no table.
    static std::optional<QueryTable> HttpGetInfo(std::string_view query);
};

}  // namespace velko
