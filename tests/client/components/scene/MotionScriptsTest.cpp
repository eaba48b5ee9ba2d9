// Bobbing, billboards, fixed and spinning rotations, the idle spin and the animation-event receiver.

#include <nlohmann/json.hpp>

#include <cmath>
#include <vector>

#include "client/components/scene/BoatRandomMove.h"
#include "client/components/scene/FaceToCamara.h"
#include "client/components/scene/FixRotateX.h"
#include "client/components/scene/GetForward.h"
#include "client/components/scene/KeyFrameReceiver.h"
#include "client/components/scene/RotateThis.h"
#include "client/components/scene/RotateY.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/render/Camera.h"
#include "tests/client/components/scene/SceneFixture.h"

namespace scenetest {
namespace {

using MotionTest = SceneTest;

// The boat's local position and angles over forty frames at the given time scale.
std::vector<Vector3> BobUnder(engine::Player& player, float timeScale) {
    // Each run starts with a new boat, so both begin at the same point of the wave and can be
    // compared pose by pose. The scale set here outlasts the function; TearDown puts it back to 1.
    engine::Time::SetTimeScale(timeScale);
    SceneObject* boat = SceneObject::Create("Boat");
    boat->GetTransform()->SetLocalPosition({1, 2, 3});
    boat->GetTransform()->SetLocalEulerAngles({10, 30, 0});
    auto* bob = boat->AddComponent<BoatRandomMove>();
    bob->moveDisX = 0.05f;
    std::vector<Vector3> poses;
    for (int i = 0; i < 40; ++i) {  // five seconds: a whole wave
        player.Step(0.125);
        // Two entries per frame, the position at the even index and the angles at the odd one,
        // which is why the reader steps by two.
        poses.push_back(boat->GetTransform()->GetLocalPosition());
        poses.push_back(boat->GetTransform()->GetLocalEulerAngles());
    }
    engine::DestroyNow(boat);
    return poses;
}

TEST_F(MotionTest, ABoatBobsAtTheSameRateWhateverTheTimeScale) {
    const std::vector<Vector3> normal = BobUnder(m_player, 1.0f);
    const std::vector<Vector3> stopped = BobUnder(m_player, 0.0f);
    ASSERT_EQ(normal.size(), stopped.size());
    // Equal poses at scale 0 show that the bob does not follow scaled time. The checks after this
    // need only look at the normal run.
    for (std::size_t i = 0; i < normal.size(); ++i) EXPECT_TRUE(NearV(stopped[i], normal[i])) << i;
    // It heaves about its start and rolls about its start angles; the yaw stays.
    float lowest = 10, highest = -10;
    for (std::size_t i = 0; i < normal.size(); i += 2) {
        lowest = std::min(lowest, normal[i].y);
        highest = std::max(highest, normal[i].y);
        EXPECT_NEAR(normal[i].z, 3.0f, 1e-5f);
        EXPECT_NEAR(normal[i + 1].x, 10.0f, 1e-3f);
        EXPECT_NEAR(normal[i + 1].y, 30.0f, 1e-3f);
        // An angle of -3 may come back as 357, so the roll is folded to the nearest whole turn
        // before it is held against 3 degrees.
        EXPECT_LE(std::abs(std::remainder(normal[i + 1].z, 360.0f)), 3.0f + 1e-3f);
    }
    // The heave is 0.1 about the start height of 2. Samples every 0.125 s may miss the exact top,
    // so the peak need only pass 2.09, but it may not pass 2.1.
    EXPECT_LT(lowest, 2.0f);
    EXPECT_GT(highest, 2.09f);
    EXPECT_LE(highest, 2.1f + 1e-5f);
}

TEST_F(MotionTest, ABoatDriftingPastItsLoopDistanceStartsOver) {
    SceneObject* boat = SceneObject::Create("Raft");
    auto* bob = boat->AddComponent<BoatRandomMove>();
    // With a reach of 1 the x offset is the plain sine of the passed time and can be compared
    // directly with moveLoopDisX.
    bob->moveDisX = 1.0f;
    bob->moveLoopDisX = 0.5f;
    Frames(4);  // sin(0.5) = 0.479: not yet
    EXPECT_NEAR(boat->GetTransform()->GetLocalPosition().x, std::sin(0.5f), 1e-5f);
    Frames(1);  // sin(0.625) = 0.585: back to the start
    EXPECT_NEAR(boat->GetTransform()->GetLocalPosition().x, 0.0f, 1e-6f);
    // The clock goes back together with the position; otherwise the next frame would continue at
    // sin(0.75) = 0.68, past the distance again.
    EXPECT_EQ(bob->passedTime, 0.0f);
}

TEST_F(MotionTest, ABillboardFacesTheMainCameraOrTheOneItIsGiven) {
    SceneObject* cam = SceneObject::Create("Main Camera");
    cam->SetTag(engine::Camera::MainCameraTag);
    cam->AddComponent<engine::Camera>();
    cam->GetTransform()->SetPosition({0, 0, 10});
    SceneObject* other = SceneObject::Create("Side Camera");
    auto* side = other->AddComponent<engine::Camera>();
    other->GetTransform()->SetPosition({10, 0, 0});

    // The sign has no camera set and must find the one tagged as main, while the flag must keep to
    // the side camera it is given. The third object stands exactly on that camera, where there is
    // no direction to turn to.
    SceneObject* sign = SceneObject::Create("Sign");
    sign->AddComponent<FaceToCamara>();
    SceneObject* flag = SceneObject::Create("Flag");
    flag->AddComponent<FaceToCamara>()->_camera = side;
    SceneObject* stuck = SceneObject::Create("Stuck");
    stuck->GetTransform()->SetPosition({10, 0, 0});
    stuck->GetTransform()->SetEulerAngles({0, 45, 0});
    stuck->AddComponent<FaceToCamara>()->_camera = side;
    Frames(1);
    EXPECT_TRUE(NearV(sign->GetTransform()->GetForward(), {0, 0, 1}));
    EXPECT_TRUE(NearV(flag->GetTransform()->GetForward(), {1, 0, 0}));
    EXPECT_TRUE(SameRotation(stuck->GetTransform()->GetRotation(), Quaternion::Euler(0, 45, 0)))
        << "a camera at the object's own position leaves it as it is";

    flag->GetComponent<FaceToCamara>()->Pause();
    // From here a running flag would look straight up, so an unchanged forward proves the pause.
    other->GetTransform()->SetPosition({0, 10, 0});
    Frames(1);
    EXPECT_TRUE(NearV(flag->GetTransform()->GetForward(), {1, 0, 0})) << "paused";
    // The flag is still paused, so it is the stuck object whose script meets the destroyed camera.
    engine::DestroyNow(other);
    Frames(1);  // no camera: nothing, no error
    EXPECT_EQ(m_log.Count(engine::LogType::Error), 0u);
}

TEST_F(MotionTest, FixRotateXHoldsTheWorldRotationAtIdentity) {
    SceneObject* parent = SceneObject::Create("Turret");
    // Without the script the label would take on this rotation from its parent.
    parent->GetTransform()->SetEulerAngles({0, 90, 30});
    SceneObject* child = SceneObject::Create("Label");
    child->GetTransform()->SetParent(parent->GetTransform(), false);
    child->AddComponent<FixRotateX>();
    Frames(1);
    EXPECT_TRUE(SameRotation(child->GetTransform()->GetRotation(), Quaternion::identity));
}

TEST_F(MotionTest, GetForwardDoesNothingOutsideTheEditor) {
    SceneObject* probe = SceneObject::Create("Probe");
    // Turned, so that a script that did run would store something other than the zero vector.
    probe->GetTransform()->SetEulerAngles({0, 90, 0});
    auto* forward = probe->AddComponent<GetForward>();
    Frames(2);
    EXPECT_EQ(forward->forward, Vector3(0, 0, 0));
}

TEST_F(MotionTest, RotateThisSpinsAfterItsDelayAboutItsOwnOrTheWorldAxes) {
    struct Case {
        bool local;
    };
    for (const Case c : {Case{true}, Case{false}}) {
        SCOPED_TRACE(c.local ? "own axes" : "world axes");
        SceneObject* prop = SceneObject::Create("Prop");
        // The start yaw makes the two cases differ: from identity, start * turn and turn * start
        // would be the same. The turn multiplied on the right spins about the prop's own x axis,
        // on the left about the world's.
        const Quaternion start = Quaternion::Euler(0, 90, 0);
        prop->GetTransform()->SetRotation(start);
        auto* spin = prop->AddComponent<RotateThis>();
        spin->delay = 0.25f;
        spin->local = c.local;
        Frames(1);
        EXPECT_TRUE(SameRotation(prop->GetTransform()->GetRotation(), start)) << "still within the delay";
        Frames(4);  // the delay is over from the second frame: 4 frames of 0.125 s at 90 degrees per second
        const Quaternion turn = Quaternion::AngleAxis(45.0f, {1, 0, 0});
        EXPECT_TRUE(SameRotation(prop->GetTransform()->GetRotation(), c.local ? start * turn : turn * start));
        // Unpaused, the next two frames would add 22.5 degrees.
        spin->Pause();
        Frames(2);
        EXPECT_TRUE(SameRotation(prop->GetTransform()->GetRotation(), c.local ? start * turn : turn * start));
        engine::DestroyNow(prop);
    }
}

// Both states loop a clip of one second. The events sit in idle at 0.1 and 0.2 s, so the three
// frames of the receiver test, 0.375 s, fire each of them once.
constexpr const char* kController = R"({
  "clips": [{"name": "idle", "length": 1}, {"name": "run", "length": 1}],
  "layers": [{"name": "Base Layer", "defaultState": "idle", "states": [
      {"name": "idle", "loop": true,
       "events": [{"time": 0.1, "function": "OnSkillKeyFrame", "argument": 3}, {"time": 0.2, "function": "OnPrepareDone"}]},
      {"name": "run", "loop": true}]}]
})";

