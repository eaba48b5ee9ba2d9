/*
 * Checks the close-up effect, which darkens the picture around chosen characters, by rendering
 * frames and comparing pixels with known multiples of the scene's colours. Each test applies the
 * effect with a mask material, a list of objects and two layers, renders, and inspects the screen
 * or the single static instance. The drawing commands are recorded at apply time, so later changes
 * show only after a new recording. Tear-down stops the effect before the scene goes, because the
 * instance and the mask colour are static and shared between tests.
 */
#include <gtest/gtest.h>

#include "client/effects/NewCloseUpEffect.h"
#include "tests/client/effects/CameraEffectsFixture.h"

namespace effectstest {
namespace {

using velko::NewCloseUpEffect;

class NewCloseUp : public CloseUpSceneTest {
protected:
    void SetUp() override {
        CloseUpSceneTest::SetUp();
        // Set for each test because the colour is static and one test changes it. With this value
        // a single darkening leaves 0.75 of the picture, and two leave 0.75 × 0.75 = 0.5625.
        NewCloseUpEffect::MaskBGColor = {0.0f, 0.0f, 0.0f, 0.5f};
        m_second = Square("Second", 1.0f, kLow, {0.0f, -1.2f, 5.0f}, kLowLayer);
    }
    void TearDown() override {
        NewCloseUpEffect::StopCloseUpEffect();
        CloseUpSceneTest::TearDown();
    }
    // Hands out references, not raw pointers, so an object destroyed after the apply reads as
    // empty.
    std::vector<engine::Ref<engine::SceneObject>> Objects(std::initializer_list<engine::Renderer*> renderers) {
        std::vector<engine::Ref<engine::SceneObject>> out;
        for (engine::Renderer* r : renderers) out.emplace_back(r->GetSceneObject());
        return out;
    }
    engine::MeshRenderer* m_second = nullptr;
};

TEST_F(NewCloseUp, DrawsTheListedLayersBetweenTwoForegroundDarkenings) {
    // Layer 20 is drawn between the two darkenings and so is dimmed once; layer 21 is drawn after
    // both and keeps its full colour. The third object is listed but lies on neither layer.
    NewCloseUpEffect::ApplyCloseUpEffect(NewMaterial("Hidden/ScreenColor"), Objects({m_low, m_high, m_other}), 20, 21,
                                         0, nullptr);
    Frame();
    EXPECT_TRUE(Near(Screen(2, 2), Times(kBackground, 0.5625f)));
    EXPECT_TRUE(Near(At(m_low), Times(kLow, 0.75f)));
    EXPECT_TRUE(Near(At(m_high), kHigh));
    EXPECT_TRUE(Near(At(m_other), Times(kLow, 0.5625f))) << "layer 22 is darkened like the background";
    EXPECT_TRUE(Near(At(m_second), Times(kLow, 0.5625f))) << "not listed";
    ASSERT_NE(NewCloseUpEffect::GetInstance()->GetCommandBuffer(), nullptr);
    EXPECT_EQ(NewCloseUpEffect::GetInstance()->GetCommandBuffer()->GetName(), "NewCloseUp");
}

TEST_F(NewCloseUp, ASecondApplyDrawsOnlyItsObjectsWithOneBufferOnePlaneAndNoLeak) {
    engine::Material* mask = NewMaterial("Hidden/ScreenColor");
    NewCloseUpEffect::ApplyCloseUpEffect(mask, Objects({m_low}), 20, 21, 0, nullptr);
    NewCloseUpEffect* effect = NewCloseUpEffect::GetInstance();
    // These references outlive the second apply and show what was replaced, the material copy, and
    // what was kept, the plane.
    const engine::Ref<engine::Material> firstCopy(effect->GetMaskMaterial());
    const engine::Ref<engine::SceneObject> plane(effect->GetMaskPlane());
    NewCloseUpEffect::ApplyCloseUpEffect(mask, Objects({m_second}), 20, 21, 0, nullptr);
    EXPECT_EQ(NewCloseUpEffect::GetInstance(), effect);
    EXPECT_FALSE(firstCopy);
    EXPECT_EQ(effect->GetMaskPlane(), plane.Get());
    // A second buffer left on the camera would darken the picture twice over.
    EXPECT_EQ(m_main->GetCommandBuffers(engine::CameraEvent::AfterImageEffects).size(), 1u);
    Frame();
    EXPECT_TRUE(Near(At(m_second), Times(kLow, 0.75f)));
    EXPECT_TRUE(Near(At(m_low), Times(kLow, 0.5625f)));

    // A listed renderer destroyed after recording is skipped.
    engine::DestroyNow(m_second->GetSceneObject());
    Frame();
    EXPECT_TRUE(Near(Screen(2, 2), Times(kBackground, 0.5625f)));

    const engine::Ref<engine::Material> copy(effect->GetMaskMaterial());
    NewCloseUpEffect::StopCloseUpEffect();
    // Stopping again with no effect running must do nothing.
    NewCloseUpEffect::StopCloseUpEffect();
    EXPECT_FALSE(copy);
    EXPECT_FALSE(plane);
    EXPECT_TRUE(m_main->GetCommandBuffers(engine::CameraEvent::AfterImageEffects).empty());
    // The effect destroys its own copies; the caller's material survives.
    EXPECT_TRUE(engine::Ref<engine::Material>(mask));
    Frame();
    EXPECT_TRUE(Near(Screen(2, 2), kBackground));
}

TEST_F(NewCloseUp, PreparingBlursThePictureBeneathAndKeepsTheCharactersSharp) {
    m_main->orthographic = true;
    m_main->orthographicSize = 2.0f;
    // Eight units wide and centred at x = -4, the square ends at x = 0, the middle of the 64
    // columns. Column 31 is therefore its last red one, where a blur mixes in the other side
    // first.
    Square("Left", 8.0f, {1, 0, 0, 1}, {-4.0f, 0.0f, 6.0f});
    // The blur material is passed each time, so the prepare value alone decides. Running 0 and 2
    // after 1 also shows that no blur is left over from the stopped effect.
    for (int prepare : {1, 0, 2}) {
        NewCloseUpEffect::ApplyCloseUpEffect(NewMaterial("Hidden/ScreenColor"), Objects({m_high}), 20, 21, prepare,
                                             NewMaterial("Hidden/SeparableBlur"));
        Frame();
        const float edge = Screen(31, 5).r;  // red side of the edge, under the darkening
        if (prepare == 1) {
            EXPECT_LT(edge, 0.5625f - 0.03f) << "blurred";
        } else {
            EXPECT_NEAR(edge, 0.5625f, 3.0f / 255.0f) << "only 1 prepares: " << prepare;
        }
        EXPECT_TRUE(Near(At(m_high), kHigh)) << prepare;
        NewCloseUpEffect::StopCloseUpEffect();
        Frame();
    }
}

TEST_F(NewCloseUp, ColourChangesApplyFromTheNextRecording) {
    NewCloseUpEffect::ApplyCloseUpEffect(NewMaterial("Hidden/ScreenColor"), Objects({m_low}), 20, 21, 0, nullptr);
    NewCloseUpEffect::SetCloseUpEffectColor({0, 0, 0, 0});
    Frame();
    EXPECT_TRUE(Near(Screen(2, 2), Times(kBackground, 0.5625f))) << "recorded before the change";
    // Records the commands again, this time with the transparent colour, which leaves the
    // background unchanged.
    NewCloseUpEffect::GetInstance()->DoEffect();
    Frame();
    EXPECT_TRUE(Near(Screen(2, 2), kBackground));
    NewCloseUpEffect::AdjustBGColor(nullptr, {0, 0, 0, 1}, 0.125f);
    Frame();
    // The instance's colour and the static one have to agree once the change has run.
    EXPECT_TRUE(Near(NewCloseUpEffect::GetInstance()->maskBGColor, NewCloseUpEffect::MaskBGColor, 1e-6f));
    // Missing material or camera object: nothing.
    NewCloseUpEffect::StopCloseUpEffect();
    NewCloseUpEffect::ApplyCloseUpEffect(nullptr, {}, 20, 21, 0, nullptr);
    engine::DestroyNow(m_main->GetSceneObject());
    // The material is valid here, so the absent camera object is what keeps the effect from
    // starting.
    NewCloseUpEffect::ApplyCloseUpEffect(NewMaterial("Hidden/ScreenColor"), {}, 20, 21, 0, nullptr);
    EXPECT_EQ(NewCloseUpEffect::GetInstance(), nullptr);
}

}  // namespace
}  // namespace effectstest
