#pragma once
// The one component through which the client reads anything packaged or downloaded: package data files, bundles
// and the assets in them. It loads the manifest and the asset map at start, turns a request for an asset path
// into a bundle load with all its dependencies, runs at most five downloads at once, caches every loaded bundle
// and asset, counts references per bundle and unloads a bundle when its count falls to zero unless it is
// resident.
//
//   AssetBundleMgr* mgr = AssetBundleMgr::Instance();    // created under "Boot" on first use
//   co_await mgr->Initialize();  co_await mgr->InitAssetMap();
//   AssetAsyncLoader* loader = mgr->LoadAssetAsync("UI/Panel.prefab");
//   co_await loader;  use(loader->asset());  loader->Dispose();
//
// Reference counting is symmetric: a load takes one reference on the bundle (held by its loader, given back ten
// frames after the loader finished) and one on each complete dependency (recorded against the bundle, given back
// exactly once when the bundle is really unloaded). A queued bundle request holds one more reference until it
// finishes. Requests made for a caller (RequestAssetBundleAsync and the other four) take no reference; their
// requester belongs to the caller, who disposes it.
//
// Every public member up to the "native only" section is reachable from Lua by the same name (curManifest and
// DownloadUrl as properties). Main thread only.

#include <deque>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "client/assetbundles/AssetAsyncLoader.h"
#include "client/assetbundles/AssetBundleAsyncLoader.h"
#include "client/assetbundles/AssetsPathMapping.h"
#include "client/assetbundles/Manifest.h"
#include "client/assetbundles/ResourceWebRequester.h"
#include "client/core/utility/ComponentSingleton.h"
#include "engine/assets/NameIndex.h"
#include "engine/base/Object.h"
#include "engine/runtime/Routine.h"

namespace engine {
class AssetBundle;
}

namespace AssetBundles {

// A second request under a key that is still queued or running.
class DuplicateRequestError : public std::logic_error {
public:
    explicit DuplicateRequestError(const std::string& key)
        : std::logic_error("a request is already queued or running for : " + key), m_key(key) {}
    const std::string& Key() const { return m_key; }

private:
    std::string m_key;
};

class AssetBundleMgr final : public ComponentSingleton<AssetBundleMgr> {
public:
    static constexpr const char* ClassName = "AssetBundleMgr";
    static constexpr int MAX_ASSETBUNDLE_CREATE_NUM = 5;

    AssetBundleMgr();
    ~AssetBundleMgr() override;

    const std::string& DownloadUrl() const { return m_downloadUrl; }
    void SetDownloadUrl(std::string url) { m_downloadUrl = std::move(url); }
    Manifest* curManifest() const { return m_manifest.get(); }

    // Start-up routines; callers await them.
    engine::Routine Initialize();
    engine::Routine InitAssetMap();
    engine::Routine InitEncryptedABNameMap();
    // Waits until no requester runs, then no bundle loader, then no asset loader, and drops every cached bundle
    // and asset, the counts and the resident marks. The manifest, the map and the name map stay.
    engine::Routine Cleanup();

    // Loading. Null (with a report) for a path the asset map lacks; the type is not used.
    AssetAsyncLoader* LoadAssetAsync(std::string_view assetPath, std::string_view assetType = {});
    AssetBundleAsyncLoader* LoadAssetBundleAsync(std::string_view assetbundleName);
    bool MapAssetPath(std::string_view assetPath, std::optional<std::string>& assetbundleName,
                      std::optional<std::string>& assetName) const;

    // Requests for a caller, who reads and disposes the requester. A key still queued or running throws
    // DuplicateRequestError and queues nothing.
    ResourceWebRequester* RequestAssetFileAsync(std::string_view filePath, bool streamingAssetsOnly = false);
    ResourceWebRequester* RequestAssetBundleAsync(std::string_view assetbundleName);
    // Null (with a report) while DownloadUrl is empty.
    ResourceWebRequester* DownloadAssetFileAsync(std::string_view filePath);
    ResourceWebRequester* DownloadAssetBundleAsync(std::string_view filePath);
    ResourceWebRequester* DownloadWebResourceAsync(std::string_view url);

    // Caches, counts and marks.
    void SetAssetBundleResident(std::string_view assetbundleName, bool resident);
    bool IsAssetBundleResident(std::string_view assetbundleName) const;
    bool IsAssetBundleLoaded(std::string_view assetbundleName) const;
    engine::AssetBundle* GetAssetBundleCache(std::string_view assetbundleName) const;
    void AddAssetBundleCache(std::string_view assetbundleName, engine::AssetBundle* assetbundle);
    void RemoveAssetBundleCache(std::string_view assetbundleName);
    bool IsAssetLoaded(std::string_view assetName) const;
    engine::Object* GetAssetCache(std::string_view assetName) const;
    void AddAssetCache(std::string_view assetName, engine::Object* asset);
    void AddAssetbundleAssetsCache(std::string_view assetbundleName);
    void ClearAssetsCache();
    // The requester queued or running under the key (the manager's own first), or null.
    ResourceWebRequester* GetAssetBundleAsyncCreater(std::string_view key) const;
    // Gives back the dependency references recorded against the bundle, each once.
    void UnloadAssetBundleDependencies(std::string_view assetbundleName);
    bool TryUnloadAssetBundle(std::string_view assetbundleName, bool unloadAllLoadedObjects = false);
    void UnloadUnusedAssetBundles(bool unloadResident = false, bool unloadAllLoadedObjects = false);

