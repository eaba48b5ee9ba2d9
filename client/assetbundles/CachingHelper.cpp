/*
 * Forwards each call straight to the engine's current bundle cache and hands back what the cache
 * answers, keeping no state between calls. The two list members replace the contents of the
 * caller's vector instead of returning a list.
 */
#include "client/assetbundles/CachingHelper.h"

namespace AssetBundles {

namespace {
// Looks the cache up afresh on every call, so no reference to it outlives a single forward.
engine::BundleCache& Cache() { return engine::BundleCache::Current(); }
}  // namespace

int CachingHelper::GetCacheCount() { return Cache().GetCacheCount(); }
bool CachingHelper::IsReady() { return Cache().IsReady(); }
bool CachingHelper::GetCompressionEnabled() { return Cache().GetCompressionEnabled(); }
void CachingHelper::SetCompressionEnabled(bool enabled) { Cache().SetCompressionEnabled(enabled); }
int CachingHelper::GetDefaultCache() { return Cache().GetDefaultCache(); }
int CachingHelper::GetCurrentCacheForWriting() { return Cache().GetCurrentCacheForWriting(); }
int CachingHelper::AddCache(std::string_view path) { return Cache().AddCache(path); }
// Makes the same call as ClearCache, with no argument, so the two names have one effect.
bool CachingHelper::CleanCache() { return Cache().ClearCache(); }
bool CachingHelper::ClearCache() { return Cache().ClearCache(); }
// The int argument selects the cache's other ClearCache overload, so this is not interchangeable
// with the form without arguments.
bool CachingHelper::ClearCache1(int expiration) { return Cache().ClearCache(expiration); }
bool CachingHelper::ClearAllCachedVersions(std::string_view assetbundleName) {
    return Cache().ClearAllCachedVersions(assetbundleName);
}
bool CachingHelper::ClearCachedVersion(std::string_view assetbundleName, const engine::Hash128& hash) {
    return Cache().ClearCachedVersion(assetbundleName, hash);
}
bool CachingHelper::ClearOtherCachedVersions(std::string_view assetbundleName, const engine::Hash128& hash) {
    return Cache().ClearOtherCachedVersions(assetbundleName, hash);
}
// Assignment, not appending: a vector that came in with two paths holds one afterwards if the
// cache reports one.
void CachingHelper::GetAllCachePaths(std::vector<std::string>& cachePaths) { cachePaths = Cache().GetAllCachePaths(); }
int CachingHelper::GetCacheAt(int cacheIndex) { return Cache().GetCacheAt(cacheIndex); }
int CachingHelper::GetCacheByPath(std::string_view cachePath) { return Cache().GetCacheByPath(cachePath); }
void CachingHelper::GetCachedVersions(std::string_view assetbundleName, std::vector<engine::Hash128>& outCachedVersions) {
    outCachedVersions = Cache().GetCachedVersions(assetbundleName);
}
bool CachingHelper::IsVersionCached1(const engine::CachedAssetBundle& cachedBundle) {
    return Cache().IsVersionCached(cachedBundle);
}
// Reaches the same overloaded cache call as IsVersionCached1; the url and hash pair, instead of
// one struct, picks the overload.
bool CachingHelper::IsVersionCached2(std::string_view url, const engine::Hash128& hash) {
    return Cache().IsVersionCached(url, hash);
}
bool CachingHelper::MoveCacheAfter(int src, int dst) { return Cache().MoveCacheAfter(src, dst); }
bool CachingHelper::MoveCacheBefore(int src, int dst) { return Cache().MoveCacheBefore(src, dst); }
bool CachingHelper::RemoveCache(int cache) { return Cache().RemoveCache(cache); }

}  // namespace AssetBundles
