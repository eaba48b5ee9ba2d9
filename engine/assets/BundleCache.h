#pragma once
// The bundle cache: downloaded bundles kept on disk by (cache name, 128-bit hash) so a bundle and version is
// fetched once.
//
//   PERSISTENT/BundleCache/<location>/<cache name>/<32 hex hash>.bundle   plus   <location>/index.json
//
// - Locations are folders under the root, known to callers by int handles (never reused; InvalidHandle for
//   none). The default location "default" exists from the start and takes new downloads until another location
//   is made current for writing. Lookups search the locations in order.
// - The cache name of an address is the text after its last "/AssetBundles/", otherwise its last path segment,
//   so a packaged and a downloaded address of one bundle name the same entry. Names that are absolute, contain
//   "..", or are "index.json" are refused.
// - index.json keeps each entry's last access (Unix seconds) and the compression flag that was in force when the
//   entry was stored; entries themselves are always stored plain. The files on disk are the truth: an entry
//   without an index record dates from its file's modification time.
// - Clearing removes nothing and answers false while a bundle opened from the cache of an affected entry is
//   still loaded (ClearCache: any entry).
// - Every file is written atomically (temporary name and rename).
// Main thread only.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Hash128.h"
#include "engine/base/Object.h"

namespace engine {

class AssetBundle;
class Download;
class BundleCacheRequest;

struct CachedAssetBundle {
    std::string name;
    Hash128 hash;
};

class BundleCache {
public:
    using Clock = std::function<std::int64_t()>;  // Unix time in seconds
    static constexpr int InvalidHandle = 0;
    static constexpr const char* DefaultLocationName = "default";

    // An empty clock reads the current player's Unix clock, or the system clock without a player.
    explicit BundleCache(std::filesystem::path root, Clock clock = {});
    ~BundleCache();
    BundleCache(const BundleCache&) = delete;
    BundleCache& operator=(const BundleCache&) = delete;

    // The cache at PERSISTENT/BundleCache, made on first use (again when the persistent folder changed);
    // std::logic_error while the application is not configured.
    static BundleCache& Current();
    static void ResetCurrent();

    static std::string CacheNameFor(std::string_view url);
    // The hash that stands for a plain version number.
    static constexpr Hash128 VersionHash(std::uint32_t version) { return Hash128(0, 0, 0, version); }

    const std::filesystem::path& GetRoot() const;
    // True when the root folder exists or can be made.
    bool IsReady() const;
    bool GetCompressionEnabled() const;
    void SetCompressionEnabled(bool enabled);

    // Locations.
    int GetCacheCount() const;
    int GetDefaultCache() const;
    int GetCurrentCacheForWriting() const;
    bool SetCurrentCacheForWriting(int handle);
    // A location folder under the root (a relative, safe name); the handle of an existing one for a known name;
    // InvalidHandle with an error line for an unsafe name.
    int AddCache(std::string_view name);
    // Forgets a location (its files stay); false for the default location, the one taking writes, or an unknown
    // handle.
    bool RemoveCache(int handle);
    int GetCacheAt(int index) const;
    // By the location's full path or its name.
    int GetCacheByPath(std::string_view path) const;
    std::vector<std::string> GetAllCachePaths() const;
    bool MoveCacheBefore(int handle, int before);
    bool MoveCacheAfter(int handle, int after);
    bool IsValid(int handle) const;
    std::string GetCachePath(int handle) const;  // "" for an unknown handle
    std::int64_t GetSpaceOccupied(int handle) const;

    // Entries, over every location.
    bool IsVersionCached(const CachedAssetBundle& bundle) const;
    bool IsVersionCached(std::string_view url, const Hash128& hash) const;
    // Distinct hashes, locations in order.
    std::vector<Hash128> GetCachedVersions(std::string_view cacheName) const;
    // The stored compression flag and last access of an entry; none when it is not cached.
    std::optional<bool> IsEntryCompressed(const CachedAssetBundle& bundle) const;
    std::optional<std::int64_t> GetLastAccess(const CachedAssetBundle& bundle) const;
    bool ClearCache();
    // Removes the entries not used for more than `expirationSeconds`.
    bool ClearCache(int expirationSeconds);
    bool ClearAllCachedVersions(std::string_view cacheName);
    bool ClearCachedVersion(std::string_view cacheName, const Hash128& hash);
    bool ClearOtherCachedVersions(std::string_view cacheName, const Hash128& hash);

    // Stores bytes that open as a bundle container into the location taking writes; false with the reason.
    bool Store(const CachedAssetBundle& bundle, std::span<const std::uint8_t> bytes, std::string& error);
    // Opens a cached entry (its access time is refreshed); null when it is not cached. An entry that no longer
    // opens is removed, with an error line.
    AssetBundle* Open(const CachedAssetBundle& bundle);
    // Opens the cached entry when present; otherwise downloads the address (engine::Download), stores the body
    // atomically and opens it. Done at once for cached entries and local files.
    std::shared_ptr<BundleCacheRequest> LoadFromCacheOrDownload(std::string url, const Hash128& hash);
    std::shared_ptr<BundleCacheRequest> LoadFromCacheOrDownload(std::string url, std::uint32_t version);

    // Bundles opened from this cache that are still loaded.
    int GetOpenBundleCount() const;

    struct Impl;

private:
    std::shared_ptr<Impl> m_impl;
};

// The handle of a download through the cache; awaitable by routines (IsDone).
class BundleCacheRequest {
public:
    BundleCacheRequest(std::shared_ptr<BundleCache::Impl> cache, std::string url, Hash128 hash);
    ~BundleCacheRequest();
    BundleCacheRequest(const BundleCacheRequest&) = delete;
    BundleCacheRequest& operator=(const BundleCacheRequest&) = delete;

    // Polls the transfer; when it has ended, stores and opens the body (so the result is set when this first
    // answers true).
    bool IsDone() const;
    float GetProgress() const;
    // Null on failure, or once the bundle has been unloaded.
    AssetBundle* GetAssetBundle() const;
    // Empty on success.
    const std::string& GetError() const { return m_error; }
    const std::string& GetUrl() const { return m_url; }
    bool IsFromCache() const { return m_fromCache; }
    // Aborts a transfer in flight (the request ends with an error).
    void Dispose();

private:
    void Finish() const;

    std::shared_ptr<BundleCache::Impl> m_cache;
    std::string m_url;
    CachedAssetBundle m_key;
    mutable std::unique_ptr<Download> m_download;
    mutable std::string m_error;
    mutable bool m_done = false;
    mutable bool m_fromCache = false;
    mutable Ref<AssetBundle> m_bundle;
};

}  // namespace engine
