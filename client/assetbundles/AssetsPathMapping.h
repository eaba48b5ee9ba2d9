#pragma once
// The asset map: for every package-relative asset path the bundle that holds it, and for every bundle its asset
// paths in the order of first appearance. Parsed from the text of "Assets/AssetsPackage/AssetsMap.bytes", one
// "bundle name,asset path" per line. Keys are exact, case-sensitive texts.
//
//   AssetsPathMapping map;
//   map.Initialize("ui/atlas/mainatlas.assetbundle,UI/Atlas/Main/icon.png\n");
//   map.GetAssetBundleName("UI/Atlas/Main/icon.png");   // "ui/atlas/mainatlas.assetbundle"
//
// Lua reaches Initialize, MapAssetPath (outputs as extra results), GetAllAssetNames, GetAssetBundleName,
// AssetbundleName and AssetName. Main thread only.

#include <cstdint>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/assets/NameIndex.h"

namespace AssetBundles {

// One line of the map.
struct ResourcesMapItem {
    std::string assetbundleName;
    std::string assetName;
};

// A map text that names one asset path twice.
class DuplicateAssetPathError : public std::invalid_argument {
public:
    explicit DuplicateAssetPathError(const std::string& assetPath)
        : std::invalid_argument("duplicate asset path in the asset map: " + assetPath), m_assetPath(assetPath) {}
    const std::string& AssetPath() const { return m_assetPath; }

private:
    std::string m_assetPath;
};

class AssetsPathMapping {
public:
    static constexpr const char* PATTREN = ",";

    AssetsPathMapping();
    AssetsPathMapping(const AssetsPathMapping&) = delete;
    AssetsPathMapping& operator=(const AssetsPathMapping&) = delete;

    // "assetsmap_bytesassetsmap_bytes.assetbundle" and "Assets/AssetsPackage/AssetsMap.bytes".
    const std::string& AssetbundleName() const { return m_assetbundleName; }
    const std::string& AssetName() const { return m_assetName; }

    // Adds the lines of the text. Empty text reports "ResourceNameMap empty!!"; a line without a comma reports
    // "splitArr length < 2 : " + the line and is skipped; a line with an unsafe bundle name is refused with a
    // report. An asset path seen before throws DuplicateAssetPathError at that line: the earlier lines stay, the
    // later ones are not read.
    void Initialize(std::string_view content);

    // True with the bundle name and asset path when the path is mapped; false with both outputs null otherwise.
    bool MapAssetPath(std::string_view assetPath, std::optional<std::string>& assetbundleName,
                      std::optional<std::string>& assetName) const;
    // The map's own list for the bundle, or the one shared empty list. The names view into the map, which
    // must outlive them.
    const std::vector<std::string_view>& GetAllAssetNames(std::string_view assetbundleName) const;
    std::optional<std::string> GetAssetBundleName(std::string_view assetPath) const;

    // Native only: the item of a path.
    std::optional<ResourcesMapItem> Find(std::string_view assetPath) const;
    std::size_t Count() const { return m_lines.size(); }

private:
    using Hash = engine::NameHash;
    // A line's two fields, viewing into the kept map text.
    struct Line {
        std::string_view assetbundleName;
        std::string_view assetName;
    };

    const Line* FindLine(std::string_view assetPath) const;
    // The slot of a path in m_pathLookup: where it is, or the empty slot where it would go.
    std::size_t Probe(std::string_view assetPath, std::uint64_t hash) const;
    void GrowPathLookup(std::size_t lines);

    std::string m_assetbundleName;
    std::string m_assetName;
    // Every text given to Initialize, kept whole: the tables view into it instead of copying each name. A deque
    // never moves its strings, so the views stay valid.
    std::deque<std::string> m_texts;
    std::vector<Line> m_lines;
    // Path to line, which also serves as the path-to-bundle table: open addressing with the hash kept beside
    // the line number (0 marks an empty slot), so a large map goes in without a node per line.
    struct Slot {
        std::uint64_t hash = 0;
        std::uint32_t line = 0;  // index + 1
    };
    std::vector<Slot> m_pathLookup;
    // Bundle to paths in map order.
    std::unordered_map<std::string_view, std::vector<std::string_view>, Hash, std::equal_to<>> m_assetsLookup;
    const std::vector<std::string_view> m_emptyList;
};

}  // namespace AssetBundles
