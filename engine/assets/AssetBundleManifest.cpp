#include "engine/assets/AssetBundleManifest.h"

#include <unordered_set>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetBundleFormat.h"
#include "engine/base/Debug.h"
#include "engine/base/JsonDepth.h"

namespace engine {

namespace {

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
        const std::string where = "manifest bundles[" + std::to_string(index++) + "]";
        if (!item.is_object()) throw ManifestError(where + " must be an object");
        if (!item.contains("name") || !item["name"].is_string()) throw ManifestError(where + ": \"name\" must be text");
        BundleInfo info;
        info.name = item["name"].get<std::string>();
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
    nlohmann::json list = nlohmann::json::array();
    for (const BundleInfo& b : bundles)
        list.push_back({{"name", b.name}, {"hash", b.hash.ToString()}, {"deps", b.deps}, {"variant", b.variant}});
    return nlohmann::json{{"bundles", std::move(list)}}.dump(1, '\t');
}

AssetBundleManifest::AssetBundleManifest(std::vector<BundleInfo> bundles) : m_bundles(std::move(bundles)) {
    for (std::size_t i = 0; i < m_bundles.size(); ++i)
        if (!m_index.emplace(m_bundles[i].name, i).second)
            throw ManifestError("manifest lists bundle '" + m_bundles[i].name + "' twice");

    static const std::vector<std::string> none;
    auto depsOf = [&](const std::string& name) -> const std::vector<std::string>& {
        auto it = m_index.find(name);
        return it == m_index.end() ? none : m_bundles[it->second].deps;
    };

    // Cycle check first, iteratively (a long chain must not exhaust the stack): white 0, on the path 1, done 2.
    std::unordered_map<std::string, int> colour;
    for (const BundleInfo& root : m_bundles) {
        if (colour[root.name] == 2) continue;
        struct Frame {
            const std::string* name;
            std::size_t next;
        };
        std::vector<Frame> path{{&root.name, 0}};
        colour[root.name] = 1;
        while (!path.empty()) {
            Frame& top = path.back();
            const auto& deps = depsOf(*top.name);
            if (top.next == deps.size()) {
                colour[*top.name] = 2;
                path.pop_back();
                continue;
            }
            const std::string& dep = deps[top.next++];
            const int c = colour[dep];
            if (c == 1) {
                std::string cycle;
                bool in = false;
                for (const Frame& f : path) {
                    if (*f.name == dep) in = true;
                    if (in) cycle += *f.name + " -> ";
                }
                throw ManifestError("manifest dependency cycle: " + cycle + dep);
            }
            if (c == 0) {
                colour[dep] = 1;
                path.push_back({&dep, 0});
            }
        }
    }

    // Complete lists: depth first, pre-order, each name once.
    m_complete.resize(m_bundles.size());
    for (std::size_t i = 0; i < m_bundles.size(); ++i) {
        std::vector<std::string>& out = m_complete[i];
        std::unordered_set<std::string> added;
        struct Frame {
            const std::vector<std::string>* deps;
            std::size_t next;
        };
        std::vector<Frame> stack{{&m_bundles[i].deps, 0}};
        while (!stack.empty()) {
            Frame& top = stack.back();
            if (top.next == top.deps->size()) {
                stack.pop_back();
                continue;
            }
            const std::string& dep = (*top.deps)[top.next++];
            if (dep == m_bundles[i].name || !added.insert(dep).second) continue;
            out.push_back(dep);
            stack.push_back({&depsOf(dep), 0});
        }
    }
}

const AssetBundleManifest::BundleInfo* AssetBundleManifest::Find(std::string_view name) const {
    auto it = m_index.find(std::string(name));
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

std::vector<std::string> AssetBundleManifest::GetAllDependencies(std::string_view name) const {
    auto it = m_index.find(std::string(name));
    return it == m_index.end() ? std::vector<std::string>{} : m_complete[it->second];
}

}  // namespace engine
