/*
 * Holds the engine manifest object taken from a bundle and answers queries about names, hashes and
 * dependencies from it. The raw bytes are kept separately: SaveBytes stores them and
 * SaveToDiskCahce writes them out, independently of whether a manifest was loaded. CompareTo puts
 * two manifests side by side to find what has to be fetched.
 */
#include "client/assetbundles/Manifest.h"

#include <unordered_set>

#include "client/assetbundles/AssetBundleConfig.h"
#include "client/assetbundles/AssetBundleUtility.h"
#include "client/core/logging/Logger.h"
#include "client/core/utility/GameUtility.h"
#include "engine/assets/AssetBundle.h"

namespace AssetBundles {

Manifest::Manifest() : m_assetbundleName(AssetBundleConfig::DefaultAssetbundleName) {}

void Manifest::LoadFromAssetbundle(engine::AssetBundle* assetbundle) {
    if (!assetbundle) {
        velko::Logger::LogError("Manifest LoadFromAssetbundle assetbundle null!");
        return;
    }
    // Replaces the earlier manifest even when the bundle has no such asset; the queries then
    // answer empty.
    m_manifest = assetbundle->LoadAsset<engine::AssetBundleManifest>(assetName);
}

void Manifest::SaveToDiskCahce() const {
    // Absent and zero-length bytes are treated alike, so an existing copy is never replaced by an
    // empty file.
    if (!m_manifestBytes || m_manifestBytes->empty()) return;
    // The name can be changed through SetAssetbundleName, so it is checked here, right before it
    // becomes part of a path.
    if (!AssetBundleUtility::IsSafeBundleName(m_assetbundleName)) {
        velko::Logger::LogError("unsafe bundle name refused : " + m_assetbundleName);
        return;
    }
    velko::GameUtility::SafeWriteAllBytes(AssetBundleUtility::GetPersistentDataPath(m_assetbundleName), *m_manifestBytes);
}

engine::Hash128 Manifest::GetAssetBundleHash(std::string_view assetbundleName) const {
    const engine::AssetBundleManifest* m = m_manifest.Get();
    return m ? m->GetAssetBundleHash(assetbundleName) : engine::Hash128::Zero();
}

std::vector<std::string> Manifest::GetAllAssetBundleNames() const {
    const engine::AssetBundleManifest* m = m_manifest.Get();
    return m ? m->GetAllAssetBundles() : std::vector<std::string>{};
}

std::vector<std::string> Manifest::GetAllAssetBundlesWithVariant() const {
    const engine::AssetBundleManifest* m = m_manifest.Get();
    return m ? m->GetAllAssetBundlesWithVariant() : std::vector<std::string>{};
}

std::vector<std::string> Manifest::GetAllDependencies(std::string_view assetbundleName) const {
    const engine::AssetBundleManifest* m = m_manifest.Get();
    return m ? m->GetAllDependencies(assetbundleName) : std::vector<std::string>{};
}

std::vector<std::string> Manifest::GetDirectDependencies(std::string_view assetbundleName) const {
    const engine::AssetBundleManifest* m = m_manifest.Get();
    return m ? m->GetDirectDependencies(assetbundleName) : std::vector<std::string>{};
}

int Manifest::Length() const {
    const engine::AssetBundleManifest* m = m_manifest.Get();
    return m ? static_cast<int>(m->GetBundleCount()) : 0;
}

// With a:1, b:2 here and a:1, b:3, c:4 in the other, the result is b, c. A bundle found only here
// is not reported. While this manifest is not loaded, every bundle of the other is listed.
std::vector<std::string> Manifest::CompareTo(const Manifest* otherManifest) const {
    std::vector<std::string> result;
    // Without a manifest on the other side there is nothing to go to, so the result is empty.
    if (!otherManifest || !otherManifest->assetbundleManifest()) return result;
    const std::vector<std::string> mine = GetAllAssetBundleNames();
    // The set holds views into the strings of mine, so mine must stay alive and unchanged while
    // the set is used.
    const std::unordered_set<std::string_view> known(mine.begin(), mine.end());
    for (std::string& name : otherManifest->GetAllAssetBundleNames()) {
        // The lookup comes first, so hashes are compared only for names both sides have.
        if (!known.contains(name) || GetAssetBundleHash(name) != otherManifest->GetAssetBundleHash(name)) {
            // The name belongs to the temporary list this loop walks, so it can be moved out once
            // the comparisons are done.
            result.push_back(std::move(name));
        }
    }
    return result;
}

}  // namespace AssetBundles
