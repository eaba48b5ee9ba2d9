/*
 * Runs the full-screen effects (background blur, motion blur, colour inversion, grey) on a camera
 * and compares the pixels with values worked out by hand. Each effect has a static ApplyEffect,
 * which copies the caller's material and makes the effect reachable through GetInstance(). They
 * differ in what a second apply does: the background blur keeps its component and changes camera
 * and copy, while the others replace the component. Ending an effect clears the instance and
 * destroys the copy but not the caller's material. The component list is mostly checked after one
 * more frame.
 */
#include <gtest/gtest.h>

#include "client/effects/BgBlurEffect.h"
#include "client/effects/ColorInvertEffect.h"
#include "client/effects/GrayscaleEffect.h"
#include "client/effects/MotionBlurEffect.h"
#include "engine/render/Graphics.h"
#include "tests/client/effects/CameraEffectsFixture.h"

namespace effectstest {
namespace {

using engine::Color;
using velko::BgBlurEffect;
using velko::ColorInvertEffect;
using velko::GrayscaleEffect;
using velko::MotionBlurEffect;

// Three unequal channels, so that an inverted, grey or blurred picture cannot be mistaken for the
// plain one.
const Color kBackground{0.2f, 0.4f, 0.6f, 1.0f};
const Color kRed{1, 0, 0, 1};

// Pure arithmetic on the plan, so it is a plain TEST without a fixture.
TEST(BlurPlan, TemporarySizeAndBlurSizesFollowTheValues) {
    struct Case {
        int w, h, downSample, iterations;
        float spread;
        int tw, th;
        std::vector<float> sizes;
    };
    // The size is divided by downSample, where 0 and negative values count as 1, and it never
    // falls below one texel: 64 x 36 by 100 gives 1 x 1. Blur sizes start at 1 and grow by the
    // spread with each iteration: 1, 1.6, 2.2 for a spread of 0.6. Zero iterations leave the list
    // empty.
    const Case cases[] = {
        {1280, 720, 2, 1, 3.0f, 640, 360, {1.0f}},
        {1280, 720, 2, 3, 0.6f, 640, 360, {1.0f, 1.6f, 2.2f}},
        {1280, 720, 2, 0, 3.0f, 640, 360, {}},
        {1280, 720, 0, 1, 3.0f, 1280, 720, {1.0f}},
        {1280, 720, -3, 1, 3.0f, 1280, 720, {1.0f}},
        {64, 36, 100, 1, 3.0f, 1, 1, {1.0f}},
    };
    for (const Case& c : cases) {
        const velko::BlurPlan plan = velko::PlanDownsampleBlur(c.w, c.h, c.downSample, c.iterations, c.spread);
        EXPECT_EQ(plan.width, c.tw) << c.downSample;
        EXPECT_EQ(plan.height, c.th) << c.downSample;
        // An assert and not an expect, because the loop below indexes both lists by the expected
        // length.
        ASSERT_EQ(plan.blurSizes.size(), c.sizes.size());
        for (std::size_t i = 0; i < c.sizes.size(); ++i) EXPECT_FLOAT_EQ(plan.blurSizes[i], c.sizes[i]);
    }
}

class ImageEffects : public CameraEffectsTest {
protected:
    // Left half red (x < 0 in view), right half the background.
    void RedLeftHalf() {
        // The square is 8 wide around x -4, so it ends at x 0, the middle of the view, between
        // pixel columns 31 and 32.
        m_main->orthographic = true;
        m_main->orthographicSize = 2.0f;
        Square("Left", 8.0f, kRed, {-4.0f, 0.0f, 5.0f});
    }
};

TEST_F(ImageEffects, BackgroundBlurSpreadsAnEdgeAndKeepsFlatAreas) {
    RedLeftHalf();
    Frame();
    // The unblurred edge is checked first, so that the mixing found later is the blur's doing.
    const Color sharpLeft = Screen(31, 18), sharpRight = Screen(32, 18);
    ASSERT_TRUE(Near(sharpLeft, kRed));
    ASSERT_TRUE(Near(sharpRight, kBackground));

    BgBlurEffect::ApplyEffect(NewMaterial("Hidden/SeparableBlur"), m_main);
    ASSERT_NE(BgBlurEffect::GetInstance(), nullptr);
    // The field is read anew in each frame, so it can be changed on the live effect: 2 halves the
    // picture, 0 keeps its size and 100 reduces it to one texel.
    for (int downSample : {2, 0, 100}) {
        BgBlurEffect::GetInstance()->downSample = downSample;
        Frame();
        EXPECT_TRUE(Near(Screen(3, 18), downSample == 100 ? Screen(60, 18) : kRed)) << downSample;
        if (downSample == 100) continue;  // one texel: the whole picture is one colour
        EXPECT_TRUE(Near(Screen(60, 18), kBackground)) << downSample;
        // Across the edge both sides take some of the other.
        EXPECT_LT(Screen(31, 18).r, 0.97f) << downSample;
        // Red is 1 on the left and 0.2 on the right; each limit lies 0.03 inside those values, so
        // both sides must have changed.
        EXPECT_GT(Screen(32, 18).r, 0.23f) << downSample;
    }
}

TEST_F(ImageEffects, BackgroundBlurWithZeroIterationsOnlyScalesAndWithoutMaterialCopies) {
    BgBlurEffect::ApplyEffect(NewMaterial("Hidden/SeparableBlur"), m_main);
    BgBlurEffect::GetInstance()->iterations = 0;
    Frame();
    EXPECT_TRUE(Near(Screen(10, 10), kBackground));
    // Destroying the effect's material mid-effect: the picture passes through.
    engine::DestroyNow(BgBlurEffect::GetInstance()->GetMaterial());
    // The scene changes after the material is gone, so a stale picture could not pass for a copied
    // one.
    RedLeftHalf();
    Frame();
    EXPECT_TRUE(Near(Screen(31, 18), kRed));
    EXPECT_TRUE(Near(Screen(32, 18), kBackground));
}

TEST_F(ImageEffects, BackgroundBlurReapplyReplacesTheCopyAndStopsOnce) {
    engine::Material* mat = NewMaterial("Hidden/SeparableBlur");
    BgBlurEffect::ApplyEffect(mat, m_main);
    BgBlurEffect* effect = BgBlurEffect::GetInstance();
    const engine::Ref<engine::Material> first(effect->GetMaterial());
    ASSERT_TRUE(first);
    EXPECT_NE(first.Get(), mat);

    auto* other = engine::SceneObject::Create("Other")->AddComponent<engine::Camera>();
    // Re-applying with another camera keeps the component where it is and changes only the camera
    // it refers to and the material copy.
    BgBlurEffect::ApplyEffect(mat, other);
    EXPECT_EQ(BgBlurEffect::GetInstance(), effect) << "a live effect stays where it was added";
    EXPECT_EQ(effect->GetMainCamera(), other);
    EXPECT_FALSE(first) << "the first copy is destroyed by the re-apply";
    const engine::Ref<engine::Material> second(effect->GetMaterial());

    BgBlurEffect::StopBgBlurEffect();
    // The second stop finds nothing live and must do nothing.
    BgBlurEffect::StopBgBlurEffect();
    EXPECT_EQ(BgBlurEffect::GetInstance(), nullptr);
    EXPECT_FALSE(second);
    EXPECT_TRUE(engine::Ref<engine::Material>(mat)) << "the caller's material stays";
    // The instance is cleared at once, but the component is looked for only after a frame has
    // passed.
    Frame();
    EXPECT_TRUE(m_main->GetSceneObject()->GetComponents<BgBlurEffect>().empty());
    // None arguments change nothing.
    BgBlurEffect::ApplyEffect(nullptr, m_main);
    BgBlurEffect::ApplyEffect(mat, nullptr);
    EXPECT_EQ(BgBlurEffect::GetInstance(), nullptr);
}

TEST_F(ImageEffects, DestroyingTheBlurredCameraEndsTheEffect) {
    BgBlurEffect::ApplyEffect(NewMaterial("Hidden/SeparableBlur"), m_main);
    const engine::Ref<engine::Material> copy(BgBlurEffect::GetInstance()->GetMaterial());
    Frame();
    engine::DestroyNow(m_main->GetSceneObject());
    EXPECT_EQ(BgBlurEffect::GetInstance(), nullptr);
    EXPECT_FALSE(copy);
    // A frame without the main camera must still run through.
    Frame();
}

TEST_F(ImageEffects, MotionBlurAccumulatesTwoTenthsOfEachNewPicture) {
    m_main->backgroundColor = {0, 0, 0, 1};
    // A duration of 0 means no time limit; 0.8 is the share of the old picture that is kept.
    MotionBlurEffect::ApplyEffect(m_main->GetSceneObject(), NewMaterial("Hidden/MotionBlur"), 0.0f, 0.8f);
    Frame();
    EXPECT_TRUE(Near(Screen(5, 5), {0, 0, 0, 1}));
    // The shader receives the share of the new picture, 1 - 0.8.
    EXPECT_FLOAT_EQ(MotionBlurEffect::GetInstance()->GetMaterial()->GetFloat("_BlurAmount"), 0.2f);
    m_main->backgroundColor = {1, 1, 1, 1};
    float expected = 0.0f;
    for (int n = 1; n <= 4; ++n) {
        Frame();
        // From black to white the accumulated value goes 0.2, 0.36, 0.488, 0.5904.
        expected = 0.2f + 0.8f * expected;
        // The tolerance grows with each frame because every pass rounds to 8 bits and builds on
        // the rounded result before it.
        EXPECT_TRUE(Near(Screen(5, 5), {expected, expected, expected, 1}, static_cast<float>(n + 2) / 255.0f)) << n;
    }
}

TEST_F(ImageEffects, MotionBlurRestartsFromThePictureWhenItsSizeChanges) {
    engine::RenderTexture big(64, 36, 24), small(32, 18, 24);
    m_main->SetTargetTexture(&big);
    m_main->backgroundColor = {0, 0, 0, 1};
    MotionBlurEffect::ApplyEffect(m_main->GetSceneObject(), NewMaterial("Hidden/MotionBlur"), 0.0f, 0.8f);
    Frames(3);
    // Colour and target size change together: blending with the old black accumulation would give
    // 0.2, while a restart gives full white.
    m_main->backgroundColor = {1, 1, 1, 1};
    m_main->SetTargetTexture(&small);
    Frame();
    EXPECT_TRUE(Near(small.GetPixel(5, 5), {1, 1, 1, 1}));
    EXPECT_EQ(MotionBlurEffect::GetInstance()->GetAccumulationTexture()->GetWidth(), 32);
    // The target destroyed mid-effect: the camera draws to the screen and the accumulation follows its size.
    m_main->SetTargetTexture(&big);
    // The texture is a local variable, so its memory stays valid while the engine treats it as
    // destroyed.
    engine::DestroyNow(&big);
    Frame();
    // Back from 32 to the 64 pixels of the screen.
    EXPECT_EQ(MotionBlurEffect::GetInstance()->GetAccumulationTexture()->GetWidth(), 64);
}

TEST_F(ImageEffects, MotionBlurDurationDecidesWhenItEnds) {
    struct Case {
        float duration;
        int framesAlive;  // -1: until stopped
    };
    // 2 s are 16 frames. Zero and negative durations are followed for 40 frames, 5 s, and must
    // still be running.
    for (const Case& c : {Case{2.0f, 16}, Case{0.0f, -1}, Case{-1.0f, -1}}) {
        // A new capture for each case, so that the count of destroy messages starts at 0.
        ConsoleLines info(engine::LogType::Log);
        MotionBlurEffect::ApplyEffect(m_main->GetSceneObject(), NewMaterial("Hidden/MotionBlur"), c.duration, 0.8f);
        const engine::Ref<engine::Material> copy(MotionBlurEffect::GetInstance()->GetMaterial());
        const int frames = c.framesAlive > 0 ? c.framesAlive : 40;
        // Stops one frame short, so the effect is seen alive just before the frame that should end
        // it.
        Frames(frames - 1);
        EXPECT_NE(MotionBlurEffect::GetInstance(), nullptr) << c.duration;
        Frame();
        if (c.framesAlive > 0) {
            EXPECT_EQ(MotionBlurEffect::GetInstance(), nullptr) << c.duration;
        } else {
            ASSERT_NE(MotionBlurEffect::GetInstance(), nullptr) << c.duration;
            MotionBlurEffect::StopEffect();
            // Stopping twice must still give a single destroy message, which is counted below.
            MotionBlurEffect::StopEffect();
            Frame();
        }
        EXPECT_FALSE(copy) << c.duration;
        EXPECT_EQ(info.Count("MotionBlurEffect OnDestroy"), 1) << c.duration;
        EXPECT_TRUE(m_main->GetSceneObject()->GetComponents<MotionBlurEffect>().empty());
    }
}

TEST_F(ImageEffects, MotionBlurApplyReplacesTheLiveEffectAndNeedsAnObject) {
    engine::Material* mat = NewMaterial("Hidden/MotionBlur");
    MotionBlurEffect::ApplyEffect(m_main->GetSceneObject(), mat, 0.0f, 0.8f);
    MotionBlurEffect* first = MotionBlurEffect::GetInstance();
    MotionBlurEffect::ApplyEffect(m_main->GetSceneObject(), mat, 0.0f, 0.5f);
    EXPECT_NE(MotionBlurEffect::GetInstance(), first);
    Frame();
    EXPECT_EQ(m_main->GetSceneObject()->GetComponents<MotionBlurEffect>().size(), 1u);
    EXPECT_FLOAT_EQ(MotionBlurEffect::GetInstance()->m_blurAmount, 0.5f);
    // The live effect is ended before the object is checked, so a failed call leaves no effect at
    // all. The colour inversion does the reverse and keeps its live effect when the layer is bad.
    EXPECT_THROW(MotionBlurEffect::ApplyEffect(nullptr, mat, 0.0f, 0.8f), std::invalid_argument);
    EXPECT_EQ(MotionBlurEffect::GetInstance(), nullptr) << "the live effect went before the error";
}

// Adds nothing to the base; it groups the colour inversion tests under a suite name of their own.
class Inversion : public ImageEffects {};

TEST_F(Inversion, HoldsForItsDurationThenFadesOverOneSecondAndCleansUp) {
    ColorInvertEffect::ApplyEffect(NewMaterial("Hidden/ColorInvert"), 3.0f, 9);
    ColorInvertEffect* effect = ColorInvertEffect::GetInstance();
    ASSERT_NE(effect, nullptr);
    const engine::Ref<engine::Material> copy(effect->GetMaterial());
    ASSERT_NE(engine::SceneObject::Find("ColorInvertCamera"), nullptr);
    // 24 frames are the 3 s hold, and the fade loses an eighth per frame after that: 0.5 at frame
    // 28 and 0.125 at frame 31. Frame 32 ends the effect and takes the helper camera with it.
    Frames(24);
    EXPECT_FLOAT_EQ(effect->GetInvertAmount(), 1.0f);
    Frames(4);
    EXPECT_FLOAT_EQ(effect->GetInvertAmount(), 0.5f);
    Frames(3);
    EXPECT_FLOAT_EQ(effect->GetInvertAmount(), 0.125f);
    Frame();
    EXPECT_EQ(ColorInvertEffect::GetInstance(), nullptr);
    EXPECT_FALSE(copy);
    EXPECT_EQ(engine::SceneObject::Find("ColorInvertCamera"), nullptr);
    EXPECT_TRUE(m_main->GetSceneObject()->GetComponents<ColorInvertEffect>().empty());
}

TEST_F(Inversion, InvertsThePictureButNotTheExcludedLayer) {
    Square("Hero", 1.0f, kRed, {0.0f, 0.0f, 5.0f}, 9);
    ColorInvertEffect::ApplyEffect(NewMaterial("Hidden/ColorInvert"), 3.0f, 9);
    // Without blur the expected pixels are exact: each channel is 1 minus the background, giving
    // 0.8, 0.6, 0.4.
    ColorInvertEffect::GetInstance()->m_blurAmount = 0.0f;
    Frame();
    EXPECT_TRUE(Near(Screen(2, 2), {0.8f, 0.6f, 0.4f, 1}));
    EXPECT_TRUE(Near(Screen(32, 18), kRed));
    const engine::Camera* helper = ColorInvertEffect::GetInstance()->GetHelperCamera();
    // The excluded layer is drawn by a second camera that clears only depth, so it lands
    // uninverted on top of the inverted picture.
    EXPECT_EQ(helper->cullingMask, 1 << 9);
    EXPECT_EQ(helper->clearFlags, engine::CameraClearFlags::Depth);
}

TEST_F(Inversion, ReapplyLeavesOneLiveEffectAndBadLayersChangeNothing) {
    engine::Material* mat = NewMaterial("Hidden/ColorInvert");
    ColorInvertEffect::ApplyEffect(mat, 3.0f, 9);
    ColorInvertEffect* first = ColorInvertEffect::GetInstance();
    const engine::Ref<engine::Material> firstCopy(first->GetMaterial());
    Frame();
    // A culling mask has bits for layers 0 to 31, so -1 and 32 are the nearest bad values. The
    // check comes before the live effect is touched.
    for (int layer : {-1, 32}) EXPECT_THROW(ColorInvertEffect::ApplyEffect(mat, 3.0f, layer), std::invalid_argument);
    EXPECT_EQ(ColorInvertEffect::GetInstance(), first);
    ColorInvertEffect::ApplyEffect(mat, 3.0f, 9);
    ColorInvertEffect* second = ColorInvertEffect::GetInstance();
    EXPECT_NE(second, first);
    EXPECT_FALSE(firstCopy);
    Frames(2);
    EXPECT_EQ(ColorInvertEffect::GetInstance(), second);
    EXPECT_EQ(m_main->GetSceneObject()->GetComponents<ColorInvertEffect>().size(), 1u);
    // The main camera and one helper; a helper left over from the first apply would make three.
    EXPECT_EQ(engine::SceneObject::FindObjectsOfType<engine::Camera>().size(), 2u);
}

TEST_F(ImageEffects, GreyIsTheLuminanceAndDisablingRemovesTheEffect) {
    GrayscaleEffect::ApplyEffect(NewMaterial("Hidden/Grayscale"));
    Frame();
    // The luminance weights applied to the background: 0.0598 + 0.2348 + 0.0684 = 0.363.
    const float g = 0.299f * 0.2f + 0.587f * 0.4f + 0.114f * 0.6f;
    EXPECT_TRUE(Near(Screen(5, 5), {g, g, g, 1}));

    GrayscaleEffect* first = GrayscaleEffect::GetInstance();
    GrayscaleEffect::ApplyEffect(NewMaterial("Hidden/Grayscale"));
    GrayscaleEffect* second = GrayscaleEffect::GetInstance();
    EXPECT_NE(first, second);
    Frame();
    EXPECT_EQ(m_main->GetSceneObject()->GetComponents<GrayscaleEffect>().size(), 1u);
    EXPECT_TRUE(Near(Screen(5, 5), {g, g, g, 1}));

    const engine::Ref<engine::Material> copy(second->GetMaterial());
    // Disabling works as a stop: the instance and the copy go at once, and the component is gone
    // after the next frame.
    second->SetEnabled(false);
    EXPECT_EQ(GrayscaleEffect::GetInstance(), nullptr);
    EXPECT_FALSE(copy);
    Frame();
    EXPECT_TRUE(m_main->GetSceneObject()->GetComponents<GrayscaleEffect>().empty());
    EXPECT_TRUE(Near(Screen(5, 5), kBackground));
}

TEST_F(ImageEffects, GreyNeedsAMainCamera) {
    GrayscaleEffect::ApplyEffect(NewMaterial("Hidden/Grayscale"));
    const engine::Ref<engine::Material> copy(GrayscaleEffect::GetInstance()->GetMaterial());
    Frame();
    // The effect sits on the main camera and goes with it, after which a new apply has no camera
    // to use and throws.
    engine::DestroyNow(m_main->GetSceneObject());
    EXPECT_EQ(GrayscaleEffect::GetInstance(), nullptr);
    EXPECT_FALSE(copy);
    EXPECT_THROW(GrayscaleEffect::ApplyEffect(NewMaterial("Hidden/Grayscale")), std::invalid_argument);
    GrayscaleEffect::ApplyEffect(nullptr);  // none: nothing, not even the check
}

TEST_F(ImageEffects, WithoutImageEffectSupportThePicturePassesUnchanged) {
    engine::RenderPipeline::SetSupportsImageEffects(false);
    GrayscaleEffect::ApplyEffect(NewMaterial("Hidden/Grayscale"));
    // Two effects on one camera, so the unchanged picture has to get past both of them.
    BgBlurEffect::ApplyEffect(NewMaterial("Hidden/SeparableBlur"), m_main);
    RedLeftHalf();
    Frame();
    EXPECT_TRUE(Near(Screen(31, 18), kRed));
    EXPECT_TRUE(Near(Screen(32, 18), kBackground));
    BgBlurEffect::StopBgBlurEffect();
}

}  // namespace
}  // namespace effectstest
