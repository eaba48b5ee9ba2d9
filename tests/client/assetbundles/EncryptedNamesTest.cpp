#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/assetbundles/AssetBundleMgr.h"
#include "client/assetbundles/EncryptedABLoader.h"
#include "client/assetbundles/EncryptedABWebRequester.h"
#include "client/core/utility/StringHelper.h"
#include "engine/assets/TextAsset.h"
#include "tests/client/assetbundles/BundleFixtures.h"

namespace {

using AssetBundles::AssetBundleMgr;
using abtest::ReportCount;

class EncryptedNamesTest : public abtest::BundleTest {
protected:
    static std::string Encode(const std::string& line) {
        return StringHelper::EncodeString(line, velko::Setting::ABNameMapSplitCount(), velko::Setting::ABNameMapSplitStartPos);
    }
};

TEST_F(EncryptedNamesTest, OnlyReviewModeBundlesCountAsEncrypted) {
    EXPECT_FALSE(Mgr().IsABEncrypted("lualua.assetbundle"));
    velko::Setting::isheshen = true;
    EXPECT_TRUE(Mgr().IsABEncrypted("lualua.assetbundle"));
    EXPECT_FALSE(Mgr().IsABEncrypted("KRVDOP"));
    EXPECT_FALSE(Mgr().IsABEncrypted("list.bytes"));
}

TEST_F(EncryptedNamesTest, TheNameMapIsDecodedLineByLine) {
    const std::vector<std::string> lines{
        Encode("stored_a,ui/a.assetbundle"), Encode("stored_b,ui/b.assetbundle"),
        Encode("stored_a2,ui/a.assetbundle"),  // a later line for the same bundle wins
        Encode("nocomma_here"),                 // decodes to one field: skipped
        "x",                                    // too short for the codec: skipped with its error
        Encode("../up,ui/c.assetbundle"),       // an unsafe stored name: refused
    };
    std::string text = "  \r\n";
    for (const std::string& l : lines) text += l + "\r\n";
    testsupport::WriteFile(Packaged("KeyWujiangName.bytes"), text + "\n  ");
    engine::LogCapture console;
    Run(Mgr().InitEncryptedABNameMap());
    const auto& map = Mgr().EncryptedABNameMap();
    EXPECT_EQ(map.size(), 2u);
    EXPECT_EQ(map.at("ui/a.assetbundle"), "stored_a2");
    EXPECT_EQ(map.at("ui/b.assetbundle"), "stored_b");
    EXPECT_EQ(ReportCount("unsafe bundle name refused : ../up"), 1);
    EXPECT_EQ(Mgr().GetEncryptedABName("ui/b.assetbundle"), "stored_b");
}

TEST_F(EncryptedNamesTest, ReviewModeWithoutATableUsesThePlainNameAndSaysSoOnce) {
    WritePackage({{"ui/a.assetbundle", {{"UI/a.bytes", "plain"}}, {}}});
    Initialize();
    velko::Setting::isheshen = true;
    engine::LogCapture console;
    EXPECT_EQ(Mgr().GetEncryptedABName("ui/a.assetbundle"), "ui/a.assetbundle");
    EXPECT_EQ(Mgr().GetEncryptedABName("ui/a.assetbundle"), "ui/a.assetbundle");
    EXPECT_EQ(console.Count(engine::LogType::Error, "GetEncryptedABName no ab ui/a.assetbundle"), 1u);

    // A load in review mode goes through the encoded-bundle requester and finishes on the plain file.
    const int encryptedBefore = AssetBundles::EncryptedABWebRequester::CreatedCount() +
                                static_cast<int>(AssetBundles::EncryptedABWebRequester::PooledCount());
    AssetBundles::AssetAsyncLoader* asset = Mgr().LoadAssetAsync("UI/a.bytes");
    ASSERT_NE(dynamic_cast<AssetBundles::EncryptedABWebRequester*>(Mgr().GetAssetBundleAsyncCreater("ui/a.assetbundle")),
              nullptr);
    Step(2);
    ASSERT_TRUE(asset->IsDone());
    auto* text = dynamic_cast<engine::TextAsset*>(asset->asset());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(), "plain");
    EXPECT_GE(AssetBundles::EncryptedABWebRequester::CreatedCount() +
                  static_cast<int>(AssetBundles::EncryptedABWebRequester::PooledCount()),
              encryptedBefore);
    asset->Dispose();
}

TEST_F(EncryptedNamesTest, EncodedBundleLoader) {
    WriteBundle(Packaged("stored_l"), {{"Lua/main.lua.bytes", "return 1"}});
    testsupport::WriteFile(Packaged("KeyWujiangName.bytes"), Encode("stored_l,lualua.assetbundle") + "\n");
    Run(Mgr().InitEncryptedABNameMap());
    // The persistent copy is never read.
    WriteBundle(Persistent("stored_l"), {{"Lua/other.lua.bytes", "x"}});

    velko::EncryptedABLoader loader("lualua.assetbundle");
    EXPECT_TRUE(loader.isDone());
    EXPECT_EQ(loader.error(), "");
    engine::AssetBundle* first = loader.assetBundle();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->Contains("Assets/AssetsPackage/Lua/main.lua.bytes"));
    engine::AssetBundle* second = loader.assetBundle();  // every read opens it again
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    first->Unload(true);
    EXPECT_EQ(dynamic_cast<engine::TextAsset*>(second->LoadAsset("Assets/AssetsPackage/Lua/main.lua.bytes"))->GetText(),
              "return 1");
    loader.Dispose();
    EXPECT_TRUE(second->Contains("Assets/AssetsPackage/Lua/main.lua.bytes"));  // still readable after Dispose
    second->Unload(true);

    engine::LogCapture console;
    velko::EncryptedABLoader missing("nothing.assetbundle");
    EXPECT_TRUE(missing.isDone());
    EXPECT_FALSE(missing.error().empty());
    EXPECT_EQ(missing.assetBundle(), nullptr);
    EXPECT_EQ(missing.assetBundle(), nullptr);
    EXPECT_EQ(console.Count(engine::LogType::Error, "ABBytes length is 0, url : " + Packaged("nothing.assetbundle").string()),
              2u);
}

}  // namespace
