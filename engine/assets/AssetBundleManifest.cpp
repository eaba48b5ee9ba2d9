/*
 * Reads the manifest JSON into a bundle list that stays fixed from then on, and answers lookups by
 * name over it. Parse checks the text field by field and hands the list to the constructor, which
 * indexes the names and refuses repeats and cycles. Complete dependency lists are built on first
 * request by AllDependencies, through Compute and Build, as linked lists that can share tails.
 * That lazy walk has no cycle guard of its own, so it relies on the constructor's check having
 * passed.
 */
#include "engine/assets/AssetBundleManifest.h"

#include <unordered_set>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetBundleFormat.h"
#include "engine/base/Debug.h"
#include "engine/base/JsonDepth.h"

namespace engine {

namespace {

// Returns true when the caller must skip the name, so an unsafe name costs a log line and that one
// entry or dependency, not the whole manifest.
bool Refuse(const std::string& name) {
    if (IsSafeRelativeName(name)) return false;
    Debug::LogError("unsafe bundle name refused : " + name);
    return true;
}

}  // namespace

std::shared_ptr<AssetBundleManifest> AssetBundleManifest::Parse(std::string_view text) {
    if (const auto deep = FindJsonTooDeep(text))
        throw ManifestError("manifest is not valid JSON: " + JsonTooDeepText(*deep));
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        throw ManifestError(std::string("manifest is not valid JSON: ") + e.what());
    }
    if (!doc.is_object() || !doc.contains("bundles") || !doc["bundles"].is_array())
        throw ManifestError("manifest: \"bundles\" must be an array");
    std::vector<BundleInfo> bundles;
    std::unordered_set<std::string> seen;
    std::size_t index = 0;
    for (const nlohmann::json& item : doc["bundles"]) {
        // The index advances for refused entries too, so the number is the position in the file's
        // array: the third element reports bundles[2].
        const std::string where = "manifest bundles[" + std::to_string(index++) + "]";
        if (!item.is_object()) throw ManifestError(where + " must be an object");
        if (!item.contains("name") || !item["name"].is_string()) throw ManifestError(where + ": \"name\" must be text");
        BundleInfo info;
        info.name = item["name"].get<std::string>();
        // Comes before the other fields are looked at, so a refused entry with a bad hash does not
        // throw.
        if (Refuse(info.name)) continue;
        if (!item.contains("hash") || !item["hash"].is_string())
            throw ManifestError(where + " '" + info.name + "': \"hash\" must be text");
        const auto hash = Hash128::TryParse(item["hash"].get<std::string>());
        if (!hash) throw ManifestError(where + " '" + info.name + "': \"hash\" is not 32 hex digits");
        info.hash = *hash;
        if (item.contains("deps")) {
            if (!item["deps"].is_array()) throw ManifestError(where + " '" + info.name + "': \"deps\" must be an array");
            for (const nlohmann::json& d : item["deps"]) {
                if (!d.is_string()) throw ManifestError(where + " '" + info.name + "': a dependency is not text");
                std::string dep = d.get<std::string>();
                if (Refuse(dep)) continue;
                // Kept even if repeated or not listed as a bundle; Build drops repeats, and
                // CheckForCycles passes over unknown names.
                info.deps.push_back(std::move(dep));
            }
        }
        if (item.contains("variant")) {
            if (!item["variant"].is_boolean())
                throw ManifestError(where + " '" + info.name + "': \"variant\" must be true or false");
            info.variant = item["variant"].get<bool>();
        }
        if (!seen.insert(info.name).second) throw ManifestError("manifest lists bundle '" + info.name + "' twice");
        bundles.push_back(std::move(info));
    }
    return std::make_shared<AssetBundleManifest>(std::move(bundles));
}