engine::Animator* Actor(const char* name) {
    SceneObject* o = SceneObject::Create(name);
    auto* animator = o->AddComponent<engine::Animator>();
    animator->SetController(engine::AnimatorController::FromJson(nlohmann::json::parse(kController), "actor"));
    return animator;
}

TEST_F(MotionTest, RotateYSpinsOnlyInTheIdleState) {
    engine::Animator* animator = Actor("Hero");
    SceneObject* wheel = SceneObject::Create("Wheel");
    // Parented before the component is added, because RotateY already looks for its state machine
    // at that point.
    wheel->GetTransform()->SetParent(animator->GetTransform(), false);
    auto* spin = wheel->AddComponent<RotateY>();
    ASSERT_EQ(spin->m_animator.Get(), animator) << "the nearest parent's state machine";
    Frames(8);
    // Eight frames are one second, which at the default speed is 45 degrees, turned negatively
    // about the local z axis.
    EXPECT_TRUE(SameRotation(wheel->GetTransform()->GetLocalRotation(), Quaternion::Euler(0, 0, -45)));

    animator->Play("run");
    Frames(1);  // the request applies after this frame's scripts
    // Taken only after that frame, since the scripts still saw idle in it and the wheel turned
    // once more.
    const Quaternion before = wheel->GetTransform()->GetLocalRotation();
    Frames(8);
    EXPECT_TRUE(SameRotation(wheel->GetTransform()->GetLocalRotation(), before, 1e-4f)) << "no spin outside idle";

    animator->Play("idle");
    Frames(1);
    // The idle state is playing again by now, so isPause alone holds the wheel.
    spin->isPause = true;
    const Quaternion paused = wheel->GetTransform()->GetLocalRotation();
    Frames(4);
    EXPECT_TRUE(SameRotation(wheel->GetTransform()->GetLocalRotation(), paused, 1e-4f));
}

