#include <gtest/gtest.h>

#include <string>

#include "client/launch/BuildUtils.h"
#include "tests/client/launch_a/LaunchFixture.h"

namespace {

using qirn::BuildUtils;
using launchtest::LaunchTest;
using launchtest::ReportCount;

struct VersionCase {
    const char* source;
    const char* target;
    bool newer;
    bool logged;
};

class VersionTest : public LaunchTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(VersionTest, ComparesFirstThreeFieldsAsNumbers) {
    const VersionCase& c = GetParam();
    EXPECT_EQ(BuildUtils::CheckIsNewVersion(c.source, c.target), c.newer);
    EXPECT_EQ(ReportCount("parse version error. clientversion: " + std::string(c.source) +
                          " serverversion: " + c.target),
              c.logged ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, VersionTest,
    ::testing::Values(VersionCase{"1.2.3", "1.2.4", true, false}, VersionCase{"1.2.3", "1.2.3", false, false},
                      VersionCase{"1.9.9", "1.10.0", true, false}, VersionCase{"2.0.0", "1.99.99", false, false},
                      VersionCase{"1.2.4", "1.3.0", true, false}, VersionCase{"1.2", "1.2.3", false, false},
                      VersionCase{"1.2.3", "2", false, false}, VersionCase{"1.2.x", "1.2.3", false, true},
                      VersionCase{"1..3", "1.2.3", false, true}, VersionCase{"1.2.", "1.2.3", false, true},
                      VersionCase{"1.2.x", "2.0.0", false, true}, VersionCase{"1.2.3", "+-1.0.0", false, true},
                      VersionCase{" +1.2.3\n", "1.2.4", true, false}, VersionCase{"1.2.3", "1.2.4\r\n", true, false},
                      VersionCase{"-1.0.0", "0.0.0", true, false},
                      VersionCase{"2147483648.0.0", "1.0.0", false, true},
                      VersionCase{"2147483647.0.0", "1.0.0", false, false},
                      VersionCase{"1.2.3.9", "1.2.3.1", false, false}, VersionCase{"1.2.3", "1.2.4.x", true, false}));

class ReaderTest : public LaunchTest {
protected:
    void Script(const std::string& platform, const std::string& text) {
        testsupport::WriteFile(m_dir / "pkg" / "LuaScripts/GameLogic/SDK/impl" / (platform + "Platform.lua"), text);
    }
    void Base(const std::string& text) {
        testsupport::WriteFile(m_dir / "pkg" / "LuaScripts/GameLogic/SDK/PlatformBase.lua", text);
    }
};

TEST_F(ReaderTest, QuotedValuesRunFromTheFirstQuoteToTheEndOfTheLine) {
    Script("Android",
           "function M.GetProductName()\n    return \"  Three Kingdoms  \"\nend\n"
           "function M.GetPackageName() return \"com.x.y\" end\n"
           "function M.GetResourceFolderName()\n  return \"\"\nend\n"
           "function M.GetLoginBackground()\n  return \"bg_01\" -- note\nend\n");
    EXPECT_EQ(BuildUtils::GetProductName("Android"), "  Three Kingdoms  ");  // trimmed before quotes go
    EXPECT_EQ(BuildUtils::GetPackageName("Android"), "com.x.y end");           // text after the quote stays
    EXPECT_EQ(BuildUtils::GetResourceFolderName("Android"), "Android");        // empty value: the platform name
    EXPECT_EQ(BuildUtils::GetLoginBackground("Android"), "bg_01 -- note");
    EXPECT_EQ(BuildUtils::GetPackageRegion("Android"), "china");
}

TEST_F(ReaderTest, MissingNamesGiveFallbacksAndConsoleLines) {
    Script("Android", "function M.Other() return 1 end\n");
    engine::LogCapture log;
    const std::string path = BuildUtils::PlatformScriptPath("Android");
    EXPECT_EQ(BuildUtils::GetProductName("Android"), "");
    EXPECT_EQ(BuildUtils::GetPackageName("Android"), "");
    EXPECT_EQ(log.Count(engine::LogType::Log, "需要在" + path + "中实现GetProductName方法"), 1u);
    EXPECT_EQ(log.Count(engine::LogType::Log, "需要在" + path + "中实现GetPackageName方法"), 1u);
    EXPECT_EQ(BuildUtils::GetLoginBackground("Android"), "");
    EXPECT_FALSE(BuildUtils::IsGooglePlay("Android"));
    EXPECT_EQ(BuildUtils::GetCodeObfuscatorType("Android"), 0);
}

TEST_F(ReaderTest, StartupUrlFallsBackToThePlatformBase) {
    Script("Android", "function M.GetUrlA() return \"https://a.example/x\" end\nfunction M.GetUrlE() return \"\"\n");
    Base("function B.GetUrlB()\n  return \"https://b.example\"\nend\nfunction B.GetUrlC()\n  return \"\"\nend\n");
    engine::LogCapture log;
    EXPECT_EQ(BuildUtils::GetStrartupUrl("Android", "GetUrlA"), "https://a.example/x end");
    EXPECT_EQ(BuildUtils::GetStrartupUrl("Android", "GetUrlB"), "https://b.example");
    EXPECT_EQ(BuildUtils::GetStrartupUrl("Android", "GetUrlC"), "");
    EXPECT_EQ(log.Count(engine::LogType::Log, BuildUtils::PlatformBaseScriptPath() +
                                                   " ,Lua scripts error, donot find function :GetUrlC"),
              1u);
    EXPECT_EQ(BuildUtils::GetStrartupUrl("Android", "GetUrlE"), "");
    EXPECT_EQ(log.Count(engine::LogType::Log, BuildUtils::PlatformScriptPath("Android") +
                                                   " , Lua scripts error, donot find function :GetUrlE"),
              1u);
    EXPECT_EQ(BuildUtils::GetStrartupUrl("Android", "GetUrlZ"), "");
}

TEST_F(ReaderTest, BooleanAndIntegerReaders) {
    Script("Android",
           "function M.IsGooglePlay()\n  return false -- true\nend\n"
           "function M.IsFullPackage()\n  return true\nend\n"
           "function M.GetCodeObfuscatorType()\n  return  -3 \nend\n");
    EXPECT_TRUE(BuildUtils::IsGooglePlay("Android"));  // the whole line counts
    EXPECT_TRUE(BuildUtils::IsFullPackage("Android"));
    EXPECT_EQ(BuildUtils::GetCodeObfuscatorType("Android"), -3);

    Script("iPhone", "function M.GetCodeObfuscatorType()\n  return 1 end\nfunction M.GetProductName() end\n");
    EXPECT_THROW(BuildUtils::GetCodeObfuscatorType("iPhone"), qirn::BuildScriptError);
    EXPECT_THROW(BuildUtils::GetProductName("iPhone"), qirn::BuildScriptError);
}

TEST_F(ReaderTest, MissingScriptCountsAsScriptWithoutTheName) {
    EXPECT_EQ(BuildUtils::GetPackageRegion("Nowhere"), "china");
    EXPECT_EQ(BuildUtils::GetResourceFolderName("Nowhere"), "Nowhere");
    EXPECT_FALSE(BuildUtils::IsFullPackage("Nowhere"));
    EXPECT_EQ(BuildUtils::GetCodeObfuscatorType("Nowhere"), 0);
    EXPECT_EQ(BuildUtils::GetStrartupUrl("Nowhere", "GetUrl"), "");
}

}  // namespace
