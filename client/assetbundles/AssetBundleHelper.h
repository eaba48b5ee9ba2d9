#pragma once
// Small operations on loaded bundles, the engine's bundle cache and the two update record files in the persistent
// bundle root ("ab_download.bytes": bundles still to download; "ab_hotfix.bytes": names the packaged list has and
// the server's lacks). Every member is reachable from Lua by the same name. Main thread only.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class AssetBundle;
class AssetBundleManifest;
class Download;
class Object;
class Renderer;
class TextAsset;
}  // namespace engine

namespace AssetBundles {

class ResourceWebRequester;

class AssetBundleHelper {
public:
    AssetBundleHelper() = delete;

    static engine::AssetBundleManifest* LoadManifestFromAssetbundle(engine::AssetBundle* assetbundle,
                                                                   std::string_view assetName);
    static engine::TextAsset* LoadTextFromAssetbundle(engine::AssetBundle* assetbundle, std::string_view assetName);
    // Warms up a shader-variant collection (reported as "Shader WarmUp 11"); anything else is ignored.
    static void ShaderCollectionWarmUp(engine::Object* object);
    // The renderers of a scene object and its descendants on active objects; null for anything else.
    static std::optional<std::vector<engine::Renderer*>> GetRenderersInChildren(engine::Object* object);

    // Whether the bundle cache holds the bundle at the hash (0, 0, 0, version).
    static bool IsVersionCached(std::string_view assetbundleName, std::uint32_t version);
    static bool ClearAllCachedVersions(std::string_view assetbundleName);
    static bool ClearCache();

    // Updates the record files from the server's and the package's bundle lists. Nothing is written when either
    // download is missing, failed or empty.
    static void CompareAndSaveABUpdateFile(const engine::Download* serverDownload, const engine::Download* packagedDownload);
    static void CompareAndSaveABUpdateFile(ResourceWebRequester* serverRequester, ResourceWebRequester* packagedRequester);
    // The entries of a that equal no entry of b, in a's order, repeats kept.
    static std::vector<std::string> GetDifferentItem(std::span<const std::string> a, std::span<const std::string> b);
    static void SaveABHotfixFile(std::span<const std::string> lines);
    static void RemoveRecordFromDownloadFile(std::string_view assetbundleName);

private:
    static void CompareAndSave(std::string_view serverText, std::string_view packagedText);
};

}  // namespace AssetBundles
