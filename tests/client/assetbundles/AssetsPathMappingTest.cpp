#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "client/assetbundles/AssetsPathMapping.h"
#include "client/core/logging/Logger.h"
#include "tests/client/assetbundles/BundleFixtures.h"

namespace {

using AssetBundles::AssetsPathMapping;
using abtest::ReportCount;

class AssetsPathMappingTest : public ::testing::Test {
protected:
    void SetUp() override { velko::Logger::Reset(); }
    void TearDown() override { velko::Logger::Reset(); }

    static std::optional<std::string> BundleOf(const AssetsPathMapping& m, const std::string& path) {
        return m.GetAssetBundleName(path);
    }
};

TEST_F(AssetsPathMappingTest, NamesItsOwnBundle) {
    AssetsPathMapping map;
    EXPECT_EQ(map.AssetName(), "Assets/AssetsPackage/AssetsMap.bytes");
    EXPECT_EQ(map.AssetbundleName(), "assetsmap_bytesassetsmap_bytes.assetbundle");
}

TEST_F(AssetsPathMappingTest, LineEndsDoNotChangeTheMap) {
    AssetsPathMapping crlf;
    crlf.Initialize("b,p1\r\nb,p2\r\nc,q\r\n");
    AssetsPathMapping lf;
    lf.Initialize("b,p1\nb,p2\nc,q");
    for (const AssetsPathMapping* m : {&crlf, &lf}) {
        EXPECT_EQ(m->GetAllAssetNames("b"), (std::vector<std::string_view>{"p1", "p2"}));
        EXPECT_EQ(BundleOf(*m, "q"), "c");
        EXPECT_EQ(m->Count(), 3u);
    }
    EXPECT_EQ(ReportCount("splitArr"), 0);
}

TEST_F(AssetsPathMappingTest, FieldsAreTakenAsWritten) {
    struct Case {
        const char* text;
        const char* path;
        const char* bundle;
    };
    const Case cases[] = {
        {"b,p\r", "p\r", "b"},              // a lone CR at the end stays in the name
        {"b,p,z", "p", "b"},                // further fields are ignored
        {" b , p ", " p ", " b "},           // nothing is trimmed
        {"b,", "", "b"},                    // an empty path is still a path
        {"b,x\r\r\n", "x\r", "b"},          // only the CR of a CR LF goes
    };
    for (const Case& c : cases) {
        AssetsPathMapping m;
        m.Initialize(c.text);
        EXPECT_EQ(BundleOf(m, c.path), c.bundle) << c.text;
        EXPECT_EQ(m.Count(), 1u) << c.text;
    }
}

TEST_F(AssetsPathMappingTest, ShortAndEmptyInputIsReportedAndSkipped) {
    AssetsPathMapping m;
    m.Initialize("x\n\nb,p\n\r\nab\n");
    EXPECT_EQ(ReportCount("splitArr length < 2 : x"), 1);
    EXPECT_EQ(ReportCount("splitArr length < 2 : ab"), 1);
    EXPECT_EQ(ReportCount("splitArr length < 2 : "), 2);  // empty lines are skipped silently
    EXPECT_EQ(m.Count(), 1u);

    m.Initialize("");
    EXPECT_EQ(ReportCount("ResourceNameMap empty!!"), 1);
    EXPECT_EQ(BundleOf(m, "p"), "b");  // the tables stay as they were
}

TEST_F(AssetsPathMappingTest, RepeatedPathStopsTheParse) {
    AssetsPathMapping m;
    try {
        m.Initialize("b,p\nc,p\nd,q");
        FAIL() << "no error for a repeated path";
    } catch (const AssetBundles::DuplicateAssetPathError& e) {
        EXPECT_EQ(e.AssetPath(), "p");
    }
    EXPECT_EQ(BundleOf(m, "p"), "b");
    EXPECT_EQ(BundleOf(m, "q"), std::nullopt);
    EXPECT_TRUE(m.GetAllAssetNames("c").empty());
}

TEST_F(AssetsPathMappingTest, UnsafeBundleNamesAreRefused) {
    AssetsPathMapping m;
    m.Initialize("../up.assetbundle,a\n/abs.assetbundle,b\nok.assetbundle,c\n");
    EXPECT_EQ(ReportCount("unsafe bundle name refused : ../up.assetbundle"), 1);
    EXPECT_EQ(ReportCount("unsafe bundle name refused : /abs.assetbundle"), 1);
    EXPECT_EQ(m.Count(), 1u);
    EXPECT_EQ(BundleOf(m, "a"), std::nullopt);
}

TEST_F(AssetsPathMappingTest, LookupsAreExactAndMissesAreNull) {
    AssetsPathMapping m;
    m.Initialize("ui/x.assetbundle,UI/x.prefab\nui/x.assetbundle,UI/y.prefab\nother.assetbundle,UI/z.prefab\n");
    std::optional<std::string> bundle = "stale", asset = "stale";
    EXPECT_TRUE(m.MapAssetPath("UI/y.prefab", bundle, asset));
    EXPECT_EQ(bundle, "ui/x.assetbundle");
    EXPECT_EQ(asset, "UI/y.prefab");
    EXPECT_FALSE(m.MapAssetPath("ui/x.prefab", bundle, asset));  // case matters
    EXPECT_EQ(bundle, std::nullopt);
    EXPECT_EQ(asset, std::nullopt);

    EXPECT_EQ(m.GetAllAssetNames("ui/x.assetbundle"), (std::vector<std::string_view>{"UI/x.prefab", "UI/y.prefab"}));
    const std::vector<std::string_view>& none = m.GetAllAssetNames("none");
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(&none, &m.GetAllAssetNames("also none"));
}

}  // namespace
