#pragma once
// Bundle loaders: wait until a bundle and all of its dependencies are in the manager's bundle cache (a cached null,
// a failed download, counts as arrived). A loader finishes in the frame its last awaited bundle arrives, fills the
// manager's asset cache with the bundle's mapped assets then, and becomes releasable ten Updates later; the
// manager releases and disposes it.
//
// Lua reaches Get, Recycle, Init, Update, IsDone, CanUnload, Progress, Dispose, Sequence, assetbundleName,
// assetbundle, isDone, progress. Main thread only.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "client/assetbundles/ResourceAsyncOperation.h"
#include "engine/base/Object.h"

namespace engine {
class AssetBundle;
}

namespace AssetBundles {

class BaseAssetBundleAsyncLoader : public ResourceAsyncOperation {
public:
    const std::string& assetbundleName() const { return m_assetbundleName; }
    // The loaded bundle; null until known (and for a bundle whose download failed).
    engine::AssetBundle* assetbundle() const { return m_assetbundle.Get(); }
    void Dispose() override;

protected:
    std::string m_assetbundleName;
    engine::Ref<engine::AssetBundle> m_assetbundle;
};

class AssetBundleAsyncLoader final : public BaseAssetBundleAsyncLoader {
public:
    static constexpr int DelayUnloadFrames = 10;

    static AssetBundleAsyncLoader* Get();
    static void Recycle(AssetBundleAsyncLoader* loader);

    const int Sequence;

    void Init(std::string_view assetbundleName, std::span<const std::string> dependances = {});
    void Update() override;
    bool IsDone() const override { return m_isOver; }
    // 1 when done; before that the share of awaited bundles that arrived, with the running downloads' progress,
    // never above 0.99.
    float Progress() const override;
    bool CanUnload() const { return IsDone() && m_delayUnload <= 0; }
    void Dispose() override;

    // Native only.
    const std::vector<std::string>& waitingList() const { return m_waitingList; }
    int waitingCount() const { return m_waitingCount; }
    int delayUnload() const { return m_delayUnload; }
    static std::size_t PooledCount();
    static int CreatedCount();
    // The manager's word that a bundle this loader awaits has arrived in its cache.
    void OnBundleArrived(std::string_view assetbundleName);
    // Waiting with no arrival told since the last look: an Update now would change nothing.
    bool IsIdle() const { return !m_isOver && !m_waitingList.empty() && m_arrivals == m_seenArrivals; }

private:
    explicit AssetBundleAsyncLoader(int sequence) : Sequence(sequence) {}

    std::vector<std::string> m_waitingList;
    // Per waiting name: registered with the manager for its next arrival (so a look never registers it twice).
    std::vector<bool> m_registered;
    std::uint64_t m_arrivals = 0;      // awaited arrivals told so far
    std::uint64_t m_seenArrivals = 0;  // m_arrivals when the list was last looked at
    int m_waitingCount = 0;
    bool m_isOver = false;
    int m_delayUnload = 0;
};

// The editor's stand-in, for play without bundles: done at once. Nothing in the running game makes one.
class EditorAssetBundleAsyncLoader final : public BaseAssetBundleAsyncLoader {
public:
    explicit EditorAssetBundleAsyncLoader(std::string assetbundleName) { m_assetbundleName = std::move(assetbundleName); }
    void Update() override {}
    bool IsDone() const override { return true; }
    float Progress() const override { return 1.0f; }
    void Dispose() override {}
};

}  // namespace AssetBundles
