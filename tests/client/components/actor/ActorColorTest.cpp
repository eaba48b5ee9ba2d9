// Actor colouring driven by player frames of fixed length, read back from the renderers' own materials.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

#include "client/components/actor/ActorColor.h"
#include "client/components/actor/ActorTranslucentColor.h"
#include "client/components/actor/AnimatorController2D.h"
#include "client/components/actor/Bindings.h"
#include "engine/base/Debug.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace {

using Battle_Actor::ActorColor;
using Battle_Actor::ActorTranslucentColor;
using engine::Color;
using engine::Material;
using engine::Renderer;
using engine::SceneObject;

// Eight frames make one second at time scale 1, so the cases give times as frame counts: 16 frames
// reach exactly 2 s, 15 stop at 1.875 s. With a step like 0.1 the sums would drift, and checks
// such as "held for 7 frames, gone on the 8th" could fall on the wrong side.
constexpr double kFrame = 0.125;  // exact in binary, so frame sums land where the cases say
const Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kWhite{1, 1, 1, 1};

::testing::AssertionResult Near(Color got, Color want, float tolerance = 1e-5f) {
    // Compares channel by channel with an absolute tolerance. A NaN channel makes its <= false, so
    // it ends as a failure that prints both colours.
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance && std::abs(got.a - want.a) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << got.ToString() << " want " << want.ToString();
}

// An actor "Hero" with a body of two materials (the first one carries every property, the second colour and
// alpha only), an inactive weapon of one colour material, and a cape whose material carries none of them.
class ActorColorTest : public ::testing::Test {
protected:
    // The types are registered before any component is added, and m_actor comes before the parts
    // because Part parents to it. The parts must also stand before a test adds its ActorColor,
    // which takes its renderers at creation.
    void SetUp() override {
        engine::RegisterRenderTypes();
        Battle_Actor::RegisterTypes();
        m_actor = SceneObject::Create("Hero");
        m_body = Part("Body", {Mat({"_EffectColor", "_power", "_AlphaPower"}), Mat({"_EffectColor", "_AlphaPower"})});
        m_weapon = Part("Weapon", {Mat({"_EffectColor"})});
        // Switched off on purpose: ShownColor still expects the weapon to match the body, so
        // renderers on inactive objects have to be tinted too.
        m_weapon->GetSceneObject()->SetActive(false);
        m_cape = Part("Cape", {Mat({})});
    }

    // A material holding the named properties: colours start grey, floats at 0.8.
    Material* Mat(std::initializer_list<const char*> properties) {
        auto m = std::make_shared<Material>(std::string("Custom/Actor"));
        for (const char* p : properties) {
            // Wrapped in std::string so that == compares the text and not two pointers.
            if (std::string(p) == "_EffectColor")
                m->SetColor(p, {0.5f, 0.5f, 0.5f, 0.5f});
            else
                m->SetFloat(p, 0.8f);
        }
        // This shared_ptr keeps the raw pointer returned below valid for the fixture's lifetime,
        // and lets a test look at the shared material after the renderers have been tinted.
        m_shared.push_back(m);
        return m.get();
    }
    // The slots keep the order of the list, which is what the slot argument of Effect, Alpha and
    // Power counts on. The new object always hangs under m_actor; a test that wants another parent
    // moves it afterwards.
    Renderer* Part(const char* name, std::vector<Material*> materials) {
        SceneObject* o = SceneObject::Create(name);
        o->GetTransform()->SetParent(m_actor->GetTransform(), false);
        auto* r = o->AddComponent<engine::MeshRenderer>();
        std::vector<engine::Ref<Material>> slots(materials.begin(), materials.end());
        r->SetSharedMaterials(std::move(slots));
        return r;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) m_player.Step(kFrame);
    }
    // These three read through GetMaterials, the renderer's own materials, and not through the
    // shared ones that Mat made. The caller must pick a slot that exists, since the index is not
    // checked.
    static Color Effect(Renderer* r, int slot = 0) { return r->GetMaterials()[slot]->GetColor("_EffectColor"); }
    static float Alpha(Renderer* r, int slot = 0) { return r->GetMaterials()[slot]->GetFloat("_AlphaPower"); }
    static float Power(Renderer* r, int slot = 0) { return r->GetMaterials()[slot]->GetFloat("_power"); }
    // What every renderer shows of the effect colour must agree.
    Color ShownColor() {
        // The body's first slot is the reference, and the second slot and the weapon are compared
        // with it. A mismatch is recorded without ending the test. The cape is left out because it
        // has no effect colour; a test that destroys the weapon has to call Effect directly.
        const Color c = Effect(m_body);
        EXPECT_TRUE(Near(Effect(m_body, 1), c));
        EXPECT_TRUE(Near(Effect(m_weapon), c));
        return c;
    }

    // Declared first, so it is built before the player and destroyed after it.
    engine::LogCapture m_log;
    engine::Player m_player;
    std::vector<std::shared_ptr<Material>> m_shared;
    // Plain pointers that the fixture does not delete. They dangle once a test destroys the object
    // behind them.
    SceneObject* m_actor = nullptr;
    Renderer* m_body = nullptr;
    Renderer* m_weapon = nullptr;
    Renderer* m_cape = nullptr;
};

