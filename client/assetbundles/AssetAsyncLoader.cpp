#include "client/assetbundles/AssetAsyncLoader.h"

#include "client/assetbundles/AssetBundleAsyncLoader.h"
#include "client/assetbundles/AssetBundleConfig.h"
#include "client/assetbundles/AssetBundleMgr.h"
#include "client/assetbundles/HandlePool.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/Resources.h"

namespace AssetBundles {

namespace {

HandlePool<AssetAsyncLoader>& Pool() {
    static HandlePool<AssetAsyncLoader> pool;
    return pool;
}

}  // namespace

void BaseAssetAsyncLoader::Dispose() {
    engine::Resources::UnloadUnusedAssets();
    m_asset = nullptr;
}

AssetAsyncLoader* AssetAsyncLoader::Get() {
    return Pool().Get([](int sequence) { return std::unique_ptr<AssetAsyncLoader>(new AssetAsyncLoader(sequence)); });
}

void AssetAsyncLoader::Recycle(AssetAsyncLoader* loader) { Pool().Recycle(loader); }
std::size_t AssetAsyncLoader::PooledCount() { return Pool().PooledCount(); }
int AssetAsyncLoader::CreatedCount() { return Pool().Sequence(); }

void AssetAsyncLoader::Init(std::string_view assetName, engine::Object* asset) {
    m_assetName = assetName;
    m_asset = asset;
    m_assetbundleLoader = {};
    m_assetbundleName.clear();
    m_isOver = true;
}

void AssetAsyncLoader::Init(std::string_view assetName, AssetBundleAsyncLoader* loader) {
    m_assetName = assetName;
    m_asset = nullptr;
    m_assetbundleLoader = HandleUse<AssetBundleAsyncLoader>(loader);
    m_assetbundleName = loader ? loader->assetbundleName() : std::string();
    m_isOver = false;
}

AssetBundleAsyncLoader* AssetAsyncLoader::assetbundleLoader() const {
    return m_assetbundleLoader.IsCurrent() ? m_assetbundleLoader.handle : nullptr;
}

void AssetAsyncLoader::Update() {
    if (IsDone()) return;
    // A bundle loader that has gone back to its pool finished long ago.
    const AssetBundleAsyncLoader* loader = assetbundleLoader();
    m_isOver = loader ? loader->IsDone() : true;
    if (!m_isOver) return;
    AssetBundleMgr& mgr = *AssetBundleMgr::Instance();
    if (engine::AssetBundle* bundle = mgr.GetAssetBundleCache(m_assetbundleName)) {
        m_asset = bundle->LoadAsset(std::string(AssetBundleConfig::AssetsFolderPrefix) + m_assetName);
        mgr.AddAssetCache(m_assetName, m_asset.Get());
    }
}

float AssetAsyncLoader::Progress() const {
    if (IsDone()) return 1.0f;
    const AssetBundleAsyncLoader* loader = assetbundleLoader();
    return loader ? loader->Progress() : 0.0f;
}

void AssetAsyncLoader::Dispose() {
    if (IsPooled()) return;
    m_assetName.clear();
    m_asset = nullptr;
    m_assetbundleLoader = {};
    m_assetbundleName.clear();
    m_isOver = true;
    Pool().Recycle(this);
}

}  // namespace AssetBundles
