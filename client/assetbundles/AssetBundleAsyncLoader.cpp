#include "client/assetbundles/AssetBundleAsyncLoader.h"

#include <algorithm>

#include "client/assetbundles/AssetBundleMgr.h"
#include "client/assetbundles/HandlePool.h"
#include "client/assetbundles/ResourceWebRequester.h"
#include "engine/assets/AssetBundle.h"

namespace AssetBundles {

namespace {

HandlePool<AssetBundleAsyncLoader>& Pool() {
    static HandlePool<AssetBundleAsyncLoader> pool;
    return pool;
}

}  // namespace

void BaseAssetBundleAsyncLoader::Dispose() {
    m_assetbundleName.clear();
    m_assetbundle = nullptr;
}

AssetBundleAsyncLoader* AssetBundleAsyncLoader::Get() {
    return Pool().Get([](int sequence) { return std::unique_ptr<AssetBundleAsyncLoader>(new AssetBundleAsyncLoader(sequence)); });
}

void AssetBundleAsyncLoader::Recycle(AssetBundleAsyncLoader* loader) { Pool().Recycle(loader); }
std::size_t AssetBundleAsyncLoader::PooledCount() { return Pool().PooledCount(); }
int AssetBundleAsyncLoader::CreatedCount() { return Pool().Sequence(); }

void AssetBundleAsyncLoader::Init(std::string_view assetbundleName, std::span<const std::string> dependances) {
    AssetBundleMgr& mgr = *AssetBundleMgr::Instance();
    m_assetbundleName = assetbundleName;
    m_isOver = false;
    m_waitingList.clear();
    m_registered.clear();
    // The bundle itself is awaited while its cached entry is null too: the first Update looks at once then.
    bool loadedAlready = false;
    const engine::Ref<engine::AssetBundle>* cached = mgr.FindCachedBundle(m_assetbundleName);
    m_assetbundle = cached ? cached->Get() : nullptr;
    if (!m_assetbundle) {
        m_waitingList.push_back(m_assetbundleName);
        loadedAlready = cached != nullptr;
        m_registered.push_back(!loadedAlready);
        if (!loadedAlready) mgr.AwaitBundle(m_assetbundleName, this);
    }
    for (const std::string& name : dependances) {
        if (mgr.IsAssetBundleLoaded(name)) continue;
        m_waitingList.push_back(name);
        m_registered.push_back(true);
        mgr.AwaitBundle(name, this);
    }
    m_waitingCount = static_cast<int>(m_waitingList.size());
    m_seenArrivals = 0;
    m_arrivals = loadedAlready ? 1 : 0;
    m_delayUnload = DelayUnloadFrames;
}

void AssetBundleAsyncLoader::OnBundleArrived(std::string_view assetbundleName) {
    ++m_arrivals;
    // That name's registration is used up.
    for (std::size_t i = 0; i < m_waitingList.size(); ++i) {
        if (m_registered[i] && m_waitingList[i] == assetbundleName) {
            m_registered[i] = false;
            break;
        }
    }
}

void AssetBundleAsyncLoader::Update() {
    if (m_isOver) {
        --m_delayUnload;
        return;
    }
    // A name becomes loaded only by arriving in the cache, and the manager tells of each awaited arrival: with
    // none since the last look, nothing can have changed.
    if (IsIdle()) return;
    m_seenArrivals = m_arrivals;
    AssetBundleMgr& mgr = *AssetBundleMgr::Instance();
    for (std::size_t i = m_waitingList.size(); i-- > 0;) {
        // A name still registered has not arrived since it was found missing, so it is missing still.
        if (m_registered[i]) continue;
        const std::string& name = m_waitingList[i];
        const engine::Ref<engine::AssetBundle>* cached = mgr.FindCachedBundle(name);
        if (!cached) {
            // Arrived and already gone again: wait for its next arrival too.
            mgr.AwaitBundle(name, this);
            m_registered[i] = true;
            continue;
        }
        if (name == m_assetbundleName) m_assetbundle = cached->Get();
        m_waitingList.erase(m_waitingList.begin() + static_cast<std::ptrdiff_t>(i));
        m_registered.erase(m_registered.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (!m_waitingList.empty()) return;
    m_isOver = true;
    mgr.AddAssetbundleAssetsCache(m_assetbundleName);
    m_delayUnload = DelayUnloadFrames;
}

float AssetBundleAsyncLoader::Progress() const {
    if (IsDone()) return 1.0f;
    const AssetBundleMgr* mgr = AssetBundleMgr::Live();
    double arrived = static_cast<double>(m_waitingCount) - static_cast<double>(m_waitingList.size());
    if (mgr) {
        for (const std::string& name : m_waitingList) {
            if (const ResourceWebRequester* creater = mgr->GetAssetBundleAsyncCreater(name)) arrived += creater->Progress();
        }
    }
    const double fraction = arrived / static_cast<double>(std::max(m_waitingCount, 1));
    return static_cast<float>(std::clamp(fraction, 0.0, 0.99));
}

void AssetBundleAsyncLoader::Dispose() {
    if (IsPooled()) return;
    m_waitingList.clear();
    m_registered.clear();
    m_waitingCount = 0;
    BaseAssetBundleAsyncLoader::Dispose();
    Pool().Recycle(this);
}

}  // namespace AssetBundles