TEST_F(ActorColorTest, WithoutFactorsEveryRendererShowsNoneColorOnItsOwnMaterials) {
    m_actor->AddComponent<ActorColor>();
    Frames(1);
    EXPECT_TRUE(Near(ShownColor(), ActorColor::NoneColor));
    EXPECT_FALSE(m_cape->GetMaterial()->HasProperty("_EffectColor")) << "a material without the property is skipped";
    // The refresh may write only to the renderers' own materials. Writing to a shared one would
    // recolour whatever else uses it, so the grey set by Mat must still be there.
    for (const auto& shared : m_shared) {
        if (shared->HasProperty("_EffectColor")) {
            EXPECT_TRUE(Near(shared->GetColor("_EffectColor"), {0.5f, 0.5f, 0.5f, 0.5f})) << "shared ones untouched";
        }
    }
}

TEST_F(ActorColorTest, FactorStrengthFollowsFadeInHoldAndFadeOut) {
    struct Case {
        float in, hold, out, life, power;
        bool finished;
    };
    // Cases are in, hold, out, age, strength. With 0.5, 1, 1 an age of 0.25 gives 0.25 / 0.5 =
    // 0.5. The fade-out starts at 1.5, so age 2.0 is halfway through it and gives 0.5 again. At
    // 2.5 the strength is 0 but the factor is not finished; that takes an age beyond the total, as
    // 2.51 shows.
    for (const Case c : {Case{0.5f, 1, 1, 0.25f, 0.5f, false}, Case{0.5f, 1, 1, 1.0f, 1.0f, false},
                         Case{0.5f, 1, 1, 2.0f, 0.5f, false}, Case{0.5f, 1, 1, 2.5f, 0.0f, false},
                         Case{0.5f, 1, 1, 2.51f, 0.0f, true}, Case{0, 0, 0, 0.01f, 0.0f, true},
                         Case{0, 2, 0, 1.0f, 1.0f, false}}) {
        SCOPED_TRACE(testing::Message() << "in " << c.in << " hold " << c.hold << " out " << c.out << " life " << c.life);
        ActorColor::ColorFactor f;
        f.color = kRed;
        f.inTime = c.in;
        f.durationTime = c.hold;
        f.outTime = c.out;
        // Subtracting the age the factor already has puts it exactly on c.life, whatever age it
        // starts with.
        f.UpdateTime(c.life - f.lifeTime);
        EXPECT_NEAR(f.GetPower(), c.power, 1e-5f);
        EXPECT_NEAR(f.CalculatePower(), c.power, 1e-5f);
        EXPECT_EQ(f.IsFinish(), c.finished);
        EXPECT_TRUE(Near(f.GetCurrentColor(), kRed * c.power));
    }
}