TEST_F(MotionTest, RotateYWithoutStateMachineStaysStill) {
    SceneObject* o = SceneObject::Create("Loose");
    auto* spin = o->AddComponent<RotateY>();
    Frames(4);
    EXPECT_TRUE(SameRotation(o->GetTransform()->GetRotation(), Quaternion::identity));
    engine::Animator* animator = Actor("Late");
    o->GetTransform()->SetParent(animator->GetTransform(), false);
    // Switching off and on makes the component search the parents it has gained since it was
    // added.
    spin->SetEnabled(false);
    EXPECT_EQ(spin->m_animator.Get(), nullptr) << "dropped when disabled";
    spin->SetEnabled(true);
    EXPECT_EQ(spin->m_animator.Get(), animator) << "looked up again when enabled";
}

TEST_F(MotionTest, AnimationEventsFindTheKeyFrameReceiver) {
    engine::Animator* with = Actor("WithReceiver");
    with->GetSceneObject()->AddComponent<KeyFrameReceiver>();
    Actor("WithoutReceiver");
    Frames(3);
    // Both actors play the same clip, so the two warnings for the one without a receiver show that
    // zero here means delivery and not silence.
    EXPECT_EQ(m_log.Count(engine::LogType::Warning, "WithReceiver'"), 0u);
    EXPECT_EQ(m_log.Count(engine::LogType::Warning, "has no receiver"), 2u) << "the other actor's two events";
    const auto& fired = with->GetFiredEvents();
    ASSERT_EQ(fired.size(), 2u);
    EXPECT_EQ(fired[0].function, "OnSkillKeyFrame");
    EXPECT_EQ(fired[0].argument, "3");
    EXPECT_EQ(fired[1].function, "OnPrepareDone");
}

}  // namespace
}  // namespace scenetest
