#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/assetbundles/Manifest.h"
#include "engine/assets/AssetBundleWriter.h"
#include "tests/client/assetbundles/BundleFixtures.h"

namespace {

using AssetBundles::Manifest;
using abtest::ReportCount;
using Info = engine::AssetBundleManifest::BundleInfo;

class ManifestTest : public abtest::BundleTest {
protected:
    // A manifest loaded from a bundle built around the given entries.
    static engine::AssetBundle* ManifestBundle(const std::vector<Info>& infos) {
        engine::AssetBundleWriter w;
        w.Add("AssetBundleManifest", engine::AssetType::Manifest, engine::AssetBundleManifest::Serialize(infos));
        return engine::AssetBundle::LoadFromMemory(w.Build());
    }
    static void Load(Manifest& m, const std::vector<Info>& infos) {
        engine::AssetBundle* bundle = ManifestBundle(infos);
        ASSERT_NE(bundle, nullptr);
        m.LoadFromAssetbundle(bundle);
        bundle->Unload(false);  // the manifest object outlives its bundle
        ASSERT_NE(m.assetbundleManifest(), nullptr);
    }
    static engine::Hash128 H(std::uint32_t v) { return engine::Hash128(9, 9, 9, v); }
};

TEST_F(ManifestTest, AnEmptyManifestAnswersNothing) {
    Manifest m;
    EXPECT_EQ(m.AssetbundleName(), "KRVDOP");
    EXPECT_EQ(m.Length(), 0);
    EXPECT_TRUE(m.GetAllDependencies("a").empty());
    EXPECT_TRUE(m.GetDirectDependencies("a").empty());
    EXPECT_TRUE(m.GetAllAssetBundleNames().empty());
    EXPECT_TRUE(m.GetAllAssetBundlesWithVariant().empty());
    EXPECT_EQ(m.GetAssetBundleHash("a"), engine::Hash128::Zero());
}

TEST_F(ManifestTest, QueriesAndDependencyOrder) {
    Manifest m;
    Load(m, {{"b", H(1), {"d", "f"}, false}, {"d", H(2), {"e"}, true}, {"f", H(3), {"e"}, false}, {"e", H(4), {}, false}});
    EXPECT_EQ(m.Length(), 4);
    EXPECT_EQ(m.GetAllAssetBundleNames(), (std::vector<std::string>{"b", "d", "f", "e"}));
    EXPECT_EQ(m.GetAllAssetBundlesWithVariant(), (std::vector<std::string>{"d"}));
    EXPECT_EQ(m.GetDirectDependencies("b"), (std::vector<std::string>{"d", "f"}));
    EXPECT_EQ(m.GetAllDependencies("b"), (std::vector<std::string>{"d", "e", "f"}));  // the diamond's tip once
    EXPECT_EQ(m.GetAssetBundleHash("f"), H(3));
    EXPECT_EQ(m.GetAssetBundleHash("unknown"), engine::Hash128::Zero());
}

TEST_F(ManifestTest, CompareToListsNewAndChangedBundlesInTheOthersOrder) {
    Manifest empty, before, after, same;
    Load(before, {{"a", H(1), {}, false}, {"b", H(2), {}, false}, {"gone", H(3), {}, false}});
    Load(after, {{"new", H(5), {}, false}, {"b", H(7), {}, false}, {"a", H(1), {}, false}});
    Load(same, {{"a", H(1), {}, false}, {"b", H(2), {}, false}, {"gone", H(3), {}, false}});
    EXPECT_EQ(before.CompareTo(&after), (std::vector<std::string>{"new", "b"}));
    EXPECT_TRUE(before.CompareTo(&same).empty());
    EXPECT_EQ(empty.CompareTo(&before), (std::vector<std::string>{"a", "b", "gone"}));
    EXPECT_TRUE(before.CompareTo(&empty).empty());
    EXPECT_TRUE(before.CompareTo(nullptr).empty());
}

TEST_F(ManifestTest, ANullBundleKeepsTheLoadedManifest) {
    Manifest m;
    Load(m, {{"a", H(1), {}, false}});
    m.LoadFromAssetbundle(nullptr);
    EXPECT_EQ(ReportCount("Manifest LoadFromAssetbundle assetbundle null!"), 1);
    EXPECT_EQ(m.Length(), 1);

    // A bundle without the manifest object leaves none.
    engine::AssetBundle* other = engine::AssetBundle::LoadFromMemory(abtest::BundleBytes({{"x.bytes", "x"}}));
    m.LoadFromAssetbundle(other);
    EXPECT_EQ(m.assetbundleManifest(), nullptr);
    EXPECT_EQ(m.Length(), 0);
}

TEST_F(ManifestTest, ACyclicManifestIsRefusedWithAnError) {
    const std::string cyclic = R"({"bundles":[{"name":"a","hash":"00000000000000000000000000000001","deps":["b"],"variant":false},)"
                               R"({"name":"b","hash":"00000000000000000000000000000002","deps":["a"],"variant":false}]})";
    engine::AssetBundleWriter w;
    w.Add("AssetBundleManifest", engine::AssetType::Manifest, cyclic);
    engine::AssetBundle* bundle = engine::AssetBundle::LoadFromMemory(w.Build());
    ASSERT_NE(bundle, nullptr);
    engine::LogCapture console;
    Manifest m;
    m.LoadFromAssetbundle(bundle);
    EXPECT_EQ(m.assetbundleManifest(), nullptr);
    EXPECT_EQ(m.Length(), 0);
    EXPECT_GE(console.Count(engine::LogType::Error), 1u);
}

TEST_F(ManifestTest, SavesOnlyRealBytesToThePersistentCopy) {
    Manifest m;
    m.SaveToDiskCahce();
    m.SaveBytes(std::vector<std::uint8_t>{});
    m.SaveToDiskCahce();
    EXPECT_FALSE(std::filesystem::exists(Persistent("KRVDOP")));
    m.SaveBytes(std::vector<std::uint8_t>{'m', 'f'});
    m.SaveToDiskCahce();
    EXPECT_EQ(testsupport::ReadFile(Persistent("KRVDOP")), "mf");

    m.SetAssetbundleName("../outside");
    m.SaveToDiskCahce();
    EXPECT_FALSE(std::filesystem::exists(m_dir / "persistent" / "outside"));
    EXPECT_EQ(ReportCount("unsafe bundle name refused : ../outside"), 1);
}

}  // namespace
