#pragma once
// The manifest object (object "AssetBundleManifest" of bundle KRVDOP): every bundle with its 128-bit hash, its
// direct dependencies and whether it has variants, in the file's order.
//
//   {"bundles": [{"name": "ui/a.assetbundle", "hash": "<32 hex>", "deps": ["shared.assetbundle"],
//                 "variant": false}, ...]}
//
// Complete dependencies are computed once, at load: depth first, pre-order, direct dependencies in listed order,
// each name once, the bundle itself left out. A dependency cycle refuses the manifest (ManifestError naming the
// cycle). A bundle or dependency name that is absolute or contains ".." is dropped with the engine-console error
// "unsafe bundle name refused : " + name. An unknown name answers the zero hash and empty lists.

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/assets/Hash128.h"
#include "engine/base/Object.h"

namespace engine {

class ManifestError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AssetBundleManifest final : public Object {
public:
    struct BundleInfo {
        std::string name;
        Hash128 hash;
        std::vector<std::string> deps;
        bool variant = false;
    };

    // Throws ManifestError for malformed JSON, a missing or bad field, a repeated bundle name or a cycle.
    static std::shared_ptr<AssetBundleManifest> Parse(std::string_view json);
    // The payload that Parse reads back (what the bundle tool writes).
    static std::string Serialize(const std::vector<BundleInfo>& bundles);

    explicit AssetBundleManifest(std::vector<BundleInfo> bundles);

    const char* TypeName() const override { return "engine.AssetBundleManifest"; }

    std::size_t GetBundleCount() const { return m_bundles.size(); }
    std::vector<std::string> GetAllAssetBundles() const;
    std::vector<std::string> GetAllAssetBundlesWithVariant() const;
    Hash128 GetAssetBundleHash(std::string_view name) const;
    std::vector<std::string> GetDirectDependencies(std::string_view name) const;
    std::vector<std::string> GetAllDependencies(std::string_view name) const;

private:
    const BundleInfo* Find(std::string_view name) const;

    std::vector<BundleInfo> m_bundles;
    std::vector<std::vector<std::string>> m_complete;  // by bundle index
    std::unordered_map<std::string, std::size_t> m_index;
};

}  // namespace engine
