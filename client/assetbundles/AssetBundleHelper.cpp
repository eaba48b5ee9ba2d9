#include "client/assetbundles/AssetBundleHelper.h"

#include <algorithm>
#include <unordered_set>

#include "client/assetbundles/AssetBundleConfig.h"
#include "client/assetbundles/AssetBundleUtility.h"
#include "client/assetbundles/ResourceWebRequester.h"
#include "client/assetbundles/TextSplit.h"
#include "client/core/logging/Logger.h"
#include "client/core/utility/GameUtility.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/BundleCache.h"
#include "engine/assets/ShaderVariantCollection.h"
#include "engine/assets/TextAsset.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/web/Download.h"

namespace AssetBundles {

namespace {

std::string DownloadRecordPath() { return AssetBundleUtility::GetPersistentDataPath(AssetBundleConfig::ABDownloadFileName); }

std::vector<std::string> NonEmpty(std::vector<std::string> lines) {
    std::erase_if(lines, [](const std::string& l) { return l.empty(); });
    return lines;
}

}  // namespace

engine::AssetBundleManifest* AssetBundleHelper::LoadManifestFromAssetbundle(engine::AssetBundle* assetbundle,
                                                                           std::string_view assetName) {
    if (!assetbundle) {
        velko::Logger::LogError("Manifest LoadFromAssetbundle assetbundle null!");
        return nullptr;
    }
    return assetbundle->LoadAsset<engine::AssetBundleManifest>(assetName);
}

engine::TextAsset* AssetBundleHelper::LoadTextFromAssetbundle(engine::AssetBundle* assetbundle, std::string_view assetName) {
    if (!assetbundle) {
        velko::Logger::LogError("LoadTextFromAssetbundle assetbundle null!");
        return nullptr;
    }
    return assetbundle->LoadAsset<engine::TextAsset>(assetName);
}

void AssetBundleHelper::ShaderCollectionWarmUp(engine::Object* object) {
    auto* collection = dynamic_cast<engine::ShaderVariantCollection*>(object);
    if (!collection) return;
    collection->WarmUp();
    velko::Logger::LogError("Shader WarmUp 11");
}

std::optional<std::vector<engine::Renderer*>> AssetBundleHelper::GetRenderersInChildren(engine::Object* object) {
    auto* sceneObject = dynamic_cast<engine::SceneObject*>(object);
    if (!sceneObject || sceneObject->IsDestroyed()) return std::nullopt;
    return sceneObject->GetComponentsInChildren<engine::Renderer>(false);
}

bool AssetBundleHelper::IsVersionCached(std::string_view assetbundleName, std::uint32_t version) {
    return engine::BundleCache::Current().IsVersionCached(
        engine::CachedAssetBundle{std::string(assetbundleName), engine::BundleCache::VersionHash(version)});
}

bool AssetBundleHelper::ClearAllCachedVersions(std::string_view assetbundleName) {
    const bool ok = engine::BundleCache::Current().ClearAllCachedVersions(assetbundleName);
    if (!ok) velko::Logger::LogError("ClearAllCachedVersions fail, ab : " + std::string(assetbundleName));
    return ok;
}

bool AssetBundleHelper::ClearCache() {
    const bool ok = engine::BundleCache::Current().ClearCache();
    if (!ok) velko::Logger::LogError("ClearCache fail, maybe some ab didn't unload yet");
    return ok;
}

void AssetBundleHelper::CompareAndSaveABUpdateFile(const engine::Download* serverDownload,
                                                   const engine::Download* packagedDownload) {
    if (!serverDownload || !packagedDownload) return;
    // A failed download says nothing about which bundles exist.
    if (!serverDownload->Error().empty() || !packagedDownload->Error().empty()) return;
    CompareAndSave(serverDownload->Text(), packagedDownload->Text());
}

void AssetBundleHelper::CompareAndSaveABUpdateFile(ResourceWebRequester* serverRequester,
                                                   ResourceWebRequester* packagedRequester) {
    if (!serverRequester || !packagedRequester || !serverRequester->IsDone() || !packagedRequester->IsDone()) return;
    if (serverRequester->error() || packagedRequester->error()) return;
    CompareAndSave(serverRequester->text(), packagedRequester->text());
}

void AssetBundleHelper::CompareAndSave(std::string_view serverText, std::string_view packagedText) {
    if (serverText.empty() || packagedText.empty()) return;
    const std::vector<std::string> serverLines = SplitLines(serverText);
    const std::vector<std::string> packagedLines = SplitLines(packagedText);
    const std::vector<std::string> added = NonEmpty(GetDifferentItem(serverLines, packagedLines));
    const std::vector<std::string> removed = NonEmpty(GetDifferentItem(packagedLines, serverLines));

    std::vector<std::string> pending;
    std::unordered_set<std::string> listed;
    if (AssetBundleUtility::CheckPersistentFileExsits(AssetBundleConfig::ABDownloadFileName)) {
        pending = velko::GameUtility::SafeReadAllLines(DownloadRecordPath()).value_or(std::vector<std::string>{});
        listed.insert(pending.begin(), pending.end());
    } else {
        for (const std::string& line : packagedLines) {
            if (line.empty() || listed.contains(line) || IsVersionCached(line, 1)) continue;
            listed.insert(line);
            pending.push_back(line);
        }
    }
    for (const std::string& line : added) {
        if (listed.contains(line) || IsVersionCached(line, 1)) continue;
        listed.insert(line);
        pending.push_back(line);
    }
    for (const std::string& line : removed) {
        const auto it = std::find(pending.begin(), pending.end(), line);
        if (it != pending.end()) pending.erase(it);
    }
    velko::GameUtility::SafeWriteAllLines(DownloadRecordPath(), pending);
    if (!removed.empty()) SaveABHotfixFile(removed);
}

std::vector<std::string> AssetBundleHelper::GetDifferentItem(std::span<const std::string> a, std::span<const std::string> b) {
    const std::unordered_set<std::string_view> inB(b.begin(), b.end());
    std::vector<std::string> out;
    for (const std::string& item : a) {
        if (!inB.contains(item)) out.push_back(item);
    }
    return out;
}

void AssetBundleHelper::SaveABHotfixFile(std::span<const std::string> lines) {
    velko::GameUtility::SafeWriteAllLines(AssetBundleUtility::GetPersistentDataPath(AssetBundleConfig::ABHotfixFileName), lines);
}

void AssetBundleHelper::RemoveRecordFromDownloadFile(std::string_view assetbundleName) {
    std::optional<std::vector<std::string>> lines = velko::GameUtility::SafeReadAllLines(DownloadRecordPath());
    if (!lines || lines->empty()) {
        velko::Logger::LogError("The file that don't update ab is empty!");
        return;
    }
    const auto it = std::find(lines->begin(), lines->end(), assetbundleName);
    if (it == lines->end()) return;
    lines->erase(it);
    velko::GameUtility::SafeWriteAllLines(DownloadRecordPath(), *lines);
}

}  // namespace AssetBundles
