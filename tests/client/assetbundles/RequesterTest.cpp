#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "client/assetbundles/AssetAsyncLoader.h"
#include "client/assetbundles/AssetBundleAsyncLoader.h"
#include "client/assetbundles/EncryptedABWebRequester.h"
#include "client/assetbundles/ResourceWebRequester.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"
#include "engine/web/WebCore.h"
#include "tests/client/assetbundles/BundleFixtures.h"
#include "tests/support/WebFixtures.h"

namespace {

using AssetBundles::AssetAsyncLoader;
using AssetBundles::AssetBundleAsyncLoader;
using AssetBundles::EncryptedABWebRequester;
using AssetBundles::ResourceWebRequester;
using abtest::ReportCount;

// Takes everything resting in a pool, so that the next Get makes a new object; gives it back on destruction.
template <class T>
T* TakeFromPool() {
    if constexpr (std::is_same_v<T, EncryptedABWebRequester>) {
        return T::GetEncryptedRequester();
    } else {
        return T::Get();
    }
}

template <class T>
struct PoolDrain {
    std::vector<T*> taken;
    PoolDrain() {
        while (T::PooledCount() > 0) taken.push_back(TakeFromPool<T>());
    }
    ~PoolDrain() {
        for (T* t : taken) t->Dispose();
    }
};

class RequesterTest : public abtest::BundleTest {
protected:
    // Starts a requester under the manager's component, as the manager would, and steps it to its end.
    void Fetch(ResourceWebRequester* r) {
        Mgr().StartRoutine(r->Start());
        for (int i = 0; i < 2000 && !r->isLoadFinish(); ++i) {
            Step();
            engine::WebCore::Wait(5);
        }
        ASSERT_TRUE(r->isLoadFinish());
        r->Update();
        ASSERT_TRUE(r->IsDone());
    }
    static engine::BundleCache& Cache() { return engine::BundleCache::Current(); }
};

TEST_F(RequesterTest, PoolsNumberNewObjectsAndReuseTheOldestUnchanged) {
    PoolDrain<ResourceWebRequester> drain;
    const int base = ResourceWebRequester::CreatedCount();
    ResourceWebRequester* a = ResourceWebRequester::Get();
    ResourceWebRequester* b = ResourceWebRequester::Get();
    EXPECT_EQ(a->Sequence, base + 1);
    EXPECT_EQ(b->Sequence, base + 2);
    a->Init("name", "url", true);
    a->Dispose();
    a->Dispose();  // ignored: the object is pooled once
    EXPECT_EQ(ResourceWebRequester::PooledCount(), 1u);
    EXPECT_EQ(ResourceWebRequester::Get(), a);
    EXPECT_EQ(a->Sequence, base + 1);
    EXPECT_EQ(a->assetbundleName, "name");  // Dispose keeps these until the next use
    EXPECT_TRUE(a->noCache);

    // Each class counts on its own.
    PoolDrain<EncryptedABWebRequester> encryptedDrain;
    const int encryptedBase = EncryptedABWebRequester::CreatedCount();
    EXPECT_EQ(EncryptedABWebRequester::GetEncryptedRequester()->Sequence, encryptedBase + 1);
    EXPECT_EQ(ResourceWebRequester::CreatedCount(), base + 2);
    a->Dispose();
    b->Dispose();
}

TEST_F(RequesterTest, BundleAddressesGoThroughTheCacheOthersAreFetchedWhole) {
    struct Case {
        std::string name;
        bool cached;
    };
    const Case cases[] = {
        {"list.bytes", false},
        {"notes.txt", false},
        {"lualua.assetbundle", false},
        {"assetsmap_bytesassetsmap_bytes.assetbundle", false},
        {"ui/prefabs/noticetipprefabs.assetbundle", false},
        {"ui/atlas/mainatlas.assetbundle", true},
    };
    for (const Case& c : cases) {
        WriteBundle(Packaged(c.name), {{"a.bytes", "a"}});
        ResourceWebRequester* r = ResourceWebRequester::Get();
        r->Init(c.name, AssetBundles::AssetBundleUtility::GetAssetBundleFileUrl(c.name), false);
        Fetch(r);
        ASSERT_NE(r->assetbundle(), nullptr) << c.name;
        EXPECT_EQ(Cache().IsVersionCached({c.name, engine::BundleCache::VersionHash(1)}), c.cached) << c.name;
        EXPECT_EQ(r->bytes().empty(), c.cached) << c.name;  // a cached fetch offers only the bundle
        r->assetbundle()->Unload(false);
        r->Dispose();
    }
    // A query after the suffix makes it a plain fetch.
    testsupport::WriteFile(m_dir / "srv/x.assetbundle", "body");
    ResourceWebRequester* q = ResourceWebRequester::Get();
    q->Init("x", "file://" + (m_dir / "srv/x.assetbundle").string() + "?v=1", true);
    Fetch(q);
    EXPECT_FALSE(Cache().IsVersionCached({"x.assetbundle?v=1", engine::BundleCache::VersionHash(1)}));
    q->Dispose();
}

TEST_F(RequesterTest, SuccessAndFailure) {
    testsupport::WriteFile(Packaged("ok.bytes"), "\xEF\xBB\xBFhello");
    ResourceWebRequester* ok = ResourceWebRequester::Get();
    ok->Init("ok.bytes", Packaged("ok.bytes").string(), true);
    EXPECT_EQ(ok->Progress(), 0.0f);
    EXPECT_EQ(ok->error(), std::nullopt);
    Fetch(ok);
    EXPECT_EQ(ok->error(), std::nullopt);  // null, not empty text
    EXPECT_EQ(ok->text(), "hello");
    EXPECT_EQ(ok->bytes().size(), 8u);
    EXPECT_EQ(ok->Progress(), 1.0f);
    EXPECT_EQ(ok->assetbundle(), nullptr);  // not a bundle
    EXPECT_EQ(ReportCount("url: "), 0);
    ok->Dispose();
    EXPECT_FALSE(ok->HasDownload());

    ResourceWebRequester* bad = ResourceWebRequester::Get();
    bad->Init("missing.bytes", Packaged("missing.bytes").string(), true);
    Fetch(bad);
    EXPECT_TRUE(bad->error().has_value());
    EXPECT_EQ(bad->assetbundle(), nullptr);
    EXPECT_EQ(ReportCount("url: " + Packaged("missing.bytes").string() + " error: " + *bad->error()), 2);
    bad->Update();  // done already: nothing more
    EXPECT_EQ(ReportCount("url: "), 2);
    bad->Dispose();
}

TEST_F(RequesterTest, EncodedBundlesAreDecodedAndAReusedOneStartsClean) {
    WriteBundle(Packaged("enc.assetbundle"), {{"e.bytes", "encoded"}});
    PoolDrain<EncryptedABWebRequester> drain;
    EncryptedABWebRequester* r = EncryptedABWebRequester::GetEncryptedRequester();
    r->Init("enc.assetbundle", Packaged("enc.assetbundle").string(), true);
    Fetch(r);
    ASSERT_NE(r->assetbundle(), nullptr);
    EXPECT_FALSE(Cache().IsVersionCached({"enc.assetbundle", engine::BundleCache::VersionHash(1)}));
    r->assetbundle()->Unload(false);
    r->Dispose();

    ASSERT_EQ(EncryptedABWebRequester::GetEncryptedRequester(), r);
    r->Init("gone.assetbundle", Packaged("gone.assetbundle").string(), true);
    Fetch(r);
    EXPECT_EQ(r->assetbundle(), nullptr);
    EXPECT_TRUE(r->error().has_value());
    r->Dispose();
}

TEST_F(RequesterTest, LoadersOnTheirOwn) {
    WritePackage({{"b.assetbundle", {{"B/b.bytes", "b"}}, {}}});
    Initialize();
    // Everything cached already: an empty waiting list, done on the first Update, which fills the asset cache.
    Mgr().AddAssetBundleCache("b.assetbundle", engine::AssetBundle::LoadFromFile(Packaged("b.assetbundle")));
    AssetBundleAsyncLoader* loader = AssetBundleAsyncLoader::Get();
    loader->Init("b.assetbundle");
    EXPECT_TRUE(loader->waitingList().empty());
    EXPECT_EQ(loader->Progress(), 0.0f);
    loader->Update();
    EXPECT_TRUE(loader->IsDone());
    EXPECT_EQ(loader->Progress(), 1.0f);
    EXPECT_TRUE(Mgr().IsAssetLoaded("B/b.bytes"));

    // An asset loader on it takes the asset when the bundle loader is done.
    AssetAsyncLoader* asset = AssetAsyncLoader::Get();
    asset->Init("B/b.bytes", loader);
    EXPECT_FALSE(asset->IsDone());
    EXPECT_EQ(asset->Progress(), 1.0f);
    asset->Update();
    ASSERT_TRUE(asset->IsDone());
    EXPECT_EQ(std::string(dynamic_cast<engine::TextAsset*>(asset->asset())->GetText()), "b");
    asset->Dispose();
    EXPECT_TRUE(asset->IsDone());  // a pooled loader reads as done
    EXPECT_EQ(asset->asset(), nullptr);
    loader->Dispose();

    // The editor's stand-ins are done at once; only the asset one sweeps on Dispose.
    const auto sweeps = engine::Resources::GetUnloadUnusedAssetsCount();
    AssetBundles::EditorAssetAsyncLoader editorAsset(nullptr);
    AssetBundles::EditorAssetBundleAsyncLoader editorBundle("b.assetbundle");
    EXPECT_TRUE(editorAsset.IsDone() && editorBundle.IsDone());
    EXPECT_EQ(editorBundle.Progress(), 1.0f);
    editorBundle.Dispose();
    EXPECT_EQ(editorBundle.assetbundleName(), "b.assetbundle");
    editorAsset.Dispose();
    EXPECT_EQ(engine::Resources::GetUnloadUnusedAssetsCount(), sweeps + 1);
}

TEST_F(RequesterTest, ALoaderSeesABundleThatArrivesLeavesAndArrivesAgain) {
    WritePackage({{"b.assetbundle", {{"B/b.bytes", "b"}}, {}}, {"c.assetbundle", {{"C/c.bytes", "c"}}, {}}});
    Initialize();
    AssetBundleAsyncLoader* loader = AssetBundleAsyncLoader::Get();
    loader->Init("b.assetbundle");
    loader->Update();
    EXPECT_FALSE(loader->IsDone());
    Mgr().AddAssetBundleCache("c.assetbundle", nullptr);  // not one it waits for
    loader->Update();
    EXPECT_FALSE(loader->IsDone());
    // Gone again before the loader looked: it keeps waiting, and sees the next arrival.
    Mgr().AddAssetBundleCache("b.assetbundle", nullptr);
    Mgr().RemoveAssetBundleCache("b.assetbundle");
    loader->Update();
    EXPECT_FALSE(loader->IsDone());
    EXPECT_EQ(loader->waitingList(), std::vector<std::string>{"b.assetbundle"});
    Mgr().AddAssetBundleCache("b.assetbundle", engine::AssetBundle::LoadFromFile(Packaged("b.assetbundle")));
    loader->Update();
    EXPECT_TRUE(loader->IsDone());
    EXPECT_TRUE(Mgr().IsAssetLoaded("B/b.bytes"));
    loader->Dispose();
    Mgr().GetAssetBundleCache("b.assetbundle")->Unload(true);
}

class HttpRequesterTest : public RequesterTest {
protected:
    void SetUp() override {
        RequesterTest::SetUp();
        m_bundle = abtest::BundleBytes({{"Net/n.bytes", "from the net"}});
        m_server.Http().Get("/AssetBundles/net.assetbundle", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(m_bundle.begin(), m_bundle.end()), "application/octet-stream");
        });
        m_server.Http().Get("/AssetBundles/page.assetbundle", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<html><body>Welcome to the hotel wifi</body></html>", "text/html");
        });
        m_server.Http().Get("/AssetBundles/slow.bytes", [this](const httplib::Request&, httplib::Response& res) {
            m_server.WaitForRelease();
            res.set_content("late", "text/plain");
        });
        m_server.AddStallingBody("/AssetBundles/stall.assetbundle");
        m_server.AddStallingBody("/AssetBundles/stall.bytes");
        m_server.Start();
        Mgr().SetDownloadUrl(m_server.Url("/AssetBundles/"));
    }
    void TearDown() override {
        m_server.Release();
        RequesterTest::TearDown();
    }
    void StepUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 2000 && !done(); ++i) {
            Step();
            engine::WebCore::Wait(5);
        }
    }

    webtest::FixtureServer m_server;
    std::vector<std::uint8_t> m_bundle;
};

