#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/bundletool/PackageBuilder.h"
#include "client/core/utility/StringHelper.h"
#include "client/launch/FirstRunCopy.h"
#include "client/luahost/SDKHelper.h"
#include "tests/client/launch_a/LaunchFixture.h"

namespace {

using launchtest::LaunchTest;
using launchtest::ReportCount;
using qirn::FirstRunCopy;
using velko::Setting;

struct Dialog {
    std::string title, content, button;
    FirstRunCopy::Action action;
};

class FirstRunCopyTest : public LaunchTest {
protected:
    FirstRunCopy::View MakeView() {
        FirstRunCopy::View view;
        view.showLoadingTips = [this](int id) { tips.push_back(id); };
        view.setSliderActive = [this](bool on) { sliderOn = on; };
        view.updateSliderValue = [this](float v) { bar.push_back(v); };
        view.step = [this] { ++viewSteps; };
        view.showNoticeTip = [this](const std::string& t, const std::string& c, const std::string& b,
                                    FirstRunCopy::Action a) { dialogs.push_back({t, c, b, std::move(a)}); };
        return view;
    }

    // Reads the list and pumps from the host's step until the copy has finished.
    void Run(FirstRunCopy& copy, const std::function<void()>& afterPump = {}) {
        m_host->onUpdate = [&] {
            copy.Pump();
            maxInFlight = std::max(maxInFlight, copy.DecodingCount());
            if (afterPump) afterPump();
        };
        const engine::Routine read = m_host->StartRoutine(copy.DecodeAssetBundle());
        ASSERT_TRUE(StepUntil([&] { return read.IsDone() && copy.IsFinished(); }, 0.05, 200));
    }

    FirstRunCopy Make() {
        return FirstRunCopy(*m_host, "TEST", MakeView(), [this] { ++finished; },
                            [this](const std::string& m) { sdk.push_back(m); });
    }

    static std::string Line(const std::string& text) {
        return StringHelper::EncodeString(text, Setting::ABNameMapSplitCount(), Setting::ABNameMapSplitStartPos);
    }
    void WriteList(const std::string& text) { testsupport::WriteFile(Packaged("KeyWujiangName.bytes"), text); }

