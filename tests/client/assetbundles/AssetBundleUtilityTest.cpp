/*
 * Pins the string rules that turn asset paths into bundle names, package paths and fetch
 * addresses. The naming, splitting and name-checking tests run tables of inputs through static
 * functions, while others count the messages logged for bad input. The last test builds real
 * directories, since the choice of address depends on whether a file exists. The persistent root
 * and the logger hold state for the whole process, so the tests that use them reset it before and
 * after.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "client/assetbundles/AssetBundleConfig.h"
#include "client/assetbundles/AssetBundleUtility.h"
#include "client/core/logging/Logger.h"
#include "engine/base/Debug.h"
#include "engine/runtime/Application.h"
#include "tests/client/assetbundles/BundleFixtures.h"
#include "tests/support/TempDir.h"

namespace {

using AssetBundles::AssetBundleConfig;
using AssetBundles::AssetBundleUtility;

// One row of the naming table: the input path, whether the extra suffix is wanted, and the
// expected name, where nullopt stands for no name at all.
struct NameCase {
    const char* path;
    bool fix;
    std::optional<std::string> name;
};

// The steps can be traced on "Assets/AssetsPackage/UI/Atlas/Main" with the fix: the prefix goes,
// the rest becomes "ui/atlas/main", its second to last part "atlas" is appended, and the extension
// follows, giving "ui/atlas/mainatlas.assetbundle". A path of one part repeats itself, hence
// "lualua". Dots in the path become underscores before the extension is added.
TEST(AssetBundleUtility, NamingRule) {
    const NameCase cases[] = {
        {"Assets/AssetsPackage/Lua", true, "lualua.assetbundle"},
        {"Assets/AssetsPackage/Lua", false, "lua.assetbundle"},
        {"Assets/AssetsPackage/AssetsMap.bytes", true, "assetsmap_bytesassetsmap_bytes.assetbundle"},
        {"Assets/AssetsPackage/UI/Atlas/Main", true, "ui/atlas/mainatlas.assetbundle"},
        {"Assets/AssetsPackage/UI/My Atlas/a.b.png", false, "ui/myatlas/a_b_png.assetbundle"},
        {"Assets/AssetsPackage/Models/1001/body.mat", false, "models/1001/body_mat.assetbundle"},
        // The prefix goes wherever it stands, without rescanning what its removal joins.
        {"X/Assets/AssetsPackage/Y", false, "x/y.assetbundle"},
        {"Assets/Assets/AssetsPackage/Package/Z", false, "assets/package/z.assetbundle"},
        // Only the space character goes; a trailing slash gives an empty last part.
        {"Assets/AssetsPackage/A\tB", false, "a\tb.assetbundle"},
        {"Assets/AssetsPackage/UI/Main/", true, "ui/main/main.assetbundle"},
        {"", true, std::nullopt},
        {"", false, std::nullopt},
    };
    for (const NameCase& c : cases) {
        // Both sides are optionals, so an empty path must give nullopt; an empty string would not
        // match.
        EXPECT_EQ(AssetBundleUtility::AssetBundlePathToAssetBundleName(c.path, c.fix), c.name) << c.path << " fix " << c.fix;
    }
    // Both fixed names the whole system shares come out of the rule.
    EXPECT_EQ(AssetBundleUtility::AssetBundlePathToAssetBundleName("Assets/AssetsPackage/Lua", true),
              AssetBundleConfig::LuaBundleName);
}

// The text is split at slashes and empty parts count. "a/b/" ends in an empty part, so "b" is
// second to last, and "/x" begins with one, so the result is empty. Without a slash the whole text
// comes back.
TEST(AssetBundleUtility, FinalFixTakesTheSecondToLastPart) {
    const std::pair<const char*, const char*> cases[] = {
        {"a/b/c", "b"}, {"a/b", "a"}, {"abc", "abc"}, {"a/b/", "b"}, {"/x", ""}, {"", ""},
    };
    for (const auto& [text, fix] : cases) EXPECT_EQ(AssetBundleUtility::FinalFixABName(text), fix) << text;
}

TEST(AssetBundleUtility, PackageAndAssetPaths) {
    engine::LogCapture console;
    EXPECT_EQ(AssetBundleUtility::PackagePathToAssetsPath("AssetsMap.bytes"), "Assets/AssetsPackage/AssetsMap.bytes");
    EXPECT_TRUE(AssetBundleUtility::IsPackagePath("Assets/AssetsPackage/x"));
    EXPECT_FALSE(AssetBundleUtility::IsPackagePath("Assets/Other/x"));
    EXPECT_EQ(AssetBundleUtility::AssetsPathToPackagePath("Assets/AssetsPackage/UI/a.png"), "UI/a.png");
    // Checked before the next call, so the single error counted below must come from the path
    // outside the package. That path is returned unchanged.
    EXPECT_EQ(console.Count(engine::LogType::Error), 0u);
    EXPECT_EQ(AssetBundleUtility::AssetsPathToPackagePath("Models/x.mat"), "Models/x.mat");
    EXPECT_EQ(console.Count(engine::LogType::Error, "Asset path is not a package path!"), 1u);
}

TEST(AssetBundleUtility, SafeNames) {
    // The empty name is accepted, as are subfolders written with forward slashes.
    for (const char* ok : {"", "lualua.assetbundle", "ui/atlas/mainatlas.assetbundle", "KRVDOP"})
        EXPECT_TRUE(AssetBundleUtility::IsSafeBundleName(ok)) << ok;
    // Refused are rooted paths, ".." at the start or further in, backslashes and a drive letter.
    for (const char* bad : {"/etc/passwd", "../x.assetbundle", "a/../../b", "\\\\server\\x", "C:/x"})
        EXPECT_FALSE(AssetBundleUtility::IsSafeBundleName(bad)) << bad;
}

TEST(AssetBundleUtility, PlatformName) {
    // Reports add up across tests, so the logger is emptied first to make the count of one exact,
    // and again at the end to leave none for later tests.
    velko::Logger::Reset();
    EXPECT_EQ(AssetBundleUtility::GetPlatformName(engine::RuntimePlatform::Android), "Android");
    EXPECT_EQ(AssetBundleUtility::GetPlatformName(engine::RuntimePlatform::IPhonePlayer), "iOS");
    EXPECT_EQ(AssetBundleUtility::GetPlatformName(engine::RuntimePlatform::LinuxPlayer), std::nullopt);
    EXPECT_EQ(abtest::ReportCount("Error platform!!!"), 1);
    velko::Logger::Reset();
}

TEST(AssetBundleUtility, RootsAndFetchAddresses) {
    testsupport::TempDir dir;
    engine::Application::Configure({dir / "pkg", dir / "persistent"});
    // The persistent root may still be cached from an earlier test, so it is dropped after
    // Configure to make the new directories count.
    AssetBundleUtility::ResetPersistentPath();
    const std::string packaged = (dir / "pkg").string() + "/AssetBundles";
    const std::string persistent = (dir / "persistent").string() + "/AssetBundles";

    EXPECT_EQ(AssetBundleUtility::GetStreamingAssetsFilePath(), packaged);
    EXPECT_EQ(AssetBundleUtility::GetStreamingAssetsDataPath("a.bytes"), packaged + "/a.bytes");
    EXPECT_EQ(AssetBundleUtility::GetPersistentDataPath("x/y.assetbundle"), persistent + "/x/y.assetbundle");
    EXPECT_EQ(AssetBundleUtility::GetPersistentDataPath(), persistent);  // not the last combined path
    EXPECT_EQ(AssetBundleUtility::GetPersistentFilePath("a"), "file://" + persistent + "/a");
    // Package paths resolve under "AssetsPackage" beside the bundle folder, not inside
    // "AssetBundles".
    EXPECT_EQ(AssetBundleUtility::PackagePathToDataPath("UI/a.png"), (dir / "pkg").string() + "/AssetsPackage/UI/a.png");

    // The packaged path has no scheme; a persistent copy wins once it exists.
    EXPECT_FALSE(AssetBundleUtility::CheckPersistentFileExsits("lualua.assetbundle"));
    EXPECT_EQ(AssetBundleUtility::GetAssetBundleFileUrl("lualua.assetbundle"), packaged + "/lualua.assetbundle");
    testsupport::WriteFile(dir / "persistent/AssetBundles/lualua.assetbundle", "x");
    EXPECT_TRUE(AssetBundleUtility::CheckPersistentFileExsits("lualua.assetbundle"));
    EXPECT_EQ(AssetBundleUtility::GetAssetBundleFileUrl("lualua.assetbundle"), "file://" + persistent + "/lualua.assetbundle");

    // The persistent root is computed once for the process.
    engine::Application::Configure({dir / "pkg", dir / "elsewhere"});
    // Configure alone does not move the root; the new directory takes effect after the reset
    // below.
    EXPECT_EQ(AssetBundleUtility::GetPersistentDataPath(), persistent);
    AssetBundleUtility::ResetPersistentPath();
    EXPECT_EQ(AssetBundleUtility::GetPersistentDataPath(), (dir / "elsewhere").string() + "/AssetBundles");
    // The temporary directory must not remain as the cached root for tests that run later in this
    // process.
    AssetBundleUtility::ResetPersistentPath();
}

}  // namespace
