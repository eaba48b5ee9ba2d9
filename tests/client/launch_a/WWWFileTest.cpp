#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "client/core/utility/PlatformConfig.h"
#include "client/launch/WWWFile.h"
#include "tests/client/launch_a/LaunchFixture.h"

namespace {

using launchtest::LaunchTest;

class WWWFileTest : public LaunchTest {
protected:
    // Runs one copy to its end; returns the error texts it reported.
    std::vector<std::string> Copy(WWWFile& copy) {
        std::vector<std::string> errors;
        EXPECT_FALSE(copy.IsOver());
        m_host->StartRoutine(copy.Load([&](const std::string& e) { errors.push_back(e); }));
        EXPECT_TRUE(StepUntil([&] { return copy.IsOver(); }));
        return errors;
    }
    static int None() { return static_cast<int>(velko::AB_COMPRESS_TYPE::NONE); }
};

TEST_F(WWWFileTest, CopiesIntoTheSameSubFoldersByteForByte) {
    std::string bytes = "GCBUNDLE";
    for (int i = 0; i < 3000; ++i) bytes.push_back(static_cast<char>(i * 7));
    testsupport::WriteFile(Packaged("ui/prefabs/a.assetbundle"), bytes);
    WWWFile copy(None(), "ui/prefabs/a.assetbundle", "ui/prefabs/a.assetbundle");
    EXPECT_TRUE(Copy(copy).empty());
    EXPECT_EQ(testsupport::ReadFile(Persistent("ui/prefabs/a.assetbundle")), bytes);
    // Nothing but the copy itself was left in the folder.
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(Persistent("ui/prefabs"))) ++entries;
    EXPECT_EQ(entries, 1u);
}

TEST_F(WWWFileTest, FailedReadRemovesAStaleCopyAndReports) {
    struct Case {
        const char* name;
        bool createEmptySource;
    };
    for (const Case c : {Case{"missing.assetbundle", false}, Case{"empty.assetbundle", true}}) {
        SCOPED_TRACE(c.name);
        if (c.createEmptySource) testsupport::WriteFile(Packaged(c.name), "");
        testsupport::WriteFile(Persistent(c.name), "half a bundle");
        engine::LogCapture log;
        WWWFile copy(None(), c.name, c.name);
        const std::vector<std::string> errors = Copy(copy);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_FALSE(errors[0].empty());
        EXPECT_FALSE(std::filesystem::exists(Persistent(c.name)));
        EXPECT_EQ(log.Count(engine::LogType::Log, "ABBytes length is 0, url : " +
                                                       AssetBundles::AssetBundleUtility::GetStreamingAssetsFilePath(c.name)),
                  1u);
        EXPECT_EQ(log.Count(engine::LogType::Log, std::string(", abName : ") + c.name), 1u);
    }
}

TEST_F(WWWFileTest, FailedWriteReportsTheWritersTextAndLeavesNoFile) {
    testsupport::WriteFile(Packaged("b.assetbundle"), "GCBUNDLE data");
    // A folder where the file should go: the rename into place cannot succeed.
    std::filesystem::create_directories(Persistent("b.assetbundle") / "x");
    WWWFile copy(None(), "b.assetbundle", "b.assetbundle");
    const std::vector<std::string> errors = Copy(copy);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(copy.IsOver());
    EXPECT_EQ(launchtest::ReportCount("SafeWriteAllBytesForDecode failed! path = " +
                                      AssetBundles::AssetBundleUtility::GetPersistentDataPath("b.assetbundle")),
              1);
    for (const auto& e : std::filesystem::directory_iterator(m_dir / "persistent" / "AssetBundles"))
        EXPECT_EQ(e.path().filename(), "b.assetbundle");  // no temporary file left
    EXPECT_TRUE(std::filesystem::is_directory(Persistent("b.assetbundle")));
}

TEST_F(WWWFileTest, NamesLeavingTheirRootAreRefused) {
    testsupport::WriteFile(m_dir / "pkg" / "secret.bin", "x");
    for (const auto& [src, dest] : {std::pair{"../secret.bin", "ok.assetbundle"},
                                    std::pair{"ok.assetbundle", "../../escaped.bin"},
                                    std::pair{"ok.assetbundle", "/tmp/escaped.bin"}}) {
        SCOPED_TRACE(std::string(src) + " -> " + dest);
        WWWFile copy(None(), src, dest);
        EXPECT_EQ(Copy(copy).size(), 1u);
    }
    EXPECT_FALSE(std::filesystem::exists(m_dir / "escaped.bin"));
    EXPECT_FALSE(std::filesystem::exists(Persistent("ok.assetbundle")));
}

}  // namespace
