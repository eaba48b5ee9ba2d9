// Trigger volumes that act once, and the butterflies they set loose, through the physics step.

#include <cmath>

#include "client/components/scene/ButterFlyController.h"
#include "client/components/scene/TriggerVolume.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Random.h"
#include "tests/client/components/scene/SceneFixture.h"

namespace scenetest {
namespace {

using velko::ButterFlyController;

// Fixture whose helpers put a static trigger box at the origin and kinematic bodies at x = 10. The
// tests move bodies between frames, and a trigger reacts when the next Frames call runs the
// physics step.
class TriggerTest : public SceneTest {
protected:
    // A static trigger box of size 2 at the origin.
    static SceneObject* Zone(const char* name) {
        SceneObject* zone = SceneObject::Create(name);
        auto* box = zone->AddComponent<engine::BoxCollider>();
        box->SetSize({2, 2, 2});
        box->SetIsTrigger(true);
        return zone;
    }
    // A kinematic body far from the zone.
    static SceneObject* Walker(const char* name) {
        SceneObject* o = SceneObject::Create(name);
        o->GetTransform()->SetPosition({10, 0, 0});
        o->AddComponent<engine::BoxCollider>();
        o->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        return o;
    }
    // The zone's box reaches from -1 to 1 on each axis, so x = 0.5 puts the body's centre inside
    // it.
    static void Enter(SceneObject* walker) { walker->GetTransform()->SetPosition({0.5f, 0, 0}); }
};

TEST_F(TriggerTest, TwoCollidersInOneStepSetEachButterflyLooseOnce) {
    SceneObject* zone = Zone("Meadow");
    auto* trigger = zone->AddComponent<velko::ButterFlyTrigger>();
    SceneObject* flyA = SceneObject::Create("FlyA");
    SceneObject* flyB = SceneObject::Create("FlyB");
    flyB->SetActive(false);
    trigger->butterFly = {flyA, flyB};
    // Taken before the trigger fires, because the trigger destroys the zone's object and the plain
    // pointer would then dangle.
    engine::Ref<SceneObject> zoneRef = zone;
    SceneObject* first = Walker("First");
    SceneObject* second = Walker("Second");
    Frames(2);
    EXPECT_EQ(flyA->GetComponent<ButterFlyController>(), nullptr);
    // Both bodies move in before a single Frames call, so two entries fall into the same step. If
    // the second were acted on too, the counts below would be 2.
    Enter(first);
    Enter(second);
    Frames(1);
    EXPECT_EQ(flyA->GetComponents<ButterFlyController>().size(), 1u);
    EXPECT_EQ(flyB->GetComponents<ButterFlyController>().size(), 1u) << "inactive objects get one too";
    EXPECT_TRUE(zoneRef.IsNull()) << "the trigger ends its own object";
    // Leaving and coming back makes a fresh entry, which would add a second controller if the
    // trigger were still alive.
    second->GetTransform()->SetPosition({10, 0, 0});
    Frames(1);
    Enter(second);
    Frames(2);
    EXPECT_EQ(flyA->GetComponents<ButterFlyController>().size(), 1u);
}

TEST_F(TriggerTest, HideAndShowTriggersBothDeactivateTheirTargetsOnce) {
    struct Case {
        bool show;
    };
    for (const Case c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.show ? "ShowTrigger" : "HideTrigger");
        SceneObject* zone = Zone("Gate");
        SceneObject* tree = SceneObject::Create("Tree");
        SceneObject* rock = SceneObject::Create("Rock");
        engine::Ref<SceneObject> gone = SceneObject::Create("Gone");
        if (c.show)
            zone->AddComponent<velko::ShowTrigger>()->showTargetList = {tree, rock, gone.Get()};
        else
            zone->AddComponent<velko::HideTrigger>()->hideTargetList = {tree, rock, gone.Get()};
        engine::DestroyNow(gone.Get());  // a target destroyed since is skipped
        engine::Ref<SceneObject> zoneRef = zone;
        SceneObject* walker = Walker("Walker");
        Frames(1);
        EXPECT_TRUE(tree->IsActiveSelf());
        Enter(walker);
        Frames(1);
        EXPECT_FALSE(tree->IsActiveSelf());
        EXPECT_FALSE(rock->IsActiveSelf());
        EXPECT_TRUE(zoneRef.IsNull());
        // Switched on by hand so that a surviving trigger would show itself by switching the tree
        // off at the second entry.
        tree->SetActive(true);
        walker->GetTransform()->SetPosition({10, 0, 0});
        Frames(1);
        Enter(walker);
        Frames(1);
        EXPECT_TRUE(tree->IsActiveSelf()) << "the trigger is gone";
        // The walker still stands at x = 0.5, where the next case builds its zone, so it has to go
        // before the loop repeats.
        engine::DestroyNow(walker);
    }
    // Covers both cases, including the destroyed entry in the target list: skipping it must not
    // log an error.
    EXPECT_EQ(m_log.Count(engine::LogType::Error), 0u);
}

TEST_F(TriggerTest, AButterflyFliesBackwardsWithAJitterAndEndsAfterItsTime) {
    // A fixed seed makes the random angles and jitter the same on each run.
    engine::Random::InitState(7);
    SceneObject* fly = SceneObject::Create("Fly");
    fly->GetTransform()->SetPosition({0, 5, 0});
    auto* controller = fly->AddComponent<ButterFlyController>();
    controller->destroyTime = 2.0f;
    engine::Ref<SceneObject> flyRef = fly;
    Frames(1);
    const Vector3 euler = fly->GetTransform()->GetLocalEulerAngles();
    EXPECT_GE(euler.x, -1e-3f);
    EXPECT_LE(euler.x, 29.0f + 1e-3f);
    EXPECT_GE(euler.y, 90.0f - 1e-3f);
    EXPECT_LE(euler.y, 269.0f + 1e-3f);
    EXPECT_NEAR(euler.x, std::round(euler.x), 1e-3f) << "whole degrees";
    EXPECT_NEAR(euler.y, std::round(euler.y), 1e-3f);
    for (int i = 0; i < 8; ++i) {
        const Vector3 before = fly->GetTransform()->GetPosition();
        // Read before the step, since the frame moves the butterfly by 2 units per second against
        // its forward direction. x and z must match this, while y may differ by up to 0.15, the
        // jitter.
        const Vector3 back = fly->GetTransform()->GetForward() * (-2.0f * static_cast<float>(kFrame));
        Frames(1);
        // Once the butterfly has ended, fly dangles and must not be read.
        if (flyRef.IsNull()) break;
        const Vector3 moved = fly->GetTransform()->GetPosition() - before;
        EXPECT_NEAR(moved.x, back.x, 1e-4f);
        EXPECT_NEAR(moved.z, back.z, 1e-4f);
        EXPECT_LE(std::abs(moved.y - back.y), 0.15f + 1e-4f);
    }
    // With the 8 frames of the loop this makes 15 after the first frame. The next one ends the
    // butterfly.
    Frames(7);
    EXPECT_FALSE(flyRef.IsNull()) << "2 s after its first frame it is still there";
    Frames(1);
    EXPECT_TRUE(flyRef.IsNull());
}

}  // namespace
}  // namespace scenetest