TEST_F(HttpRequesterTest, BundlesAndPagesOverHttp) {
    ResourceWebRequester* net = Mgr().DownloadAssetBundleAsync("net.assetbundle");
    ResourceWebRequester* page = Mgr().DownloadAssetBundleAsync("page.assetbundle");
    ResourceWebRequester* missing = Mgr().DownloadAssetFileAsync("missing.bytes");
    StepUntil([&] { return net->IsDone() && page->IsDone() && missing->IsDone(); });
    ASSERT_TRUE(net->IsDone() && page->IsDone() && missing->IsDone());
    ASSERT_NE(net->assetbundle(), nullptr);
    EXPECT_TRUE(net->assetbundle()->Contains("Assets/AssetsPackage/Net/n.bytes"));
    EXPECT_EQ(net->error(), std::nullopt);
    // A page in place of a bundle is not a bundle, and nothing of it is cached.
    EXPECT_EQ(page->assetbundle(), nullptr);
    EXPECT_FALSE(Cache().IsVersionCached({"page.assetbundle", engine::BundleCache::VersionHash(1)}));
    EXPECT_TRUE(missing->error().has_value());
    EXPECT_EQ(ReportCount("url: " + m_server.Url("/AssetBundles/missing.bytes")), 2);
    EXPECT_EQ(Mgr().RunningRequesterCount(), 0u);
    net->assetbundle()->Unload(false);
    for (ResourceWebRequester* r : {net, page, missing}) r->Dispose();
}

