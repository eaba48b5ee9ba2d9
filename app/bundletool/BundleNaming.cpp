#include "app/bundletool/BundleNaming.h"

#include <vector>

namespace bundletool {

std::string FinalFixABName(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = text.find('/', start);
        parts.push_back(text.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return std::string(parts.size() >= 2 ? parts[parts.size() - 2] : text);
}

std::optional<std::string> BundleNameFor(std::string_view assetPath, bool fix) {
    if (assetPath.empty()) return std::nullopt;
    std::string name;
    name.reserve(128);
    // One left-to-right pass: text that a removal brings together is not searched again.
    for (std::size_t i = 0; i < assetPath.size();) {
        if (assetPath.compare(i, AssetsFolderPrefix.size(), AssetsFolderPrefix) == 0) {
            i += AssetsFolderPrefix.size();
            continue;
        }
        name.push_back(assetPath[i++]);
    }
    std::string cleaned;
    cleaned.reserve(name.size());
    for (char c : name) {
        if (c == ' ') continue;
        cleaned.push_back(c == '.' ? '_' : c);
    }
    if (fix) cleaned += FinalFixABName(cleaned);
    cleaned += AssetBundleSuffix;
    for (char& c : cleaned)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return cleaned;
}

}  // namespace bundletool
