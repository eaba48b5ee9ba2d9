#pragma once
// Lua's way to the engine's bundle cache: each member is one call of the cache with the same arguments and
// result. Cache locations cross as int handles (0 for none), bundle versions as 128-bit hashes; the two list
// members fill the list they are given. Every member is reachable from Lua by the same name. Main thread only.

#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/BundleCache.h"
#include "engine/assets/Hash128.h"

namespace AssetBundles {

class CachingHelper {
public:
    CachingHelper() = delete;

    static int GetCacheCount();
    static bool IsReady();
    static bool GetCompressionEnabled();
    static void SetCompressionEnabled(bool enabled);
    static int GetDefaultCache();
    static int GetCurrentCacheForWriting();
    static int AddCache(std::string_view path);
    static bool CleanCache();
    static bool ClearCache();
    static bool ClearCache1(int expiration);
    static bool ClearAllCachedVersions(std::string_view assetbundleName);
    static bool ClearCachedVersion(std::string_view assetbundleName, const engine::Hash128& hash);
    static bool ClearOtherCachedVersions(std::string_view assetbundleName, const engine::Hash128& hash);
    static void GetAllCachePaths(std::vector<std::string>& cachePaths);
    static int GetCacheAt(int cacheIndex);
    static int GetCacheByPath(std::string_view cachePath);
    static void GetCachedVersions(std::string_view assetbundleName, std::vector<engine::Hash128>& outCachedVersions);
    static bool IsVersionCached1(const engine::CachedAssetBundle& cachedBundle);
    static bool IsVersionCached2(std::string_view url, const engine::Hash128& hash);
    static bool MoveCacheAfter(int src, int dst);
    static bool MoveCacheBefore(int src, int dst);
    static bool RemoveCache(int cache);
};

}  // namespace AssetBundles
