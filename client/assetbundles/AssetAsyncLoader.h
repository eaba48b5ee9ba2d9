#pragma once
// Asset loaders: wait for a bundle loader, then take one asset out of its bundle and put it in the manager's
// asset cache. A loader for an asset already cached is done at once. The caller waits until it is done, reads
// asset and disposes it; disposing only returns it to its pool (the asset stays cached).
//
// Lua reaches Get, Recycle, Init (both forms, told apart by the second argument's type), Update, IsDone,
// Progress, Dispose, Sequence, AssetName, asset, isDone, progress. Main thread only.

#include <cstddef>
#include <string>
#include <string_view>

#include "client/assetbundles/ResourceAsyncOperation.h"
#include "engine/base/Object.h"

namespace AssetBundles {

class AssetBundleAsyncLoader;

class BaseAssetAsyncLoader : public ResourceAsyncOperation {
public:
    // The loaded object; null until done (and when the bundle or the object was missing).
    engine::Object* asset() const { return m_asset.Get(); }
    // Asks the engine to sweep unreferenced assets, then forgets the asset.
    void Dispose() override;

protected:
    engine::Ref<engine::Object> m_asset;
};

class AssetAsyncLoader final : public BaseAssetAsyncLoader {
public:
    static AssetAsyncLoader* Get();
    static void Recycle(AssetAsyncLoader* loader);

    const int Sequence;

    // Done at once with this asset.
    void Init(std::string_view assetName, engine::Object* asset);
    // Waiting for the bundle loader.
    void Init(std::string_view assetName, AssetBundleAsyncLoader* loader);
    void Update() override;
    bool IsDone() const override { return m_isOver; }
    float Progress() const override;
    // Forgets the name and asset and reads as done from now on; no sweep.
    void Dispose() override;

    // The package-relative asset path.
    const std::string& AssetName() const { return m_assetName; }
    AssetBundleAsyncLoader* assetbundleLoader() const;

    // Native only.
    static std::size_t PooledCount();
    static int CreatedCount();

private:
    explicit AssetAsyncLoader(int sequence) : Sequence(sequence) {}

    std::string m_assetName;
    HandleUse<AssetBundleAsyncLoader> m_assetbundleLoader;
    // The bundle loader's bundle, kept in case the loader is released before this one looks at it.
    std::string m_assetbundleName;
    bool m_isOver = false;
};

// The editor's stand-in, for play without bundles: done at once with its asset. Nothing in the running game
// makes one.
class EditorAssetAsyncLoader final : public BaseAssetAsyncLoader {
public:
    explicit EditorAssetAsyncLoader(engine::Object* asset) { m_asset = asset; }
    void Update() override {}
    bool IsDone() const override { return true; }
    float Progress() const override { return 1.0f; }
};

}  // namespace AssetBundles
