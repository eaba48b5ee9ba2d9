// The bundle cache: names, entries, locations, clearing rules and download through the cache (local files).
#include <gtest/gtest.h>

#include <filesystem>

#include "AssetsFixture.h"
#include "engine/assets/BundleCache.h"
#include "engine/assets/TextAsset.h"
#include "engine/runtime/Application.h"
#include "tests/support/TempDir.h"

using namespace assetstests;
using engine::BundleCache;
using engine::CachedAssetBundle;
using engine::Hash128;
namespace fs = std::filesystem;

namespace {

// The entry path is fixed and shared with TextOf, so a test only chooses the text and can later
// tell which stored bundle it got back.
std::vector<std::uint8_t> TextBundle(const std::string& text) {
    return MakeBundle({{"Assets/AssetsPackage/t.txt", T(engine::AssetType::TextAsset), text}});
}

std::string TextOf(engine::AssetBundle* b) {
    auto* t = b ? b->LoadAsset<engine::TextAsset>("Assets/AssetsPackage/t.txt") : nullptr;
    return t ? std::string(t->GetText()) : "<none>";
}

}  // namespace

class BundleCacheTest : public AssetsTest {
protected:
    // The clock reads the fixture's now at each call, so a test moves time by changing that field.
    // The lambda holds this, so the cache must not outlive the fixture. A second call opens the
    // same folder again, as after a restart.
    BundleCache MakeCache() {
        return BundleCache(dir / "BundleCache", [this] { return now; });
    }
    // Stores must succeed here. A fatal assertion only leaves Put, so the test itself goes on
    // after a failure.
    void Put(BundleCache& cache, const std::string& name, const Hash128& hash, const std::string& text) {
        std::string error;
        ASSERT_TRUE(cache.Store({name, hash}, TextBundle(text), error)) << error;
    }

    testsupport::TempDir dir;
    // A fixed time in seconds, so ages come out as exact numbers whatever the real clock says.
    std::int64_t now = 1'700'000'000;
};

TEST(BundleCacheNames, CacheNameIsThePathAfterAssetBundlesElseTheLastSegment) {
    // The name starts after the last "AssetBundles/" in the address, so
    // "a/AssetBundles/b.assetbundle" gives "b.assetbundle". Without that folder only the last
    // segment counts, and an address ending in a slash has none, so its name is empty.
    const std::pair<const char*, const char*> cases[] = {
        {"/data/pkg/AssetBundles/ui/atlas/mainatlas.assetbundle", "ui/atlas/mainatlas.assetbundle"},
        {"file:///home/u/.local/share/g/AssetBundles/ui/atlas/mainatlas.assetbundle", "ui/atlas/mainatlas.assetbundle"},
        {"https://cdn.example/x/AssetBundles/a/AssetBundles/b.assetbundle", "b.assetbundle"},
        {"https://cdn.example/res/shaders.assetbundle", "shaders.assetbundle"},
        {"plain.assetbundle", "plain.assetbundle"},
        {"https://cdn.example/res/", ""},
    };
    for (const auto& [url, name] : cases) EXPECT_EQ(BundleCache::CacheNameFor(url), name) << url;
    // A plain version number becomes a hash with the number in its last part, so versions and real
    // hashes share one key type.
    EXPECT_EQ(BundleCache::VersionHash(7), Hash128(0, 0, 0, 7));
}

