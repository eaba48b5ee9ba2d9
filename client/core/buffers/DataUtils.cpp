/*
 * Range-checked byte copies, conversions between text and bytes, and a small query-string parser,
 * all without shared state. Turning text into bytes copies it unchanged, while BytesToString
 * decodes, trims and encodes again, so a round trip can alter malformed or padded text.
 */
#include "client/core/buffers/DataUtils.h"

#include <cstring>
#include <stdexcept>

#include "client/core/buffers/Utf8Codec.h"

namespace velko {
namespace {

// Tests a decoded code point, not a byte, because some of these take several bytes in UTF-8
// (U+3000 takes three). U+200B and U+FEFF are not in the list, so trimming keeps them.
bool IsWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
           c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Keeps empty pieces, so "a&&b" gives "a", "" and "b", and empty text gives one empty piece. The
// parts are views into text and must not outlive it.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

}  // namespace

void DataUtils::CopyBytes(std::span<std::uint8_t> dst, int dstOffset, std::span<const std::uint8_t> src, int srcOffset,
                          int length) {
    const auto inside = [](std::int64_t offset, std::int64_t len, std::size_t size) {
        return offset >= 0 && len >= 0 && offset + len <= static_cast<std::int64_t>(size);
    };
    if (!inside(srcOffset, length, src.size()) || !inside(dstOffset, length, dst.size()))
        throw std::out_of_range("CopyBytes range is outside the array.");
    // memmove allows dst and src to overlap in one array. A zero length is skipped because an
    // empty span may hold a null pointer.
    if (length > 0) std::memmove(dst.data() + dstOffset, src.data() + srcOffset, static_cast<std::size_t>(length));
}

std::vector<std::uint8_t> DataUtils::StringToBytes(std::string_view text) { return StringToUTFBytes(text); }

std::vector<std::uint8_t> DataUtils::StringToUTFBytes(std::string_view text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

std::string DataUtils::BytesToString(std::span<const std::uint8_t> bytes) {
    const std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::u32string points;
    points.reserve(raw.size());
    std::size_t pos = 0;
    bool ok = true;
    while (pos < raw.size()) points.push_back(CustomDataStruct::utf8::Next(raw, pos, ok));
    // The kept part is [first, last); input of nothing but white space ends with both equal and
    // gives an empty string.
    std::size_t first = 0;
    std::size_t last = points.size();
    while (first < last && IsWhiteSpace(points[first])) ++first;
    while (last > first && IsWhiteSpace(points[last - 1])) --last;
    std::string text;
    text.reserve(raw.size());
    for (std::size_t i = first; i < last; ++i) CustomDataStruct::utf8::Append(text, points[i]);
    return text;
}

std::optional<DataUtils::QueryTable> DataUtils::HttpGetInfo(std::string_view query) {
    if (query.empty()) return std::nullopt;
    QueryTable table;
    for (std::string_view piece : Split(query, '&')) {
        const std::vector<std::string_view> parts = Split(piece, '=');
        // "a" has one part and is skipped, while "a=" has two and is stored with an empty value.
        if (parts.size() < 2) continue;
        table.try_emplace(std::string(parts[0]), std::string(parts[1]));
    }
    // A query without a single pair, such as "x", gives an empty table, not nullopt.
    return table;
}

}  // namespace velko
