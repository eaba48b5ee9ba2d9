#include "client/assetbundles/AssetBundleMgr.h"

#include <algorithm>
#include <utility>

#include "client/assetbundles/AssetBundleConfig.h"
#include "client/assetbundles/AssetBundleUtility.h"
#include "client/assetbundles/EncryptedABWebRequester.h"
#include "client/assetbundles/TextSplit.h"
#include "client/core/logging/Logger.h"
#include "client/core/utility/PlatformConfig.h"
#include "client/core/utility/Setting.h"
#include "client/core/utility/StringHelper.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/ShaderVariantCollection.h"
#include "engine/assets/TextAsset.h"
#include "engine/base/Debug.h"
#include "engine/web/Download.h"

namespace AssetBundles {

namespace {

// Disposes a start-up request and unloads its bundle however the routine that made it ends.
struct RequestScope {
    ResourceWebRequester* requester = nullptr;
    engine::Ref<engine::AssetBundle> bundle;
    bool unloadAllObjects = false;

    RequestScope(ResourceWebRequester* r, bool all) : requester(r), unloadAllObjects(all) {}
    RequestScope(const RequestScope&) = delete;
    RequestScope& operator=(const RequestScope&) = delete;
    ~RequestScope() {
        if (engine::AssetBundle* b = bundle.Get()) b->Unload(unloadAllObjects);
        if (requester) requester->Dispose();
    }
};

}  // namespace

AssetBundleMgr::AssetBundleMgr() = default;

AssetBundleMgr::~AssetBundleMgr() {
    // Hand the manager's own handles back; requesters queued for callers stay theirs to dispose.
    for (const RequestEntry& e : m_prosessingWebRequester) {
        if (e.managerOwned && e.use.IsCurrent()) e.use.handle->Dispose();
    }
    for (const RequestEntry& e : m_webRequesterQueue) {
        if (e.managerOwned && e.use.IsCurrent()) e.use.handle->Dispose();
    }
    for (const BundleLoaderUse& e : m_prosessingAssetBundleAsyncLoader) {
        if (e.loader.IsCurrent()) e.loader.handle->Dispose();
    }
}

// ---------------------------------------------------------------------------------------------- start-up routines

engine::Routine AssetBundleMgr::Initialize() {
    if (velko::PlatformConfig::IsVietnamIOSVersion() || velko::PlatformConfig::IsZdIOSVersion()) {
        co_await InitEncryptedABNameMap();
    }
    const std::shared_ptr<Manifest> manifest = std::make_shared<Manifest>();
    m_manifest = manifest;
    ResourceWebRequester* requester = RequestAssetBundleAsync(manifest->AssetbundleName());
    RequestScope scope(requester, false);
    co_await requester;
    // The manifest object outlives its bundle: the bundle goes, keeping the objects loaded from it.
    scope.bundle = requester->assetbundle();
    manifest->LoadFromAssetbundle(scope.bundle.Get());
}

engine::Routine AssetBundleMgr::InitAssetMap() {
    const std::shared_ptr<AssetsPathMapping> mapping = std::make_shared<AssetsPathMapping>();
    m_assetsPathMapping = mapping;
    ResourceWebRequester* requester = RequestAssetBundleAsync(mapping->AssetbundleName());
    RequestScope scope(requester, true);
    co_await requester;
    scope.bundle = requester->assetbundle();
    if (engine::AssetBundle* bundle = scope.bundle.Get()) {
        // A repeated asset path throws out of here; the scope still unloads the bundle.
        if (auto* text = bundle->LoadAsset<engine::TextAsset>(mapping->AssetName())) mapping->Initialize(text->GetText());
    }
}

engine::Routine AssetBundleMgr::Cleanup() {
    while (!m_prosessingWebRequester.empty()) co_await engine::NextFrame{};
    while (!m_prosessingAssetBundleAsyncLoader.empty()) co_await engine::NextFrame{};
    while (!m_prosessingAssetAsyncLoader.empty()) co_await engine::NextFrame{};
    ClearAssetsCache();
    for (auto& [name, bundle] : m_assetbundlesCaching) {
        if (engine::AssetBundle* b = bundle.Get()) b->Unload(false);
    }
    m_assetbundlesCaching.clear();
    m_assetbundleRefCount.clear();
    m_dependencyRecords.clear();
    m_assetbundleResident.clear();
    // Every loader has finished by now: what still waits is a disposed loader's word for a bundle that never came.
    m_bundleWaiters.clear();
}

// ---------------------------------------------------------------------------------------------- loading

AssetAsyncLoader* AssetBundleMgr::LoadAssetAsync(std::string_view assetPath, std::string_view /*assetType*/) {
    std::optional<std::string> assetbundleName;
    std::optional<std::string> assetName;
    if (!MapAssetPath(assetPath, assetbundleName, assetName)) {
        velko::Logger::LogError("No assetbundle at asset path :" + std::string(assetPath));
        return nullptr;
    }
    AssetAsyncLoader* loader = AssetAsyncLoader::Get();
    m_prosessingAssetAsyncLoader.emplace_back(loader);
    if (const auto it = m_assetsCaching.find(*assetName); it != m_assetsCaching.end()) {
        loader->Init(*assetName, it->second.Get());
    } else {
        loader->Init(*assetName, LoadAssetBundleAsync(*assetbundleName));
    }
    return loader;
}

AssetBundleAsyncLoader* AssetBundleMgr::LoadAssetBundleAsync(std::string_view assetbundleName) {
    const std::string name(assetbundleName);
    AssetBundleAsyncLoader* loader = AssetBundleAsyncLoader::Get();
    m_prosessingAssetBundleAsyncLoader.push_back({HandleUse<AssetBundleAsyncLoader>(loader), name});

    // The manifest's list is read in place; this load's dependencies are the tail of the bundle's record (which
    // keeps earlier loads' too), so the loader reads them from there.
    std::vector<std::string>* record = nullptr;
    std::size_t first = 0;
    if (const engine::AssetBundleManifest* manifest = m_manifest ? m_manifest->assetbundleManifest() : nullptr) {
        const engine::AssetBundleManifest::DependencyView dependencies = manifest->AllDependencies(name);
        for (const std::string& dep : dependencies) {
            if (dep.empty() || dep == name) continue;
            CreateAssetBundleAsync(dep);
            IncreaseReferenceCount(dep);
            if (!record) {
                record = &m_dependencyRecords[name];
                first = record->size();
                record->reserve(first + dependencies.size());
            }
            // Given back exactly once, when this bundle is really unloaded.
            record->push_back(dep);
        }
    }
    loader->Init(name, record ? std::span<const std::string>(*record).subspan(first) : std::span<const std::string>());
    CreateAssetBundleAsync(name);
    IncreaseReferenceCount(name);  // held by the loader
    return loader;
}

bool AssetBundleMgr::MapAssetPath(std::string_view assetPath, std::optional<std::string>& assetbundleName,
                                  std::optional<std::string>& assetName) const {
    if (!m_assetsPathMapping) {
        assetbundleName.reset();
        assetName.reset();
        return false;
    }
    return m_assetsPathMapping->MapAssetPath(assetPath, assetbundleName, assetName);
}

bool AssetBundleMgr::CreateAssetBundleAsync(std::string_view assetbundleName) {
    if (IsAssetBundleLoaded(assetbundleName)) return false;
    if (const auto it = m_webRequesting.find(assetbundleName); it != m_webRequesting.end() && it->second.manager.IsCurrent()) {
        return false;
    }
    Queue(NewBundleRequester(std::string(assetbundleName), false), true);
    IncreaseReferenceCount(assetbundleName);
    return true;
}

ResourceWebRequester* AssetBundleMgr::NewBundleRequester(const std::string& assetbundleName, bool noCache) {
    const bool encrypted = IsABEncrypted(assetbundleName);
    const std::string stored = encrypted ? GetEncryptedABName(assetbundleName) : assetbundleName;
    ResourceWebRequester* requester =
        encrypted ? EncryptedABWebRequester::GetEncryptedRequester() : ResourceWebRequester::Get();
    if (AssetBundleUtility::IsSafeBundleName(stored)) {
        requester->Init(assetbundleName, AssetBundleUtility::GetAssetBundleFileUrl(stored), noCache);
    } else {
        // Never joined to a bundle root: the request fails like a missing file, so its waiters still finish.
        requester->Init(assetbundleName, stored, noCache);
        requester->Refuse("unsafe bundle name refused : " + stored);
    }
    return requester;
}

// ---------------------------------------------------------------------------------------------- caller requests

void AssetBundleMgr::ThrowIfInFlight(std::string_view key) const {
    const auto it = m_webRequesting.find(key);
    if (it != m_webRequesting.end() && (it->second.caller.IsCurrent() || it->second.manager.IsCurrent())) {
        throw DuplicateRequestError(std::string(key));
    }
}

ResourceWebRequester* AssetBundleMgr::Queue(ResourceWebRequester* requester, bool managerOwned) {
    RequestEntry entry{RequesterUse(requester), requester->assetbundleName, managerOwned};
    RequestSlots& slots = m_webRequesting[entry.key];
    (managerOwned ? slots.manager : slots.caller) = entry.use;
    m_webRequesterQueue.push_back(std::move(entry));
    return requester;
}

ResourceWebRequester* AssetBundleMgr::RequestAssetFileAsync(std::string_view filePath, bool streamingAssetsOnly) {
    ThrowIfInFlight(filePath);
    ResourceWebRequester* requester = ResourceWebRequester::Get();
    if (AssetBundleUtility::IsSafeBundleName(filePath)) {
        requester->Init(std::string(filePath),
                        streamingAssetsOnly ? AssetBundleUtility::GetStreamingAssetsFilePath(filePath)
                                            : AssetBundleUtility::GetAssetBundleFileUrl(filePath),
                        true);
    } else {
        requester->Init(std::string(filePath), std::string(filePath), true);
        requester->Refuse("unsafe bundle name refused : " + std::string(filePath));
    }
    return Queue(requester, false);
}

ResourceWebRequester* AssetBundleMgr::RequestAssetBundleAsync(std::string_view assetbundleName) {
    ThrowIfInFlight(assetbundleName);
    return Queue(NewBundleRequester(std::string(assetbundleName), true), false);
}

ResourceWebRequester* AssetBundleMgr::DownloadAssetFileAsync(std::string_view filePath) {
    if (m_downloadUrl.empty()) {
        velko::Logger::LogError("You should set download url first!!!");
        return nullptr;
    }
    ThrowIfInFlight(filePath);
    ResourceWebRequester* requester = ResourceWebRequester::Get();
    requester->Init(std::string(filePath), m_downloadUrl + std::string(filePath), true);
    return Queue(requester, false);
}

ResourceWebRequester* AssetBundleMgr::DownloadAssetBundleAsync(std::string_view filePath) {
    return DownloadAssetFileAsync(filePath);
}

ResourceWebRequester* AssetBundleMgr::DownloadWebResourceAsync(std::string_view url) {
    ThrowIfInFlight(url);
    ResourceWebRequester* requester = ResourceWebRequester::Get();
    requester->Init(std::string(url), std::string(url), true);
    return Queue(requester, false);
}

// ---------------------------------------------------------------------------------------------- caches and counts

void AssetBundleMgr::SetAssetBundleResident(std::string_view assetbundleName, bool resident) {
    if (resident) {
        m_assetbundleResident.emplace(assetbundleName);
    } else if (const auto it = m_assetbundleResident.find(assetbundleName); it != m_assetbundleResident.end()) {
        m_assetbundleResident.erase(it);
    }
}

bool AssetBundleMgr::IsAssetBundleResident(std::string_view assetbundleName) const {
    return m_assetbundleResident.find(assetbundleName) != m_assetbundleResident.end();
}

bool AssetBundleMgr::IsAssetBundleLoaded(std::string_view assetbundleName) const {
    return FindCachedBundle(assetbundleName) != nullptr;
}

const engine::Ref<engine::AssetBundle>* AssetBundleMgr::FindCachedBundle(std::string_view assetbundleName) const {
    const auto it = m_assetbundlesCaching.find(assetbundleName);
    return it == m_assetbundlesCaching.end() ? nullptr : &it->second;
}

engine::AssetBundle* AssetBundleMgr::GetAssetBundleCache(std::string_view assetbundleName) const {
    const engine::Ref<engine::AssetBundle>* cached = FindCachedBundle(assetbundleName);
    return cached ? cached->Get() : nullptr;
}

void AssetBundleMgr::AddAssetBundleCache(std::string_view assetbundleName, engine::AssetBundle* assetbundle) {
    const auto it = m_assetbundlesCaching.find(assetbundleName);
    if (it != m_assetbundlesCaching.end()) {
        it->second = assetbundle;
    } else {
        m_assetbundlesCaching.emplace(std::string(assetbundleName), assetbundle);
    }
    if (const auto waiting = m_bundleWaiters.find(assetbundleName); waiting != m_bundleWaiters.end()) {
        const std::vector<HandleUse<AssetBundleAsyncLoader>> loaders = std::move(waiting->second);
        m_bundleWaiters.erase(waiting);
        for (const HandleUse<AssetBundleAsyncLoader>& use : loaders)
            if (use.IsCurrent()) use.handle->OnBundleArrived(assetbundleName);
    }
}

void AssetBundleMgr::AwaitBundle(std::string_view assetbundleName, AssetBundleAsyncLoader* loader) {
    auto it = m_bundleWaiters.find(assetbundleName);
    if (it == m_bundleWaiters.end()) it = m_bundleWaiters.try_emplace(std::string(assetbundleName)).first;
    it->second.emplace_back(loader);
}

void AssetBundleMgr::RemoveAssetBundleCache(std::string_view assetbundleName) {
    if (const auto it = m_assetbundlesCaching.find(assetbundleName); it != m_assetbundlesCaching.end()) {
        m_assetbundlesCaching.erase(it);
    }
}

bool AssetBundleMgr::IsAssetLoaded(std::string_view assetName) const {
    return m_assetsCaching.find(assetName) != m_assetsCaching.end();
}

engine::Object* AssetBundleMgr::GetAssetCache(std::string_view assetName) const {
    const auto it = m_assetsCaching.find(assetName);
    return it == m_assetsCaching.end() ? nullptr : it->second.Get();
}

void AssetBundleMgr::AddAssetCache(std::string_view assetName, engine::Object* asset) {
    const auto it = m_assetsCaching.find(assetName);
    if (it != m_assetsCaching.end()) {
        it->second = asset;
    } else {
        m_assetsCaching.emplace(std::string(assetName), asset);
    }
}

void AssetBundleMgr::AddAssetbundleAssetsCache(std::string_view assetbundleName) {
    const auto it = m_assetbundlesCaching.find(assetbundleName);
    if (it == m_assetbundlesCaching.end()) {
        velko::Logger::LogError("Try to add assets cache from unloaded assetbundle : " + std::string(assetbundleName));
        return;
    }
    engine::AssetBundle* bundle = it->second.Get();
    if (!bundle) {
        velko::Logger::LogError("AB have not yet been load, name:" + std::string(assetbundleName));
        return;
    }
    if (bundle->IsStreamedSceneAssetBundle() || !m_assetsPathMapping) return;
    // The entry names are built in one buffer, sized for usual paths at once.
    const std::string_view prefix = AssetBundleConfig::AssetsFolderPrefix;
    std::string objectName;
    objectName.reserve(prefix.size() + 96);
    objectName += prefix;
    const std::size_t prefixLength = objectName.size();
    for (const std::string_view path : m_assetsPathMapping->GetAllAssetNames(assetbundleName)) {
        if (IsAssetLoaded(path)) continue;
        objectName.resize(prefixLength);
        objectName += path;
        engine::Object* asset = bundle->LoadAsset(objectName);
        m_assetsCaching.emplace(path, asset);
        // The first shader collection ends the pass; what follows it is loaded when asked for.
        if (dynamic_cast<engine::ShaderVariantCollection*>(asset)) break;
    }
}

void AssetBundleMgr::ClearAssetsCache() { m_assetsCaching.clear(); }

ResourceWebRequester* AssetBundleMgr::GetAssetBundleAsyncCreater(std::string_view key) const {
    const auto it = m_webRequesting.find(key);
    if (it == m_webRequesting.end()) return nullptr;
    if (it->second.manager.IsCurrent()) return it->second.manager.handle;
    if (it->second.caller.IsCurrent()) return it->second.caller.handle;
    return nullptr;
}

int AssetBundleMgr::GetReferenceCount(std::string_view assetbundleName) const {
    const auto it = m_assetbundleRefCount.find(assetbundleName);
    return it == m_assetbundleRefCount.end() ? 0 : it->second;
}

int AssetBundleMgr::IncreaseReferenceCount(std::string_view assetbundleName) {
    auto it = m_assetbundleRefCount.find(assetbundleName);
    if (it == m_assetbundleRefCount.end()) it = m_assetbundleRefCount.emplace(std::string(assetbundleName), 0).first;
    return ++it->second;
}

int AssetBundleMgr::DecreaseReferenceCount(std::string_view assetbundleName) {
    auto it = m_assetbundleRefCount.find(assetbundleName);
    if (it == m_assetbundleRefCount.end()) it = m_assetbundleRefCount.emplace(std::string(assetbundleName), 0).first;
    return --it->second;
}

std::vector<std::string> AssetBundleMgr::GetDependencyRecord(std::string_view assetbundleName) const {
    const auto it = m_dependencyRecords.find(assetbundleName);
    return it == m_dependencyRecords.end() ? std::vector<std::string>{} : it->second;
}

bool AssetBundleMgr::UnloadAssetBundle(std::string_view assetbundleName, bool unloadResident,
                                       bool unloadAllLoadedObjects) {
    // The count's own entry, looked up once.
    const auto count = m_assetbundleRefCount.find(assetbundleName);
    if (count == m_assetbundleRefCount.end() || count->second < 1) return false;
    if (--count->second > 0) return false;
    return UnloadAtZero(std::string(assetbundleName), unloadResident, unloadAllLoadedObjects);
}

bool AssetBundleMgr::UnloadAtZero(const std::string& assetbundleName, bool unloadResident, bool unloadAllLoadedObjects) {
    const auto it = m_assetbundlesCaching.find(assetbundleName);
    if (it == m_assetbundlesCaching.end() || !it->second) return false;
    if (!unloadResident && IsAssetBundleResident(assetbundleName)) return false;
    const engine::Ref<engine::AssetBundle> bundle = it->second;
    m_assetbundlesCaching.erase(it);
    bundle->Unload(unloadAllLoadedObjects);
    UnloadAssetBundleDependencies(assetbundleName);
    return true;
}

void AssetBundleMgr::UnloadAssetBundleDependencies(std::string_view assetbundleName) {
    const auto it = m_dependencyRecords.find(assetbundleName);
    if (it == m_dependencyRecords.end()) return;
    const std::vector<std::string> dependancies = std::move(it->second);
    m_dependencyRecords.erase(it);
    for (const std::string& dep : dependancies) UnloadAssetBundle(dep, false, false);
}

bool AssetBundleMgr::TryUnloadAssetBundle(std::string_view assetbundleName, bool unloadAllLoadedObjects) {
    if (GetReferenceCount(assetbundleName) > 0) return false;
    return UnloadAtZero(std::string(assetbundleName), true, unloadAllLoadedObjects);
}

void AssetBundleMgr::UnloadUnusedAssetBundles(bool unloadResident, bool unloadAllLoadedObjects) {
    bool unloaded = true;
    while (unloaded) {
        unloaded = false;
        std::vector<std::string> names;
        names.reserve(m_assetbundleRefCount.size());
        for (const auto& [name, count] : m_assetbundleRefCount) names.push_back(name);
        for (const std::string& name : names) {
            if (GetReferenceCount(name) < 1 && UnloadAtZero(name, unloadResident, unloadAllLoadedObjects)) unloaded = true;
        }
    }
}

void AssetBundleMgr::TestHotfix() { velko::Logger::Log("********** AssetBundleManager : Call TestHotfix in cs..."); }

// ---------------------------------------------------------------------------------------------- the per-frame pass

void AssetBundleMgr::Update() {
    StepRequesters();
    StepBundleLoaders();
    StepAssetLoaders();
}

void AssetBundleMgr::ReleaseSlot(const RequestEntry& entry) {
    const auto it = m_webRequesting.find(entry.key);
    if (it == m_webRequesting.end()) return;
    RequesterUse& slot = entry.managerOwned ? it->second.manager : it->second.caller;
    if (slot == entry.use) slot = {};
    if (!it->second.manager.handle && !it->second.caller.handle) m_webRequesting.erase(it);
}

void AssetBundleMgr::AbandonManagerRequest(const RequestEntry& entry) {
    // The manager's own requester was disposed from outside before it finished: the bundle ends as a failed
    // load, so the loaders waiting for it still finish and the request's reference goes back.
    velko::Logger::LogError("bundle request disposed before it finished : " + entry.key);
    UnloadAssetBundle(entry.key, false, false);
    if (!IsAssetBundleLoaded(entry.key)) AddAssetBundleCache(entry.key, nullptr);
}

void AssetBundleMgr::StepRequesters() {
    for (std::size_t i = m_prosessingWebRequester.size(); i-- > 0;) {
        const RequestEntry& current = m_prosessingWebRequester[i];
        if (current.use.IsCurrent()) {
            current.use.handle->Update();
            if (!current.use.handle->IsDone()) continue;
        }
        // Done, or disposed by someone while it ran.
        const RequestEntry entry = std::move(m_prosessingWebRequester[i]);
        m_prosessingWebRequester.erase(m_prosessingWebRequester.begin() + static_cast<std::ptrdiff_t>(i));
        ReleaseSlot(entry);
        if (!entry.managerOwned) continue;  // a caller's requester stays with its caller
        if (!entry.use.IsCurrent()) {
            AbandonManagerRequest(entry);
            continue;
        }
        ResourceWebRequester* requester = entry.use.handle;
        UnloadAssetBundle(entry.key, false, false);
        AddAssetBundleCache(entry.key, requester->assetbundle());
        requester->Dispose();
    }
    while (m_prosessingWebRequester.size() < static_cast<std::size_t>(MAX_ASSETBUNDLE_CREATE_NUM) &&
           !m_webRequesterQueue.empty()) {
        RequestEntry entry = std::move(m_webRequesterQueue.front());
        m_webRequesterQueue.pop_front();
        if (!entry.use.IsCurrent()) {
            ReleaseSlot(entry);
            if (entry.managerOwned) AbandonManagerRequest(entry);
            continue;
        }
        ResourceWebRequester* requester = entry.use.handle;
        m_prosessingWebRequester.push_back(std::move(entry));
        StartRoutine(requester->Start());
    }
}

// The loader passes visit the newest entry first, as they always have; a finished entry is only marked during
// the pass and every marked one leaves in one sweep afterwards, so a frame in which many of a thousand loaders
// finish costs one move of the vector rather than one per loader. Entries added during the pass come after the
// visited range and stay.
void AssetBundleMgr::StepBundleLoaders() {
    auto& loaders = m_prosessingAssetBundleAsyncLoader;
    bool finished = false;
    for (std::size_t i = loaders.size(); i-- > 0;) {
        const bool live = loaders[i].loader.IsCurrent();
        if (live) {
            AssetBundleAsyncLoader& loader = *loaders[i].loader.handle;
            if (loader.IsIdle()) continue;  // most of a thousand waiting loaders, most frames
            loader.Update();
            if (!loader.CanUnload()) continue;
        }
        // Released, or disposed early by someone else: its reference goes back either way.
        const BundleLoaderUse entry = std::exchange(loaders[i], BundleLoaderUse{});
        finished = true;
        UnloadAssetBundle(entry.assetbundleName, false, false);
        if (live) entry.loader.handle->Dispose();
    }
    if (finished) std::erase_if(loaders, [](const BundleLoaderUse& e) { return e.loader.handle == nullptr; });
}

void AssetBundleMgr::StepAssetLoaders() {
    auto& loaders = m_prosessingAssetAsyncLoader;
    bool finished = false;
    for (std::size_t i = loaders.size(); i-- > 0;) {
        const HandleUse<AssetAsyncLoader> use = loaders[i];
        if (use.IsCurrent()) {
            use.handle->Update();
            if (!use.handle->IsDone()) continue;
        }
        loaders[i] = {};
        finished = true;
    }
    if (finished) std::erase_if(loaders, [](const HandleUse<AssetAsyncLoader>& use) { return use.handle == nullptr; });
}

// ---------------------------------------------------------------------------------------------- encrypted names

engine::Routine AssetBundleMgr::InitEncryptedABNameMap() {
    const std::string url = AssetBundleUtility::GetStreamingAssetsFilePath(AssetBundleConfig::CompressNameMap);
    const auto download = std::make_shared<engine::Download>(url);
    co_await *download;
    if (!download->Error().empty()) {
        engine::Debug::LogError("InitEncryptedABNameMap failed, url : " + url + ", error : " + download->Error());
    }
    std::string text = download->Text();
    download->Dispose();

    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    std::string_view trimmed(text);
    while (!trimmed.empty() && space(trimmed.front())) trimmed.remove_prefix(1);
    while (!trimmed.empty() && space(trimmed.back())) trimmed.remove_suffix(1);
    std::string body(trimmed);
    std::erase(body, '\r');

    for (std::string_view line : SplitViews(body, '\n')) {
        if (line.empty()) continue;
        const std::string decoded =
            StringHelper::DecodeString(line, velko::Setting::ABNameMapSplitCount(), velko::Setting::ABNameMapSplitStartPos);
        const std::vector<std::string_view> fields = SplitViews(decoded, ',');
        if (fields.size() < 2) continue;
        if (!AssetBundleUtility::IsSafeBundleName(fields[0]) || !AssetBundleUtility::IsSafeBundleName(fields[1])) {
            velko::Logger::LogError("unsafe bundle name refused : " +
                                    std::string(AssetBundleUtility::IsSafeBundleName(fields[0]) ? fields[1] : fields[0]));
            continue;
        }
        m_encryptedABNameMapDict.insert_or_assign(std::string(fields[1]), std::string(fields[0]));
    }
}

bool AssetBundleMgr::IsABEncrypted(std::string_view assetbundleName) const {
    return velko::Setting::isheshen && assetbundleName.ends_with(AssetBundleConfig::AssetBundleSuffix);
}

std::string AssetBundleMgr::GetEncryptedABName(std::string_view assetbundleName) {
    const std::string name(assetbundleName);
    if (const auto it = m_encryptedABNameMapDict.find(name); it != m_encryptedABNameMapDict.end()) return it->second;
    // Review mode can be switched on by the startup reply on editions that ship no table: the plain name serves.
    if (m_encryptedNameMisses.insert(name).second) engine::Debug::LogError("GetEncryptedABName no ab " + name);
    return name;
}

}  // namespace AssetBundles