TEST_F(ActorColorTest, AFactorWithNoTimesIsRemovedOnTheNextFrameAndNeverShows) {
    auto* tint = m_actor->AddComponent<ActorColor>();
    // After colour and priority the times go hold, fade-in, fade-out, unlike the Case struct
    // above, which puts fade-in first. A new factor starts at age 0.01, already beyond a total of
    // 0, so the first frame drops it before it can show.
    EXPECT_EQ(tint->AddColorFactor(kRed, 3, 0, 0, 0), 1);
    EXPECT_TRUE(Near(Effect(m_body), {0.5f, 0.5f, 0.5f, 0.5f})) << "written at the next refresh, not at once";
    Frames(1);
    EXPECT_TRUE(tint->GetColorFactors().empty());
    EXPECT_TRUE(Near(ShownColor(), ActorColor::NoneColor));
}

// The starting age of 0.01 counts: after one step the age is 0.13 and the strength 0.13 / 0.5 =
// 0.26, after two it is 0.25 and 0.5.
TEST_F(ActorColorTest, FadeInReachesHalfStrengthAfterQuarterOfASecondMinusTheStartingAge) {
    auto* tint = m_actor->AddComponent<ActorColor>();
    tint->AddColorFactor(kWhite, 1, 1.0f, 0.5f, 0.0f);
    m_player.Step(0.12);
    // The first frame refreshes: it shows the strength of that moment.
    EXPECT_TRUE(Near(ShownColor(), kWhite * (0.13f / 0.5f)));
    m_player.Step(0.12);
    EXPECT_NEAR(tint->GetColorFactors().front().GetPower(), 0.5f, 1e-5f);
    // Refreshes do not come with each frame, so the colour is written by hand here to compare it
    // with the strength just read.
    tint->RefleshCurrentColor();
    EXPECT_TRUE(Near(ShownColor(), kWhite * 0.5f));
}

// Red holds 0.5 s and fades for 1 s. From age 0.01 it passes 1.5 on the 12th frame (1.51) and is
// removed, so 16 frames leave room to spare.
TEST_F(ActorColorTest, TheHighestPriorityShowsAndFadesTowardsNoneThenTheLowerOneShows) {
    auto* tint = m_actor->AddComponent<ActorColor>();
    tint->AddColorFactor(kRed, 5, 0.5f, 0.0f, 1.0f);
    tint->AddColorFactor(kGreen, 1, 100.0f, 0.0f, 0.0f);
    ASSERT_EQ(tint->GetColorFactors().back().priority, 5) << "kept in ascending priority";
    // Above any possible strength, so the first frame passes the "not rising" check.
    float lastRed = 2.0f;
    bool faded = false;
    for (int frame = 0; frame < 16; ++frame) {
        Frames(1);
        // Checked before the colour is read: once red is gone, green may show and the checks below
        // no longer hold.
        if (tint->GetColorFactors().size() != 2) break;
        const Color shown = ShownColor();
        EXPECT_EQ(shown.g, 0.0f) << "never towards the lower factor's colour";
        EXPECT_LE(shown.r, lastRed);
        if (shown.r > 0.0f && shown.r < 1.0f) faded = true;
        EXPECT_TRUE(Near(shown, kRed * shown.r)) << "red at some strength, alpha included";
        lastRed = shown.r;
    }
    EXPECT_TRUE(faded);
    ASSERT_EQ(tint->GetColorFactors().size(), 1u);
    Frames(3);  // at least one refresh interval
    EXPECT_TRUE(Near(ShownColor(), kGreen));
}

