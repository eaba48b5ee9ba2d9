/*
 * Drives the bundle manager one frame at a time over a small package written to disk, in which one
 * bundle depends on another, and checks what callers can observe. A test issues a load or request,
 * calls Step to let queued requesters start and end, then compares reference counts, queue
 * lengths, caches and reported messages with the expected frame. Two timings recur: a local load
 * is done after two steps, and a finished bundle loader holds its references for ten more, so
 * Step(12) carries a load through to release. Handles given to a caller are returned with Dispose,
 * while the requesters the manager creates for its own loads go back to the pool by themselves.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "client/assetbundles/AssetBundleMgr.h"
#include "engine/assets/TextAsset.h"
#include "tests/client/assetbundles/BundleFixtures.h"

namespace {

using AssetBundles::AssetAsyncLoader;
using AssetBundles::AssetBundleAsyncLoader;
using AssetBundles::AssetBundleMgr;
using AssetBundles::ResourceWebRequester;
using abtest::ReportCount;

// The dependent bundle and its dependency. Names are lower case here while the asset paths inside
// keep their case.
constexpr const char* B = "ui/x.assetbundle";
constexpr const char* D = "shared/d.assetbundle";

// The base SetUp runs first, then the package is written, and Initialize comes last because it
// reads the manifest and map from those files. A test that changes a packaged file afterwards
// affects later loads, but the manifest and map already read stay until their routines run again.
class MgrTest : public abtest::BundleTest {
protected:
    void SetUp() override {
        BundleTest::SetUp();
        // B carries two text assets and lists D as its dependency; D carries one asset and depends
        // on nothing. The second asset in B lets tests see that a load caches more than the path
        // asked for.
        WritePackage({{B, {{"UI/x.prefab", "panel"}, {"UI/y.prefab", "other"}}, {D}}, {D, {{"Shared/d.bytes", "dep"}}, {}}});
        Initialize();
    }

    // The pair is ordered B then D, so (0, 1) means that B is unreferenced while D is still held.
    std::pair<int, int> Counts() { return {Mgr().GetReferenceCount(B), Mgr().GetReferenceCount(D)}; }
    static std::string TextOf(engine::Object* o) {
        auto* t = dynamic_cast<engine::TextAsset*>(o);
        return t ? std::string(t->GetText()) : "<none>";
    }
};

TEST_F(MgrTest, LoadingTimelineFrameByFrame) {
    // Frame F: the request. Both requesters are queued, each bundle holds the load's and the request's reference.
    AssetAsyncLoader* asset = Mgr().LoadAssetAsync("UI/x.prefab");
    ASSERT_NE(asset, nullptr);
    EXPECT_FALSE(asset->IsDone());
    EXPECT_EQ(Counts(), std::make_pair(2, 2));
    EXPECT_EQ(Mgr().QueuedRequesterCount(), 2u);
    EXPECT_EQ(Mgr().GetDependencyRecord(B), std::vector<std::string>{D});
    // The two requesters are picked up while still in flight, because the manager drops them at
    // F+2 and the checks below follow their state through to the pool.
    ResourceWebRequester* rb = Mgr().GetAssetBundleAsyncCreater(B);
    ResourceWebRequester* rd = Mgr().GetAssetBundleAsyncCreater(D);
    ASSERT_TRUE(rb && rd);
    const float before = asset->Progress();
    EXPECT_GE(before, 0.0f);
    EXPECT_LT(before, 1.0f);

    // F+1: both start and their local reads end at once; nothing is done yet.
    Step();
    EXPECT_EQ(Mgr().RunningRequesterCount(), 2u);
    EXPECT_TRUE(rb->isLoadFinish() && rd->isLoadFinish());
    EXPECT_FALSE(rb->IsDone() || rd->IsDone());
    EXPECT_EQ(Counts(), std::make_pair(2, 2));
    EXPECT_FALSE(Mgr().IsAssetBundleLoaded(B));
    EXPECT_FALSE(asset->IsDone());

    // F+2: the requesters end and their bundles are cached; the bundle loader and the asset loader finish.
    Step();
    EXPECT_EQ(Mgr().RunningRequesterCount(), 0u);
    EXPECT_TRUE(rb->IsPooled() && rd->IsPooled());
    // The ended requests gave back one reference per bundle, taking (2, 2) to (1, 1); what remains
    // belongs to the bundle loader.
    EXPECT_EQ(Counts(), std::make_pair(1, 1));
    EXPECT_TRUE(Mgr().IsAssetBundleLoaded(B) && Mgr().IsAssetBundleLoaded(D));
    ASSERT_TRUE(asset->IsDone());
    EXPECT_EQ(asset->Progress(), 1.0f);
    EXPECT_EQ(TextOf(asset->asset()), "panel");
    EXPECT_EQ(Mgr().AssetLoaderCount(), 0u);
    EXPECT_TRUE(Mgr().IsAssetLoaded("UI/y.prefab"));       // every mapped asset of the bundle
    EXPECT_FALSE(Mgr().IsAssetLoaded("Shared/d.bytes"));   // the dependency had no loader of its own
    // A reference of the test's own is taken before Dispose, so the object can still be compared
    // after the loader is gone and its bundle has been unloaded.
    engine::Ref<engine::Object> kept = asset->asset();
    asset->Dispose();

    // F+3 to F+11: the bundle loader counts down; the references stay.
    for (int frame = 3; frame <= 11; ++frame) {
        Step();
        ASSERT_EQ(Counts(), std::make_pair(1, 1)) << "frame F+" << frame;
        ASSERT_EQ(Mgr().BundleLoaderCount(), 1u) << "frame F+" << frame;
    }

    // F+12: the loader lets go; both bundles unload, keeping their objects, which stay in the asset cache.
    Step();
    EXPECT_EQ(Counts(), std::make_pair(0, 0));
    EXPECT_EQ(Mgr().BundleLoaderCount(), 0u);
    EXPECT_FALSE(Mgr().IsAssetBundleLoaded(B) || Mgr().IsAssetBundleLoaded(D));
    EXPECT_TRUE(Mgr().GetDependencyRecord(B).empty());
    EXPECT_TRUE(kept);
    EXPECT_EQ(Mgr().GetAssetCache("UI/x.prefab"), kept.Get());
}

// Two steps finish the load, then the countdown begins. Nine further updates leave CanUnload false
// with 1 on the counter; the tenth brings it to releasable. The manager releases in that same
// pass, so a test cannot observe a loader that is releasable but not yet released, and checks the
// pool state instead.
TEST_F(MgrTest, BundleLoaderCountsDownTenUpdatesAfterFinishing) {
    AssetBundleAsyncLoader* loader = Mgr().LoadAssetBundleAsync(B);
    EXPECT_EQ(loader->Progress(), 0.0f);
    Step(2);
    ASSERT_TRUE(loader->IsDone());
    // The loader hands out the manager's cached bundle itself, not a second copy.
    EXPECT_EQ(loader->assetbundle(), Mgr().GetAssetBundleCache(B));
    for (int update = 1; update < 10; ++update) {
        Step();
        ASSERT_FALSE(loader->CanUnload()) << update;
    }
    EXPECT_EQ(loader->delayUnload(), 1);
    // The tenth Update makes it releasable and the pass releases it at once.
    Step();
    EXPECT_TRUE(loader->IsPooled());
    EXPECT_EQ(Counts(), std::make_pair(0, 0));
}

// Loading x also cached y, since both are mapped to B, so the second load finds its asset without
// any requester being queued.
TEST_F(MgrTest, CachedAssetLoadsAtOnce) {
    AssetAsyncLoader* first = Mgr().LoadAssetAsync("UI/x.prefab");
    Step(2);
    ASSERT_TRUE(first->IsDone());
    first->Dispose();

    AssetAsyncLoader* again = Mgr().LoadAssetAsync("UI/y.prefab");
    EXPECT_TRUE(again->IsDone());
    EXPECT_EQ(again->Progress(), 1.0f);
    EXPECT_EQ(TextOf(again->asset()), "other");
    EXPECT_EQ(Mgr().QueuedRequesterCount(), 0u);
    // A loader that is done from the start is still on the manager's list; the next pass takes it
    // off. The caller's handle remains usable until Dispose.
    EXPECT_EQ(Mgr().AssetLoaderCount(), 1u);
    Step();
    EXPECT_EQ(Mgr().AssetLoaderCount(), 0u);
    again->Dispose();
}

// A path missing from the map gives a null loader and one report naming that path, so callers have
// to check the result before using it.
TEST_F(MgrTest, UnmappedPathGivesNoLoader) {
    EXPECT_EQ(Mgr().LoadAssetAsync("UI/missing.prefab"), nullptr);
    EXPECT_EQ(Mgr().LoadAssetAsync("ui/x.prefab"), nullptr);  // paths are case-sensitive
    EXPECT_EQ(ReportCount("No assetbundle at asset path :UI/missing.prefab"), 1);
    EXPECT_EQ(ReportCount("No assetbundle at asset path :ui/x.prefab"), 1);
}

TEST_F(MgrTest, ResidentBundleStaysUntilTriedOnItsOwn) {
    Mgr().SetAssetBundleResident(B, true);
    Mgr().LoadAssetBundleAsync(B);
    Step(12);
    // B's own count has run down to zero, but the resident mark kept it from unloading, so the
    // reference it holds on D has not been returned.
    EXPECT_EQ(Counts(), std::make_pair(0, 1));
    EXPECT_TRUE(Mgr().IsAssetBundleLoaded(B) && Mgr().IsAssetBundleLoaded(D));
    // With the first argument false, the sweep passes over resident bundles even at zero.
    Mgr().UnloadUnusedAssetBundles(false, false);
    EXPECT_TRUE(Mgr().IsAssetBundleLoaded(B));

    // A direct try does not look at the resident mark: at zero references B goes, and D follows
    // once B's reference on it is returned.
    EXPECT_TRUE(Mgr().TryUnloadAssetBundle(B, false));
    EXPECT_FALSE(Mgr().IsAssetBundleLoaded(B));
    EXPECT_FALSE(Mgr().IsAssetBundleLoaded(D));  // its recorded reference went back
    EXPECT_EQ(Counts(), std::make_pair(0, 0));
    // The second try finds no cached bundle and reports that nothing was unloaded.
    EXPECT_FALSE(Mgr().TryUnloadAssetBundle(B, false));
}

TEST_F(MgrTest, UnloadUnusedTakesEverythingAtZeroButResidents) {
    Mgr().SetAssetBundleResident(B, true);
    Mgr().LoadAssetBundleAsync(B);
    Step(12);
    // A second bundle at zero that only the resident mark keeps.
    Mgr().SetAssetBundleResident(D, true);
    // Unloading B drops D from 1 to 0. Without its mark D would go too, as in the test above.
    EXPECT_TRUE(Mgr().TryUnloadAssetBundle(B, false));
    ASSERT_EQ(Mgr().GetReferenceCount(D), 0);
    ASSERT_TRUE(Mgr().IsAssetBundleLoaded(D));
    Mgr().UnloadUnusedAssetBundles(false, false);
    EXPECT_TRUE(Mgr().IsAssetBundleLoaded(D));
    // True as the first argument includes residents, so the mark no longer protects D.
    Mgr().UnloadUnusedAssetBundles(true, false);
    EXPECT_FALSE(Mgr().IsAssetBundleLoaded(D));

    // Bundles that reach zero through released dependencies go in the same call.
    Mgr().SetAssetBundleResident(D, false);
    Mgr().SetAssetBundleResident(B, true);
    Mgr().LoadAssetBundleAsync(B);
    Step(12);
    ASSERT_EQ(Counts(), std::make_pair(0, 1));
    Mgr().SetAssetBundleResident(B, false);
    Mgr().UnloadUnusedAssetBundles(false, false);
    EXPECT_FALSE(Mgr().IsAssetBundleLoaded(B) || Mgr().IsAssetBundleLoaded(D));
    EXPECT_EQ(Counts(), std::make_pair(0, 0));
}

// A release at zero returns false and leaves the count at zero instead of going negative. From
// two, the first release returns false because a reference is left, and the second because no
// bundle is cached under the name.
TEST_F(MgrTest, ReleaseAtZeroChangesNothing) {
    EXPECT_FALSE(Mgr().UnloadAssetBundle(B, false, false));
    EXPECT_EQ(Mgr().GetReferenceCount(B), 0);
    Mgr().IncreaseReferenceCount(B);
    Mgr().IncreaseReferenceCount(B);
    EXPECT_FALSE(Mgr().UnloadAssetBundle(B, false, false));
    EXPECT_EQ(Mgr().GetReferenceCount(B), 1);
    EXPECT_FALSE(Mgr().UnloadAssetBundle(B, false, false));  // not cached: nothing to unload
    EXPECT_EQ(Mgr().GetReferenceCount(B), 0);
}

// Seven requests against five slots: f0 to f4 start in the first pass while f5 and f6 wait. The
// second pass ends the five and starts the two, whose local reads finish at once, and the third
// ends those, so three steps serve all seven.
TEST_F(MgrTest, FiveRequestsRunAtOnceAndFreedSlotsRefillInTheSamePass) {
    std::vector<ResourceWebRequester*> requests;
    for (int i = 0; i < 7; ++i) {
        const std::string file = "f" + std::to_string(i) + ".bytes";
        testsupport::WriteFile(Packaged(file), "content " + std::to_string(i));
        requests.push_back(Mgr().RequestAssetFileAsync(file));
    }
    Step();
    EXPECT_EQ(Mgr().RunningRequesterCount(), 5u);
    EXPECT_EQ(Mgr().QueuedRequesterCount(), 2u);
    // HasDownload tells a started request from a waiting one, which also proves that the slots are
    // filled in the order of the calls.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(requests[i]->HasDownload(), i < 5) << i;

    // The five end in the next pass, which starts the two left, oldest first.
    Step();
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(requests[i]->IsDone()) << i;
    EXPECT_EQ(Mgr().RunningRequesterCount(), 2u);
    EXPECT_TRUE(requests[5]->isLoadFinish() && requests[6]->isLoadFinish());
    Step();
    for (int i = 0; i < 7; ++i) {
        ASSERT_TRUE(requests[i]->IsDone());
        EXPECT_EQ(requests[i]->text(), "content " + std::to_string(i));
        EXPECT_EQ(requests[i]->error(), std::nullopt);
        EXPECT_FALSE(requests[i]->IsPooled());  // a caller's requester stays with the caller
        requests[i]->Dispose();
    }
}

TEST_F(MgrTest, CallerRequestsAndManagerRequestsEndInOnePass) {
    ResourceWebRequester* caller = Mgr().RequestAssetBundleAsync(D);
    // The caller's request for D does not stop the manager from queuing its own, which makes three
    // requesters in all. The order matters: asking for a bundle that the manager is already
    // fetching throws, as the next test shows.
    Mgr().LoadAssetBundleAsync(B);  // queues its own request for D beside the caller's
    EXPECT_EQ(Mgr().QueuedRequesterCount(), 3u);
    EXPECT_EQ(Counts(), std::make_pair(2, 2));
    Step(2);
    ASSERT_TRUE(caller->IsDone());
    EXPECT_FALSE(caller->IsPooled());
    EXPECT_EQ(Counts(), std::make_pair(1, 1));  // the caller's request took and gave back nothing
    ASSERT_NE(caller->assetbundle(), nullptr);
    EXPECT_NE(caller->assetbundle(), Mgr().GetAssetBundleCache(D));  // its own copy, not the cached one
    // This bundle belongs to the caller and is not covered by the manager's counts, so it is
    // closed here, before Dispose, while the requester still gives access to it.
    caller->assetbundle()->Unload(false);
    caller->Dispose();
    // Ten more steps complete the twelve that the manager's loader needs.
    Step(10);
    EXPECT_EQ(Counts(), std::make_pair(0, 0));
    EXPECT_FALSE(Mgr().IsAssetBundleLoaded(D));
}

// A key stays taken from the call until its request has ended. The refused call throws without
// queuing anything, so the count stays at one, and the manager's own request for a bundle blocks a
// caller in the same way.
TEST_F(MgrTest, ASecondRequestUnderAKeyInFlightThrows) {
    testsupport::WriteFile(Packaged("a.bytes"), "a");
    ResourceWebRequester* first = Mgr().RequestAssetFileAsync("a.bytes");
    EXPECT_THROW(Mgr().RequestAssetFileAsync("a.bytes"), AssetBundles::DuplicateRequestError);
    EXPECT_EQ(Mgr().QueuedRequesterCount(), 1u);
    Mgr().LoadAssetBundleAsync(B);
    EXPECT_THROW(Mgr().RequestAssetBundleAsync(B), AssetBundles::DuplicateRequestError);
    Step(2);
    ASSERT_TRUE(first->IsDone());
    // Once it has ended the key is free again, even before its caller disposes it.
    ResourceWebRequester* second = Mgr().RequestAssetFileAsync("a.bytes");
    // The first requester has not been disposed, so it is not in the pool and cannot be handed out
    // a second time.
    EXPECT_NE(second, first);
    first->Dispose();
    second->Dispose();
}

// Without an address both download calls return null, add one report apiece and queue nothing.
TEST_F(MgrTest, DownloadsNeedTheDownloadAddress) {
    EXPECT_EQ(Mgr().DownloadAssetFileAsync("x.bytes"), nullptr);
    EXPECT_EQ(Mgr().DownloadAssetBundleAsync("x.assetbundle"), nullptr);
    EXPECT_EQ(ReportCount("You should set download url first!!!"), 2);
    EXPECT_EQ(Mgr().QueuedRequesterCount(), 0u);

    // With it, the address is a plain concatenation.
    testsupport::WriteFile(m_dir / "server/x.bytes", "remote");
    // The trailing slash belongs to the address: "server/" plus "x.bytes" gives "server/x.bytes",
    // and no separator is added between them.
    Mgr().SetDownloadUrl("file://" + (m_dir / "server/").string());
    ResourceWebRequester* r = Mgr().DownloadAssetFileAsync("x.bytes");
    EXPECT_EQ(r->url, "file://" + (m_dir / "server/x.bytes").string());
    EXPECT_EQ(r->assetbundleName, "x.bytes");
    Step(2);
    EXPECT_EQ(r->text(), "remote");
    r->Dispose();
}

TEST_F(MgrTest, AFailedBundleEndsItsWaitersWithoutABundle) {
    // The file is removed after Initialize, so the manifest and the map still know the bundle and
    // the failure arises in the read itself.
    std::filesystem::remove(Packaged(B));
    AssetAsyncLoader* asset = Mgr().LoadAssetAsync("UI/x.prefab");
    Step(2);
    ASSERT_TRUE(asset->IsDone());
    EXPECT_EQ(asset->asset(), nullptr);
    // Loaded means here that the name has a cache entry, and a failed read leaves a null one. Code
    // that needs the bundle must test the pointer as well.
    EXPECT_TRUE(Mgr().IsAssetBundleLoaded(B));
    EXPECT_EQ(Mgr().GetAssetBundleCache(B), nullptr);
    EXPECT_EQ(ReportCount("AB have not yet been load, name:ui/x.assetbundle"), 1);
    EXPECT_EQ(ReportCount("url: " + Packaged(B).string() + " error: "), 2);
    asset->Dispose();

    // Later loads finish at once, on the null entry.
    Step(12);
    AssetBundleAsyncLoader* again = Mgr().LoadAssetBundleAsync(B);
    EXPECT_EQ(Mgr().QueuedRequesterCount(), 0u);
    Step();
    EXPECT_TRUE(again->IsDone());
    EXPECT_EQ(again->assetbundle(), nullptr);
    // The null entry outlived the loader's release twelve steps earlier, so it has to be removed
    // explicitly before the name counts as not loaded.
    Mgr().RemoveAssetBundleCache(B);
    EXPECT_FALSE(Mgr().IsAssetBundleLoaded(B));
}

// The failed dependency gets a null entry and counts as finished, so B does not wait for it
// forever and its own assets are still delivered.
TEST_F(MgrTest, AFailedDependencyStillLetsTheBundleLoad) {
    std::filesystem::remove(Packaged(D));
    AssetAsyncLoader* asset = Mgr().LoadAssetAsync("UI/x.prefab");
    Step(2);
    ASSERT_TRUE(asset->IsDone());
    EXPECT_EQ(TextOf(asset->asset()), "panel");
    EXPECT_TRUE(Mgr().IsAssetBundleLoaded(D));
    EXPECT_EQ(Mgr().GetAssetBundleCache(D), nullptr);
    asset->Dispose();
}

TEST_F(MgrTest, ACorruptBundleIsAFailedLoad) {
    // The file can be read but not opened as a bundle. The caller sees the same result as for a
    // missing file, and the engine logs at least one error.
    testsupport::WriteFile(Packaged(B), "GCBUNDLE but truncated");
    engine::LogCapture console;
    AssetAsyncLoader* asset = Mgr().LoadAssetAsync("UI/x.prefab");
    Step(2);
    ASSERT_TRUE(asset->IsDone());
    EXPECT_EQ(asset->asset(), nullptr);
    EXPECT_EQ(Mgr().GetAssetBundleCache(B), nullptr);
    EXPECT_GE(console.Count(engine::LogType::Error), 1u);
    asset->Dispose();
}

// A refused name does not give a null handle: the loader or requester is still created and
// finishes within two steps, so waiting code is not left hanging. The requester carries the
// refusal as its error, with empty text.
TEST_F(MgrTest, AnUnsafeNameIsRefusedAndItsWaitersFinish) {
    AssetBundleAsyncLoader* loader = Mgr().LoadAssetBundleAsync("../outside.assetbundle");
    Step(2);
    EXPECT_TRUE(loader->IsDone());
    EXPECT_EQ(loader->assetbundle(), nullptr);
    EXPECT_EQ(ReportCount("unsafe bundle name refused : ../outside.assetbundle"), 2);
    ResourceWebRequester* file = Mgr().RequestAssetFileAsync("/etc/hostname");
    Step(2);
    EXPECT_EQ(file->error(), "unsafe bundle name refused : /etc/hostname");
    EXPECT_EQ(file->text(), "");
    file->Dispose();
}

TEST_F(MgrTest, AMissingManifestLeavesLoadsWithoutDependencies) {
    std::filesystem::remove(Packaged("KRVDOP"));
    // Cleanup keeps the manifest that SetUp loaded, so Initialize has to run again for the missing
    // file to be noticed. An empty manifest then takes the old one's place, and curManifest stays
    // usable without a null check.
    Run(Mgr().Cleanup());
    Run(Mgr().Initialize());
    EXPECT_EQ(ReportCount("Manifest LoadFromAssetbundle assetbundle null!"), 1);
    ASSERT_NE(Mgr().curManifest(), nullptr);
    EXPECT_EQ(Mgr().curManifest()->Length(), 0);
    Mgr().LoadAssetBundleAsync(B);
    // One requester instead of two: with no manifest entry, nothing links B to D.
    EXPECT_EQ(Mgr().QueuedRequesterCount(), 1u);
    EXPECT_EQ(Mgr().GetReferenceCount(D), 0);
}

TEST_F(MgrTest, StartUpRoutinesLeaveNoBundleOrRequesterBehind) {
    // Initialize ran in SetUp: the manifest and the map are usable, their bundles are closed.
    EXPECT_EQ(Mgr().curManifest()->GetAllDependencies(B), std::vector<std::string>{D});
    std::optional<std::string> bundle, asset;
    EXPECT_TRUE(Mgr().MapAssetPath("UI/x.prefab", bundle, asset));
    EXPECT_EQ(bundle, B);
    EXPECT_TRUE(engine::AssetBundle::GetAllLoadedAssetBundles().empty());
    EXPECT_EQ(Mgr().GetAssetBundleAsyncCreater("KRVDOP"), nullptr);
    EXPECT_EQ(Mgr().CachedBundleCount(), 0u);
}

TEST_F(MgrTest, StartUpTimingFollowsTheFrames) {
    Run(Mgr().Cleanup());
    engine::Routine init = Mgr().Initialize();  // started between frames, as from a routine phase
    Mgr().StartRoutine(init);
    // The request is already queued before any step, so the routine runs up to its first wait as
    // soon as it is started.
    EXPECT_EQ(Mgr().QueuedRequesterCount(), 1u);
    Step();  // the pass starts the read, which ends at once
    EXPECT_EQ(Mgr().RunningRequesterCount(), 1u);
    EXPECT_FALSE(init.IsDone());
    Step();  // the pass ends the request; the routine resumes in the same frame
    EXPECT_EQ(Mgr().RunningRequesterCount(), 0u);
    EXPECT_TRUE(init.IsDone());
    EXPECT_EQ(Mgr().GetReferenceCount("KRVDOP"), 0);
}

TEST_F(MgrTest, ARepeatedPathInTheMapStopsTheMapButClosesItsBundle) {
    // The first line maps p to a.assetbundle, the second repeats p and ends the reading, and the
    // third is not reached. Entries added before the repeat remain, so p resolves and q does not.
    WriteBundle(Packaged(AssetBundles::AssetBundleConfig::AssetsMapBundleName),
                {{"AssetsMap.bytes", "a.assetbundle,p\nb.assetbundle,p\nc.assetbundle,q\n"}});
    engine::LogCapture console;
    Run(Mgr().InitAssetMap());
    // The message may be logged as an exception or as an error, so both counts are added and one
    // hit in either is enough.
    EXPECT_GE(console.Count(engine::LogType::Exception, "duplicate asset path in the asset map: p") +
                  console.Count(engine::LogType::Error, "duplicate asset path in the asset map: p"),
              1u);
    std::optional<std::string> bundle, asset;
    EXPECT_TRUE(Mgr().MapAssetPath("p", bundle, asset));
    EXPECT_EQ(bundle, "a.assetbundle");
    EXPECT_FALSE(Mgr().MapAssetPath("q", bundle, asset));
    EXPECT_TRUE(engine::AssetBundle::GetAllLoadedAssetBundles().empty());
    EXPECT_EQ(Mgr().GetAssetBundleAsyncCreater(AssetBundles::AssetBundleConfig::AssetsMapBundleName), nullptr);
}

// Cleanup is started in the middle of a load and waits until the bundle loader has counted down
// too, not merely until the asset is there. Then it clears caches, resident marks and counts,
// including the reference that resident B would otherwise keep on D.
TEST_F(MgrTest, CleanupWaitsForLoadsThenEmptiesTheCaches) {
    Mgr().SetAssetBundleResident(B, true);
    AssetAsyncLoader* asset = Mgr().LoadAssetAsync("UI/x.prefab");
    engine::Routine cleanup = Mgr().Cleanup();
    Mgr().StartRoutine(cleanup);
    Step(2);
    EXPECT_TRUE(asset->IsDone());
    EXPECT_FALSE(cleanup.IsDone());  // the bundle loader still counts down
    asset->Dispose();
    // The bound makes a cleanup that does not end fail the assertion below instead of looping
    // without end; the ten remaining updates fit well within twenty.
    for (int i = 0; i < 20 && !cleanup.IsDone(); ++i) Step();
    ASSERT_TRUE(cleanup.IsDone());
    EXPECT_EQ(Mgr().CachedBundleCount(), 0u);
    EXPECT_EQ(Mgr().CachedAssetCount(), 0u);
    EXPECT_FALSE(Mgr().IsAssetBundleResident(B));
    EXPECT_EQ(Mgr().GetReferenceCount(D), 0);
    EXPECT_TRUE(engine::AssetBundle::GetAllLoadedAssetBundles().empty());
    // The manifest and the map stay.
    EXPECT_EQ(Mgr().curManifest()->Length(), 2);
    EXPECT_NE(Mgr().LoadAssetAsync("UI/x.prefab"), nullptr);
}

// TestHotfix has no result to compare, so the test just requires that it returns normally. Caching
// the assets of a bundle that is not loaded reports the name.
TEST_F(MgrTest, ScriptCallsThatOnlyLog) {
    Mgr().TestHotfix();
    Mgr().AddAssetbundleAssetsCache("never.assetbundle");
    EXPECT_EQ(ReportCount("Try to add assets cache from unloaded assetbundle : never.assetbundle"), 1);
}

// The walk over the bundle's assets passes the cached a, caches the shader variant collection and
// stops there, so b, which comes after it, is left out.
TEST_F(MgrTest, ACollectionOfShadersEndsTheBundlesAssetCaching) {
    WriteBundle(Packaged("shaders.assetbundle"),
                {{"Shaders/a.bytes", "a"},
                 {"Shaders/all.shadervariants", "[]", engine::AssetType::ShaderVariantCollection},
                 {"Shaders/b.bytes", "b"}});
    WriteBundle(Packaged(AssetBundles::AssetBundleConfig::AssetsMapBundleName),
                {{"AssetsMap.bytes",
                  "shaders.assetbundle,Shaders/a.bytes\nshaders.assetbundle,Shaders/all.shadervariants\n"
                  "shaders.assetbundle,Shaders/b.bytes\n"}});
    Run(Mgr().InitAssetMap());
    Mgr().AddAssetCache("Shaders/a.bytes", nullptr);  // one already cached does not stop it
    Mgr().LoadAssetBundleAsync("shaders.assetbundle");
    Step(2);
    // The null entry put in beforehand is kept, not replaced by the asset from the bundle, which
    // shows that an existing key is skipped.
    EXPECT_EQ(Mgr().GetAssetCache("Shaders/a.bytes"), nullptr);
    EXPECT_NE(Mgr().GetAssetCache("Shaders/all.shadervariants"), nullptr);
    EXPECT_FALSE(Mgr().IsAssetLoaded("Shaders/b.bytes"));
}

}  // namespace
