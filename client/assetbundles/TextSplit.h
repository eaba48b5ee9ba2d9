#pragma once
// The one field splitter of the bundle subsystem: every separator splits, empty fields are kept
// ("" gives [""], "a," gives ["a", ""]), nothing is trimmed.

#include <string>
#include <string_view>
#include <vector>

namespace AssetBundles {

inline std::vector<std::string_view> SplitViews(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t begin = 0;
    for (;;) {
        const std::size_t at = text.find(separator, begin);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(begin));
            return parts;
        }
        parts.push_back(text.substr(begin, at - begin));
        begin = at + 1;
    }
}

inline std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    for (std::string_view p : SplitViews(text, separator)) parts.emplace_back(p);
    return parts;
}

// "\r\n" becomes "\n", then the text is split on "\n"; a lone "\r" stays in its line.
inline std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t begin = 0;
    for (;;) {
        const std::size_t at = text.find('\n', begin);
        if (at == std::string_view::npos) {
            lines.emplace_back(text.substr(begin));
            return lines;
        }
        std::size_t end = at;
        if (end > begin && text[end - 1] == '\r') --end;
        lines.emplace_back(text.substr(begin, end - begin));
        begin = at + 1;
    }
}

}  // namespace AssetBundles
