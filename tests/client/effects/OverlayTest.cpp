/*
 * Tests three full-screen overlays frame by frame: a colour fade with numbered slots, a summon
 * curtain that slides a ramp texture down the screen, and a frozen picture that fades out over the
 * live one. Each is started and stopped through static functions, advances by a fixed step per
 * frame and is read back both as a value and as blended pixels. Expected colours come from mixing
 * the scene's colour with the overlay's by its current opacity. References taken before a stop or
 * a new apply show whether the component and its material copy are destroyed.
 */
#include <vector>

#include "client/effects/ScreenColorEffect.h"
#include "client/effects/ScreenShotEffect.h"
#include "client/effects/ScreenSummonEffect.h"
#include "engine/base/Debug.h"
#include "engine/render/Texture2D.h"
#include "tests/client/effects/EffectsFixture.h"

namespace effectstest {
namespace {

using velko::ScreenColorEffect;
using velko::ScreenShotEffect;
using velko::ScreenSummonEffect;

class OverlayTest : public EffectsTest {
protected:
    engine::Material* Overlay() { return Mat("Hidden/ScreenColor"); }
    void Apply(float startTime, Color c = kRed, bool coverUI = false, int slot = 0) {
        ScreenColorEffect::ApplyScreenColorEffect(Overlay(), startTime, c, coverUI, slot);
    }
    static ScreenColorEffect* Slot(int i = 0) { return ScreenColorEffect::Instance(i); }
    // A vertical opacity ramp: alpha y / 255 over 256 rows.
    engine::Texture2D* Ramp() {
        auto t = std::make_shared<engine::Texture2D>(1, 256);
        for (int y = 0; y < 256; ++y) t->SetPixel(0, y, {1, 1, 1, static_cast<float>(y) / 255.0f});
        // Clamping keeps the opaque top of the ramp from bleeding into its transparent bottom at
        // the edges.
        t->SetWrapMode(engine::TextureWrapMode::Clamp);
        // The material is given a raw pointer, so this member keeps the texture alive for the
        // test. Another call replaces it.
        m_ramp = t;
        return t.get();
    }
    engine::Material* CurtainMat(bool withRamp = true) {
        engine::Material* m = Mat("Hidden/SummonCurtain");
        if (withRamp) m->SetTexture("_AlphaTex", Ramp());
        return m;
    }
    std::shared_ptr<engine::Texture2D> m_ramp;
};

TEST_F(OverlayTest, FadeInClimbsLinearlyAndStartTimeZeroOrNegative) {
    struct Case {
        float startTime;
        std::vector<float> alphas;  // after each frame
    };
    // A frame lasts 0.125 s, so a start time of 0.5 adds 0.125 / 0.5 = 0.25 per frame and then
    // holds at 1. Zero leaves the overlay invisible, and a negative time shows it fully at once.
    for (const Case& c : {Case{0.5f, {0.25f, 0.5f, 0.75f, 1.0f, 1.0f}}, Case{0.0f, {0.0f, 0.0f}}, Case{-1.0f, {1.0f, 1.0f}}}) {
        Apply(c.startTime);
        for (float a : c.alphas) {
            Frame();
            ASSERT_NE(Slot(), nullptr);
            EXPECT_FLOAT_EQ(Slot()->alpha, a) << c.startTime;
            // Drawn only above 0.01.
            EXPECT_TRUE(NearRgb(Px(20, 20), Mix(kBlue, kRed, a))) << c.startTime << " at " << a;
        }
    }
}

TEST_F(OverlayTest, StopFadesOutThenDestroysTheOverlayAndItsCopy) {
    Apply(-1);
    Frame();
    const engine::Ref<ScreenColorEffect> effect(Slot());
    const engine::Ref<engine::Material> copy(Slot()->WhiteMat());
    ScreenColorEffect::StopScreenColorEffect(2.0f);
    // Two seconds are sixteen frames, each taking off 1/16. The loop covers fifteen of them; the
    // sixteenth, after it, empties the slot.
    for (int i = 1; i < 16; ++i) {
        Frame();
        EXPECT_FLOAT_EQ(effect->alpha, 1.0f - i / 16.0f);
        EXPECT_TRUE(NearRgb(Px(3, 3), Mix(kBlue, kRed, 1.0f - i / 16.0f)));
    }
    Frame();
    EXPECT_EQ(Slot(), nullptr);
    // The references are checked one frame after the slot empties, which leaves time for the
    // destruction to be carried out.
    Frame();
    EXPECT_FALSE(effect);
    EXPECT_FALSE(copy);
    EXPECT_TRUE(NearRgb(Px(3, 3), kBlue));
    ScreenColorEffect::StopScreenColorEffect(2.0f);  // a second stop on the empty slot does nothing
}

TEST_F(OverlayTest, NegativeOrZeroStopRemovesItInTheSameFrame) {
    for (float endTime : {-1.0f, 0.0f}) {
        Apply(-1);
        Frame();
        ScreenColorEffect::StopScreenColorEffect(endTime);
        // Checked before any frame runs: the slot is empty as soon as the call returns.
        EXPECT_EQ(Slot(), nullptr);
        Frame();
        EXPECT_TRUE(NearRgb(Px(3, 3), kBlue)) << endTime;
        ScreenColorEffect::StopScreenColorEffect(endTime);
    }
}

TEST_F(OverlayTest, StopDuringFadeInWaitsAndTweenCancelsAFadeOut) {
    Apply(0.5f);
    Frame();
    // Alpha is 0.25 at this point. The stop is remembered while three more frames bring it to 1,
    // and the next frame takes off 0.125 / 1.0.
    ScreenColorEffect::StopScreenColorEffect(1.0f);
    Frame(3);
    EXPECT_FLOAT_EQ(Slot()->alpha, 1.0f);  // the fade-in finished first
    Frame();
    EXPECT_FLOAT_EQ(Slot()->alpha, 0.875f);
    // Sets the start value at once, then climbs 0.4 in four frames, 0.1 each. The six frames
    // further down go past the end and show that it stays at 0.6 and that the fade-out does not
    // resume.
    ScreenColorEffect::TweenScreenColorAlpha(0.5f, 0.2f, 0.6f);
    EXPECT_FLOAT_EQ(Slot()->alpha, 0.2f);
    Frame(2);
    EXPECT_NEAR(Slot()->alpha, 0.4f, 1e-6);
    Frame(6);
    EXPECT_FLOAT_EQ(Slot()->alpha, 0.6f);
    EXPECT_TRUE(NearRgb(Px(3, 3), Mix(kBlue, kRed, 0.6f)));
    // A negative duration skips the climb and takes the end value.
    ScreenColorEffect::TweenScreenColorAlpha(-1.0f, 0.0f, 0.3f);
    EXPECT_FLOAT_EQ(Slot()->alpha, 0.3f);
}

TEST_F(OverlayTest, HigherSlotsLieOnTopAndCoverUIGoesOverTheUI) {
    UiPanel(kWhite);
    // Slot 3 is applied before slot 0, so the result shows that the slot number sets the order and
    // not the time of the call.
    Apply(-1, {1, 0, 0, 1}, false, 3);
    Apply(-1, {0, 1, 0, 0.5f}, false, 0);
    Frame();
    // Right half: slot 0 half green under slot 3 opaque red; left half: the UI panel over both.
    EXPECT_TRUE(NearRgb(Px(50, 18), kRed));
    EXPECT_TRUE(NearRgb(Px(10, 18), kWhite));
    // Slot 1 ranks below slot 3, yet covering the UI puts it over both the panel and the red
    // overlay.
    Apply(-1, {0, 0, 0, 0.5f}, true, 1);
    Frame();
    EXPECT_TRUE(NearRgb(Px(10, 18), Mix(kWhite, kBlack, 0.5f)));
    EXPECT_TRUE(NearRgb(Px(50, 18), Mix(kRed, kBlack, 0.5f)));
}

TEST_F(OverlayTest, ReapplyLeavesOneOverlayTheNewer) {
    Apply(-1, kRed);
    Frame();
    const engine::Ref<ScreenColorEffect> old(Slot());
    const engine::Ref<engine::Material> oldCopy(old->WhiteMat());
    Apply(-1, kGreen);
    // The slot points to the new overlay immediately, while the old component is dropped by the
    // following frame.
    EXPECT_NE(Slot(), old.Get());
    Frame();
    EXPECT_TRUE(NearRgb(Px(3, 3), kGreen));  // the old one was not drawn that frame
    EXPECT_FALSE(old);
    EXPECT_FALSE(oldCopy);
    EXPECT_EQ(m_main->GetSceneObject()->GetComponents<ScreenColorEffect>().size(), 1u);
}

TEST_F(OverlayTest, SlotsOutOfRangeThrowBeforeAnythingChanges) {
    Apply(-1);
    const engine::Ref<ScreenColorEffect> kept(Slot());
    // The values just outside the valid range 0 to 3. The overlay already in slot 0 has to survive
    // the failed calls.
    for (int slot : {-1, 4}) {
        EXPECT_THROW(ScreenColorEffect::ApplyScreenColorEffect(Overlay(), -1, kGreen, false, slot), std::out_of_range);
        EXPECT_THROW(ScreenColorEffect::StopScreenColorEffect(-1, slot), std::out_of_range);
        EXPECT_THROW(ScreenColorEffect::TweenScreenColorAlpha(1, 0, 1, slot), std::out_of_range);
        EXPECT_THROW(ScreenColorEffect::Instance(slot), std::out_of_range);
    }
    EXPECT_EQ(Slot(), kept.Get());
}

TEST_F(OverlayTest, MissingMaterialCameraOrDestroyedPiecesMidEffect) {
    ScreenColorEffect::ApplyScreenColorEffect(nullptr, -1, kRed);
    EXPECT_EQ(Slot(), nullptr);
    // The copy destroyed by a script: nothing drawn, nothing broken.
    Apply(-1);
    // Destroys the overlay's material copy and leaves the component itself in its slot.
    engine::Destroy(Slot()->WhiteMat());
    Frame();
    EXPECT_TRUE(NearRgb(Px(3, 3), kBlue));
    // The camera object destroyed: the overlay goes with it and the slot reads empty.
    engine::Destroy(m_main->GetSceneObject());
    Frame();
    EXPECT_EQ(Slot(), nullptr);
    Apply(-1);
    EXPECT_EQ(Slot(), nullptr);  // no "Main Camera" any more
    // With the slot empty, stop and tween have to return quietly.
    ScreenColorEffect::StopScreenColorEffect(1);
    ScreenColorEffect::TweenScreenColorAlpha(1, 0, 1);
}

// ---- summon curtain -----------------------------------------------------------------------------------------

// Bands from the travel: (bottom, top, texBottom, texTop), drawn in order; texTop < 0 marks the centre band.
struct Band {
    float bottom, top, texBottom, texTop;
    // Picks the opacity rule: true runs linearly from texBottom to texTop across the band, false
    // counts as fully opaque.
    bool edge;
};

TEST_F(OverlayTest, CurtainBandsAtEachTravel) {
    struct Case {
        float texValue;
        std::vector<Band> bands;
    };
    // Travel runs from 0, all above the screen, through 1, the leading ramp filling it, 2, fully
    // opaque, and 3, the trailing ramp, to 4, gone. Halfway values show two neighbouring parts at
    // once, each on its half of the screen.
    const std::vector<Case> cases = {
        {0.0f, {}},
        {0.5f, {{0.5f, 1, 0, 0.5f, true}}},
        {1.0f, {{0, 1, 0, 1, true}}},
        {1.5f, {{0.5f, 1, 0, 1, false}, {0, 0.5f, 0.5f, 1, true}}},
        {2.0f, {{0, 1, 0, 1, false}}},
        {2.5f, {{0.5f, 1, 1, 0.5f, true}, {0, 0.5f, 0, 1, false}}},
        {3.0f, {{0, 1, 1, 0, true}}},
        {3.5f, {{0, 0.5f, 0.5f, 0, true}}},
        {4.0f, {}},
    };
    m_main->backgroundColor = kBlack;
    // A negative start leaves the curtain at rest, so the travel written by hand below is not
    // moved on by the frame.
    ScreenSummonEffect::ApplyScreenColorEffect(CurtainMat(), -1, kWhite);
    ScreenSummonEffect* curtain = ScreenSummonEffect::Instance();
    ASSERT_NE(curtain, nullptr);
    for (const Case& c : cases) {
        curtain->texValue = c.texValue;
        Frame();
        // Samples pixel centres, none of which falls on the 0.5 border between bands. At travel
        // 0.5, row 28 has y = 28.5 / 36 = 0.792 and opacity (0.792 - 0.5) / 0.5 × 0.5 = 0.292.
        for (int row = 1; row < 36; row += 3) {
            const float y = (row + 0.5f) / 36.0f;
            float a = 0.0f;
            for (const Band& b : c.bands) {
                if (y < b.bottom || y > b.top) continue;
                a = b.edge ? b.texBottom + (y - b.bottom) / (b.top - b.bottom) * (b.texTop - b.texBottom) : 1.0f;
            }
            EXPECT_TRUE(NearRgb(Px(30, row), Mix(kBlack, kWhite, a), 4.0f / 255.0f)) << c.texValue << " row " << row;
        }
    }
}

TEST_F(OverlayTest, CurtainSlidesInHoldsAndSlidesOut) {
    ScreenSummonEffect::ApplyScreenColorEffect(CurtainMat(), 1.0f, kWhite);
    const engine::Ref<ScreenSummonEffect> curtain(ScreenSummonEffect::Instance());
    // Sliding in covers travel 0 to 2 in the start time: 2 / 8 frames = 0.25 per frame.
    Frame(4);
    EXPECT_FLOAT_EQ(curtain->texValue, 1.0f);
    Frame(4);
    EXPECT_FLOAT_EQ(curtain->texValue, 2.0f);
    EXPECT_TRUE(NearRgb(Px(30, 2), kWhite));
    Frame(4);
    EXPECT_FLOAT_EQ(curtain->texValue, 2.0f);  // held until a stop
    const engine::Ref<engine::Material> copy(curtain->TexMat());
    // Sliding out covers travel 2 to 4, here in sixteen frames of 0.125. Fifteen reach 3.875, and
    // the last one destroys the curtain.
    ScreenSummonEffect::StopScreenColorEffect(2.0f);
    Frame(8);
    EXPECT_FLOAT_EQ(curtain->texValue, 3.0f);
    Frame(7);
    EXPECT_FLOAT_EQ(curtain->texValue, 3.875f);
    Frame();
    EXPECT_FALSE(curtain);
    EXPECT_FALSE(copy);
    EXPECT_EQ(ScreenSummonEffect::Instance(), nullptr);
}

TEST_F(OverlayTest, CurtainZeroStartStaysAboveNegativeStopGoesAtOnce) {
    ScreenSummonEffect::ApplyScreenColorEffect(CurtainMat(), 0.0f, kWhite);
    Frame(3);
    EXPECT_FLOAT_EQ(ScreenSummonEffect::Instance()->texValue, 0.0f);
    EXPECT_TRUE(NearRgb(Px(30, 30), kBlue));
    ScreenSummonEffect::StopScreenColorEffect(1.0f);
    Frame();
    // The way out begins at 2 even though the curtain never came down: 2 + 2 × 0.125 / 1.0 = 2.25.
    EXPECT_FLOAT_EQ(ScreenSummonEffect::Instance()->texValue, 2.25f);
    ScreenSummonEffect::StopScreenColorEffect(-1.0f);
    EXPECT_EQ(ScreenSummonEffect::Instance(), nullptr);
    Frame();
    EXPECT_TRUE(NearRgb(Px(30, 30), kBlue));
    ScreenSummonEffect::StopScreenColorEffect(-1.0f);
}

TEST_F(OverlayTest, CurtainWithoutRampLogsAndDrawsNothingReapplyReplaces) {
    // Has to exist before the apply, which is the call that logs.
    engine::LogCapture log;
    // The curtain is still created without its ramp, but it draws nothing.
    ScreenSummonEffect::ApplyScreenColorEffect(CurtainMat(false), -1, kWhite);
    EXPECT_EQ(log.Count(engine::LogType::Error, "ScreenSummonEffect no _AlphaTex"), 1u);
    const engine::Ref<ScreenSummonEffect> first(ScreenSummonEffect::Instance());
    Frame();
    EXPECT_TRUE(NearRgb(Px(30, 18), kBlue));
    // A new apply destroys the old curtain first, even without a material.
    ScreenSummonEffect::ApplyScreenColorEffect(nullptr, -1, kWhite);
    Frame();
    EXPECT_FALSE(first);
    EXPECT_EQ(ScreenSummonEffect::Instance(), nullptr);
}

// ---- freeze frame -------------------------------------------------------------------------------------------

TEST_F(OverlayTest, FreezeFrameFadesTheCapturedPictureOverTheLiveOne) {
    UiPanel(kGreen);  // the orthographic UI camera is left out of the capture
    m_main->backgroundColor = kRed;
    // Puts the red background on screen before the capture, so the frozen picture differs from the
    // blue one set later.
    Frame();
    ScreenShotEffect::ApplyScreenShotEffect(Mat("Hidden/ScreenShot"), 2.0f);
    engine::RenderTexture* captured = velko::RenderTextureMgr::GetInstance().ScreenRT();
    ASSERT_NE(captured, nullptr);
    EXPECT_TRUE(NearRgb(captured->GetPixel(2, 2), kRed));
    m_main->backgroundColor = kBlue;
    for (int i = 1; i < 16; ++i) {
        Frame();
        const float a = 1.0f - i / 16.0f;
        EXPECT_FLOAT_EQ(ScreenShotEffect::Instance()->m_alpha, a);
        // The frozen picture covers at most 0.6 of the live one and weakens with alpha: at i = 8
        // the weight is 0.6 × 0.5 = 0.3.
        EXPECT_TRUE(NearRgb(Px(50, 18), Mix(kBlue, kRed, 0.6f * a)));
        // The UI panel is drawn over the effect and keeps its colour throughout.
        EXPECT_TRUE(NearRgb(Px(10, 18), kGreen));
    }
    // Taken before the sixteenth frame, after which there is no instance left to ask.
    const engine::Ref<engine::Material> copy(ScreenShotEffect::Instance()->Mat());
    Frame();
    EXPECT_EQ(ScreenShotEffect::Instance(), nullptr);
    EXPECT_FALSE(copy);
    EXPECT_TRUE(NearRgb(Px(50, 18), kBlue));
    ScreenShotEffect::StopScreenShotEffect();
}

TEST_F(OverlayTest, FreezeFrameZeroStartReapplyAndStop) {
    ScreenShotEffect::ApplyScreenShotEffect(Mat("Hidden/ScreenShot"), 0.0f);
    // A zero time ends before it begins: no instance, no captured texture and no component on the
    // camera.
    EXPECT_EQ(ScreenShotEffect::Instance(), nullptr);
    EXPECT_EQ(velko::RenderTextureMgr::GetInstance().ScreenRT(), nullptr);
    EXPECT_TRUE(m_main->GetSceneObject()->GetComponents<ScreenShotEffect>().empty());

    ScreenShotEffect::ApplyScreenShotEffect(Mat("Hidden/ScreenShot"), 1.0f);
    ScreenShotEffect* effect = ScreenShotEffect::Instance();
    const engine::Ref<engine::Material> first(effect->Mat());
    Frame();
    ScreenShotEffect::ApplyScreenShotEffect(Mat("Hidden/ScreenShot"), 1.0f);
    EXPECT_EQ(ScreenShotEffect::Instance(), effect);  // the component is reused
    EXPECT_FALSE(first);                              // and the last copy destroyed
    const engine::Ref<engine::Material> second(effect->Mat());
    // The shared texture disposed of by a script mid-fade: a new, transparent black one is drawn.
    velko::RenderTextureMgr::GetInstance().Clear();
    Frame();
    // The second apply restarted the fade, so one frame leaves alpha at 1 - 0.125 / 1.0 = 0.875.
    EXPECT_TRUE(NearRgb(Px(50, 18), Mix(kBlue, kBlack, 0.6f * 0.875f)));
    ScreenShotEffect::StopScreenShotEffect();
    ScreenShotEffect::StopScreenShotEffect();
    EXPECT_EQ(ScreenShotEffect::Instance(), nullptr);
    EXPECT_FALSE(second);
}

}  // namespace
}  // namespace effectstest