TEST_F(HttpRequesterTest, ADisposedRequesterNeverReportsOnItsNextUse) {
    PoolDrain<ResourceWebRequester> drain;
    ResourceWebRequester* slow = Mgr().DownloadAssetFileAsync("slow.bytes");
    Step();  // the pass starts it
    ASSERT_EQ(Mgr().RunningRequesterCount(), 1u);
    ASSERT_TRUE(slow->HasDownload());
    slow->Dispose();
    ResourceWebRequester* reused = ResourceWebRequester::Get();
    ASSERT_EQ(reused, slow);
    reused->Init("other", "never started", true);
    m_server.Release();
    StepUntil([] { return engine::WebCore::ActiveCount() == 0; });
    Step(3);
    EXPECT_FALSE(reused->isLoadFinish());
    EXPECT_FALSE(reused->IsDone());
    EXPECT_EQ(ReportCount("url: "), 0);
    // The manager let go of the abandoned use, and the key is free again.
    EXPECT_EQ(Mgr().RunningRequesterCount(), 0u);
    EXPECT_EQ(Mgr().GetAssetBundleAsyncCreater("slow.bytes"), nullptr);
    reused->Dispose();
}

// A download routine that ends before its download does (stopped here; an exception out of the download, such
// as memory or mappings running out, ends it the same way) must still end the request, or everything waiting for
// it waits for good.
TEST_F(HttpRequesterTest, ARequestWhoseRoutineEndsEarlyFails) {
    ResourceWebRequester* bundle = Mgr().DownloadAssetBundleAsync("stall.assetbundle");
    ResourceWebRequester* file = Mgr().DownloadAssetFileAsync("slow.bytes");
    Step();  // the pass starts both
    ASSERT_EQ(Mgr().RunningRequesterCount(), 2u);
    Mgr().StopAllRoutines();
    Step(2);
    for (ResourceWebRequester* r : {bundle, file}) {
        ASSERT_TRUE(r->IsDone()) << r->url;
        ASSERT_TRUE(r->error().has_value()) << r->url;
        EXPECT_EQ(r->assetbundle(), nullptr);
    }
    EXPECT_EQ(ReportCount("error: the download ended before it finished"), 2);
    EXPECT_EQ(Mgr().RunningRequesterCount(), 0u);
    for (ResourceWebRequester* r : {bundle, file}) r->Dispose();
}

TEST_F(HttpRequesterTest, AStalledServerFailsBundleAndFileRequests) {
    const webtest::StallTime stall(1);
    ResourceWebRequester* bundle = Mgr().DownloadAssetBundleAsync("stall.assetbundle");
    ResourceWebRequester* file = Mgr().DownloadAssetFileAsync("stall.bytes");
    StepUntil([&] { return bundle->IsDone() && file->IsDone(); });
    ASSERT_TRUE(bundle->IsDone() && file->IsDone());
    for (ResourceWebRequester* r : {bundle, file}) {
        ASSERT_TRUE(r->error().has_value()) << r->url;
        EXPECT_NE(r->error()->find("no data for 1 s"), std::string::npos) << *r->error();
        EXPECT_EQ(r->assetbundle(), nullptr);
        r->Dispose();
    }
    EXPECT_FALSE(Cache().IsVersionCached({"stall.assetbundle", engine::BundleCache::VersionHash(1)}));
}

}  // namespace