TEST_F(ActorColorTest, TheRefreshRunsOnUnscaledTimeAndTheFactorsOnScaledTime) {
    // The scale is static state, not part of the fixture, so it is put back to 1 at the end. The
    // checks between are EXPECTs, which do not leave the test early.
    engine::Time::SetTimeScale(0.0f);
    auto* tint = m_actor->AddComponent<ActorColor>();
    tint->AddColorFactor(kRed, 1, 0.0f, 0.0f, 0.0f);  // would be gone after any scaled time
    tint->AddColorFactor(kBlue, 2, 1.0f, 0.0f, 0.0f);
    Frames(3);
    EXPECT_EQ(tint->GetColorFactors().size(), 1u) << "a finished factor goes even when time stands still";
    // Still the starting age: three frames at scale 0 added nothing. Red has the same age, but its
    // total is 0, so it counts as finished.
    EXPECT_NEAR(tint->GetColorFactors().back().lifeTime, 0.01f, 1e-6f);
    EXPECT_TRUE(Near(ShownColor(), kBlue)) << "the stopped game still refreshes the tint";
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(ActorColorTest, EqualPrioritiesKeepTheirInsertionOrder) {
    auto* tint = m_actor->AddComponent<ActorColor>();
    tint->AddColorFactor(kRed, 2, 10, 0, 0);
    tint->AddColorFactor(kBlue, 2, 10, 0, 0);
    tint->AddColorFactor(kGreen, 1, 10, 0, 0);
    std::vector<int> keys;
    for (const auto& f : tint->GetColorFactors()) keys.push_back(f.key);
    // Keys follow the order of the calls: red 1, blue 2, green 3. Green's lower priority puts it
    // in front, and blue stays behind red. The last entry is the one that shows, so among equals
    // the later call wins.
    EXPECT_EQ(keys, (std::vector<int>{3, 1, 2}));
    Frames(1);
    EXPECT_TRUE(Near(ShownColor(), kBlue));
}

TEST_F(ActorColorTest, RemovingAKeyRemovesThatFactorAndRefreshesAtOnceEvenWhenNoneHasIt) {
    auto* tint = m_actor->AddComponent<ActorColor>();
    const int red = tint->AddColorFactor(kRed, 5, 10, 0, 0);
    tint->AddColorFactor(kGreen, 1, 10, 0, 0);
    Frames(1);
    // Paints over red directly, leaving the factors alone. No frame runs before the next check, so
    // red can only come back through the refresh that RemoveColorFactorByKey does, even for key
    // 999, which no factor has.
    tint->SetActorColor(kBlue);
    tint->RemoveColorFactorByKey(999);
    EXPECT_EQ(tint->GetColorFactors().size(), 2u);
    EXPECT_TRUE(Near(ShownColor(), kRed));
    tint->RemoveColorFactorByKey(red);
    ASSERT_EQ(tint->GetColorFactors().size(), 1u);
    EXPECT_TRUE(Near(ShownColor(), kGreen));
}

// The origin power is 1 unless SetOriginPower changes it, hence the 1.0 below. No frame follows
// ClearColor, so both the colour and the power must be written by the call itself.
TEST_F(ActorColorTest, ClearColorEmptiesTheFactorsAndReturnsToTheOriginPower) {
    auto* tint = m_actor->AddComponent<ActorColor>();
    tint->AddColorFactor(kRed, 5, 10, 0, 0);
    tint->AddColorPowerFactor(3.0f, 10.0f);
    Frames(1);
    tint->ClearColor();
    EXPECT_TRUE(tint->GetColorFactors().empty());
    EXPECT_TRUE(Near(ShownColor(), ActorColor::NoneColor));
    EXPECT_FLOAT_EQ(Power(m_body), 1.0f);
}

TEST_F(ActorColorTest, APowerFactorLastsItsScaledTimeOnTheFirstMaterialOnly) {
    struct Case {
        float timeScale;
        int framesHeld;  // frames of 0.125 s showing the power
    };
    // At scale 1 a frame counts 0.125 s, so the power holds for 7 frames and ends on the 8th. At
    // scale 0.5 a frame counts 0.0625 s, so it ends on the 16th. Unlike a colour factor, no
    // starting age is added; with 0.01 on top the frame counts would still have to match these.
    for (const Case c : {Case{1.0f, 7}, Case{0.5f, 15}}) {
        SCOPED_TRACE(c.timeScale);
        engine::Time::SetTimeScale(c.timeScale);
        auto* tint = m_actor->AddComponent<ActorColor>();
        tint->AddColorPowerFactor(2.0f, 1.0f);
        EXPECT_FLOAT_EQ(Power(m_body), 2.0f) << "applied at once";
        EXPECT_FLOAT_EQ(m_body->GetMaterials()[1]->GetFloat("_power"), 0.0f) << "the second material has no power";
        EXPECT_FALSE(m_body->GetMaterials()[1]->HasProperty("_power"));
        Frames(c.framesHeld);
        EXPECT_FLOAT_EQ(Power(m_body), 2.0f);
        Frames(1);
        EXPECT_FLOAT_EQ(Power(m_body), 1.0f) << "back to the origin power";
        // Removed so that the next round starts with a fresh component and no second one writes to
        // the same materials.
        engine::DestroyNow(tint);
    }
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(ActorColorTest, APowerFactorWithoutTimeStaysUntilCleared) {
    auto* tint = m_actor->AddComponent<ActorColor>();
    // Zero and negative times both mean "no end". The 20 frames are 2.5 s, and only
    // ClearColorPowerFactor brings the power back.
    for (float time : {0.0f, -1.0f}) {
        tint->AddColorPowerFactor(3.0f, time);
        Frames(20);
        EXPECT_FLOAT_EQ(Power(m_body), 3.0f);
        tint->ClearColorPowerFactor();
        EXPECT_FLOAT_EQ(Power(m_body), 1.0f);
    }
    tint->SetOriginPower(1.5f);
    EXPECT_FLOAT_EQ(Power(m_body), 1.5f);
    // 0.25 s is two frames, so the power ends on the second and falls back to 1.5, not to the
    // default of 1.
    tint->AddColorPowerFactor(4.0f, 0.25f);
    Frames(2);
    EXPECT_FLOAT_EQ(Power(m_body), 1.5f) << "a timed power returns to the new origin";
}

TEST_F(ActorColorTest, ATimedAlphaFadesGraduallyAndReturnsToOpaque) {
    auto* tint = m_actor->AddComponent<ActorColor>();
    EXPECT_FLOAT_EQ(tint->GetActorAlpha(), 0.8f);
    // Arguments are target, fade time and total time. From 0.8 to 0.2 in 0.5 s, two frames give
    // 0.8 - 0.6 * 0.5 = 0.5 and three give 0.8 - 0.6 * 0.75 = 0.35. The fourth uses up the fade
    // without writing 0.2. The total of 2 s is the 16th frame: 2 + 1 + 1 + 11 + 1.
    tint->AddAlphaFactor(0.2f, 0.5f, 2.0f);
    EXPECT_FLOAT_EQ(Alpha(m_body), 0.8f) << "the change starts where the actor stands";
    Frames(2);
    EXPECT_NEAR(Alpha(m_body), 0.5f, 1e-5f);
    EXPECT_NEAR(Alpha(m_body, 1), 0.5f, 1e-5f) << "every material with the property";
    Frames(1);
    EXPECT_NEAR(Alpha(m_body), 0.35f, 1e-5f);
    Frames(1);
    EXPECT_NEAR(Alpha(m_body), 0.35f, 1e-5f) << "the frame the change runs out leaves the last value in place";
    Frames(11);
    EXPECT_NEAR(Alpha(m_body), 0.35f, 1e-5f);
    Frames(1);
    EXPECT_FLOAT_EQ(Alpha(m_body), 1.0f) << "after 2 s";

    tint->AddAlphaFactor(0.3f, 0.5f);
    EXPECT_FLOAT_EQ(Alpha(m_body), 0.3f) << "the two-number form applies at once";
    // Four frames are the full 0.5 s. The end value is opaque, not the 0.8 the actor had at first.
    Frames(4);
    EXPECT_FLOAT_EQ(Alpha(m_body), 1.0f);
    tint->AddAlphaFactor(0.1f, 10.0f);
    tint->ClearAlphaFactor();
    EXPECT_FLOAT_EQ(Alpha(m_body), 1.0f);
}

TEST_F(ActorColorTest, PauseFreezesColourPowerAndAlphaWhereTheyStand) {
    auto* tint = m_actor->AddComponent<ActorColor>();
    tint->AddColorFactor(kRed, 1, 1.0f, 1.0f, 0.0f);
    tint->AddColorPowerFactor(2.0f, 0.5f);
    tint->AddAlphaFactor(0.0f, 1.0f, 2.0f);
    Frames(3);
    tint->Pause();
    const Color shown = ShownColor();
    const float alpha = Alpha(m_body);
    const float life = tint->GetColorFactors().front().lifeTime;
    // Five seconds, longer than any of the three effects has left; the power alone had just 0.125
    // s to go. Had one clock kept running, its value would have changed.
    Frames(40);
    EXPECT_TRUE(Near(ShownColor(), shown));
    EXPECT_FLOAT_EQ(Alpha(m_body), alpha);
    EXPECT_FLOAT_EQ(Power(m_body), 2.0f);
    EXPECT_FLOAT_EQ(tint->GetColorFactors().front().lifeTime, life);
    tint->Resume();
    Frames(1);
    // One frame's worth only: the time spent paused is not made up for.
    EXPECT_NEAR(tint->GetColorFactors().front().lifeTime, life + kFrame, 1e-5f);
    EXPECT_LT(Alpha(m_body), alpha) << "the fade goes on";
}

// Clear differs from ClearColor: it ends the pause, sets alpha to 1 and power to the origin, but
// keeps the colour factors. Because red and green live on, the key counter must go on as well;
// starting again at 1 would give blue the key red still has.
TEST_F(ActorColorTest, ClearKeepsTheFactorsAndKeysKeepCounting) {
    auto* tint = m_actor->AddComponent<ActorColor>();
    EXPECT_EQ(tint->AddColorFactor(kRed, 1, 10, 0, 0), 1);
    EXPECT_EQ(tint->AddColorFactor(kGreen, 2, 10, 0, 0), 2);
    tint->SetOriginPower(1.25f);
    tint->AddColorPowerFactor(3.0f, 5.0f);
    tint->AddAlphaFactor(0.4f, 5.0f);
    tint->Pause();
    tint->Clear();
    EXPECT_FALSE(tint->IsPaused());
    EXPECT_EQ(tint->GetColorFactors().size(), 2u);
    EXPECT_FLOAT_EQ(Alpha(m_body), 1.0f);
    EXPECT_FLOAT_EQ(Power(m_body), 1.25f);
    EXPECT_EQ(tint->AddColorFactor(kBlue, 3, 10, 0, 0), 3) << "a key never names two live factors";
    tint->RemoveColorFactorByKey(1);
    ASSERT_EQ(tint->GetColorFactors().size(), 2u);
    EXPECT_EQ(tint->GetColorFactors().front().key, 2);
}

TEST_F(ActorColorTest, RenderersAreTakenAtCreation) {
    auto* tint = m_actor->AddComponent<ActorColor>();
    Renderer* late = Part("Late", {Mat({"_EffectColor"})});
    // Destroyed after the component took its renderers, so the refresh has to get past one that is
    // gone. ShownColor would read the weapon, so the checks use Effect.
    engine::DestroyNow(m_weapon->GetSceneObject());
    tint->AddColorFactor(kRed, 1, 10, 0, 0);
    Frames(1);
    EXPECT_TRUE(Near(Effect(m_body), kRed));
    EXPECT_TRUE(Near(Effect(late), {0.5f, 0.5f, 0.5f, 0.5f})) << "added after creation: not coloured";
}

TEST_F(ActorColorTest, DestroyingResetsAlphaAndPower) {
    auto* tint = m_actor->AddComponent<ActorColor>();
    tint->AddAlphaFactor(0.2f, 10.0f);
    tint->AddColorPowerFactor(5.0f, 10.0f);
    engine::DestroyNow(tint);
    EXPECT_FLOAT_EQ(Alpha(m_body), 1.0f);
    EXPECT_FLOAT_EQ(Power(m_body), 1.0f);
}

// Each of the three times is tried alone. Comparisons with NaN are false, so a factor with such a
// time might never count as past its end.
TEST_F(ActorColorTest, ANaNTimeIsRefused) {
    auto* tint = m_actor->AddComponent<ActorColor>();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_THROW(tint->AddColorFactor(kRed, 1, nan, 0, 0), std::invalid_argument);
    EXPECT_THROW(tint->AddColorFactor(kRed, 1, 0, nan, 0), std::invalid_argument);
    EXPECT_THROW(tint->AddColorFactor(kRed, 1, 0, 0, nan), std::invalid_argument);
    EXPECT_TRUE(tint->GetColorFactors().empty());
    EXPECT_EQ(tint->AddColorFactor(kRed, 1, 0, 0, 0), 1) << "a refused call takes no key";
}

// A translucent actor: two parts whose first materials carry a tint, and a part without one.
class TranslucentTest : public ActorColorTest {
protected:
    // The base set-up has to run first: it registers the types and creates m_actor, which Part
    // needs. The ghost is an object of its own, so its component does not reach Hero's parts.
    void SetUp() override {
        ActorColorTest::SetUp();
        m_ghost = SceneObject::Create("Ghost");
        m_front = Tinted("Front", {0.1f, 0.2f, 0.3f, 0.9f});
        m_back = Tinted("Back", {0.7f, 0.6f, 0.5f, 0.4f});
    }
    // Part hangs the object under m_actor, so it is moved to the ghost. The tinted material goes
    // in front, which leaves slot 0 with the tint, slot 1 with the effect colour and slot 2 with
    // neither.
    Renderer* Tinted(const char* name, engine::Vector4 tint) {
        Renderer* r = Part(name, {Mat({"_EffectColor"}), Mat({})});
        r->GetSceneObject()->GetTransform()->SetParent(m_ghost->GetTransform(), false);
        auto m = std::make_shared<Material>(std::string("Custom/Translucent"));
        m->SetVector("_TintColor", tint);
        m_shared.push_back(m);
        // A local copy, so the insert takes effect only through SetSharedMaterials below.
        auto slots = r->GetSharedMaterials();
        slots.insert(slots.begin(), engine::Ref<Material>(m.get()));
        r->SetSharedMaterials(slots);
        return r;
    }
    static engine::Vector4 Tint(Renderer* r) { return r->GetMaterial()->GetVector("_TintColor"); }

    SceneObject* m_ghost = nullptr;
    Renderer* m_front = nullptr;
    Renderer* m_back = nullptr;
};

TEST_F(TranslucentTest, ATimedAlphaFadesFromTheTintAndReturnsToTheAlphaReadAtTheCall) {
    auto* fade = m_ghost->AddComponent<ActorTranslucentColor>();
    // From 0.9 to 0.2 in 0.5 s, two frames are half the way: 0.9 - 0.7 * 0.5 = 0.55. The total of
    // 2 s ends on frame 16 (2 + 13 + 1), and alpha returns to the 0.9 read at this call, where
    // ActorColor would go to 1.
    fade->AddAlphaFactor(0.2f, 0.5f, 2.0f);
    EXPECT_NEAR(Tint(m_front).w, 0.9f, 1e-6f);
    Frames(2);
    EXPECT_NEAR(Tint(m_front).w, 0.55f, 1e-5f);
    // The tint read last (the front one's colour) goes to every tinted renderer.
    EXPECT_NEAR(Tint(m_back).x, 0.1f, 1e-6f);
    EXPECT_NEAR(Tint(m_back).w, 0.55f, 1e-5f);
    Frames(13);
    EXPECT_LT(Tint(m_front).w, 0.9f);
    Frames(1);
    EXPECT_NEAR(Tint(m_front).w, 0.9f, 1e-6f) << "after 2 s";
    EXPECT_NEAR(Tint(m_front).y, 0.2f, 1e-6f);
}

TEST_F(TranslucentTest, OnlyTheAlphaOperationsAct) {
    auto* fade = m_ghost->AddComponent<ActorTranslucentColor>();
    // Returns 0, which cannot be mistaken for a real key, as ActorColor counts from 1.
    EXPECT_EQ(fade->AddColorFactor(kRed, 1, 1, 1, 1), 0);
    fade->SetActorColor(kRed);
    fade->ClearColor();
    fade->AddColorPowerFactor(2.0f, 1.0f);
    fade->SetActorColorPower(2.0f);
    fade->SetOriginPower(2.0f);
    // The two-number form has no effect here, unlike the three-number form used in the test above.
    fade->AddAlphaFactor(0.1f, 1.0f);
    fade->RemoveColorFactorByKey(1);
    fade->RefleshCurrentColor();
    fade->RefleshCurrentColorPower();
    fade->ClearColorPowerFactor();
    Frames(2);
    EXPECT_TRUE(Near(Effect(m_front, 1), {0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_NEAR(Tint(m_front).w, 0.9f, 1e-6f);

    // The front part's alpha, although the back one has 0.4. Writing then gives both parts the
    // same value.
    EXPECT_FLOAT_EQ(fade->GetActorAlpha(), 0.9f);
    fade->SetActorAlpha(0.3f);
    EXPECT_NEAR(Tint(m_back).w, 0.3f, 1e-6f);
    EXPECT_FALSE(m_front->GetMaterials()[1]->HasProperty("_TintColor")) << "first material only";
}

TEST_F(TranslucentTest, ClearAndPause) {
    auto* fade = m_ghost->AddComponent<ActorTranslucentColor>();
    fade->AddAlphaFactor(0.0f, 1.0f, 5.0f);
    Frames(4);
    fade->Pause();
    const float held = Tint(m_front).w;
    Frames(10);
    EXPECT_FLOAT_EQ(Tint(m_front).w, held);
    // Clear ends the pause and also restores the alpha read when the fade began. ClearAlphaFactor
    // below restores it in the same way.
    fade->Clear();
    EXPECT_FALSE(fade->IsPaused());
    EXPECT_NEAR(Tint(m_front).w, 0.9f, 1e-6f);
    fade->AddAlphaFactor(0.0f, 1.0f, 5.0f);
    Frames(2);
    fade->ClearAlphaFactor();
    EXPECT_NEAR(Tint(m_front).w, 0.9f, 1e-6f);
}

TEST_F(TranslucentTest, AnAlphaWriteBeforeAnyReadKeepsTheActorsTintColour) {
    auto* fade = m_ghost->AddComponent<ActorTranslucentColor>();
    // The tint is one vector, so writing alpha means writing the colour too. The component has to
    // read the actor's tint first, or it would overwrite the colour with one it never took from
    // the actor.
    fade->SetActorAlpha(0.5f);
    EXPECT_NEAR(Tint(m_front).x, 0.1f, 1e-6f);
    EXPECT_NEAR(Tint(m_front).w, 0.5f, 1e-6f);
    SceneObject* other = SceneObject::Create("Other");
    Renderer* veil = Tinted("Veil", {0.3f, 0.2f, 0.1f, 0.6f});
    // Moved under Other before the component is added, so that the component covers it. The next
    // line adds and destroys it at once, with no alpha call between, so the colour must survive
    // even then.
    veil->GetSceneObject()->GetTransform()->SetParent(other->GetTransform(), false);
    engine::DestroyNow(other->AddComponent<ActorTranslucentColor>());
    EXPECT_NEAR(Tint(veil).x, 0.3f, 1e-6f) << "going away returns to alpha 1 but keeps the colour";
    EXPECT_NEAR(Tint(veil).w, 1.0f, 1e-6f);
}

TEST_F(TranslucentTest, AnActorWithoutTintReadsOpaqueAndIsLeftAlone) {
    auto* fade = m_actor->AddComponent<ActorTranslucentColor>();
    EXPECT_FLOAT_EQ(fade->GetActorAlpha(), 1.0f);
    fade->AddAlphaFactor(0.2f, 0.5f, 1.0f);
    // 1.25 s, past the whole 1 s of the factor, so both the fade and the return have had their
    // turn and neither may have added a tint property.
    Frames(10);
    EXPECT_FALSE(m_body->GetMaterial()->HasProperty("_TintColor"));
}

TEST(AnimatorController2DTest, RebuildKeepsKnownNamesInSkeletonOrder) {
    engine::Player player;
    auto* list = SceneObject::Create("Spine")->AddComponent<Battle_Actor::AnimatorController2D>();
    list->RebuildAnimators({"idle", "run"});
    list->animators[1].loopTime = true;
    // "run" is in both lists and keeps its loopTime, "idle" is dropped, and "attack" and "die" get
    // new records. The result follows the order of the new list.
    list->RebuildAnimators({"attack", "run", "die"});
    ASSERT_EQ(list->animators.size(), 3u);
    EXPECT_EQ(list->animators[0].name, "attack");
    EXPECT_FALSE(list->animators[0].loopTime);
    EXPECT_EQ(list->animators[1].name, "run");
    EXPECT_TRUE(list->animators[1].loopTime) << "a name still there keeps its record";
    EXPECT_EQ(list->animators[2].name, "die");
}

}  // namespace
