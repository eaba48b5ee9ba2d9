#pragma once
// The bundle manifest written beside the bundles: every bundle, its 128-bit content hash and its direct and
// complete dependencies. Every query answers empty (zero hash, no names, Length 0) while no manifest is loaded,
// so the manager works without dependencies before or without one.
//
// Lua reaches every public member by name (AssetbundleName and assetbundleManifest as properties, Length as a
// read-only property). Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/Hash128.h"
#include "engine/base/Object.h"

namespace engine {
class AssetBundle;
}

namespace AssetBundles {

class Manifest {
public:
    static constexpr const char* assetName = "AssetBundleManifest";

    Manifest();

    // The name of the bundle file that carries the manifest, KRVDOP by default (no ".assetbundle" suffix).
    const std::string& AssetbundleName() const { return m_assetbundleName; }
    void SetAssetbundleName(std::string name) { m_assetbundleName = std::move(name); }
    engine::AssetBundleManifest* assetbundleManifest() const { return m_manifest.Get(); }

    // A null bundle reports "Manifest LoadFromAssetbundle assetbundle null!" and keeps the manifest loaded so far;
    // otherwise takes the bundle's "AssetBundleManifest" object (none when the bundle lacks it).
    void LoadFromAssetbundle(engine::AssetBundle* assetbundle);
    void SaveBytes(std::optional<std::vector<std::uint8_t>> bytes) { m_manifestBytes = std::move(bytes); }
    // Writes the saved bytes to the persistent copy of AssetbundleName; nothing without bytes.
    void SaveToDiskCahce() const;

    engine::Hash128 GetAssetBundleHash(std::string_view assetbundleName) const;
    std::vector<std::string> GetAllAssetBundleNames() const;
    std::vector<std::string> GetAllAssetBundlesWithVariant() const;
    std::vector<std::string> GetAllDependencies(std::string_view assetbundleName) const;
    std::vector<std::string> GetDirectDependencies(std::string_view assetbundleName) const;
    int Length() const;

    // The bundles to fetch to go from this manifest to the other: those of the other that this one lacks or
    // hashes differently, in the other's order.
    std::vector<std::string> CompareTo(const Manifest* otherManifest) const;

private:
    std::string m_assetbundleName;
    engine::Ref<engine::AssetBundleManifest> m_manifest;
    std::optional<std::vector<std::uint8_t>> m_manifestBytes;
};

}  // namespace AssetBundles