    std::vector<int> tips;
    bool sliderOn = false;
    std::vector<float> bar;
    int viewSteps = 0;
    std::vector<Dialog> dialogs;
    std::vector<std::string> sdk;
    int finished = 0;
    std::size_t maxInFlight = 0;
};

TEST_F(FirstRunCopyTest, FortyPackagedBundlesFifteenAtATimeMarkerLast) {
    bundletool::PackageBuilder b;
    for (int i = 0; i < 37; ++i) {
        const std::string folder = "Folder" + std::to_string(i);
        b.AddText(folder + "/a.bytes", "text " + std::to_string(i)).Folder(folder);
    }
    const bundletool::PackResult packed = b.Build(m_dir / "pkg");

    FirstRunCopy copy(*m_host, "TEST", MakeView(), [this] { ++finished; },
                      [this](const std::string& m) { sdk.push_back(m); });
    std::vector<std::size_t> inFlightPerFrame;
    std::vector<float> barPerFrame;
    bool markerEarly = false;
    Run(copy, [&] {
        inFlightPerFrame.push_back(copy.DecodingCount());
        barPerFrame.push_back(copy.Progress());
        if (std::filesystem::exists(Persistent("app_version.bytes"))) {
            for (const auto& bundle : packed.bundles)
                if (!std::filesystem::exists(Persistent(bundle.name))) markerEarly = true;
        }
    });

    ASSERT_EQ(copy.TotalDecodeCount(), 40);
    EXPECT_EQ(inFlightPerFrame.front(), 15u);
    EXPECT_EQ(maxInFlight, 15u);
    EXPECT_FALSE(markerEarly);
    EXPECT_EQ(tips, std::vector<int>{FirstRunCopy::TextDecoding});
    EXPECT_TRUE(sliderOn);
    EXPECT_EQ(sdk, (std::vector<std::string>{qirn::SDKHelper::ExtractStartedMessage,
                                             qirn::SDKHelper::ExtractFinishedMessage}));
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(copy.FailureCount(), 0);
    EXPECT_FALSE(copy.IsDecodeABStart());
    // The bar moves copy by copy and ends at 1; a copy is counted in the frame after it ended, the marker alone
    // in the frame after the other 39.
    std::vector<float> expectedBar;
    for (int k = 1; k <= 40; ++k) expectedBar.push_back(static_cast<float>(k / 40.0));
    expectedBar.push_back(1.0f);
    EXPECT_EQ(bar, expectedBar);
    EXPECT_EQ(barPerFrame, (std::vector<float>{0.0f, 15 / 40.0f, 30 / 40.0f, 39 / 40.0f, 1.0f}));
    EXPECT_EQ(copy.DecodedCount(), 40);
    for (const auto& bundle : packed.bundles)
        EXPECT_EQ(testsupport::ReadFile(Persistent(bundle.name)), testsupport::ReadFile(Packaged(bundle.name)));
    EXPECT_EQ(testsupport::ReadFile(Persistent("app_version.bytes")), "1.0.0");
    EXPECT_GT(viewSteps, 0);
}

TEST_F(FirstRunCopyTest, FailedCopiesShowTheQuitDialogAndHoldTheMarkerBack) {
    testsupport::WriteFile(Packaged("app_version.bytes"), "1.0.0");
    testsupport::WriteFile(Packaged("good.assetbundle"), "GCBUNDLE good");
    WriteList(Line("app_version.bytes,app_version.bytes") + "\n" + Line("gone1.assetbundle,gone1.assetbundle") + "\n" +
              Line("good.assetbundle,good.assetbundle") + "\n" + Line("gone2.assetbundle,gone2.assetbundle") + "\n" +
              Line("gone3.assetbundle,gone3.assetbundle") + "\n");
    FirstRunCopy copy = Make();
    Run(copy);

    ASSERT_EQ(dialogs.size(), 3u);
    for (const Dialog& d : dialogs) {
        EXPECT_EQ(d.title, "解压失败");
        EXPECT_TRUE(d.content.starts_with("请确保磁盘空间足够，错误：")) << d.content;
        EXPECT_GT(d.content.size(), std::string("请确保磁盘空间足够，错误：").size());
        EXPECT_EQ(d.button, "退出");
    }
    EXPECT_EQ(copy.TotalDecodeCount(), 5);
    EXPECT_EQ(copy.DecodedCount(), 5);
    EXPECT_FLOAT_EQ(bar.back(), 1.0f);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(std::count(sdk.begin(), sdk.end(), qirn::SDKHelper::ExtractFinishedMessage), 1);
    EXPECT_TRUE(std::filesystem::exists(Persistent("good.assetbundle")));
    EXPECT_FALSE(std::filesystem::exists(Persistent("app_version.bytes")));  // the next start copies again

    // The button: the persistent folder goes, and the client quits.
    EXPECT_FALSE(engine::Application::IsQuitRequested());
    dialogs.front().action();
    EXPECT_FALSE(std::filesystem::exists(m_dir / "persistent" / "AssetBundles"));
    EXPECT_TRUE(engine::Application::IsQuitRequested());
}

TEST_F(FirstRunCopyTest, ReviewModeFailuresAreSilent) {
    Setting::isheshen = true;
    WriteList(Line("gone.assetbundle,gone.assetbundle"));
    FirstRunCopy copy = Make();
    Run(copy);
    EXPECT_EQ(tips, std::vector<int>{FirstRunCopy::TextReviewLoading});
    EXPECT_TRUE(dialogs.empty());
    EXPECT_EQ(copy.FailureCount(), 1);
    EXPECT_EQ(finished, 1);
}

TEST_F(FirstRunCopyTest, BadLinesAreSkippedWithAnErrorLine) {
    testsupport::WriteFile(Packaged("a.assetbundle"), "GCBUNDLE a");
    testsupport::WriteFile(Packaged("sub/c.assetbundle"), "GCBUNDLE c");
    testsupport::WriteFile(m_dir / "pkg" / "outside.bin", "x");
    WriteList("  \r\n" + Line("a.assetbundle,a.assetbundle") + "\r\n" + Line("no comma here") + "\r\n\r\n" +
              Line("../outside.bin,outside.bin") + "\r\n" + Line("a.assetbundle,/tmp/abs.bin") + "\r\n" +
              Line("empty dest,") + "\r\n" + Line("sub/c.assetbundle,sub/c.assetbundle,ignored") + "\r\n \n");
    FirstRunCopy copy = Make();
    Run(copy);

    EXPECT_EQ(copy.TotalDecodeCount(), 2);
    EXPECT_EQ(ReportCount("DecodeAssetBundle skip line"), 5);
    EXPECT_EQ(ReportCount("DecodeAssetBundle skip line 2 : no comma here"), 1);
    EXPECT_EQ(testsupport::ReadFile(Persistent("a.assetbundle")), "GCBUNDLE a");
    EXPECT_EQ(testsupport::ReadFile(Persistent("sub/c.assetbundle")), "GCBUNDLE c");
    EXPECT_FALSE(std::filesystem::exists(m_dir / "persistent" / "outside.bin"));
    EXPECT_TRUE(dialogs.empty());
    EXPECT_EQ(finished, 1);
}

TEST_F(FirstRunCopyTest, EmptyOrMissingListGoesStraightOn) {
    for (const bool missing : {false, true}) {
        SCOPED_TRACE(missing ? "missing list" : "blank list");
        velko::Logger::Reset();
        std::filesystem::remove(Packaged("KeyWujiangName.bytes"));
        if (!missing) WriteList(" \r\n\t\n");
        bar.clear();
        sdk.clear();
        finished = 0;
        FirstRunCopy copy = Make();
        Run(copy);
        EXPECT_EQ(copy.TotalDecodeCount(), 0);
        EXPECT_EQ(finished, 1);
        EXPECT_EQ(bar, std::vector<float>{1.0f});
        EXPECT_EQ(sdk.size(), 2u);
        EXPECT_EQ(ReportCount("DecodeAssetBundle cannot read"), missing ? 1 : 0);
    }
}

}  // namespace