TEST_F(BundleCacheTest, StoresEntriesByNameAndHashOnDisk) {
    BundleCache cache = MakeCache();
    const Hash128 v1 = BundleCache::VersionHash(1), v2 = BundleCache::VersionHash(2);
    EXPECT_FALSE(cache.IsVersionCached({"ui/a.assetbundle", v1}));
    Put(cache, "ui/a.assetbundle", v1, "one");
    Put(cache, "ui/a.assetbundle", v2, "two");
    // Each name becomes a folder and each hash a file in it, so several versions of one bundle can
    // lie side by side.
    EXPECT_TRUE(fs::is_regular_file(dir / "BundleCache" / "default" / "ui" / "a.assetbundle" /
                                    (v1.ToString() + ".bundle")));
    EXPECT_TRUE(fs::is_regular_file(dir / "BundleCache" / "default" / "index.json"));
    EXPECT_TRUE(cache.IsVersionCached({"ui/a.assetbundle", v1}));
    // This overload takes an address and reduces it to the cache name first, so it finds the entry
    // stored as "ui/a.assetbundle".
    EXPECT_TRUE(cache.IsVersionCached("https://h/AssetBundles/ui/a.assetbundle", v2));
    EXPECT_FALSE(cache.IsVersionCached({"ui/a.assetbundle", BundleCache::VersionHash(3)}));
    EXPECT_FALSE(cache.IsVersionCached({"UI/A.assetbundle", v1}));  // file names, not object names
    EXPECT_EQ(cache.GetCachedVersions("ui/a.assetbundle"), (std::vector<Hash128>{v1, v2}));
    // The opened bundle is not unloaded here, so closing it falls to the fixture's teardown.
    EXPECT_EQ(TextOf(cache.Open({"ui/a.assetbundle", v2})), "two");

    // Refused: not a container, or a name that would leave the cache.
    std::string error;
    const std::vector<std::uint8_t> junk{'n', 'o'};
    EXPECT_FALSE(cache.Store({"junk.assetbundle", v1}, junk, error));
    EXPECT_NE(error.find("not an asset bundle"), std::string::npos);
    // Two names would leave the location's folder, "index.json" would collide with the cache's own
    // index, and the last gives no file name at all.
    for (const char* bad : {"../escape.assetbundle", "/abs.assetbundle", "index.json", ""})
        EXPECT_FALSE(cache.Store({bad, v1}, TextBundle("x"), error)) << bad;
    // Reading applies the same rule as storing, so an unsafe name opens nothing.
    EXPECT_EQ(cache.Open({"../escape.assetbundle", v1}), nullptr);
}

TEST_F(BundleCacheTest, ClearingFailsWhileABundleFromTheCacheIsLoaded) {
    BundleCache cache = MakeCache();
    const Hash128 v1 = BundleCache::VersionHash(1);
    Put(cache, "a.assetbundle", v1, "a");
    Put(cache, "b.assetbundle", v1, "b");
    engine::AssetBundle* open = cache.Open({"a.assetbundle", v1});
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(cache.GetOpenBundleCount(), 1);

    // One loaded bundle is enough to refuse the whole clear, and the refusal comes before anything
    // is deleted.
    EXPECT_FALSE(cache.ClearCache());
    EXPECT_FALSE(cache.ClearAllCachedVersions("a.assetbundle"));
    EXPECT_TRUE(cache.IsVersionCached({"b.assetbundle", v1}));  // nothing removed by a failed clear
    EXPECT_TRUE(cache.ClearAllCachedVersions("b.assetbundle"));  // another entry is free to go
    EXPECT_FALSE(cache.IsVersionCached({"b.assetbundle", v1}));

    // Unloading without destroying the objects is enough to release the entry. What counts is the
    // open bundle, not the assets loaded from it.
    open->Unload(false);
    EXPECT_EQ(cache.GetOpenBundleCount(), 0);
    EXPECT_TRUE(cache.ClearCache());
    EXPECT_FALSE(cache.IsVersionCached({"a.assetbundle", v1}));
    EXPECT_TRUE(cache.GetCachedVersions("a.assetbundle").empty());
}

TEST_F(BundleCacheTest, VersionClearsPickTheirEntries) {
    BundleCache cache = MakeCache();
    const Hash128 v1 = BundleCache::VersionHash(1), v2 = BundleCache::VersionHash(2), v3 = BundleCache::VersionHash(3);
    // Three versions of one name, and below a second name in the same folder that must come
    // through each clear untouched.
    for (const Hash128& v : {v1, v2, v3}) Put(cache, "x/a.assetbundle", v, "a");
    Put(cache, "x/b.assetbundle", v1, "b");
    // Removes only the version it is given, leaving v1 and v3.
    EXPECT_TRUE(cache.ClearCachedVersion("x/a.assetbundle", v2));
    EXPECT_EQ(cache.GetCachedVersions("x/a.assetbundle"), (std::vector<Hash128>{v1, v3}));
    // Here the given version is the one to keep: {v1, v3} becomes {v3}.
    EXPECT_TRUE(cache.ClearOtherCachedVersions("x/a.assetbundle", v3));
    EXPECT_EQ(cache.GetCachedVersions("x/a.assetbundle"), std::vector<Hash128>{v3});
    EXPECT_TRUE(cache.IsVersionCached({"x/b.assetbundle", v1}));
    EXPECT_TRUE(cache.ClearAllCachedVersions("x/a.assetbundle"));
    EXPECT_FALSE(fs::exists(dir / "BundleCache" / "default" / "x" / "a.assetbundle"));  // emptied folders go
    EXPECT_TRUE(cache.IsVersionCached({"x/b.assetbundle", v1}));
}

