/*
 * Checks when afterimages of a mesh are spawned, how they fade and who ends them.
 * ApplyGhostingEffect puts a GhostingEffect on the object, which then creates Ghosting objects at
 * a fixed interval, each with its own material copy. A ghost is a child of the character but keeps
 * the world position it was made at, and it can outlive its effect, though not the character. The
 * tests count frames of 0.125 s, so an interval of 1 s is eight frames and a life of 2 s is
 * sixteen fade steps.
 */
#include <gtest/gtest.h>

#include "client/effects/GhostingEffect.h"
#include "engine/render/LineRenderer.h"
#include "engine/runtime/Time.h"
#include "tests/client/effects/CameraEffectsFixture.h"

namespace effectstest {
namespace {

using engine::Color;
using velko::Ghosting;
using velko::GhostingEffect;

const Color kBackground{0.2f, 0.4f, 0.6f, 1.0f};

class Afterimages : public CameraEffectsTest {
protected:
    // A character with a mesh filter, moving 0.5 along x every frame.
    engine::SceneObject* Character() {
        engine::SceneObject* o = engine::SceneObject::Create("Hero");
        o->AddComponent<engine::MeshFilter>()->SetSharedMesh(Quad(1.0f));
        o->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(ColorMaterial({1, 1, 1, 1}));
        o->GetTransform()->SetPosition({-2.0f, 0.0f, 5.0f});
        return o;
    }
    // Moves before it steps, so the effect finds the object at a new position in each frame.
    void MovingFrames(engine::SceneObject* hero, int n) {
        for (int i = 0; i < n; ++i) {
            hero->GetTransform()->Translate({0.05f, 0.0f, 0.0f}, engine::Space::World);
            Frame();
        }
    }
    // Counts across the whole scene, so ghosts whose effect has already ended are included.
    static int Ghosts() { return static_cast<int>(engine::SceneObject::FindObjectsOfType<Ghosting>().size()); }
    GhostingEffect* EffectOf(engine::SceneObject* o) { return o->GetComponent<GhostingEffect>(); }
};

TEST_F(Afterimages, GhostsComeAtOnceThenEveryIntervalAndTheCapRecyclesTheOldest) {
    struct Case {
        float life;
        int cap, cameras;
        // Live ghosts after frames 1, 8, 9, 17, 18, 25, 33 (0.125 s each) and whether the effect lives after 25.
        std::vector<int> alive;
        bool effectAfter25;
    };
    // Ghosts are made in frames 1, 9, 17, 25 and 33. With a life of 2 s the first is still there
    // in frame 17 and gone in 18, hence 3 and then 2. Three cameras give the same counts as one,
    // so spawning goes by frame and not by camera. At cap 3 no fourth ghost is added in frame 25
    // and the effect is gone, while three ghosts live on. Cap 0 sets no limit: five by frame 33.
    const Case cases[] = {
        {2.0f, 5, 1, {1, 1, 2, 3, 2, 3, 3}, true},
        {2.0f, 5, 3, {1, 1, 2, 3, 2, 3, 3}, true},
        {10.0f, 3, 1, {1, 1, 2, 3, 3, 3, 3}, false},
        {10.0f, 0, 1, {1, 1, 2, 3, 3, 4, 5}, true},
    };
    for (const Case& c : cases) {
        std::vector<engine::Camera*> extra;
        for (int i = 1; i < c.cameras; ++i) extra.push_back(NewCamera("Extra", nullptr, kBackground));
        engine::SceneObject* hero = Character();
        GhostingEffect::ApplyGhostingEffect(hero, NewMaterial("Hidden/Ghost"), c.life, 1.0f, c.cap, {1, 0, 0, 0.7f});
        // Held as a Ref because the effect may end inside the loop below, as the row with cap 3
        // expects.
        const engine::Ref<GhostingEffect> effect(EffectOf(hero));
        ASSERT_TRUE(effect);
        const int checkpoints[] = {1, 8, 9, 17, 18, 25, 33};
        int frame = 0;
        for (std::size_t i = 0; i < std::size(checkpoints); ++i) {
            // Checkpoints are absolute frame numbers, so only the difference from the last one is
            // stepped.
            MovingFrames(hero, checkpoints[i] - frame);
            frame = checkpoints[i];
            EXPECT_EQ(Ghosts(), c.alive[i]) << "life " << c.life << " cap " << c.cap << " cameras " << c.cameras
                                            << " frame " << frame;
            if (frame == 25) {
                EXPECT_EQ(static_cast<bool>(effect), c.effectAfter25) << c.cap;
            }
        }
        engine::DestroyNow(hero);
        // The extra cameras go too, so that the next case starts with the main camera alone.
        for (engine::Camera* cam : extra) engine::DestroyNow(cam->GetSceneObject());
        EXPECT_EQ(Ghosts(), 0) << "ghosts are children of the character";
    }
}

TEST_F(Afterimages, AGhostStaysTintedWhereItWasMadeAndFadesWithItsOwnCopy) {
    engine::SceneObject* hero = Character();
    engine::Material* mat = NewMaterial("Hidden/Ghost");
    GhostingEffect::ApplyGhostingEffect(hero, mat, 2.0f, 1.0f, 5, {1, 0, 0, 0.7f});
    // Taken before the character moves: this is the pixel where the first ghost has to stay.
    const engine::Vector3 start = m_main->WorldToScreenPoint(hero->GetTransform()->GetPosition());
    Frame();
    // Moves the character away so that the ghost is seen against the bare background.
    hero->GetTransform()->SetPosition({2.0f, 0.0f, 5.0f});
    Frame();
    // The tint covers 0.7 and the background keeps 0.3: (0.76, 0.12, 0.18).
    const Color want{0.7f + 0.3f * kBackground.r, 0.3f * kBackground.g, 0.3f * kBackground.b, 1};
    EXPECT_TRUE(Near(Screen(static_cast<int>(start.x), static_cast<int>(start.y)), want));
    Ghosting* ghost = engine::SceneObject::FindObjectOfType<Ghosting>();
    ASSERT_NE(ghost, nullptr);
    EXPECT_NE(ghost->GetMaterial(), mat);
    // One place ahead of ordinary geometry in the queue, so a ghost is drawn before the character.
    EXPECT_EQ(ghost->GetMaterial()->GetRenderQueue(), engine::RenderQueue::Geometry - 1);
    Frames(8);
    // Ten frames have run but only eight fade steps are expected, because the frame that makes a
    // ghost and the one after it do not age it: 1 - 1/2 = 0.5.
    EXPECT_NEAR(ghost->GetMaterial()->GetFloat("_Alpha"), 1.0f - 8.0f * 0.125f / 2.0f, 1e-5f);
    EXPECT_EQ(engine::SceneObject::FindObjectsOfType<Ghosting>().size(), 2u);
    const auto ghosts = EffectOf(hero)->GetGhostings();
    ASSERT_EQ(ghosts.size(), 2u);
    EXPECT_NE(ghosts[0]->GetMaterial(), ghosts[1]->GetMaterial()) << "each ghost fades on its own";
}

TEST_F(Afterimages, StoppingLeavesTheGhostsFadingAndNothingOutlivesThem) {
    engine::SceneObject* hero = Character();
    engine::Material* mat = NewMaterial("Hidden/Ghost");
    GhostingEffect::ApplyGhostingEffect(hero, mat, 2.0f, 1.0f, 5, {1, 0, 0, 0.7f});
    // Nine frames are the fewest that give two ghosts, from frames 1 and 9.
    MovingFrames(hero, 9);
    // Refs to the copies, to see them destroyed after their ghosts are gone.
    std::vector<engine::Ref<engine::Material>> copies;
    for (Ghosting* g : EffectOf(hero)->GetGhostings()) copies.emplace_back(g->GetMaterial());
    ASSERT_EQ(copies.size(), 2u);
    EffectOf(hero)->Stop();
    MovingFrames(hero, 1);
    EXPECT_EQ(EffectOf(hero), nullptr);
    EXPECT_EQ(Ghosts(), 2);
    // The younger ghost, made in frame 9, runs out in frame 26; these frames go on to frame 30.
    MovingFrames(hero, 20);
    EXPECT_EQ(Ghosts(), 0);
    for (const auto& c : copies) EXPECT_FALSE(c);
    EXPECT_TRUE(engine::Ref<engine::Material>(mat)) << "the caller's material stays";
}

TEST_F(Afterimages, TimeScaleZeroStopsTheTrailUnlessItIgnoresTimeScale) {
    for (bool ignore : {true, false}) {
        engine::SceneObject* hero = Character();
        GhostingEffect::ApplyGhostingEffect(hero, NewMaterial("Hidden/Ghost"), 2.0f, 1.0f, 5, {1, 0, 0, 0.7f}, 1000.0f,
                                            ignore);
        MovingFrames(hero, 1);
        engine::Time::SetTimeScale(0.0f);
        // Eight frames are one interval of real time: the effect that ignores the time scale adds
        // a second ghost, and the other stays at one whose life has not begun to run down.
        MovingFrames(hero, 8);
        EXPECT_EQ(Ghosts(), ignore ? 2 : 1) << ignore;
        if (!ignore) {
            EXPECT_FLOAT_EQ(engine::SceneObject::FindObjectOfType<Ghosting>()->GetLeftLife(), 2.0f);
        }
        // The time scale is global, so it is put back before the next case.
        engine::Time::SetTimeScale(1.0f);
        engine::DestroyNow(hero);
    }
}

TEST_F(Afterimages, OnlyMeshRenderersGetAnEffectAndEmptyCallsDoNothing) {
    engine::SceneObject* hero = Character();
    engine::SceneObject* line = engine::SceneObject::Create("Line");
    line->AddComponent<engine::LineRenderer>();
    line->GetTransform()->SetParent(hero->GetTransform(), false);
    // An inactive child that does have a mesh, so being inactive is the reason it gets no effect.
    engine::SceneObject* hidden = Character();
    hidden->GetTransform()->SetParent(hero->GetTransform(), false);
    hidden->SetActive(false);
    engine::Material* mat = NewMaterial("Hidden/Ghost");
    GhostingEffect::ApplyGhostingEffect(hero, mat, 2.0f, 1.0f, 5, {1, 0, 0, 0.7f});
    GhostingEffect::ApplyGhostingEffect(hero, mat, 2.0f, 1.0f, 5, {1, 0, 0, 0.7f});
    EXPECT_EQ(hero->GetComponents<GhostingEffect>().size(), 2u) << "a second, independent effect";
    EXPECT_EQ(line->GetComponent<GhostingEffect>(), nullptr);
    EXPECT_EQ(hidden->GetComponent<GhostingEffect>(), nullptr);
    GhostingEffect::ApplyGhostingEffect(nullptr, mat, 2.0f, 1.0f, 5, {});
    GhostingEffect::ApplyGhostingEffect(std::vector<engine::Ref<engine::SceneObject>>{}, mat, 2.0f, 1.0f, 5, {});
    // The line has no effect of its own and the material is null, so this must add nothing.
    GhostingEffect::ApplyGhostingEffect(line, nullptr, 2.0f, 1.0f, 5, {});
    Frame();
    // One ghost from each of the two effects on the character, and none from the empty calls.
    EXPECT_EQ(Ghosts(), 2);
}

}  // namespace
}  // namespace effectstest
