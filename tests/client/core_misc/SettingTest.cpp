#include <gtest/gtest.h>

#include <string>

#include "client/core/logging/Logger.h"
#include "client/core/utility/Setting.h"
#include "client/core/utility/StringHelper.h"
#include "engine/base/Debug.h"
#include "engine/runtime/Settings.h"

namespace {

using velko::Setting;

constexpr const char* kKey = "Zq7!test-signing-key22";  // 22 printable characters

std::string SettingsJson(const std::string& extra = {}) {
    return std::string(R"({"startup": {"urls": ["https://one.example.test/startup", "https://two.example.test/s",
        "http://127.0.0.1:8080/third"], "apiKey": ")") +
           kKey + R"("}, "reportServer": "http://127.0.0.1:9/", "codec": {"startupSplitCount": 5,
        "startupSplitStartPos": 4})" +
           extra + "}";
}

class SettingTest : public ::testing::Test {
protected:
    void SetUp() override {
        Setting::Reset();
        velko::Logger::Reset();
    }
    void TearDown() override {
        Setting::Reset();
        velko::Logger::Reset();
    }
};

TEST_F(SettingTest, StartupAddressesAreKeptScrambledAndDecodedOnDemand) {
    engine::LogCapture log;
    Setting::Apply(engine::Settings::Parse(SettingsJson(), "test.json", engine::PackageKind::Regular));
    EXPECT_EQ(Setting::startupSplitCount(), 5);
    EXPECT_EQ(Setting::startupSplitStartPos, 4);
    ASSERT_EQ(Setting::StartupUrl1.size(), 5u);
    for (const std::string& strand : Setting::StartupUrl1) EXPECT_EQ(strand.find("example"), std::string::npos);
    EXPECT_EQ(Setting::GetStartUpAdd1(), "https://one.example.test/startup");
    EXPECT_EQ(Setting::GetStartUpAdd2(), "https://two.example.test/s");
    EXPECT_EQ(Setting::GetStartUpAdd3(), "http://127.0.0.1:8080/third");
    // The strands are the codec's own output, so every side that shares n and s reads them.
    EXPECT_EQ(StringHelper::DecodeString(Setting::StartupUrl2, 5, 4), "https://two.example.test/s");

    EXPECT_EQ(Setting::API_KEY(), kKey);
    EXPECT_EQ(Setting::framedataadd, "http://127.0.0.1:9/frame/ZD/report");
    EXPECT_EQ(velko::Logger::Get(velko::ReportField::errorReportUri), "http://127.0.0.1:9/logs/default/report");
    EXPECT_FALSE(log.Contains(kKey));
}

TEST_F(SettingTest, ParametersThatCannotEncodeTheAddressesAreRefused) {
    // A start position beyond the shortest address.
    const std::string tooFar = R"({"startup": {"urls": ["http://a", "http://b", "http://c"]},
        "codec": {"startupSplitStartPos": 9}})";
    engine::LogCapture log;
    EXPECT_THROW(Setting::Apply(engine::Settings::Parse(tooFar, "far.json")), engine::SettingsError);
    EXPECT_FALSE(log.Contains("http://a"));
    EXPECT_TRUE(Setting::StartupUrl1.empty());
    EXPECT_EQ(Setting::startupSplitStartPos, 2);
}

TEST_F(SettingTest, NoConfiguredAddressDecodesToEmptyWithoutAnError) {
    engine::LogCapture log;
    Setting::Apply(engine::Settings());
    EXPECT_EQ(Setting::GetStartUpAdd1(), "");
    EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
    EXPECT_EQ(Setting::framedataadd, "");
    EXPECT_EQ(velko::Logger::Get(velko::ReportField::errorReportUri), "");
}

}  // namespace