TEST_F(BundleCacheTest, ExpiryClearsByTimeSinceLastAccessAndSurvivesARestart) {
    const Hash128 v = BundleCache::VersionHash(1);
    {
        // The inner scope ends this cache before the folder is opened again, so the second one can
        // know the access times only from disk.
        BundleCache cache = MakeCache();
        Put(cache, "old.assetbundle", v, "old");
        now += 100;
        Put(cache, "used.assetbundle", v, "used");
        now += 100;
        Put(cache, "new.assetbundle", v, "new");
        now += 50;
        // Stored at second 100 and opened at second 250. Without the refresh this entry would be
        // 160 s old at the clear below and would go too.
        engine::AssetBundle* b = cache.Open({"used.assetbundle", v});  // refreshes its access time
        ASSERT_NE(b, nullptr);
        b->Unload(true);
        EXPECT_EQ(cache.GetLastAccess({"used.assetbundle", v}), now);
    }
    BundleCache reopened = MakeCache();  // access times come from index.json
    // "old" was stored at the start and never opened, and the clock has moved by 100 + 100 + 50 =
    // 250 since.
    EXPECT_EQ(reopened.GetLastAccess({"old.assetbundle", v}), now - 250);
    now += 10;
    EXPECT_TRUE(reopened.ClearCache(100));  // old: 260 s unused; new: 60 s; used: 10 s
    EXPECT_FALSE(reopened.IsVersionCached({"old.assetbundle", v}));
    EXPECT_TRUE(reopened.IsVersionCached({"new.assetbundle", v}));
    EXPECT_TRUE(reopened.IsVersionCached({"used.assetbundle", v}));
}

TEST_F(BundleCacheTest, CompressionFlagIsStoredWithEachEntry) {
    BundleCache cache = MakeCache();
    EXPECT_TRUE(cache.GetCompressionEnabled());
    Put(cache, "c.assetbundle", Hash128(0, 0, 0, 1), "x");
    // The switch affects only entries stored from now on, so "c" keeps the flag it was stored
    // with.
    cache.SetCompressionEnabled(false);
    Put(cache, "p.assetbundle", Hash128(0, 0, 0, 1), "x");
    EXPECT_EQ(cache.IsEntryCompressed({"c.assetbundle", Hash128(0, 0, 0, 1)}), true);
    EXPECT_EQ(cache.IsEntryCompressed({"p.assetbundle", Hash128(0, 0, 0, 1)}), false);
    // An entry that is not there gives no value, which keeps it apart from one stored with the
    // flag off.
    EXPECT_EQ(cache.IsEntryCompressed({"none.assetbundle", Hash128(0, 0, 0, 1)}), std::nullopt);
    // Stored plain either way.
    EXPECT_EQ(TextOf(cache.Open({"c.assetbundle", Hash128(0, 0, 0, 1)})), "x");
}

