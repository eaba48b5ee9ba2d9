#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "client/assetbundles/AssetBundleMgr.h"
#include "tests/client/assetbundles/BundleFixtures.h"

namespace {

using AssetBundles::ResourceWebRequester;

// One bundle per name, each holding one text asset, with the given direct dependencies.
std::vector<abtest::BundleSpec> Bundles(const std::map<std::string, std::vector<std::string>>& graph) {
    std::vector<abtest::BundleSpec> out;
    for (const auto& [name, deps] : graph) out.push_back({name, {{name + ".bytes", name}}, deps});
    return out;
}

class ReferenceCountTest : public abtest::BundleTest {
protected:
    // Loads one bundle and steps until its loader has been released.
    void LoadAndRelease(const std::string& name) {
        Mgr().LoadAssetBundleAsync(name);
        Step(12);
    }
    std::map<std::string, int> CountsOf(const std::vector<std::string>& names) {
        std::map<std::string, int> out;
        for (const std::string& n : names) out[n] = Mgr().GetReferenceCount(n);
        return out;
    }
    std::set<std::string> Cached(const std::vector<std::string>& names) {
        std::set<std::string> out;
        for (const std::string& n : names)
            if (Mgr().IsAssetBundleLoaded(n)) out.insert(n);
        return out;
    }
};

// Every load gives back exactly what it took: a bundle still needed by another loaded bundle stays, and nothing
// is left held once the bundles that needed it are gone.
TEST_F(ReferenceCountTest, LoadsGiveBackExactlyWhatTheyTook) {
    struct Case {
        const char* what;
        std::map<std::string, std::vector<std::string>> graph;
        std::vector<std::string> resident;
        std::vector<std::string> loads;  // one after another, each until its loader is released
        std::set<std::string> cachedAfter;
        std::map<std::string, int> countsAfter;
    };
    const Case cases[] = {
        {"chain", {{"b", {"d"}}, {"d", {}}}, {}, {"b"}, {}, {{"b", 0}, {"d", 0}}},
        {"resident top", {{"b", {"d"}}, {"d", {}}}, {"b"}, {"b"}, {"b", "d"}, {{"b", 0}, {"d", 1}}},
        {"shared dependency held by a resident bundle",
         {{"b", {"d"}}, {"d", {"e"}}, {"e", {}}, {"c", {"e"}}}, {"c"}, {"c", "b"}, {"c", "e"},
         {{"b", 0}, {"c", 0}, {"d", 0}, {"e", 1}}},
        {"diamond beside a resident holder",
         {{"b", {"d", "f"}}, {"d", {"e"}}, {"f", {"e"}}, {"e", {}}, {"c", {"e"}}}, {"c"}, {"c", "b"}, {"c", "e"},
         {{"b", 0}, {"c", 0}, {"d", 0}, {"e", 1}, {"f", 0}}},
        {"loaded twice", {{"b", {"d"}}, {"d", {}}}, {}, {"b", "b"}, {}, {{"b", 0}, {"d", 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WritePackage(Bundles(c.graph));
        Run(Mgr().Cleanup());
        Initialize();
        for (const std::string& r : c.resident) Mgr().SetAssetBundleResident(r, true);
        for (const std::string& l : c.loads) LoadAndRelease(l);
        std::vector<std::string> names;
        for (const auto& [n, deps] : c.graph) names.push_back(n);
        EXPECT_EQ(Cached(names), c.cachedAfter);
        EXPECT_EQ(CountsOf(names), c.countsAfter);
        // Unloading the residents gives everything back.
        for (const std::string& r : c.resident) Mgr().TryUnloadAssetBundle(r, false);
        EXPECT_TRUE(Cached(names).empty());
        for (const auto& [n, count] : CountsOf(names)) EXPECT_EQ(count, 0) << n;
    }
}

TEST_F(ReferenceCountTest, LoadingACachedBundleAgainKeepsItsDependencyUntilItGoes) {
    WritePackage(Bundles({{"b", {"d"}}, {"d", {}}}));
    Initialize();
    Mgr().LoadAssetBundleAsync("b");
    Step(2);
    Mgr().LoadAssetBundleAsync("b");  // while b is cached: no new request, one more reference each
    EXPECT_EQ(Mgr().QueuedRequesterCount(), 0u);
    EXPECT_EQ(Mgr().GetReferenceCount("b"), 2);
    EXPECT_EQ(Mgr().GetReferenceCount("d"), 2);
    EXPECT_EQ(Mgr().GetDependencyRecord("b"), (std::vector<std::string>{"d", "d"}));
    Step(10);  // the first loader goes
    EXPECT_EQ(Mgr().GetReferenceCount("b"), 1);
    EXPECT_TRUE(Mgr().IsAssetBundleLoaded("d"));
    Step(2);  // the second one: b unloads and gives back both of d's references
    EXPECT_EQ(Mgr().GetReferenceCount("d"), 0);
    EXPECT_FALSE(Mgr().IsAssetBundleLoaded("b") || Mgr().IsAssetBundleLoaded("d"));
}

TEST_F(ReferenceCountTest, ACallersRequestTakesAndGivesBackNothing) {
    WritePackage(Bundles({{"b", {"d"}}, {"d", {}}}));
    Initialize();
    Mgr().SetAssetBundleResident("b", true);
    Mgr().LoadAssetBundleAsync("b");
    Step(12);
    ASSERT_EQ(Mgr().GetReferenceCount("d"), 1);
    ResourceWebRequester* request = Mgr().RequestAssetBundleAsync("d");
    Step(2);
    ASSERT_TRUE(request->IsDone());
    EXPECT_EQ(Mgr().GetReferenceCount("d"), 1);
    EXPECT_TRUE(Mgr().IsAssetBundleLoaded("d"));  // still under b
    if (engine::AssetBundle* own = request->assetbundle()) own->Unload(false);
    request->Dispose();
}

TEST_F(ReferenceCountTest, ALoadBehindACallersRequestQueuesItsOwnAndFinishes) {
    WritePackage(Bundles({{"x", {}}}));
    Initialize();
    ResourceWebRequester* request = Mgr().RequestAssetBundleAsync("x");
    AssetBundles::AssetBundleAsyncLoader* loader = Mgr().LoadAssetBundleAsync("x");
    EXPECT_EQ(Mgr().QueuedRequesterCount(), 2u);
    EXPECT_EQ(Mgr().GetAssetBundleAsyncCreater("x"), Mgr().GetAssetBundleAsyncCreater("x"));
    EXPECT_NE(Mgr().GetAssetBundleAsyncCreater("x"), request);  // the manager's own comes first
    Step(2);
    EXPECT_TRUE(loader->IsDone());
    ASSERT_NE(loader->assetbundle(), nullptr);
    EXPECT_TRUE(request->IsDone());
    EXPECT_FALSE(request->IsPooled());  // still the caller's
    // Cleanup does not hang on it either.
    engine::Routine cleanup = Mgr().Cleanup();
    Mgr().StartRoutine(cleanup);
    Step(12);
    EXPECT_TRUE(cleanup.IsDone());
    if (engine::AssetBundle* own = request->assetbundle()) own->Unload(false);
    request->Dispose();
}

}  // namespace
