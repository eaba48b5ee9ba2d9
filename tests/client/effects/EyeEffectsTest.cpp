/*
 * Steps the blink and eye vision effects through frames of 0.125 s and checks their fields, the
 * screen's pixels and the lifetime of what they create. Both effects are started and stopped
 * through static calls and reached through Instance(), which is null once the effect has ended. A
 * Ref taken while an effect lives turns false when the object is destroyed, which is how the tests
 * tell an ended effect from a leaked one. The last test covers the render textures shared through
 * RenderTextureMgr. Durations are mostly multiples of an eighth of a second, so the expected
 * values fall on whole frames.
 */
#include <vector>

#include "client/core/tween/TweenCalls.h"
#include "client/effects/EyeBlinkEffect.h"
#include "client/effects/EyeVisionEffect.h"
#include "engine/render/Graphics.h"
#include "tests/client/effects/EffectsFixture.h"

namespace effectstest {
namespace {

using velko::EyeBlinkEffect;
using velko::EyeVisionEffect;
using velko::RenderTextureMgr;

class EyeTest : public EffectsTest {
protected:
    // Drops tweens that are still pending before the base class disposes of the shared textures
    // and resets the screen size.
    void TearDown() override {
        velko::TweenCalls::Clear();
        EffectsTest::TearDown();
    }
    // The callback only counts, so a test can tell a blink that ran out (one more call) from one
    // that was stopped or replaced (no call).
    void Blink(float delay, float duration) {
        EyeBlinkEffect::ApplyBlinkEffect(Mat("Hidden/EyeBlink"), delay, duration, [this] { ++m_calls; });
    }
    int m_calls = 0;
};

TEST_F(EyeTest, BlinkWaitsThenRampsTheBlurAndCallsBackOnceWhenGone) {
    // Three frames, 0.375 s, stay within the delay. The fourth reaches 0.5 s and already shows the
    // first ramp step, 30 * 7/8 = 26.25; the tenth shows 3.75 and the eleventh ends the blink.
    Blink(0.5f, 1.0f);
    // Refs rather than plain pointers, because both objects are gone by the end of the test and
    // are still asked about there.
    const engine::Ref<EyeBlinkEffect> blink(EyeBlinkEffect::Instance());
    const engine::Ref<engine::Material> copy(blink->m_mat);
    Frame(3);
    EXPECT_FLOAT_EQ(blink->m_blurAmount, 1.0f);
    EXPECT_FLOAT_EQ(blink->m_blinkY, 0.0f);
    EXPECT_TRUE(NearRgb(Px(32, 18), kBlack));  // eyes shut
    float lastX = 0.5f;
    for (int i = 1; i <= 7; ++i) {
        Frame();
        EXPECT_FLOAT_EQ(blink->m_blurAmount, 30.0f * (1.0f - i / 8.0f)) << i;
        EXPECT_GE(blink->m_blinkX, lastX);
        // The two opening values stay tied: an x of 0.5 is shut (y 0), and an x of 0.55 gives y
        // 0.2.
        EXPECT_NEAR(blink->m_blinkY, (blink->m_blinkX - 0.5f) * 4.0f, 1e-5);
        lastX = blink->m_blinkX;
        EXPECT_EQ(m_calls, 0);
        // Eased in: well behind a linear opening half-way through.
        if (i == 4) {
            EXPECT_LT(blink->m_blinkY, 0.25f);
        }
    }
    // Opening: the middle shows the scene, the corners are still shut.
    EXPECT_GT(blink->m_blinkY, 0.2f);
    EXPECT_TRUE(NearRgb(Px(32, 18), kBlue));
    EXPECT_TRUE(NearRgb(Px(1, 1), kBlack));
    // The eighth ramp step would bring the blur to 0; instead of showing it, the effect calls back
    // and lets go of its instance.
    Frame();
    EXPECT_EQ(m_calls, 1);
    EXPECT_EQ(EyeBlinkEffect::Instance(), nullptr);
    // Extra frames prove that the callback does not repeat and that the component and its material
    // copy are really destroyed.
    Frame(4);
    EXPECT_EQ(m_calls, 1);
    EXPECT_FALSE(blink);
    EXPECT_FALSE(copy);
    EXPECT_TRUE(NearRgb(Px(32, 18), kBlue));
}

TEST_F(EyeTest, NegativeDelayAndDurationCountAsOneSecondZeroDurationNeverEnds) {
    Blink(-1.0f, -1.0f);
    // This plain pointer is good only until the frames below, which run the blink to its end.
    EyeBlinkEffect* b = EyeBlinkEffect::Instance();
    EXPECT_FLOAT_EQ(b->m_delay, 1.0f);
    EXPECT_FLOAT_EQ(b->m_totalDuration, 1.0f);
    // 16 frames are 2 s, enough for the substituted delay of 1 s plus the duration of 1 s.
    Frame(16);
    EXPECT_EQ(m_calls, 1);
    Blink(0.0f, 0.0f);
    // A whole second passes and the blink is still live; the count stays at the 1 left by the
    // first blink.
    Frame(8);
    ASSERT_NE(EyeBlinkEffect::Instance(), nullptr);
    EXPECT_EQ(m_calls, 1);
    // A script that zeroes the length mid-blink: the ramp ends at 0 instead of dividing by it.
    Blink(0.0f, 1.0f);
    EyeBlinkEffect::Instance()->m_totalDuration = 0.0f;
    Frame();
    EXPECT_FLOAT_EQ(EyeBlinkEffect::Instance()->m_blurAmount, 0.0f);
}

TEST_F(EyeTest, StopOrReapplyEndsTheBlinkWithoutCallbackAndKillsItsTween) {
    Blink(0.5f, 1.0f);
    const engine::Ref<EyeBlinkEffect> first(EyeBlinkEffect::Instance());
    Frame();
    EyeBlinkEffect::StopBlinkEffect();
    // Stopping again with nothing live must do no harm.
    EyeBlinkEffect::StopBlinkEffect();
    EXPECT_EQ(EyeBlinkEffect::Instance(), nullptr);
    // 2.5 s is well past the 1.5 s the blink needed, so a callback left scheduled would have shown
    // up by now.
    Frame(20);
    EXPECT_FALSE(first);
    EXPECT_EQ(m_calls, 0);
    EXPECT_EQ(velko::TweenCalls::KillAll(), 0);  // no tween left running

    Blink(0.0f, 1.0f);
    const engine::Ref<EyeBlinkEffect> second(EyeBlinkEffect::Instance());
    // Replaces the live blink before it has had a single frame; had the replaced one called back
    // as well, the count below would be 2.
    Blink(0.0f, 1.0f);
    Frame(20);
    EXPECT_FALSE(second);
    EXPECT_EQ(m_calls, 1);  // only the newer one finished
}

TEST_F(EyeTest, BlinkWhereImageEffectsAreUnsupportedStillRunsItsCourse) {
    engine::RenderPipeline::SetSupportsImageEffects(false);
    Blink(0.0f, 0.5f);
    Frame();
    EXPECT_TRUE(NearRgb(Px(32, 18), kBlue));  // no filter: the picture as it is
    // With the first frame this makes 0.625 s, past the 0.5 s duration: the timing and the
    // callback do not depend on the filter being drawn.
    Frame(4);
    EXPECT_EQ(m_calls, 1);
}

TEST_F(EyeTest, BlinkApplyWithoutTheUICameraStillEndsTheLiveOne) {
    Blink(0.0f, 1.0f);
    const engine::Ref<EyeBlinkEffect> live(EyeBlinkEffect::Instance());
    // Climbs from the camera to its parent and destroys UIRoot, which takes the camera and the
    // blink with it at once.
    engine::DestroyNow(m_ui->GetSceneObject()->GetTransform()->GetParent()->GetSceneObject());
    EXPECT_FALSE(live);
    Blink(0.0f, 1.0f);
    EXPECT_EQ(EyeBlinkEffect::Instance(), nullptr);
    // 1.25 s would have been enough for a 1 s blink to call back, had either one survived.
    Frame(10);
    EXPECT_EQ(m_calls, 0);
}

// ---- eye vision -----------------------------------------------------------------------------------------------

TEST_F(EyeTest, WindowExtentsFollowTheReferenceWidth) {
    // The extents are half the window's size as a fraction of the screen, so they are also its
    // upper right corner when the centre is (0, 0).
    struct Case {
        int width, height;
        float extendX, extendY;
    };
    EyeVisionEffect::ApplyEyeVisionEffect(Mat("Hidden/EyeVision"), 0.0f);
    EyeVisionEffect* e = EyeVisionEffect::Instance();
    e->SetSizeX(400);
    e->SetSizeY(200);
    e->m_camera = nullptr;  // keep the last centre (0, 0)
    // Sizes are in pixels of a 1280 wide screen and scale with the width on both axes. At 1920 the
    // factor is 1.5, so 400 x 200 becomes 600 x 300: 300/1920 = 0.15625 and 150/1080 = 0.138889.
    // At 1280 x 1024 the factor is 1, giving 200/1280 and 100/1024 = 0.097656.
    for (const Case& c : {Case{1920, 1080, 0.15625f, 0.138889f}, Case{1280, 1024, 0.15625f, 0.097656f}}) {
        engine::Screen::SetResolution(c.width, c.height);
        e->UpdateWindow();
        EXPECT_NEAR(e->UpperRight().x, c.extendX, 1e-5) << c.width;
        EXPECT_NEAR(e->UpperRight().y, c.extendY, 1e-5) << c.width;
        EXPECT_NEAR(e->LowerLeft().x, -c.extendX, 1e-5) << c.width;
        EXPECT_NEAR(e->LowerLeft().y, -c.extendY, 1e-5) << c.width;
    }
    // 1920 x 1080: 600 x 300 pixels.
    engine::Screen::SetResolution(1920, 1080);
    e->UpdateWindow();
    EXPECT_NEAR((e->UpperRight().x - e->LowerLeft().x) * 1920, 600, 1e-2);
    EXPECT_NEAR((e->UpperRight().y - e->LowerLeft().y) * 1080, 300, 1e-2);
}

TEST_F(EyeTest, StripsDarkenOutsideTheWindowWhereverItIs) {
    struct Case {
        float centreX;
        bool leftDark, rightDark;  // pixels at x 2 and x 61 of row 18, darkened once
    };
    EyeVisionEffect::ApplyEyeVisionEffect(Mat("Hidden/EyeVision"), 0.0f);
    EyeVisionEffect* e = EyeVisionEffect::Instance();
    e->SetSizeX(400);
    e->SetSizeY(200);
    e->m_alpha = 0.5f;
    // On the 64 pixel screen the window is 20 pixels wide. Centred at 0.5 it covers x 22 to 42, so
    // pixels 2 and 61 lie outside. Centred at 1.5 it is wholly off the screen and everything is
    // dark; strips that overlapped there would darken twice and leave a quarter of the blue
    // instead of half.
    for (const Case& c : {Case{0.5f, true, true}, Case{1.5f, true, true}}) {
        // A point straight ahead at depth 10, shifted to the wanted viewport x.
        const engine::Vector3 at = m_main->ViewportToWorldPoint({c.centreX, 0.5f, 10.0f});
        e->SetTargetVector(at);
        Frame();
        // Adding the half width to the left edge gives back the centre, which shows that the world
        // point was projected to the viewport x it came from.
        EXPECT_NEAR(e->LowerLeft().x + 0.15625f, c.centreX, 1e-4);
        const Color dark = Mix(kBlue, kBlack, 0.5f);
        EXPECT_TRUE(NearRgb(Px(2, 18), c.leftDark ? dark : kBlue)) << c.centreX;
        EXPECT_TRUE(NearRgb(Px(61, 18), c.rightDark ? dark : kBlue)) << c.centreX;
        EXPECT_TRUE(NearRgb(Px(32, 2), dark)) << c.centreX;  // the lower strip, or the left one
    }
    // A window reaching past the left edge: no left strip, the window's middle stays clear.
    e->SetTargetVector(m_main->ViewportToWorldPoint({0.1f, 0.5f, 10.0f}));
    // The window now runs from -0.05625 to 0.25625, about x -4 to 16, so pixel 6 is inside it and
    // pixel 61 outside.
    Frame();
    EXPECT_LT(e->LowerLeft().x, 0.0f);
    EXPECT_TRUE(NearRgb(Px(6, 18), kBlue));
    EXPECT_TRUE(NearRgb(Px(61, 18), Mix(kBlue, kBlack, 0.5f)));
}

TEST_F(EyeTest, FilterBlendsTheSourceWithItsReducedCopy) {
    EyeVisionEffect::ApplyEyeVisionEffect(Mat("Hidden/EyeVision"), 0.0f);
    EyeVisionEffect* e = EyeVisionEffect::Instance();
    // The filter is called directly on two textures of the test's own, so its output can be read
    // without any strips drawn over it.
    engine::RenderTexture source(64, 36, 0), destination(64, 36, 0);
    for (int y = 0; y < 36; ++y)
        for (int x = 0; x < 64; ++x) source.SetPixel(x, y, x % 2 == 0 ? kWhite : kBlack);
    // Taken before the first pass so that the check after the loop sees what three passes have
    // added together.
    const int before = engine::RenderTexture::TemporaryCount();
    for (float blur : {0.0f, 0.5f, 1.0f}) {
        // A negative time sets the blur at once; no frame is stepped here that could move it
        // gradually.
        e->ChangeBlur(blur, -1.0f);
        e->OnRenderImage(&source, &destination);
        // The 16 x 9 copy averages each white column with its black neighbour: grey 0.5.
        const float grey = 0.5f * blur;
        // Column 10 is white and column 11 black. At blur 0.5 the white one becomes (1 + 0.5) / 2
        // = 0.75 and the black one 0.25; at 1 both are the same grey.
        EXPECT_TRUE(NearRgb(destination.GetPixel(10, 10), Mix(kWhite, kWhite * 0.5f, blur), 4.0f / 255.0f)) << blur;
        EXPECT_TRUE(NearRgb(destination.GetPixel(11, 10), {grey, grey, grey, 1}, 4.0f / 255.0f)) << blur;
    }
    EXPECT_LE(engine::RenderTexture::TemporaryCount(), before + 1);  // one temporary, released for reuse
}

TEST_F(EyeTest, SizeAndBlurChangesTimeZeroNegativeAndPositive) {
    EyeVisionEffect::ApplyEyeVisionEffect(Mat("Hidden/EyeVision"), 1.0f);
    EyeVisionEffect* e = EyeVisionEffect::Instance();
    // A time of zero leaves the values as they are, unlike a negative time, which sets them at
    // once; the checks after the frame still find 0.
    e->Blink(100, 50, 0.0f);
    e->ChangeBlur(1.0f, 0.0f);
    Frame();
    EXPECT_FLOAT_EQ(e->GetSizeX(), 0.0f);
    EXPECT_FLOAT_EQ(e->m_blur, 0.0f);
    e->Blink(100, 50, -1.0f);
    e->ChangeBlur(0.8f, -1.0f);
    EXPECT_FLOAT_EQ(e->GetSizeX(), 100.0f);
    EXPECT_FLOAT_EQ(e->GetSizeY(), 50.0f);
    EXPECT_FLOAT_EQ(e->m_blur, 0.8f);
    // The size goes from 100 to 300 in four frames, 50 a frame, and the height from 50 to 150 by
    // 25. The blur goes from 0.8 to 0 in two frames, so it is at 0.4 after the first.
    e->Blink(300, 150, 0.5f);
    e->ChangeBlur(0.0f, 0.25f);
    Frame();
    EXPECT_FLOAT_EQ(e->GetSizeX(), 150.0f);
    EXPECT_FLOAT_EQ(e->GetSizeY(), 75.0f);
    EXPECT_FLOAT_EQ(e->m_blur, 0.4f);
    // The size arrives on the last of these frames, while the blur arrived two frames earlier and
    // has to stay at 0.
    Frame(3);
    EXPECT_FLOAT_EQ(e->GetSizeX(), 300.0f);
    EXPECT_FLOAT_EQ(e->m_blur, 0.0f);
    // The fade-in ran alongside: 5 frames of a 1 s fade.
    EXPECT_FLOAT_EQ(e->m_alpha, 0.625f);
}

TEST_F(EyeTest, StartAndStopZeroActAtOnceAndAFadeOutRemovesIt) {
    EyeVisionEffect::ApplyEyeVisionEffect(Mat("Hidden/EyeVision"), 0.0f);
    EyeVisionEffect* e = EyeVisionEffect::Instance();
    EXPECT_FLOAT_EQ(e->m_alpha, 1.0f);
    e->SetSizeX(400);
    e->SetSizeY(200);
    // A window and a full blur are set so that an effect surviving the stop would be visible in
    // the next picture.
    e->ChangeBlur(1.0f, -1.0f);
    EyeVisionEffect::StopEyeVisionEffect(0.0f);
    EXPECT_EQ(EyeVisionEffect::Instance(), nullptr);
    Frame();
    EXPECT_TRUE(NearRgb(Px(2, 18), kBlue));  // neither drawn nor filtered that frame

    // A negative fade-in also starts at full strength: two frames into a 0.5 s fade-out the alpha
    // is 1 - 0.25/0.5 = 0.5.
    EyeVisionEffect::ApplyEyeVisionEffect(Mat("Hidden/EyeVision"), -1.0f);
    const engine::Ref<EyeVisionEffect> second(EyeVisionEffect::Instance());
    EyeVisionEffect::StopEyeVisionEffect(0.5f);
    Frame(2);
    EXPECT_FLOAT_EQ(second->m_alpha, 0.5f);
    Frame(2);
    EXPECT_EQ(EyeVisionEffect::Instance(), nullptr);
    // The instance is cleared at the end of the fade; the object itself is checked one frame
    // later.
    Frame();
    EXPECT_FALSE(second);
    EyeVisionEffect::StopEyeVisionEffect(0.0f);
}

TEST_F(EyeTest, CallersMaterialDestroyedMidEffectDrawsNothingAndCopies) {
    engine::Material* mat = Mat("Hidden/EyeVision");
    EyeVisionEffect::ApplyEyeVisionEffect(mat, 0.0f);
    EyeVisionEffect::Instance()->SetSizeX(100);
    Frame();
    EXPECT_FALSE(NearRgb(Px(2, 18), kBlue));
    // The effect draws with the caller's material itself. The fixture's shared_ptr keeps the
    // memory valid, so the engine sees a destroyed material and not a dangling pointer.
    mat->MarkDestroyed();
    Frame();
    EXPECT_TRUE(NearRgb(Px(2, 18), kBlue));
    EXPECT_NE(EyeVisionEffect::Instance(), nullptr);
}

// ---- shared render textures -----------------------------------------------------------------------------------

TEST_F(EyeTest, SharedTexturesAtTwoThirdsAndHalfOfTheScreen) {
    struct Case {
        int width, height, screenW, screenH, blurW, blurH;
    };
    RenderTextureMgr& mgr = RenderTextureMgr::GetInstance();
    // Sizes are rounded down and kept at 1 or more: 1281 x 721 gives 854 x 480 at two thirds and
    // 640 x 360 at half, while 1 x 1 would otherwise come to 0.
    for (const Case& c : {Case{1920, 1080, 1280, 720, 960, 540}, Case{1281, 721, 854, 480, 640, 360}, Case{1, 1, 1, 1, 1, 1}}) {
        engine::Screen::SetResolution(c.width, c.height);
        // The textures are kept across resolution changes, so they must be cleared before new
        // sizes can show.
        mgr.Clear();
        engine::RenderTexture* s = mgr.CreateScreenRT();
        engine::RenderTexture* b = mgr.CreateScreenBlurRT();
        EXPECT_EQ(s->GetWidth(), c.screenW);
        EXPECT_EQ(s->GetHeight(), c.screenH);
        EXPECT_EQ(b->GetWidth(), c.blurW);
        EXPECT_EQ(b->GetHeight(), c.blurH);
        EXPECT_EQ(s->GetDepth(), 24);
        EXPECT_EQ(s->GetWrapMode(), engine::TextureWrapMode::Clamp);
        // Masks out this one flag, so other hide flags on the texture do not matter.
        EXPECT_EQ(s->GetHideFlags() & engine::HideFlags::DontUnloadUnusedAsset, engine::HideFlags::DontUnloadUnusedAsset);
        mgr.Clear();
    }
    engine::Screen::SetResolution(64, 36);
    engine::RenderTexture* first = mgr.CreateScreenRT();
    first->SetPixel(1, 1, kRed);
    engine::Screen::SetResolution(96, 54);
    EXPECT_EQ(mgr.CreateScreenRT(), first);  // not resized until disposed of
    const engine::Ref<engine::RenderTexture> old(first);
    mgr.Clear();
    EXPECT_FALSE(old);
    // The screen is now 96 wide, and two thirds of that is 64.
    engine::RenderTexture* fresh = mgr.CreateScreenRT();
    EXPECT_EQ(fresh->GetWidth(), 64);
    EXPECT_TRUE(NearRgb(fresh->GetPixel(1, 1), {0, 0, 0, 0}));
    // NearRgb ignores alpha, so the transparent part of the cleared pixel needs its own check.
    EXPECT_EQ(fresh->GetPixel(1, 1).a, 0.0f);

    engine::Ref<engine::RenderTexture> rt;
    mgr.CreateRT(rt, 8, 4, 0);
    // A second Ref to the same texture, since CreateRT puts the new one into rt and the old one
    // could not be asked about any more.
    const engine::Ref<engine::RenderTexture> made = rt;
    EXPECT_THROW(mgr.CreateRT(rt, 0, 4, 0), std::invalid_argument);
    EXPECT_TRUE(made);  // a bad size destroys nothing
    mgr.CreateRT(rt, 2, 2, 16);
    EXPECT_FALSE(made);
    EXPECT_EQ(rt->GetWidth(), 2);
    // This texture was made through the test's own Ref, so the test disposes of it.
    engine::DestroyNow(rt.Get());
}

}  // namespace
}  // namespace effectstest
