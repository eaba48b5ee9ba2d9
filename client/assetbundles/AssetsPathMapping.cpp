/*
 * Turns asset map text into two lookups and answers path and bundle queries from them. Initialize
 * keeps the whole text, cuts it into views, and enters an accepted line in the line table, the
 * path hash table and the list of its bundle. Path queries go through FindLine and Probe, while
 * GetAllAssetNames reads the bundle lists. Further Initialize calls add to what is there, so a
 * path must be unique across the texts, not just within one.
 */
#include "client/assetbundles/AssetsPathMapping.h"

#include <algorithm>

#include "client/assetbundles/AssetBundleConfig.h"
#include "client/assetbundles/AssetBundleUtility.h"
#include "client/core/logging/Logger.h"

namespace AssetBundles {

AssetsPathMapping::AssetsPathMapping()
    : m_assetName(std::string(AssetBundleConfig::AssetsFolderPrefix) + AssetBundleConfig::AssetsPathMapFileName) {
    // m_assetName is declared after m_assetbundleName but is read here in the body, once both
    // members exist. It is never empty, so the naming rule gives a value and the fallback is not
    // taken.
    m_assetbundleName = AssetBundleUtility::AssetBundlePathToAssetBundleName(m_assetName, true).value_or("");
}

void AssetsPathMapping::Initialize(std::string_view content) {
    if (content.empty()) {
        velko::Logger::LogError("ResourceNameMap empty!!");
        return;
    }
    // The views below must point into this kept copy, not into content, which belongs to the
    // caller and may be gone after the call.
    const std::string_view text = m_texts.emplace_back(content);
    // Sized by the line count, so the tables never grow while a large map goes in.
    const std::size_t lineCount = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    m_lines.reserve(m_lines.size() + lineCount);
    GrowPathLookup(m_lines.size() + lineCount);

    std::vector<std::string_view>* lastList = nullptr;  // lines of one bundle usually come together
    std::string_view lastBundle;
    std::size_t begin = 0;
    // With "a,b\n" the second round starts at 4, the text size, and finds an empty line that is
    // skipped. begin then becomes 5 and the loop ends.
    while (begin <= text.size()) {
        std::size_t end = text.find('\n', begin);
        const bool terminated = end != std::string_view::npos;
        if (!terminated) end = text.size();
        std::string_view line = text.substr(begin, end - begin);
        begin = end + 1;
        // "\r\n" counts as "\n"; a lone "\r" stays part of the line.
        if (terminated && !line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;

        const std::size_t comma = line.find(',');
        if (comma == std::string_view::npos) {
            velko::Logger::LogError("splitArr length < 2 : " + std::string(line));
            continue;
        }
        const std::string_view bundle = line.substr(0, comma);
        std::string_view path = line.substr(comma + 1);
        // Fields past the second are dropped: "a,b,c" maps path "b" to bundle "a".
        if (const std::size_t next = path.find(','); next != std::string_view::npos) path = path.substr(0, next);

        const std::uint64_t hash = Hash()(path);
        const std::size_t slot = Probe(path, hash);
        // This test comes before the bundle name check, so a repeated path throws even on a line
        // whose bundle name would be refused.
        if (m_pathLookup[slot].line != 0) throw DuplicateAssetPathError(std::string(path));
        if (!AssetBundleUtility::IsSafeBundleName(bundle)) {
            velko::Logger::LogError("unsafe bundle name refused : " + std::string(bundle));
            continue;
        }
        m_lines.push_back({bundle, path});
        // The size after the push is the index plus one, which keeps 0 free to mark an empty slot.
        // The slot found by Probe is still right, since the table was grown before the loop.
        m_pathLookup[slot] = {hash, static_cast<std::uint32_t>(m_lines.size())};
        if (!lastList || lastBundle != bundle) {
            // An unordered_map keeps its elements in place when it rehashes, so this pointer
            // survives later insertions.
            lastList = &m_assetsLookup[bundle];
            lastBundle = bundle;
        }
        // The path is new to the whole map, so its bundle's list cannot hold it yet.
        lastList->push_back(path);
    }
}

bool AssetsPathMapping::MapAssetPath(std::string_view assetPath, std::optional<std::string>& assetbundleName,
                                     std::optional<std::string>& assetName) const {
    if (const Line* line = FindLine(assetPath)) {
        assetbundleName = std::string(line->assetbundleName);
        assetName = std::string(line->assetName);
        return true;
    }
    assetbundleName.reset();
    assetName.reset();
    return false;
}

const std::vector<std::string_view>& AssetsPathMapping::GetAllAssetNames(std::string_view assetbundleName) const {
    const auto it = m_assetsLookup.find(assetbundleName);
    return it == m_assetsLookup.end() ? m_emptyList : it->second;
}

std::optional<std::string> AssetsPathMapping::GetAssetBundleName(std::string_view assetPath) const {
    if (const Line* line = FindLine(assetPath)) return std::string(line->assetbundleName);
    return std::nullopt;
}

std::optional<ResourcesMapItem> AssetsPathMapping::Find(std::string_view assetPath) const {
    if (const Line* line = FindLine(assetPath)) return ResourcesMapItem{std::string(line->assetbundleName), std::string(line->assetName)};
    return std::nullopt;
}

const AssetsPathMapping::Line* AssetsPathMapping::FindLine(std::string_view assetPath) const {
    // Probe needs a table with slots: its mask is the size minus one, and an unfilled map has
    // none.
    if (m_pathLookup.empty()) return nullptr;
    const Slot& slot = m_pathLookup[Probe(assetPath, Hash()(assetPath))];
    return slot.line == 0 ? nullptr : &m_lines[slot.line - 1];
}

std::size_t AssetsPathMapping::Probe(std::string_view assetPath, std::uint64_t hash) const {
    const std::size_t mask = m_pathLookup.size() - 1;
    // The size is a power of two, so the mask wraps the index: with 16 slots, hash 18 starts at
    // slot 2, and slot 15 is followed by slot 0.
    for (std::size_t i = static_cast<std::size_t>(hash) & mask;; i = (i + 1) & mask) {
        const Slot& slot = m_pathLookup[i];
        if (slot.line == 0 || (slot.hash == hash && m_lines[slot.line - 1].assetName == assetPath)) return i;
    }
}

void AssetsPathMapping::GrowPathLookup(std::size_t lines) {
    // At most half full, so probes stay short and always end at an empty slot.
    std::size_t capacity = 16;
    while (capacity < lines * 2) capacity *= 2;
    // Capacity doubles from 16 until it is at least twice the line count: 8 lines fit in 16 slots,
    // 9 need 32. The table never shrinks.
    if (capacity <= m_pathLookup.size()) return;
    std::vector<Slot> old = std::move(m_pathLookup);
    m_pathLookup.assign(capacity, Slot{});
    for (const Slot& slot : old) {
        if (slot.line == 0) continue;
        // Paths already stored are known to differ, so the kept hash is enough to place them and
        // no text is compared.
        std::size_t i = static_cast<std::size_t>(slot.hash) & (capacity - 1);
        while (m_pathLookup[i].line != 0) i = (i + 1) & (capacity - 1);
        m_pathLookup[i] = slot;
    }
}

}  // namespace AssetBundles