std::string AssetBundleManifest::Serialize(const std::vector<BundleInfo>& bundles) {
    // Starts as an explicit array so that an empty bundle list gives [] rather than null, which
    // Parse would reject.
    nlohmann::json list = nlohmann::json::array();
    for (const BundleInfo& b : bundles)
        list.push_back({{"name", b.name}, {"hash", b.hash.ToString()}, {"deps", b.deps}, {"variant", b.variant}});
    return nlohmann::json{{"bundles", std::move(list)}}.dump(1, '\t');
}

// m_complete is sized from the member, not the moved-from parameter, which works because m_bundles
// is declared first. The index keys are views into the names in m_bundles, so that vector must not
// change afterwards.
AssetBundleManifest::AssetBundleManifest(std::vector<BundleInfo> bundles)
    : m_bundles(std::move(bundles)), m_complete(m_bundles.size()) {
    m_index.reserve(m_bundles.size());
    for (std::size_t i = 0; i < m_bundles.size(); ++i)
        if (!m_index.emplace(m_bundles[i].name, i).second)
            throw ManifestError("manifest lists bundle '" + m_bundles[i].name + "' twice");
    CheckForCycles();
}

// Depth-first walk that finishes each bundle once. Reaching a bundle still on the path closes a
// cycle: with a -> b -> c -> b, the path is a, b, c when c names b, and the message keeps only the
// part from b on, "b -> c -> b".
void AssetBundleManifest::CheckForCycles() const {
    // Iteratively (a long chain must not exhaust the stack): white 0, on the path 1, done 2.
    std::vector<char> colour(m_bundles.size(), 0);
    struct Frame {
        std::size_t bundle;
        std::size_t next;
    };
    std::vector<Frame> path;
    for (std::size_t root = 0; root < m_bundles.size(); ++root) {
        if (colour[root] != 0) continue;
        path.push_back({root, 0});
        colour[root] = 1;
        while (!path.empty()) {
            // This reference dies when path grows, so next is advanced before the push and top is
            // not used after it.
            Frame& top = path.back();
            const std::vector<std::string>& deps = m_bundles[top.bundle].deps;
            if (top.next == deps.size()) {
                colour[top.bundle] = 2;
                path.pop_back();
                continue;
            }
            const auto it = m_index.find(deps[top.next++]);
            if (it == m_index.end()) continue;
            const std::size_t dep = it->second;
            if (colour[dep] == 1) {
                std::string cycle;
                bool in = false;
                for (const Frame& f : path) {
                    if (f.bundle == dep) in = true;
                    if (in) cycle += m_bundles[f.bundle].name + " -> ";
                }
                throw ManifestError("manifest dependency cycle: " + cycle + m_bundles[dep].name);
            }
            if (colour[dep] == 0) {
                colour[dep] = 1;
                path.push_back({dep, 0});
            }
        }
    }
}

// Puts a name in front of an existing list without touching that list, so several lists may share
// next. The link keeps only the pointer, so name must point at a string inside m_bundles. Needs
// m_mutex held.
const AssetBundleManifest::Link* AssetBundleManifest::Cons(const std::string* name, const Link* next) const {
    return &m_links.emplace_back(Link{name, next});
}

// Builds a bundle only after its known dependencies are done. Needs m_mutex held.
void AssetBundleManifest::Compute(std::size_t root) const {
    struct Frame {
        std::size_t bundle;
        std::size_t next;
    };
    std::vector<Frame> stack{{root, 0}};
    while (!stack.empty()) {
        Frame& top = stack.back();
        const std::vector<std::string>& deps = m_bundles[top.bundle].deps;
        if (top.next < deps.size()) {
            const auto it = m_index.find(deps[top.next++]);
            if (it != m_index.end() && !m_complete[it->second].done) stack.push_back({it->second, 0});
            continue;
        }
        if (!m_complete[top.bundle].done) Build(top.bundle);
        stack.pop_back();
    }
}

