#include <memory>
#include <string>
#include <vector>

#include "client/launch/LoadingLanguage.h"
#include "client/launch/LoadingSliderHelper.h"
#include "client/launch/UILoading.h"
#include "client/launch/UIVietnamLoading.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "tests/client/launch_b/ScreensFixture.h"

namespace {

using launchb::ScreensTest;

constexpr const char* kPanel = "LuanchLayer/UILoading";
const std::string kP = std::string(kPanel) + "/";

TEST(LoadingLanguageTest, KnownAndUnknownIds) {
    LoadingLanguage& lang = LoadingLanguage::Instance();
    lang.languageDict = {{99, "stale"}};
    lang.Init();
    const struct {
        int id;
        const char* text;
    } cases[] = {
        {1, "游戏初始化中..."},
        {6, "正在解压资源，此过程不消耗流量，请确保磁盘空间足够"},
        {8, "请确保磁盘空间足够，错误："},
        {14, "每消耗1体力就可以获得1点主公经验"},
        {15, ""},
        {0, ""},
        {-1, ""},
        {99, ""},  // the earlier map is replaced
    };
    for (const auto& c : cases) EXPECT_EQ(lang.GetLanguage(c.id), c.text) << c.id;
    EXPECT_EQ(lang.languageDict.size(), 14u);  // lookups of unknown ids add nothing
}

class LoadingTest : public ScreensTest {
protected:
    template <class View = UILoading>
    std::unique_ptr<UILoading> Make() {
        return std::make_unique<View>(At(kPanel), "com.test.pkg");
    }
    std::string Tip() const { return Get<engine::Text>(kP + "ContentRoot/LoadingDesc")->GetText(); }
    engine::Slider* Bar() const { return Get<engine::Slider>(kP + "ContentRoot/SliderBar"); }
    // Index of the one background shown, -1 when not exactly one is.
    int ShownBackground() const {
        int shown = -1;
        const char* names[] = {"BG", "BG1", "BG2", "BG3", "BG4"};
        for (int i = 0; i < 5; ++i) {
            if (!Shown(kP + "BgRoot/" + names[i])) continue;
            if (shown != -1) return -1;
            shown = i;
        }
        return shown;
    }
};

TEST_F(LoadingTest, DrivesBarTipsAndBadge) {
    auto view = Make();
    EXPECT_EQ(ErrorLines("UILoading"), 0);
    EXPECT_FALSE(Shown(kP + "NoticeTipRoot"));
    EXPECT_EQ(Get<engine::Image>(kP + "ContentRoot/SliderBar/Fill Area/Fill")->GetColor(), engine::Color(1, 1, 1, 1));
    view->ShowLoadingTips(6);
    EXPECT_EQ(Tip(), LoadingLanguage::Instance().GetLanguage(6));
    view->SetSliderActive(false);
    EXPECT_FALSE(Shown(kP + "ContentRoot/SliderBar"));
    view->SetSliderActive(true);
    view->UpdateSliderValue(0.25f);
    EXPECT_FLOAT_EQ(Bar()->GetNormalizedValue(), 0.25f);
    view->Show18Plus();
    EXPECT_TRUE(Shown(kP + "BgRoot/eighteen"));
    view->HideCircleAnimation();
    EXPECT_FALSE(Shown(kP + "ContentRoot/circleImg"));
}

TEST_F(LoadingTest, ReviewModeBlackensTheFill) {
    velko::Setting::isheshen = true;
    auto view = Make();
    EXPECT_EQ(Get<engine::Image>(kP + "ContentRoot/SliderBar/Fill Area/Fill")->GetColor(), engine::Color(0, 0, 0, 1));
}

TEST_F(LoadingTest, MissingPartsAreLoggedAndSkipped) {
    engine::DestroyNow(At(kP + "ContentRoot/LoadingDesc"));
    engine::DestroyNow(At(kP + "BgRoot/eighteen"));  // optional: not logged
    auto view = Make();
    EXPECT_EQ(ErrorLines("ContentRoot/LoadingDesc"), 1);
    EXPECT_EQ(ErrorLines("eighteen"), 0);
    view->ShowLoadingTips(1);
    view->Show18Plus();
    velko::Setting::isheshen = true;
    for (int i = 0; i < 8; ++i) {
        m_player.Step(0.5);
        view->Update();
    }
    EXPECT_EQ(ShownBackground(), 1);
}

TEST_F(LoadingTest, HideCircleKillsItsTweens) {
    auto view = Make();
    float a = 0, b = 0;
    engine::FloatTweener color = engine::Tweens::To<float>([&] { return a; }, [&](float v) { a = v; }, 1.0f, 5.0f);
    engine::FloatTweener fill = engine::Tweens::To<float>([&] { return b; }, [&](float v) { b = v; }, 1.0f, 5.0f);
    view->SetCircleTweeners(color, fill);
    view->HideCircleAnimation();
    EXPECT_FALSE(color.IsActive());
    EXPECT_FALSE(fill.IsActive());
}

TEST_F(LoadingTest, NoticeShowsOnceAndClosesOnItsCallback) {
    auto view = Make();
    auto* confirm = Get<engine::Button>(kP + "NoticeTipRoot/BgRoot/confirmBtn");
    int first = 0, second = 0;
    view->ShowNoticeTip("解压失败", "请确保磁盘空间足够，错误：disk", "退出", [&] { ++first; });
    EXPECT_TRUE(view->IsNoticeShowing());
    EXPECT_TRUE(Shown(kP + "NoticeTipRoot"));
    EXPECT_TRUE(Shown(kP + "NoticeTipRoot/BgRoot/confirmBtn"));
    EXPECT_FALSE(Blocker()->IsActiveSelf());
    EXPECT_EQ(Get<engine::Text>(kP + "NoticeTipRoot/BgRoot/msgText")->GetText(), "请确保磁盘空间足够，错误：disk");
    EXPECT_EQ(Get<engine::Text>(kP + "NoticeTipRoot/BgRoot/confirmBtn/confirmBtnText")->GetText(), "退出");

    view->ShowNoticeTip("other", "other", "other", [&] { ++second; });
    EXPECT_EQ(Get<engine::Text>(kP + "NoticeTipRoot/BgRoot/titleText")->GetText(), "解压失败");

    ASSERT_TRUE(confirm->Press());
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_FALSE(view->IsNoticeShowing());
    EXPECT_FALSE(Shown(kP + "NoticeTipRoot"));
    EXPECT_TRUE(Blocker()->IsActiveSelf());

    // Shown without a callback: a click does nothing.
    view->ShowNoticeTip("t", "m", "b", nullptr);
    confirm->Press();
    EXPECT_TRUE(view->IsNoticeShowing());
    EXPECT_FALSE(Blocker()->IsActiveSelf());
}

TEST_F(LoadingTest, CallbackMayShowTheNextNotice) {
    auto view = Make();
    auto* confirm = Get<engine::Button>(kP + "NoticeTipRoot/BgRoot/confirmBtn");
    int retries = 0;
    std::function<void()> retry = [&] {
        ++retries;
        view->ShowNoticeTip("网络错误", "again", "重试", retry);
    };
    view->ShowNoticeTip("网络错误", "first", "重试", retry);
    confirm->Press();
    confirm->Press();
    EXPECT_EQ(retries, 2);
    EXPECT_TRUE(view->IsNoticeShowing());
    EXPECT_TRUE(Shown(kP + "NoticeTipRoot"));
    EXPECT_EQ(Get<engine::Text>(kP + "NoticeTipRoot/BgRoot/msgText")->GetText(), "again");
}

TEST_F(LoadingTest, ButtonOutlivesTheView) {
    auto view = Make();
    int runs = 0;
    view->ShowNoticeTip("t", "m", "b", [&] { ++runs; });
    view.reset();
    Get<engine::Button>(kP + "NoticeTipRoot/BgRoot/confirmBtn")->Press();
    EXPECT_EQ(runs, 0);
}

TEST_F(LoadingTest, ReviewModeRotatesBackgroundsAndTips) {
    velko::Setting::isheshen = true;
    auto view = Make();
    view->ShowLoadingTips(1);
    // 0.5 s frames: the sum first exceeds 3 s on the 7th frame (3.0 itself does not count).
    struct Expect {
        int frames;
        int background;
        int tipId;
    };
    const Expect steps[] = {
        {6, 0, 1}, {1, 1, 11}, {7, 2, 12}, {7, 3, 13}, {7, 4, 14}, {7, 0, 15}, {7, 1, 5}, {7, 2, 11},
    };
    for (const Expect& e : steps) {
        for (int i = 0; i < e.frames; ++i) {
            m_player.Step(0.5);
            view->Update();
        }
        EXPECT_EQ(ShownBackground(), e.background) << "tip " << e.tipId;
        EXPECT_EQ(Tip(), LoadingLanguage::Instance().GetLanguage(e.tipId));
    }
}

TEST_F(LoadingTest, NothingRotatesOutsideReviewMode) {
    auto view = Make();
    view->ShowLoadingTips(1);
    for (int i = 0; i < 40; ++i) {
        m_player.Step(0.5);
        view->Update();
    }
    EXPECT_EQ(ShownBackground(), 0);
    EXPECT_EQ(Tip(), LoadingLanguage::Instance().GetLanguage(1));
}

TEST_F(LoadingTest, AlternativeViewKeepsTheBarHiddenInReviewMode) {
    for (const bool review : {false, true}) {
        SCOPED_TRACE(review);
        velko::Setting::isheshen = review;
        Bar()->SetNormalizedValue(0.0f);
        auto view = Make<UIVietnamLoading>();
        view->SetSliderActive(true);
        view->UpdateSliderValue(0.7f);
        EXPECT_EQ(Shown(kP + "ContentRoot/SliderBar"), !review);
        EXPECT_FLOAT_EQ(Bar()->GetNormalizedValue(), review ? 0.0f : 0.7f);
        At(kP + "ContentRoot/SliderBar")->SetActive(true);
    }
}

TEST_F(LoadingTest, SliderHelperCreepsTheBarForward) {
    engine::Slider* bar = Bar();
    auto* helper = bar->GetSceneObject()->AddComponent<qirn::LoadingSliderHelper>();
    EXPECT_FLOAT_EQ(helper->speed, 0.05f);
    for (int i = 0; i < 20; ++i) m_player.Step(0.5);
    EXPECT_NEAR(bar->GetValue(), 0.5f, 1e-5f);
    for (int i = 0; i < 40; ++i) m_player.Step(0.5);
    EXPECT_FLOAT_EQ(bar->GetValue(), 1.0f);
}

}  // namespace