TEST_F(BundleCacheTest, LocationsAreHandlesInAnOrderedTable) {
    BundleCache cache = MakeCache();
    // A new cache already has one location, and that one takes the writes.
    const int def = cache.GetDefaultCache();
    EXPECT_NE(def, BundleCache::InvalidHandle);
    EXPECT_EQ(cache.GetCacheCount(), 1);
    EXPECT_EQ(cache.GetCurrentCacheForWriting(), def);
    const int extra = cache.AddCache("extra");
    // Adding a known name returns its existing handle, so callers may repeat the call without
    // filling the table.
    EXPECT_EQ(cache.AddCache("extra"), extra);
    // Names that climb out of the root or contain a folder are refused, and the count of 2 below
    // shows that they left nothing in the table.
    EXPECT_EQ(cache.AddCache("../out"), BundleCache::InvalidHandle);
    EXPECT_EQ(cache.AddCache("a/b"), BundleCache::InvalidHandle);
    EXPECT_EQ(cache.GetCacheCount(), 2);
    EXPECT_EQ(cache.GetCacheAt(1), extra);
    EXPECT_EQ(cache.GetCacheAt(2), BundleCache::InvalidHandle);
    EXPECT_EQ(cache.GetCacheByPath("extra"), extra);
    // A location can be looked up by its short name or by its full path.
    EXPECT_EQ(cache.GetCacheByPath((dir / "BundleCache" / "extra").string()), extra);
    EXPECT_EQ(cache.GetAllCachePaths(),
              (std::vector<std::string>{(dir / "BundleCache" / "default").string(),
                                        (dir / "BundleCache" / "extra").string()}));
    // Moving changes only the position. The handle stays the same, so callers should keep handles
    // and not indexes.
    EXPECT_TRUE(cache.MoveCacheBefore(extra, def));
    EXPECT_EQ(cache.GetCacheAt(0), extra);
    EXPECT_TRUE(cache.MoveCacheAfter(extra, def));
    EXPECT_EQ(cache.GetCacheAt(1), extra);
    // A target that is not in the table makes the move fail.
    EXPECT_FALSE(cache.MoveCacheAfter(extra, 999));

    // New entries go to the location taking writes; lookups search all of them.
    ASSERT_TRUE(cache.SetCurrentCacheForWriting(extra));
    Put(cache, "w.assetbundle", Hash128(0, 0, 0, 1), "w");
    EXPECT_TRUE(fs::exists(dir / "BundleCache" / "extra" / "w.assetbundle"));
    // The entry's bytes are counted for "extra" alone, and the default location still holds
    // nothing.
    EXPECT_GT(cache.GetSpaceOccupied(extra), 0);
    EXPECT_EQ(cache.GetSpaceOccupied(def), 0);
    EXPECT_TRUE(cache.IsVersionCached({"w.assetbundle", Hash128(0, 0, 0, 1)}));

    EXPECT_FALSE(cache.RemoveCache(extra));  // it takes writes
    // The default location cannot be removed even now, while writes go elsewhere.
    EXPECT_FALSE(cache.RemoveCache(def));
    // Writes must move away first. After that the same RemoveCache call that was refused above
    // succeeds.
    ASSERT_TRUE(cache.SetCurrentCacheForWriting(def));
    EXPECT_TRUE(cache.RemoveCache(extra));
    EXPECT_FALSE(cache.IsValid(extra));
    // The old handle is dead from here on: removing it again fails, its path is empty, its entry
    // is no longer found and it cannot take writes.
    EXPECT_FALSE(cache.RemoveCache(extra));
    EXPECT_EQ(cache.GetCachePath(extra), "");
    EXPECT_FALSE(cache.IsVersionCached({"w.assetbundle", Hash128(0, 0, 0, 1)}));
    EXPECT_FALSE(cache.SetCurrentCacheForWriting(extra));
}