// Needs the lists of known dependencies done. Say A needs B then C, and B needs D. If C needs E, B
// and D go to prefix and C's list is shared, giving B, D, C, E with size 2 + 2. If C needs D
// instead, the lists overlap and everything goes through prefix: B, D, C.
void AssetBundleManifest::Build(std::size_t bundle) const {
    // Pre-order with each name once equals: for each direct dependency not yet listed, the dependency and then
    // the part of its own complete list not yet listed (whatever was listed brought its own dependencies along).
    const std::vector<std::string>& deps = m_bundles[bundle].deps;
    std::unordered_set<std::string_view> listed;
    std::vector<const std::string*> prefix;
    const auto completeOf = [&](const std::string& name) {
        const auto it = m_index.find(name);
        // An unknown dependency has no list of its own but still appears by name in the result.
        return it == m_index.end() ? Complete{true, nullptr, 0} : m_complete[it->second];
    };
    const auto append = [&](const std::string& name) {
        if (listed.insert(name).second) prefix.push_back(&name);
    };
    const Link* tail = nullptr;
    std::size_t tailSize = 0;
    for (std::size_t i = 0; i < deps.size(); ++i) {
        const std::string& dep = deps[i];
        if (listed.count(dep) != 0) continue;
        const Complete sub = completeOf(dep);
        const bool last = i + 1 == deps.size();
        bool disjoint = last;
        // With nothing listed yet the walk is skipped, so a bundle with one dependency shares its
        // list at once; in a chain of 1000 bundles the walks would otherwise add up to about
        // 500,000 steps.
        for (const Link* l = sub.head; disjoint && !listed.empty() && l; l = l->next)
            disjoint = listed.count(*l->name) == 0;
        if (disjoint) {
            // The last dependency's list needs no filtering: share it.
            tail = Cons(&dep, sub.head);
            tailSize = sub.size + 1;
            break;
        }
        append(dep);
        for (const Link* l = sub.head; l; l = l->next) append(*l->name);
    }
    Complete& out = m_complete[bundle];
    out.head = tail;
    out.size = tailSize + prefix.size();
    // Backwards, because each Cons puts its name at the front.
    for (auto it = prefix.rbegin(); it != prefix.rend(); ++it) out.head = Cons(*it, out.head);
    out.done = true;
}

const AssetBundleManifest::BundleInfo* AssetBundleManifest::Find(std::string_view name) const {
    auto it = m_index.find(name);
    return it == m_index.end() ? nullptr : &m_bundles[it->second];
}

std::vector<std::string> AssetBundleManifest::GetAllAssetBundles() const {
    std::vector<std::string> out;
    out.reserve(m_bundles.size());
    for (const BundleInfo& b : m_bundles) out.push_back(b.name);
    return out;
}

std::vector<std::string> AssetBundleManifest::GetAllAssetBundlesWithVariant() const {
    std::vector<std::string> out;
    for (const BundleInfo& b : m_bundles)
        if (b.variant) out.push_back(b.name);
    return out;
}

Hash128 AssetBundleManifest::GetAssetBundleHash(std::string_view name) const {
    const BundleInfo* b = Find(name);
    return b ? b->hash : Hash128::Zero();
}

std::vector<std::string> AssetBundleManifest::GetDirectDependencies(std::string_view name) const {
    const BundleInfo* b = Find(name);
    return b ? b->deps : std::vector<std::string>{};
}

AssetBundleManifest::DependencyView AssetBundleManifest::AllDependencies(std::string_view name) const {
    const auto it = m_index.find(name);
    if (it == m_index.end()) return {};
    // The index needs no lock, as it is fixed after construction. The returned view can be walked
    // after the lock is released because finished links are neither changed nor removed.
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_complete[it->second].done) Compute(it->second);
    return {m_complete[it->second].head, m_complete[it->second].size};
}

std::vector<std::string> AssetBundleManifest::GetAllDependencies(std::string_view name) const {
    const DependencyView view = AllDependencies(name);
    return {view.begin(), view.end()};
}

}  // namespace engine