    bool IsABEncrypted(std::string_view assetbundleName) const;
    // The stored file name; the bundle name itself (the miss reported once per name) when the table lacks it.
    std::string GetEncryptedABName(std::string_view assetbundleName);
    void TestHotfix();

    // ---- native only ----

    // The instance when one is alive; never creates one.
    static AssetBundleMgr* Live() { return mInstance.Get(); }

    int GetReferenceCount(std::string_view assetbundleName) const;
    int IncreaseReferenceCount(std::string_view assetbundleName);
    int DecreaseReferenceCount(std::string_view assetbundleName);
    // The release step: one reference back; at zero the bundle is unloaded (unless resident and not forced),
    // leaves the cache and gives back its dependencies. True when it unloaded.
    bool UnloadAssetBundle(std::string_view assetbundleName, bool unloadResident, bool unloadAllLoadedObjects);
    // The creation step: queues the manager's own request for a bundle that is neither cached nor requested yet,
    // taking one reference for it. True when it queued one.
    bool CreateAssetBundleAsync(std::string_view assetbundleName);

    AssetsPathMapping* assetsPathMapping() const { return m_assetsPathMapping.get(); }
    std::size_t QueuedRequesterCount() const { return m_webRequesterQueue.size(); }
    std::size_t RunningRequesterCount() const { return m_prosessingWebRequester.size(); }
    std::size_t BundleLoaderCount() const { return m_prosessingAssetBundleAsyncLoader.size(); }
    std::size_t AssetLoaderCount() const { return m_prosessingAssetAsyncLoader.size(); }
    std::size_t CachedBundleCount() const { return m_assetbundlesCaching.size(); }
    std::size_t CachedAssetCount() const { return m_assetsCaching.size(); }
    // Tells the loader (AssetBundleAsyncLoader::OnBundleArrived) when a bundle of that name next arrives in the
    // bundle cache. A name becomes loaded only by arriving, so a loader looks at its waiting list again only when
    // told: a thousand waiting loaders cost nothing in a frame in which none of their bundles arrived.
    void AwaitBundle(std::string_view assetbundleName, AssetBundleAsyncLoader* loader);
    // The bundle cache's entry of that name (a null Ref for a bundle cached as failed); null when not loaded.
    const engine::Ref<engine::AssetBundle>* FindCachedBundle(std::string_view assetbundleName) const;
    // The dependency names recorded against a bundle, with repeats.
    std::vector<std::string> GetDependencyRecord(std::string_view assetbundleName) const;
    const std::unordered_map<std::string, std::string>& EncryptedABNameMap() const { return m_encryptedABNameMapDict; }

    // The per-frame pass: requesters, then bundle loaders, then asset loaders.
    void Update() override;

private:
    using Hash = engine::NameHash;
    template <class V>
    using Table = std::unordered_map<std::string, V, Hash, std::equal_to<>>;
    using RequesterUse = HandleUse<ResourceWebRequester>;

    // The two requests a key may have in flight: one for a caller and one of the manager's own, so that a load
    // never waits on (or is taken for) a requester that its caller will dispose.
    struct RequestSlots {
        RequesterUse caller;
        RequesterUse manager;
    };
    // A queued or running request, with what it was queued as: its key may be reused once it is disposed.
    struct RequestEntry {
        RequesterUse use;
        std::string key;
        bool managerOwned = false;
    };
    struct BundleLoaderUse {
        HandleUse<AssetBundleAsyncLoader> loader;
        std::string assetbundleName;  // whose reference the loader holds
    };

    ResourceWebRequester* NewBundleRequester(const std::string& assetbundleName, bool noCache);
    void ThrowIfInFlight(std::string_view key) const;
    ResourceWebRequester* Queue(ResourceWebRequester* requester, bool managerOwned);
    void ReleaseSlot(const RequestEntry& entry);
    void AbandonManagerRequest(const RequestEntry& entry);
    void StepRequesters();
    void StepBundleLoaders();
    void StepAssetLoaders();
    // Step 3 of the release step, for a bundle already at zero.
    bool UnloadAtZero(const std::string& assetbundleName, bool unloadResident, bool unloadAllLoadedObjects);

    std::string m_downloadUrl;
    std::shared_ptr<Manifest> m_manifest;
    std::shared_ptr<AssetsPathMapping> m_assetsPathMapping;
    std::unordered_set<std::string, Hash, std::equal_to<>> m_assetbundleResident;
    Table<engine::Ref<engine::AssetBundle>> m_assetbundlesCaching;
    // The loaders to tell when a bundle arrives; a name's list goes with its arrival.
    Table<std::vector<HandleUse<AssetBundleAsyncLoader>>> m_bundleWaiters;
    Table<int> m_assetbundleRefCount;
    Table<std::vector<std::string>> m_dependencyRecords;
    Table<engine::Ref<engine::Object>> m_assetsCaching;
    Table<RequestSlots> m_webRequesting;
    std::deque<RequestEntry> m_webRequesterQueue;
    std::vector<RequestEntry> m_prosessingWebRequester;
    std::vector<BundleLoaderUse> m_prosessingAssetBundleAsyncLoader;
    std::vector<HandleUse<AssetAsyncLoader>> m_prosessingAssetAsyncLoader;
    std::unordered_map<std::string, std::string> m_encryptedABNameMapDict;
    std::unordered_set<std::string> m_encryptedNameMisses;
};

}  // namespace AssetBundles