TEST_F(BundleCacheTest, DownloadThroughTheCacheStoresOnceThenServesTheEntry) {
    BundleCache cache = MakeCache();
    // The path contains "AssetBundles", so the entry is expected under "ui/main.assetbundle".
    const fs::path source = dir / "pkg" / "AssetBundles" / "ui" / "main.assetbundle";
    testsupport::WriteFile(source, [] {
        const auto b = TextBundle("first");
        return std::string(b.begin(), b.end());
    }());

    for (const std::string& url : {source.string(), "file://" + source.string()}) {
        SCOPED_TRACE(url);
        auto first = cache.LoadFromCacheOrDownload(url, 1u);
        ASSERT_TRUE(first->IsDone());  // a local read ends at once
        EXPECT_EQ(first->GetError(), "");
        EXPECT_EQ(TextOf(first->GetAssetBundle()), "first");
        // Unloaded in each round so that the counts of open bundles further down start from zero.
        first->GetAssetBundle()->Unload(true);
    }
    EXPECT_TRUE(cache.IsVersionCached({"ui/main.assetbundle", BundleCache::VersionHash(1)}));
    EXPECT_EQ(cache.GetCachedVersions("ui/main.assetbundle").size(), 1u);

    // The entry wins over a changed source until its version changes.
    const auto second = TextBundle("second");
    testsupport::WriteFile(source, std::string(second.begin(), second.end()));
    auto cached = cache.LoadFromCacheOrDownload(source.string(), 1u);
    EXPECT_TRUE(cached->IsFromCache());
    EXPECT_EQ(TextOf(cached->GetAssetBundle()), "first");
    EXPECT_EQ(cache.GetOpenBundleCount(), 1);
    // Version 2 has no entry yet, so the source is read again and now gives the new text.
    auto fresh = cache.LoadFromCacheOrDownload(source.string(), 2u);
    EXPECT_FALSE(fresh->IsFromCache());
    EXPECT_EQ(TextOf(fresh->GetAssetBundle()), "second");
    EXPECT_EQ(cache.GetOpenBundleCount(), 2);
    // Two bundles from the cache are still loaded, so clearing is refused.
    EXPECT_FALSE(cache.ClearCache());
}

TEST_F(BundleCacheTest, FailedDownloadsStoreNothing) {
    BundleCache cache = MakeCache();
    testsupport::WriteFile(dir / "junk.assetbundle", "not a bundle");
    struct Case {
        std::string url;
        const char* error;
    };
    // The cases fail at different steps: reading the file, checking that the content is a bundle,
    // and checking the name, which here comes out as "../x.assetbundle".
    const Case cases[] = {
        {(dir / "missing.assetbundle").string(), ""},  // the download's own error
        {(dir / "junk.assetbundle").string(), "is not an asset bundle"},
        {"https://h/AssetBundles/../x.assetbundle", "unsafe bundle cache name refused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        auto r = cache.LoadFromCacheOrDownload(c.url, 1u);
        // A failure also ends the request at once, with a null bundle and an error text, so
        // callers can treat both outcomes alike.
        EXPECT_TRUE(r->IsDone());
        EXPECT_EQ(r->GetAssetBundle(), nullptr);
        EXPECT_FALSE(r->GetError().empty());
        EXPECT_NE(r->GetError().find(c.error), std::string::npos) << r->GetError();
        EXPECT_FALSE(cache.IsVersionCached(c.url, BundleCache::VersionHash(1)));
    }
}

TEST_F(BundleCacheTest, ADamagedEntryIsRemoved) {
    BundleCache cache = MakeCache();
    const Hash128 v = BundleCache::VersionHash(1);
    Put(cache, "d.assetbundle", v, "stale");
    // Overwrites the stored file behind the cache's back. The index still lists the entry, so the
    // damage is found only when it is opened.
    testsupport::WriteFile(dir / "BundleCache" / "default" / "d.assetbundle" / (v.ToString() + ".bundle"), "garbage");
    EXPECT_EQ(cache.Open({"d.assetbundle", v}), nullptr);
    // The failed open also drops the entry, so a later request fetches the bundle again instead of
    // failing on the same file.
    EXPECT_FALSE(cache.IsVersionCached({"d.assetbundle", v}));
    EXPECT_EQ(log.Count(engine::LogType::Error, "damaged"), 1u);
}

TEST_F(BundleCacheTest, CurrentCacheLivesInThePersistentFolder) {
    // Must come before the first Current() call here, because the shared cache takes its root from
    // the persistent folder.
    engine::Application::Configure({dir / "package", dir / "persistent"});
    BundleCache& current = BundleCache::Current();
    EXPECT_EQ(current.GetRoot(), dir / "persistent" / "BundleCache");
    EXPECT_EQ(&BundleCache::Current(), &current);
    EXPECT_TRUE(current.IsReady());
    // Lets go of the shared cache, so that later tests do not inherit one rooted in this test's
    // temporary folder.
    BundleCache::ResetCurrent();
}
