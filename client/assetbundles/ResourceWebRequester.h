#pragma once
// One download of one bundle or file, from a local path, a "file://" address or http(s). The manager queues it,
// starts its download routine on the manager's component and steps it once per frame: the routine sets
// isLoadFinish when the download has ended, and the next Update makes the requester done. Bundle addresses are
// fetched through the engine's bundle cache at version 1, except the bundles that are always fetched whole and
// any address that does not end in "assetbundle".
//
//   ResourceWebRequester* r = mgr->RequestAssetFileAsync("app_version.bytes", true);
//   co_await r;                        // in a routine
//   std::string version = r->text();
//   r->Dispose();                      // back to the pool; a second Dispose is ignored
//
// A requester disposed while its download runs never reports on its next use: the routine it started checks the
// use it began with and ends quietly. Lua reaches Get, Recycle, Init, Start, Update, IsDone, Progress, Dispose,
// Sequence, noCache, assetbundleName, url, assetbundle, bytes, text, error, isDone, progress. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "client/assetbundles/HandlePool.h"
#include "client/assetbundles/RequesterDownload.h"
#include "client/assetbundles/ResourceAsyncOperation.h"
#include "engine/runtime/Routine.h"

namespace engine {
class AssetBundle;
}

namespace AssetBundles {

class ResourceWebRequester : public ResourceAsyncOperation {
public:
    static ResourceWebRequester* Get();
    // Returns a requester to its own class's pool without clearing it (Dispose clears, then recycles).
    static void Recycle(ResourceWebRequester* creater);

    // Given at creation, kept across reuse.
    const int Sequence;
    bool noCache = false;
    // The key the manager registered the request under: a bundle name, a package file path or an address.
    std::string assetbundleName;
    std::string url;

    void Init(std::string name, std::string url, bool noCache);

    // The download routine; the manager runs it on its own component, which starts it at once.
    virtual engine::Routine Start();
    void Update() override;
    bool IsDone() const override { return m_isOver; }
    float Progress() const override;
    void Dispose() override;

    // The finished download's bundle; null when it failed or the body is not a bundle.
    virtual engine::AssetBundle* assetbundle();
    // The body of the finished download ("" without one, and for bundles fetched through the cache).
    std::span<const std::uint8_t> bytes() const;
    std::string text() const;
    // The error text, null when empty.
    std::optional<std::string> error() const;

    // Native only.
    bool isLoadFinish() const { return m_isLoadFinish; }
    bool isOver() const { return m_isOver; }
    bool HasDownload() const { return m_download != nullptr; }
    // Makes the next Start fail at once with this error instead of fetching (a refused name).
    void Refuse(std::string error) { m_refusal = std::move(error); }
    static std::size_t PooledCount();
    static int CreatedCount();

    ~ResourceWebRequester() override;

protected:
    explicit ResourceWebRequester(int sequence) : Sequence(sequence) {}

    // The download that Start waits on.
    virtual std::shared_ptr<RequesterDownload> MakeDownload();
    // Runs when the download has ended, for the use that started it.
    virtual void OnDownloadEnded(RequesterDownload& download);
    // Drops the download and the flags (Dispose's common part).
    void Release();
    bool Failed() const;
    void LogFailure() const;

    std::shared_ptr<RequesterDownload> m_download;
    std::string m_refusal;
    bool m_isOver = false;
    bool m_isLoadFinish = false;

private:
    engine::Routine Run(std::uint32_t generation);
    // Ends the use the routine began, when it has not finished: the request fails.
    void EndEarly(std::uint32_t generation) noexcept;
};

}  // namespace AssetBundles
