/*
 * Checks the asset bundle helpers against real files and a real bundle cache in temporary folders.
 * The central part is the comparison of a server's bundle list with the packaged one, which
 * updates a download record and a hot-fix record that the tests read back as text. Around it are
 * tests of the mode flags, build paths, loading from a bundle, renderer lookup and cache handling.
 * Mode flags and the current cache are process-wide state, so they are reset between tests, and
 * between table cases where needed. Failures that the helpers report rather than return are
 * checked by counting report texts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/assetbundles/AssetBundleConfig.h"
#include "client/assetbundles/AssetBundleHelper.h"
#include "client/assetbundles/CachingHelper.h"
#include "engine/assets/ShaderVariantCollection.h"
#include "engine/assets/TextAsset.h"
#include "engine/render/Renderer.h"
#include "engine/web/Download.h"
#include "tests/client/assetbundles/BundleFixtures.h"

namespace {

using AssetBundles::AssetBundleConfig;
using AssetBundles::AssetBundleHelper;
using abtest::ReportCount;
using testsupport::ReadFile;
using testsupport::WriteFile;

// Adds a clean state for the mode flags to the shared bundle fixture, plus shortcuts for filling
// the cache and for reading the records.
class AssetBundleHelperTest : public abtest::BundleTest {
protected:
    // The flags keep their first value for the life of the process, so one read by an earlier test
    // would otherwise hide this test's files.
    void SetUp() override {
        BundleTest::SetUp();
        AssetBundleConfig::ResetModeFlags();
    }
    // Forgets the flags before the base fixture is torn down, so values read from this test's
    // folder do not reach later tests.
    void TearDown() override {
        AssetBundleConfig::ResetModeFlags();
        BundleTest::TearDown();
    }

    // A bundle stored in the cache at version 1, as a cached download would leave it.
    void CacheAtVersion1(const std::string& name) {
        // Entries are keyed by name and version hash, so this one answers for version 1 only. The
        // assertion below returns from this helper, not from the calling test, which goes on with
        // the failure recorded.
        std::string error;
        ASSERT_TRUE(engine::BundleCache::Current().Store({name, engine::BundleCache::VersionHash(1)},
                                                         abtest::BundleBytes({{"a.bytes", "a"}}), error))
            << error;
    }

    // Runs the comparison on two list files read like downloads.
    void Compare(const std::string& server, const std::string& packaged) {
        // The comparison takes downloads, not text, so both lists go through files. The downloads
        // live on the stack and are passed as plain pointers for the length of the call.
        WriteFile(m_dir / "lists/server.bytes", server);
        WriteFile(m_dir / "lists/packaged.bytes", packaged);
        engine::Download s((m_dir / "lists/server.bytes").string());
        engine::Download p((m_dir / "lists/packaged.bytes").string());
        AssetBundleHelper::CompareAndSaveABUpdateFile(&s, &p);
    }

    std::string Record(const char* name) {
        // The marker for a missing file keeps "no record written" apart from "an empty record
        // written", which would both read as an empty string.
        const std::filesystem::path file = Persistent(name);
        return std::filesystem::exists(file) ? ReadFile(file) : "<none>";
    }
};

TEST_F(AssetBundleHelperTest, ModeFlagsAreReadOnceAndCreatedWithTheirDefaults) {
    // The first query creates the flag file as well as answering, so the file checks must come
    // after the queries. Simulate mode defaults to on, editor mode to off.
    EXPECT_TRUE(AssetBundleConfig::IsSimulateMode());
    EXPECT_EQ(ReadFile(Packaged("SimulateMode.bytes")), "1");
    EXPECT_FALSE(AssetBundleConfig::IsEditorMode());
    EXPECT_EQ(ReadFile(Packaged("EditorMode.bytes")), "0");

    // Only the exact text "1" reads as true; the value is kept after the first read.
    AssetBundleConfig::ResetModeFlags();
    // The added line end makes the text differ from "1", so the flag is off. The next write holds
    // the exact text but changes nothing, as no reset comes between the two reads.
    WriteFile(Packaged("EditorMode.bytes"), "1\n");
    EXPECT_FALSE(AssetBundleConfig::IsEditorMode());
    WriteFile(Packaged("EditorMode.bytes"), "1");
    EXPECT_FALSE(AssetBundleConfig::IsEditorMode());

    // Switching one on switches the other off, both files follow.
    AssetBundleConfig::ResetModeFlags();
    WriteFile(Packaged("SimulateMode.bytes"), "1");
    ASSERT_TRUE(AssetBundleConfig::IsSimulateMode());
    AssetBundleConfig::SetIsEditorMode(true);
    EXPECT_TRUE(AssetBundleConfig::IsEditorMode());
    EXPECT_FALSE(AssetBundleConfig::IsSimulateMode());
    EXPECT_EQ(ReadFile(Packaged("EditorMode.bytes")), "1");
    EXPECT_EQ(ReadFile(Packaged("SimulateMode.bytes")), "0");
    // Switching back is checked as well, since the rule that the two modes exclude each other has
    // to hold in both directions.
    AssetBundleConfig::SetIsSimulateMode(true);
    EXPECT_FALSE(AssetBundleConfig::IsEditorMode());
    EXPECT_EQ(ReadFile(Packaged("EditorMode.bytes")), "0");
}

TEST_F(AssetBundleHelperTest, BuildPaths) {
    // The output folder sits beside the working directory: a temporary one, so nothing lands in the build tree.
    testsupport::TempDir dir;
    // One level deeper than the temporary folder, so that "../AssetBundles" still ends up inside
    // it.
    std::filesystem::create_directories(dir / "work");
    // Restores the working directory on every way out of the test, including an exception. It is
    // declared after the temporary folder and so destroyed first: the process has left the folder
    // by the time that is removed.
    struct WorkingDirectory {
        std::filesystem::path previous = std::filesystem::current_path();
        ~WorkingDirectory() { std::filesystem::current_path(previous); }
    } restore;
    std::filesystem::current_path(dir / "work");
    const std::filesystem::path out = std::filesystem::current_path() / "../AssetBundles";
    // Compared as plain text, so the path must keep its ".." part unresolved.
    EXPECT_EQ(AssetBundleConfig::AssetBundlesBuildOutputPath(), out.string());
    // Only the subfolder "work" was created by the test; this one comes from asking for the output
    // path above.
    EXPECT_TRUE(std::filesystem::is_directory(dir / "AssetBundles"));
    EXPECT_EQ(AssetBundleConfig::AssetBundlesCommitPath(), (out / "Commit").string());
    EXPECT_EQ(AssetBundleConfig::LocalSvrAppPath(),
              engine::Application::DataPath() + "/Editor/AssetBundle/LocalServer/AssetBundleServer.exe");
}

TEST_F(AssetBundleHelperTest, ComparisonWritesTheDownloadRecord) {
    // The inputs are the two lists, a record that may already exist and one bundle to cache; the
    // last two texts are the records expected afterwards. An empty existing record means that no
    // file is written beforehand.
    struct Case {
        const char* what;
        std::string server, packaged, existingRecord, cached;
        std::string record, hotfix;
    };
    // In the first case the packaged list a, b, c, b loses b because it is cached, which leaves a
    // and c. With an existing record the packaged list is not the start: x and a stay, although x
    // is in neither list, and the new n is added at the end. A bundle missing from the server's
    // list moves to the hot-fix record, which otherwise is not created.
    const Case cases[] = {
        {"equal lists, no record: the uncached packaged bundles, once each", "a\nb\nc\nb", "a\nb\nc\nb", "", "b",
         "a\nc\n", "<none>"},
        {"an added bundle that is not cached is recorded", "a\nn", "a", "", "", "a\nn\n", "<none>"},
        {"an added bundle cached at version 1 is not", "a\nn", "a", "", "n", "a\n", "<none>"},
        {"a removed bundle leaves the record and enters the hot-fix record", "a", "a\nr", "", "", "a\n", "r\n"},
        {"an existing record is the starting list", "a\nn", "a", "x\na\n", "", "x\na\nn\n", "<none>"},
        {"a trailing line end adds no empty name", "a\nb\n", "a\nb", "", "", "a\nb\n", "<none>"},
        {"CR LF counts as LF", "a\r\nb", "a\nb", "", "", "a\nb\n", "<none>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both the record files and the cached bundles of the previous case must go. Resetting the
        // current cache as well keeps it from carrying on with what it knew of the deleted folder.
        std::filesystem::remove_all(m_dir / "persistent");
        engine::BundleCache::ResetCurrent();
        // The record and the cached bundle are set up after the clean-up and before the
        // comparison, which reads both.
        if (!c.existingRecord.empty()) WriteFile(Persistent("ab_download.bytes"), c.existingRecord);
        if (!c.cached.empty()) CacheAtVersion1(c.cached);
        Compare(c.server, c.packaged);
        EXPECT_EQ(Record("ab_download.bytes"), c.record);
        EXPECT_EQ(Record("ab_hotfix.bytes"), c.hotfix);
    }
}

TEST_F(AssetBundleHelperTest, ComparisonTrustsNoFailedOrEmptyList) {
    WriteFile(m_dir / "lists/packaged.bytes", "a\nb");
    WriteFile(m_dir / "lists/empty.bytes", "");
    engine::Download packaged((m_dir / "lists/packaged.bytes").string());
    engine::Download missing((m_dir / "lists/missing.bytes").string());
    engine::Download empty((m_dir / "lists/empty.bytes").string());
    // Makes sure that the missing file really counts as a failed download; otherwise the calls
    // below would not test that path.
    ASSERT_FALSE(missing.Error().empty());
    // The failed list is tried in either position, then an empty server list that loaded without
    // error, then a null one. Treating any of these as a real list could make packaged bundles
    // look removed.
    AssetBundleHelper::CompareAndSaveABUpdateFile(&missing, &packaged);
    AssetBundleHelper::CompareAndSaveABUpdateFile(&packaged, &missing);
    AssetBundleHelper::CompareAndSaveABUpdateFile(&empty, &packaged);
    AssetBundleHelper::CompareAndSaveABUpdateFile(nullptr, &packaged);
    // One check after all four calls is enough, because a record written by any of them would
    // still be there.
    EXPECT_EQ(Record("ab_download.bytes"), "<none>");
    EXPECT_EQ(Record("ab_hotfix.bytes"), "<none>");
}

TEST_F(AssetBundleHelperTest, RemovingARecord) {
    // With no record at all and with an empty one the same report is made. Counts add up within a
    // test, hence 1 and then 2.
    AssetBundleHelper::RemoveRecordFromDownloadFile("a");
    EXPECT_EQ(ReportCount("The file that don't update ab is empty!"), 1);
    WriteFile(Persistent("ab_download.bytes"), "");
    AssetBundleHelper::RemoveRecordFromDownloadFile("a");
    EXPECT_EQ(ReportCount("The file that don't update ab is empty!"), 2);

    WriteFile(Persistent("ab_download.bytes"), "a\nb\r\na\n");
    AssetBundleHelper::RemoveRecordFromDownloadFile("zzz");
    EXPECT_EQ(ReadFile(Persistent("ab_download.bytes")), "a\nb\r\na\n");  // a rewrite would drop the CR
    // Only the first matching line goes: a, b, a becomes b, a. The rewrite also turns the CR LF
    // after b into a plain LF.
    AssetBundleHelper::RemoveRecordFromDownloadFile("a");
    EXPECT_EQ(ReadFile(Persistent("ab_download.bytes")), "b\na\n");
}

TEST_F(AssetBundleHelperTest, DifferentItemsKeepOrderAndRepeats) {
    // Every item of the first list that the second lacks is kept, so both x entries survive and
    // only y drops out. The operation is not symmetric: the other way round nothing is left, as a
    // contains y.
    const std::vector<std::string> a{"x", "y", "x", "z"}, b{"y"};
    EXPECT_EQ(AssetBundleHelper::GetDifferentItem(a, b), (std::vector<std::string>{"x", "x", "z"}));
    EXPECT_TRUE(AssetBundleHelper::GetDifferentItem(b, a).empty());
}

TEST_F(AssetBundleHelperTest, BundleObjectsAndWarmUp) {
    // Builds the bundle in memory with one asset of each kind needed. They are asked for by their
    // full path under Assets/AssetsPackage, not by the short names used here.
    engine::AssetBundle* bundle = engine::AssetBundle::LoadFromMemory(abtest::BundleBytes(
        {{"t.bytes", "text"}, {"s.shadervariants", "[]", engine::AssetType::ShaderVariantCollection}}));
    ASSERT_NE(bundle, nullptr);
    engine::TextAsset* text = AssetBundleHelper::LoadTextFromAssetbundle(bundle, "Assets/AssetsPackage/t.bytes");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(), "text");
    // A null bundle gives a null result and a report instead of a crash, and each of the two
    // loaders has its own text.
    EXPECT_EQ(AssetBundleHelper::LoadTextFromAssetbundle(nullptr, "x"), nullptr);
    EXPECT_EQ(ReportCount("LoadTextFromAssetbundle assetbundle null!"), 1);
    EXPECT_EQ(AssetBundleHelper::LoadManifestFromAssetbundle(nullptr, "x"), nullptr);
    EXPECT_EQ(ReportCount("Manifest LoadFromAssetbundle assetbundle null!"), 1);

    auto* collection = bundle->LoadAsset<engine::ShaderVariantCollection>("Assets/AssetsPackage/s.shadervariants");
    ASSERT_NE(collection, nullptr);
    // An asset of another type is ignored without a report; only the real collection is warmed up
    // and counted.
    AssetBundleHelper::ShaderCollectionWarmUp(text);
    EXPECT_EQ(ReportCount("Shader WarmUp 11"), 0);
    AssetBundleHelper::ShaderCollectionWarmUp(collection);
    EXPECT_TRUE(collection->IsWarmedUp());
    EXPECT_EQ(ReportCount("Shader WarmUp 11"), 1);
}

TEST_F(AssetBundleHelperTest, RenderersOnActiveObjects) {
    engine::SceneObject* root = engine::SceneObject::Create("root");
    engine::SceneObject* shown = engine::SceneObject::Create("shown");
    engine::SceneObject* hidden = engine::SceneObject::Create("hidden");
    shown->GetTransform()->SetParent(root->GetTransform(), false);
    hidden->GetTransform()->SetParent(root->GetTransform(), false);
    engine::Renderer* a = root->AddComponent<engine::MeshRenderer>();
    engine::Renderer* b = shown->AddComponent<engine::SkinnedMeshRenderer>();
    hidden->AddComponent<engine::MeshRenderer>();
    hidden->SetActive(false);
    // The result includes the root's own renderer and comes before the child's; the renderer on
    // the inactive child is left out. Both kinds of renderer are found through their common base
    // type.
    EXPECT_EQ(AssetBundleHelper::GetRenderersInChildren(root), (std::vector<engine::Renderer*>{a, b}));
    // The argument has to be a scene object. Passing a component, even one attached to such an
    // object, gives no value at all, which differs from an empty list.
    EXPECT_EQ(AssetBundleHelper::GetRenderersInChildren(a), std::nullopt);
    EXPECT_EQ(AssetBundleHelper::GetRenderersInChildren(nullptr), std::nullopt);
}

TEST_F(AssetBundleHelperTest, CacheQueriesAndClears) {
    CacheAtVersion1("ui/a.assetbundle");
    EXPECT_TRUE(AssetBundleHelper::IsVersionCached("ui/a.assetbundle", 1));
    EXPECT_FALSE(AssetBundleHelper::IsVersionCached("ui/a.assetbundle", 2));
    // A full URL finds the entry stored under the short name, so the lookup has to reduce the URL
    // to the part after the AssetBundles folder.
    EXPECT_TRUE(AssetBundles::CachingHelper::IsVersionCached2("file:///x/AssetBundles/ui/a.assetbundle",
                                                              engine::BundleCache::VersionHash(1)));

    // A cached bundle still open keeps the cache from clearing.
    engine::AssetBundle* open = engine::BundleCache::Current().Open({"ui/a.assetbundle", engine::BundleCache::VersionHash(1)});
    ASSERT_NE(open, nullptr);
    // Both ways of clearing are refused while the bundle is open, and each makes its own report.
    EXPECT_FALSE(AssetBundleHelper::ClearCache());
    EXPECT_EQ(ReportCount("ClearCache fail, maybe some ab didn't unload yet"), 1);
    EXPECT_FALSE(AssetBundleHelper::ClearAllCachedVersions("ui/a.assetbundle"));
    EXPECT_EQ(ReportCount("ClearAllCachedVersions fail, ab : ui/a.assetbundle"), 1);
    // Closing the bundle is what lets the same calls succeed. The single bundle is cleared first,
    // and clearing the whole cache afterwards succeeds with that entry already gone.
    open->Unload(false);
    EXPECT_TRUE(AssetBundleHelper::ClearAllCachedVersions("ui/a.assetbundle"));
    EXPECT_FALSE(AssetBundleHelper::IsVersionCached("ui/a.assetbundle", 1));
    EXPECT_TRUE(AssetBundleHelper::ClearCache());

    std::vector<std::string> paths;
    AssetBundles::CachingHelper::GetAllCachePaths(paths);
    EXPECT_EQ(static_cast<int>(paths.size()), AssetBundles::CachingHelper::GetCacheCount());
    // A new cache is placed after the default one, at index 1, and moving it before the default
    // puts it at index 0. The handle stays valid through the move and is used at the end to remove
    // the cache again.
    const int added = AssetBundles::CachingHelper::AddCache("second");
    EXPECT_NE(added, engine::BundleCache::InvalidHandle);
    EXPECT_EQ(AssetBundles::CachingHelper::GetCacheAt(1), added);
    EXPECT_TRUE(AssetBundles::CachingHelper::MoveCacheBefore(added, AssetBundles::CachingHelper::GetDefaultCache()));
    EXPECT_EQ(AssetBundles::CachingHelper::GetCacheAt(0), added);
    EXPECT_TRUE(AssetBundles::CachingHelper::RemoveCache(added));
}

}  // namespace
