/*
 * Checks the tween shortcuts for graphics and sliders by starting a tween, stepping a virtual
 * clock and reading the value back. Easing is set to linear where values along the way are
 * compared, so the expected numbers follow from the elapsed time. The tests also check which
 * object a tween is registered under, as Kill and the end of a destroyed target depend on it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "client/core/tween/TweenShortcutsUI.h"
#include "engine/base/Debug.h"
#include "engine/runtime/Player.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITypes.h"

namespace {

using velko::TweenShortcutsUI;
using engine::Color;

class TweenShortcutsUITest : public ::testing::Test {
protected:
    // The tween list is shared by the process. Clearing it before and after keeps Kill and
    // TotalPlayingTweens counting this test's tweens only.
    TweenShortcutsUITest() {
        engine::RegisterUITypes();
        engine::Tweens::Clear();
    }
    ~TweenShortcutsUITest() override { engine::Tweens::Clear(); }
    template <class T>
    T* Make() {
        T* g = engine::SceneObject::CreateUI("g")->AddComponent<T>();
        // Opaque white is the known starting point from which the expected colours are worked out.
        g->SetColor(Color(1.0f, 1.0f, 1.0f, 1.0f));
        return g;
    }
    engine::LogCapture m_log;
    engine::Player m_player;
};

TEST_F(TweenShortcutsUITest, ColoursMoveLinearlyAndTargetTheGraphic) {
    const Color end(0.0f, 0.5f, 0.0f, 0.0f);
    // Halfway from white to the end colour: red goes from 1 to 0 and gives 0.5, green goes from 1
    // to 0.5 and gives 0.75.
    const Color half(0.5f, 0.75f, 0.5f, 0.5f);
    struct Case {
        const char* name;
        std::function<engine::ColorTweener(engine::Text*, engine::Image*)> start;
        bool onText;
        Color mid, last;
    };
    // Each starter is given both graphics and uses one; onText says which of them to read back.
    // The fade case expects red, green and blue to stay at 1 while alpha alone drops.
    const Case cases[] = {
        {"DOTextColor", [&](engine::Text* t, engine::Image*) { return TweenShortcutsUI::DOTextColor(t, end, 1.0f); },
         true, half, end},
        {"DoImgColor", [&](engine::Text*, engine::Image* i) { return TweenShortcutsUI::DoImgColor(i, end, 1.0f); },
         false, half, end},
        {"DOColor", [&](engine::Text* t, engine::Image*) { return TweenShortcutsUI::DOColor(t, end, 1.0f); }, true,
         half, end},
        {"DOFade", [&](engine::Text*, engine::Image* i) { return TweenShortcutsUI::DOFade(i, 0.0f, 1.0f); }, false,
         Color(1.0f, 1.0f, 1.0f, 0.5f), Color(1.0f, 1.0f, 1.0f, 0.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Text* text = Make<engine::Text>();
        engine::Image* image = Make<engine::Image>();
        // The cast gives both branches a common type; a Text pointer and an Image pointer have
        // none of their own.
        engine::Graphic* g = c.onText ? static_cast<engine::Graphic*>(text) : image;
        c.start(text, image).SetEase(engine::Ease::Linear);
        m_player.Step(0.5);
        const Color mid = g->GetColor();
        EXPECT_NEAR(mid.r, c.mid.r, 1e-4f);
        EXPECT_NEAR(mid.g, c.mid.g, 1e-4f);
        EXPECT_NEAR(mid.a, c.mid.a, 1e-4f);
        m_player.Step(0.5);
        // Compared exactly, unlike the midpoint: a finished tween must land on the end value
        // without a rounding error.
        EXPECT_EQ(g->GetColor(), c.last);

        // The graphic is the target: Kill(graphic) finds a running tween.
        engine::TweenHandle again = c.start(text, image);
        // Exactly 1, so the tween that finished above no longer counts.
        EXPECT_EQ(engine::Tweens::Kill(g), 1);
        EXPECT_FALSE(again.IsActive());
    }
}

TEST_F(TweenShortcutsUITest, FillAmountAndDestroyedTarget) {
    engine::Image* image = Make<engine::Image>();
    image->SetFillAmount(0.0f);
    TweenShortcutsUI::DOFillAmount(image, 1.0f, 1.0f).SetEase(engine::Ease::Linear);
    m_player.Step(0.25);
    // A quarter of a one-second tween from 0 to 1.
    EXPECT_NEAR(image->GetFillAmount(), 0.25f, 1e-4f);
    engine::DestroyNow(image->GetSceneObject());
    m_player.Step(0.25);  // the tween dies with its target, never writing to it
    EXPECT_EQ(engine::Tweens::TotalPlayingTweens(), 0);
}

TEST_F(TweenShortcutsUITest, SliderValueTargetsTheSliderAndSnapsWhenAsked) {
    auto* slider = engine::SceneObject::CreateUI("bar")->AddComponent<engine::Slider>();
    slider->SetMaxValue(10.0f);
    TweenShortcutsUI::DOValue(slider, 10.0f, 1.0f).SetEase(engine::Ease::Linear);
    m_player.Step(0.25);
    // 0.25 of the way from 0 to 10 is 2.5, so without snapping the fraction is kept.
    EXPECT_NEAR(slider->GetValue(), 2.5f, 1e-4f);
    // Also clears the way for the next tween, as two running at once would both write to this
    // slider.
    EXPECT_EQ(engine::Tweens::Kill(slider), 1);

    slider->SetValue(0.0f);
    TweenShortcutsUI::DOValue(slider, 10.0f, 1.0f, true).SetEase(engine::Ease::Linear);
    // 0.27 of the way to 10 is 2.7, which snaps to 3. Cutting off the fraction would give 2, so
    // the step tells rounding from truncation.
    m_player.Step(0.27);
    EXPECT_EQ(slider->GetValue(), 3.0f) << "whole numbers";
    engine::DestroyNow(slider->GetSceneObject());
    m_player.Step(0.25);
    EXPECT_EQ(engine::Tweens::TotalPlayingTweens(), 0);
}

TEST_F(TweenShortcutsUITest, NullTargetsThrow) {
    // The exception comes from the call itself; no frame is stepped for a tween to find the null
    // target.
    EXPECT_THROW(TweenShortcutsUI::DOTextColor(nullptr, Color(), 1.0f), std::invalid_argument);
    EXPECT_THROW(TweenShortcutsUI::DoImgColor(nullptr, Color(), 1.0f), std::invalid_argument);
    EXPECT_THROW(TweenShortcutsUI::DOFillAmount(nullptr, 1.0f, 1.0f), std::invalid_argument);
    EXPECT_THROW(TweenShortcutsUI::DOColor(nullptr, Color(), 1.0f), std::invalid_argument);
    EXPECT_THROW(TweenShortcutsUI::DOFade(nullptr, 0.0f, 1.0f), std::invalid_argument);
    EXPECT_THROW(TweenShortcutsUI::DOValue(nullptr, 1.0f, 1.0f), std::invalid_argument);
}

}  // namespace
