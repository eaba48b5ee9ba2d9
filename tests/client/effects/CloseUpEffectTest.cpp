/*
 * Applies the close-up effect to a small scene, renders frames and compares screen pixels with
 * colours worked out by hand. The effect is driven by static calls that act on one live instance,
 * and a test reaches into that instance to change or read its mask colours. The usual path is
 * apply, render, check, stop. The default mask is black at alpha 0.5 with a foreground mask at
 * half that, so background pixels keep 0.5 * 0.75 = 0.375 of their colour.
 */
#include <gtest/gtest.h>

#include "client/effects/CameraPostRender.h"
#include "client/effects/CloseUpEffect.h"
#include "tests/client/effects/CameraEffectsFixture.h"

namespace effectstest {
namespace {

using engine::Color;
using velko::CloseUpEffect;

class CloseUp : public CloseUpSceneTest {
protected:
    // The squares are placed by the fixture's layer numbers, so a mismatch with the effect stops
    // the build instead of showing up as odd pixels.
    static_assert(CloseUpEffect::kLowLayer == kLowLayer && CloseUpEffect::kHighLayer == kHighLayer);
    void SetUp() override {
        CloseUpSceneTest::SetUp();
        // MaskBGColor is static and each apply starts from it, so it is set anew for every test.
        CloseUpEffect::MaskBGColor = {0.0f, 0.0f, 0.0f, 0.5f};
    }
};

TEST_F(CloseUp, DarkensTheBackgroundTwiceTheLowLayerOnceAndLeavesTheHighLayer) {
    struct Case {
        float bgAlpha;  // the field, set after the apply
        float background, low, high;
    };
    // The foreground mask keeps its alpha of 0.25 because the field changes after the apply. At
    // 0.005 the background mask leaves 0.995 * 0.75 = 0.746, which is within the tolerance of
    // 0.75.
    for (const Case c : {Case{0.5f, 0.375f, 0.75f, 1.0f}, Case{0.005f, 0.75f, 0.75f, 1.0f}}) {
        CloseUpEffect::ApplyCloseUpEffect(NewMaterial("Hidden/ScreenColor"));
        ASSERT_NE(CloseUpEffect::GetInstance(), nullptr);
        CloseUpEffect::GetInstance()->maskBGColor.a = c.bgAlpha;
        Frame();
        EXPECT_TRUE(Near(Screen(2, 2), Times(kBackground, c.background))) << c.bgAlpha;
        EXPECT_TRUE(Near(At(m_low), Times(kLow, c.low))) << c.bgAlpha;
        EXPECT_TRUE(Near(At(m_high), Times(kHigh, c.high))) << c.bgAlpha;
        EXPECT_TRUE(Near(At(m_other), Times(kLow, c.background))) << "layer 22 is background, " << c.bgAlpha;
        CloseUpEffect::StopCloseUpEffect();
        // The second stop finds nothing live and must do no harm.
        CloseUpEffect::StopCloseUpEffect();
        Frame();
        EXPECT_TRUE(Near(Screen(2, 2), kBackground));
        EXPECT_EQ(engine::SceneObject::Find("ScreenColorEffectObjCamera"), nullptr);
    }
}

TEST_F(CloseUp, ColourOperationsAndTheTimedChange) {
    CloseUpEffect::SetCloseUpEffectColor({1, 0, 0, 1});  // nothing live: nothing happens
    CloseUpEffect::ApplyCloseUpEffect(NewMaterial("Hidden/ScreenColor"));
    CloseUpEffect* effect = CloseUpEffect::GetInstance();
    CloseUpEffect::SetCloseUpEffectColor({0.2f, 0.4f, 0.6f, 0.8f});
    EXPECT_TRUE(Near(effect->maskBGColor, {0.2f, 0.4f, 0.6f, 0.8f}, 1e-6f));
    // The foreground mask is the background mask with all four channels halved, alpha included:
    // 0.8 gives 0.4.
    EXPECT_FLOAT_EQ(effect->maskFGColor.a, 0.4f);
    EXPECT_TRUE(Near(effect->maskFGColor, {0.1f, 0.2f, 0.3f, 0.4f}, 1e-6f));

    // 0.25 s is two frames of 0.125 s. Both are exact in binary, so the time left comes out at
    // zero after the second frame.
    CloseUpEffect::AdjustBGColor(nullptr, {1, 0, 0, 0.5f}, 0.25f);
    Frame();  // 0.125 s left: still red
    // Half red over the background, then a quarter of half-strength red over that.
    const Color once{0.5f * 0.2f + 0.5f, 0.5f * 0.4f, 0.5f * 0.6f, 1};
    EXPECT_TRUE(Near(Screen(2, 2), {0.75f * once.r + 0.25f * 0.5f, 0.75f * once.g, 0.75f * once.b, 1}));
    EXPECT_FLOAT_EQ(effect->maskFGColor.r, 0.5f);
    Frame();  // the time is up before this frame's render
    EXPECT_FLOAT_EQ(effect->GetChangeTimeLeft(), 0.0f);
    EXPECT_TRUE(Near(effect->maskBGColor, CloseUpEffect::MaskBGColor, 1e-6f));
    EXPECT_TRUE(Near(Screen(2, 2), Times(kBackground, 0.375f)));
    CloseUpEffect::StopCloseUpEffect();
}

TEST_F(CloseUp, ASecondApplyKeepsTheFirstMaterialAndResetsTheColours) {
    engine::Material* first = NewMaterial("Hidden/ScreenColor");
    CloseUpEffect::ApplyCloseUpEffect(first);
    CloseUpEffect* effect = CloseUpEffect::GetInstance();
    CloseUpEffect::SetCloseUpEffectColor({1, 0, 0, 1});
    engine::Material* second = NewMaterial("Hidden/ScreenColor");
    // A zero `_Alpha` sets the second material apart from the first.
    second->SetFloat("_Alpha", 0.0f);
    CloseUpEffect::ApplyCloseUpEffect(second);
    EXPECT_EQ(CloseUpEffect::GetInstance(), effect);
    EXPECT_TRUE(Near(effect->maskBGColor, CloseUpEffect::MaskBGColor, 1e-6f));
    Frame();
    EXPECT_TRUE(Near(Screen(2, 2), Times(kBackground, 0.375f)));
    EXPECT_EQ(m_main->GetSceneObject()->GetComponents<CloseUpEffect>().size(), 1u);
    // Missing material or camera object: nothing.
    CloseUpEffect::StopCloseUpEffect();
    Frame();
    CloseUpEffect::ApplyCloseUpEffect(nullptr);
    EXPECT_EQ(CloseUpEffect::GetInstance(), nullptr);
    // Without the camera object there is nothing to put the effect on, so even a usable material
    // gives no instance.
    engine::DestroyNow(m_main->GetSceneObject());
    CloseUpEffect::ApplyCloseUpEffect(first);
    EXPECT_EQ(CloseUpEffect::GetInstance(), nullptr);
}

TEST_F(CloseUp, DestroyingTheMaterialOrTheCameraMidEffect) {
    engine::Material* mask = NewMaterial("Hidden/ScreenColor");
    CloseUpEffect::ApplyCloseUpEffect(mask);
    Frame();
    engine::DestroyNow(mask);
    Frame();  // no darkening, the layers are still drawn
    EXPECT_TRUE(Near(Screen(2, 2), kBackground));
    EXPECT_TRUE(Near(At(m_low), kLow));
    // A Ref turns empty once its object is destroyed, which lets the test ask after the layer
    // camera where a plain pointer would dangle.
    const engine::Ref<engine::SceneObject> layerCamera(engine::SceneObject::Find("ScreenColorEffectObjCamera"));
    ASSERT_TRUE(layerCamera);
    engine::DestroyNow(m_main->GetSceneObject());
    EXPECT_EQ(CloseUpEffect::GetInstance(), nullptr);
    EXPECT_FALSE(layerCamera);
    // One more frame, to show that rendering goes on with the main camera, the mask and the effect
    // all gone.
    Frame();
}

}  // namespace
}  // namespace effectstest
