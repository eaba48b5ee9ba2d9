/*
 * Drives the physics engine through its public components and checks what comes back from ray and
 * sphere queries, body motion, trigger callbacks, layer names and settings. The fixture owns a
 * player and a log capture; a typical test builds objects with the static helpers, advances time
 * with Steps, then reads transforms, velocities or recorded events. Settings, gravity and the mesh
 * bounds lookup are global state, so tests that change them rely on a reset or on a new player
 * taking gravity from the settings again. Queries can run without a step, while motion and trigger
 * events need one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <limits>
#include <string>
#include <vector>

#include "engine/base/Debug.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Settings.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace {

using engine::BoxCollider;
using engine::Collider;
using engine::ForceMode;
using engine::LayerMask;
using engine::Physics;
using engine::PlaneCollider;
using engine::Quaternion;
using engine::RaycastHit;
using engine::Rigidbody;
using engine::SceneObject;
using engine::SphereCollider;
using engine::Vector3;

// Length in seconds of one fixed step. Passing exactly this to the player makes one frame equal
// one physics step, which the event counts in the trigger tests depend on.
constexpr float kStep = 0.02f;
// A layer index, not a mask: it matches the key "8" in SetUp, and a mask needs 1 << 8, which is
// 256.
constexpr int kGround = 8;

// Records the trigger callbacks its object receives, as "enter Other" etc.
class TriggerLog : public engine::Behaviour {
public:
    void OnTriggerEnter(Collider* other) override { Add("enter", other); }
    void OnTriggerStay(Collider* other) override { Add("stay", other); }
    void OnTriggerExit(Collider* other) override { Add("exit", other); }
    std::vector<std::string> events;

private:
    // Builds entries such as "enter Mover". The name is copied into the string during the
    // callback, so the list can still be compared after the other object has been destroyed.
    void Add(const char* what, Collider* other) { events.push_back(std::string(what) + " " + other->GetSceneObject()->GetName()); }
};

class PhysicsTest : public ::testing::Test {
protected:
    // Runs after the members are constructed, so the player already exists when these settings
    // replace the current ones.
    void SetUp() override {
        engine::Settings::SetCurrent(engine::Settings::Parse(R"({"layers": {"8": "Ground"}})", "physics.json"));
        // Called again for each fixture test in the same process, so registering has to tolerate
        // repetition.
        engine::RegisterPhysicsTypes();
    }
    // Runs before the members are destroyed, so the player shuts down under default settings and
    // the "Ground" layer does not carry over into the next test.
    void TearDown() override { engine::Settings::SetCurrent(engine::Settings()); }

    // Runs n frames of one fixed step each, so Steps(25) is half a second of simulated time.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) m_player.Step(kStep);
    }
    // A static plane through the origin facing up: its surface is at y = 0, and it is hit from
    // above only.
    static SceneObject* Ground() {
        SceneObject* g = SceneObject::Create("Ground");
        g->SetLayer(kGround);
        g->AddComponent<PlaneCollider>();
        return g;
    }
    // The size is the full edge length, so the default box reaches 0.5 from its centre. Without a
    // Rigidbody it stays a static collider.
    static SceneObject* Box(const char* name, Vector3 at, Vector3 size = Vector3::one) {
        SceneObject* o = SceneObject::Create(name);
        o->GetTransform()->SetPosition(at);
        o->AddComponent<BoxCollider>()->SetSize(size);
        return o;
    }
    // A unit box with a body of default mass 1, so an impulse of 8 reads back directly as a speed
    // of 8.
    static Rigidbody* Body(const char* name, Vector3 at, bool gravity = true) {
        Rigidbody* b = Box(name, at)->AddComponent<Rigidbody>();
        b->SetUseGravity(gravity);
        return b;
    }
    // Compares each axis on its own with an absolute tolerance, so a failure shows which component
    // is off.
    static void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
        EXPECT_NEAR(actual.x, expected.x, tolerance);
        EXPECT_NEAR(actual.y, expected.y, tolerance);
        EXPECT_NEAR(actual.z, expected.z, tolerance);
    }

    // Declared before the player, so it is constructed first and destroyed last, and it exists for
    // the player's whole lifetime.
    engine::LogCapture m_log;
    engine::Player m_player;
};

TEST_F(PhysicsTest, RayDownOntoAPlaneHitsOnlyWhenItsLayerIsInTheMask) {
    SceneObject* ground = Ground();
    struct Case {
        int mask;
        bool hits;
    };
    // The cases cover the named layer alone, the default mask, every layer with bit 8 cleared, and
    // no layer at all. Only the first two contain the bit 256 that the ground needs.
    for (const Case c : {Case{LayerMask::GetMask({"Ground"}), true}, Case{Physics::DefaultRaycastLayers, true},
                         Case{Physics::AllLayers & ~(1 << kGround), false}, Case{0, false}}) {
        SCOPED_TRACE(c.mask);
        RaycastHit hit;
        ASSERT_EQ(Physics::Raycast({1.5f, 5.0f, -2.0f}, Vector3::down, &hit, Physics::Infinity, c.mask), c.hits);
        // A miss has no hit data worth checking, so those cases end here.
        if (!c.hits) continue;
        ExpectNear(hit.point, {1.5f, 0.0f, -2.0f});
        ExpectNear(hit.normal, Vector3::up);
        EXPECT_NEAR(hit.distance, 5.0f, 1e-4f);
        EXPECT_EQ(hit.GetSceneObject(), ground);
        EXPECT_EQ(hit.GetCollider(), ground->GetComponent<PlaneCollider>());
    }
    // The plane is 5 units below the origin of the ray, so a limit of 4.9 stops just short of it.
    // A null hit pointer is allowed when only the yes or no matters.
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, Vector3::down, nullptr, 4.9f)) << "beyond the distance";
    EXPECT_FALSE(Physics::Raycast({0, -1, 0}, Vector3::down)) << "from below the plane";
}

TEST_F(PhysicsTest, RaycastTakesTheClosestHitAndRaycastAllEveryOneNearestFirst) {
    Ground();
    SceneObject* box = Box("Crate", {0, 1, 0}, {2, 2, 2});
    box->GetTransform()->SetRotation(Quaternion::Euler(0, 45, 0));
    SceneObject* ball = SceneObject::Create("Ball");
    ball->GetTransform()->SetPosition({0, 4, 0});
    ball->AddComponent<SphereCollider>()->SetRadius(0.5f);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down, &hit));
    EXPECT_EQ(hit.GetSceneObject(), ball);
    // The ball's top is at 4 + 0.5 = 4.5, which is 5.5 below the ray's origin. The box top follows
    // at y = 2 and the plane at y = 0, giving the order expected from RaycastAll.
    EXPECT_NEAR(hit.distance, 5.5f, 1e-4f);

    const auto all = Physics::RaycastAll({0, 10, 0}, Vector3::down);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].GetSceneObject(), ball);
    EXPECT_EQ(all[1].GetSceneObject(), box);
    ExpectNear(all[1].point, {0, 2, 0});
    EXPECT_EQ(all[2].GetSceneObject()->GetName(), "Ground");

    // A sideways ray meets the rotated box on a diagonal face.
    ASSERT_TRUE(Physics::Raycast({-5, 1, 0}, Vector3::right, &hit));
    // Half the box's diagonal is the square root of 2, about 1.414, and the turn by 45 degrees
    // puts a vertical edge there on the x axis. The ray at z = 0 meets that edge, and the expected
    // normal belongs to the face turned towards -x and -z.
    EXPECT_NEAR(hit.point.x, -std::sqrt(2.0f), 1e-4f);
    ExpectNear(hit.normal, Vector3(-1, 0, -1).normalized());
}

TEST_F(PhysicsTest, BodiesFallUnderGravityOnlyWhenItIsOn) {
    struct Case {
        bool useGravity;
        Vector3 gravity;
        bool falls;
    };
    for (const Case c : {Case{true, {0, -9.81f, 0}, true}, Case{false, {0, -9.81f, 0}, false},
                         Case{true, Vector3::zero, false}}) {
        SCOPED_TRACE(c.useGravity);
        Physics::SetGravity(c.gravity);
        Rigidbody* body = Body("Falling", {0, 10, 0}, c.useGravity);
        Steps(25);
        const float y = body->GetTransform()->GetPosition().y;
        if (c.falls) {
            // Half a second of free fall: about g t^2 / 2.
            EXPECT_NEAR(10.0f - y, 0.5f * 9.81f * 0.25f, 0.15f);
            EXPECT_LT(body->GetVelocity().y, -4.5f);
        } else {
            EXPECT_FLOAT_EQ(y, 10.0f);
        }
        // Each case creates its body at the same spot. A body that did not fall would still be
        // there and would overlap the next one, so it has to go at once.
        engine::DestroyNow(body->GetSceneObject());
    }
}

TEST_F(PhysicsTest, ABodyLandsOnThePlaneAndItsTransformFollows) {
    Ground();
    Rigidbody* body = Body("Crate", {0, 3, 0});
    // Three seconds. Falling 2.5 units takes about 0.71 seconds, or 36 steps, and the rest is time
    // to settle with the centre half an edge above the plane.
    Steps(150);
    EXPECT_NEAR(body->GetTransform()->GetPosition().y, 0.5f, 0.03f);
    ExpectNear(body->GetPosition(), body->GetTransform()->GetPosition(), 1e-5f);
    // Moving the transform teleports the body, which falls again from there.
    body->GetTransform()->SetPosition({4, 2, 0});
    // A single step is enough to show both effects: x has jumped to 4, and gravity has already
    // pulled y slightly below 2.
    Steps(1);
    EXPECT_NEAR(body->GetPosition().x, 4.0f, 1e-4f);
    EXPECT_LT(body->GetPosition().y, 2.0f);
}

TEST_F(PhysicsTest, AnExplosionPushesBodiesAwayFromItsCentre) {
    const Vector3 centre{0, 0, 0};
    Rigidbody* nearBody = Body("Near", {1, 0, 0}, false);
    Rigidbody* farBody = Body("Far", {0, 0, -3}, false);
    Rigidbody* outside = Body("Outside", {0, 0, 6}, false);
    // The arguments are strength, centre, radius, upwards modifier and mode. An impulse changes
    // the velocity at once, so the results are read below without a step.
    for (Rigidbody* b : {nearBody, farBody, outside}) b->AddExplosionForce(10, centre, 5, 0, ForceMode::Impulse);
    const Vector3 vNear = nearBody->GetVelocity();
    const Vector3 vFar = farBody->GetVelocity();
    ExpectNear(vNear.normalized(), Vector3::right);
    ExpectNear(vFar.normalized(), Vector3::back);
    // Linear falloff to 0 at the radius: 10 * (1 - 1/5) and 10 * (1 - 3/5).
    EXPECT_NEAR(vNear.magnitude(), 8.0f, 1e-4f);
    EXPECT_NEAR(vFar.magnitude(), 4.0f, 1e-4f);
    ExpectNear(outside->GetVelocity(), Vector3::zero);

    // The upwards modifier lowers the centre, so a body level with it is lifted too.
    Rigidbody* lifted = Body("Lifted", {-2, 0, 0}, false);
    lifted->AddExplosionForce(10, centre, 5, 1, ForceMode::Impulse);
    // Seen from the lowered centre, a body at x = -2 lies to the left and above, which gives the
    // push a negative x and a positive y.
    EXPECT_GT(lifted->GetVelocity().y, 0.0f);
    EXPECT_LT(lifted->GetVelocity().x, 0.0f);

    // As a force it acts over the next step and the bodies move apart.
    Rigidbody* pushed = Body("Pushed", {0, 0, 2}, false);
    // At distance 2 the force is 500 * (1 - 2/5) = 300. Acting on mass 1 for one step of 0.02
    // seconds, it adds a speed of about 6.
    pushed->AddExplosionForce(500, centre, 5);
    Steps(5);
    EXPECT_GT(pushed->GetTransform()->GetPosition().z, 2.0f);
    // This body still has the speed of 8 from the impulse above, so the same five steps carry it
    // outwards too.
    EXPECT_GT(nearBody->GetTransform()->GetPosition().x, 1.0f);
}

TEST_F(PhysicsTest, DragSlowsTheVelocityByItsFactorPerStep) {
    Rigidbody* body = Body("Sliding", {0, 0, 0}, false);
    body->SetDrag(5);
    body->SetVelocity({10, 0, 0});
    Steps(1);
    // The divisor is 1 + 5 * 0.02 = 1.1, giving 9.091. Multiplying by 1 - 0.1 would give 9.0 and
    // exponential decay 9.048, and the tolerance is tight enough to tell these apart.
    EXPECT_NEAR(body->GetVelocity().x, 10.0f / (1.0f + 5.0f * kStep), 1e-3f);
}

TEST_F(PhysicsTest, KinematicBodiesFollowTheirTransformsAndMovePosition) {
    Rigidbody* body = Body("Platform", {0, 0, 0});
    body->SetIsKinematic(true);
    Steps(10);
    ExpectNear(body->GetTransform()->GetPosition(), Vector3::zero);  // no gravity on a kinematic body

    body->GetTransform()->SetPosition({3, 1, 0});
    Steps(1);
    ExpectNear(body->GetPosition(), {3, 1, 0});
    RaycastHit hit;
    // The ray checks that the collision shape has moved with the transform, not just the position
    // the body reports.
    ASSERT_TRUE(Physics::Raycast({3, 10, 0}, Vector3::down, &hit));
    EXPECT_EQ(hit.GetRigidbody(), body);

    // MovePosition moves the body at the next step and the transform after it.
    body->MovePosition({5, 1, 0});
    body->MoveRotation(Quaternion::Euler(0, 90, 0));
    // Before the step the transform still shows the old place, since MovePosition only records a
    // target.
    ExpectNear(body->GetTransform()->GetPosition(), {3, 1, 0});
    Steps(1);
    ExpectNear(body->GetTransform()->GetPosition(), {5, 1, 0});
    EXPECT_NEAR(body->GetTransform()->GetEulerAngles().y, 90.0f, 1e-2f);

    // A kinematic body sweeping into a resting one pushes it.
    Physics::SetGravity(Vector3::zero);
    Rigidbody* crate = Body("Crate", {7, 1, 0});
    for (int i = 0; i < 30; ++i) {
        // The target advances 0.1 per step from x = 5. The platform's front face starts at 5.5 and
        // the crate's near face at 6.5, so they meet after about 10 steps. After 30 the front face
        // is at 8.5, so the crate must have been pushed along.
        body->MovePosition(body->GetPosition() + Vector3(0.1f, 0, 0));
        Steps(1);
    }
    EXPECT_GT(crate->GetTransform()->GetPosition().x, 7.5f);
}

TEST_F(PhysicsTest, TriggersFireEnterOnceStayThenExit) {
    struct Case {
        const char* what;
        bool kinematicMover;
        bool moverIsTrigger;  // otherwise the zone is
    };
    for (const Case c : {Case{"dynamic body into a static trigger", false, false},
                         Case{"kinematic body into a static trigger", true, false},
                         Case{"trigger on a body into a static box", false, true}}) {
        SCOPED_TRACE(c.what);
        SceneObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2});
        // Exactly one collider of the pair is a trigger in each case, and both objects must still
        // receive the callbacks.
        zone->GetComponent<BoxCollider>()->SetIsTrigger(!c.moverIsTrigger);
        auto* zoneLog = zone->AddComponent<TriggerLog>();
        Rigidbody* mover = Body("Mover", {5, 0, 0}, false);
        mover->SetIsKinematic(c.kinematicMover);
        mover->GetComponent<BoxCollider>()->SetIsTrigger(c.moverIsTrigger);
        auto* moverLog = mover->GetSceneObject()->AddComponent<TriggerLog>();

        // Lets the components start and shows that separated objects produce no events.
        Steps(2);
        EXPECT_TRUE(zoneLog->events.empty());
        // At x = 0.5 the mover spans 0 to 1, inside the zone's -1 to 1; at x = 5 it is clear of
        // it. Three steps inside give one enter and two stays. Of the two steps outside, only the
        // first gives an event, the exit.
        mover->GetTransform()->SetPosition({0.5f, 0, 0});
        Steps(3);
        mover->GetTransform()->SetPosition({5, 0, 0});
        Steps(2);
        EXPECT_EQ(zoneLog->events, (std::vector<std::string>{"enter Mover", "stay Mover", "stay Mover", "exit Mover"}));
        EXPECT_EQ(moverLog->events, (std::vector<std::string>{"enter Zone", "stay Zone", "stay Zone", "exit Zone"}));
        engine::DestroyNow(zone);
        engine::DestroyNow(mover->GetSceneObject());
    }
}

// Holds its body up against gravity from FixedUpdate, which runs before the physics step of each fixed step.
class Hover : public engine::Behaviour {
public:
    void FixedUpdate() override {
        auto* body = GetComponent<Rigidbody>();
        // Cancels the body's weight exactly: for mass 3 that is 29.43 upwards. The force lasts for
        // one physics step, so it has to be added again before each one.
        body->AddForce(Physics::GetGravity() * -body->GetMass());
    }
};

TEST_F(PhysicsTest, EveryFixedStepOfAFrameStepsTheWorldAfterFixedUpdate) {
    Rigidbody* hovering = Body("Hovering", {0, 5, 0});
    hovering->SetMass(3);
    hovering->GetSceneObject()->AddComponent<Hover>();
    Rigidbody* falling = Body("Falling", {3, 5, 0});
    Steps(1);  // components start in their first frame, after its fixed steps
    // Hover had not started during the first step, so both bodies fell a little. This clears their
    // speed and puts y back to 5, keeping x and z.
    for (Rigidbody* b : {hovering, falling}) {
        b->SetVelocity(Vector3::zero);
        b->SetPosition(b->GetPosition() + Vector3(0, 5.0f - b->GetPosition().y, 0));
    }
    m_player.Step(0.1);  // five fixed steps in one frame
    // Height holds only if FixedUpdate runs before each of the five physics steps. One call for
    // the whole frame would leave the later steps without support. The other body shows that all
    // five steps ran, with 5 * 0.02 * 9.81 = 0.981 of speed.
    EXPECT_NEAR(hovering->GetTransform()->GetPosition().y, 5.0f, 1e-5f);
    EXPECT_NEAR(falling->GetVelocity().y, -9.81f * 0.1f, 1e-4f);
}

TEST_F(PhysicsTest, TriggerEventsSkipInactiveObjects) {
    SceneObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2});
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto* zoneLog = zone->AddComponent<TriggerLog>();

    // An inactive object never enters.
    Rigidbody* sleeper = Body("Sleeper", {0, 0, 0}, false);
    sleeper->GetSceneObject()->SetActive(false);
    Steps(2);
    EXPECT_TRUE(zoneLog->events.empty());

    // Deactivated while inside: it hears nothing more; the zone hears it leave.
    Rigidbody* visitor = Body("Visitor", {0, 0, 0}, false);
    auto* visitorLog = visitor->GetSceneObject()->AddComponent<TriggerLog>();
    // One step inside gives the enter alone. The visitor is then deactivated before any stay can
    // follow, which keeps both expected lists short.
    Steps(1);
    visitor->GetSceneObject()->SetActive(false);
    Steps(2);
    EXPECT_EQ(visitorLog->events, std::vector<std::string>{"enter Zone"});
    EXPECT_EQ(zoneLog->events, (std::vector<std::string>{"enter Visitor", "exit Visitor"}));

    // A disabled receiver and an inactive zone hear nothing.
    zoneLog->events.clear();
    // Only the logging component is disabled, not the zone's collider, so the visitor still enters
    // when it becomes active again.
    zoneLog->SetEnabled(false);
    visitor->GetSceneObject()->SetActive(true);
    Steps(1);
    EXPECT_TRUE(zoneLog->events.empty());
    zone->SetActive(false);
    // Drops the events from the visitor's first stay and from its return, so that only what
    // follows the zone's deactivation is compared.
    visitorLog->events.clear();
    Steps(2);
    EXPECT_EQ(visitorLog->events, std::vector<std::string>{"exit Zone"}) << "the zone left with the visitor inside";
    // One more step shows that the exit is reported once and not repeated.
    Steps(1);
    EXPECT_EQ(visitorLog->events.size(), 1u);
}

// A callback may destroy the other object; nothing reaches a freed collider.
class Destroyer : public engine::Behaviour {
public:
    void OnTriggerEnter(Collider* other) override { engine::DestroyNow(other->GetSceneObject()); }
};

TEST_F(PhysicsTest, ATriggerCallbackMayDestroyTheOtherObject) {
    SceneObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2});
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    zone->AddComponent<Destroyer>();
    // Added after Destroyer on the same object. Its empty list shows that once Doomed is destroyed
    // the remaining receivers are skipped, and so are later stay and exit events; Add would
    // otherwise read the name through a collider that is gone.
    auto* log = zone->AddComponent<TriggerLog>();
    Rigidbody* doomed = Body("Doomed", {0, 0, 0}, false);
    doomed->GetSceneObject()->AddComponent<TriggerLog>();
    Steps(3);
    EXPECT_TRUE(log->events.empty());
    EXPECT_EQ(SceneObject::Find("Doomed"), nullptr);
    EXPECT_EQ(m_log.Count(engine::LogType::Exception), 0u);
}

TEST_F(PhysicsTest, OverlapSphereFindsTouchingCollidersOnTheMask) {
    Ground();
    SceneObject* box = Box("Box", {2, 3, 0});
    SceneObject* ball = SceneObject::Create("Ball");
    ball->GetTransform()->SetPosition({-2, 3, 0});
    ball->AddComponent<SphereCollider>();
    Box("Far", {10, 3, 0});

    struct Case {
        Vector3 centre;
        float radius;
        int mask;
        std::vector<std::string> names;
    };
    // The box's near face and the ball's surface are both 1.5 from (0, 3, 0), so radius 1.5 just
    // touches them and 1.45 does not. From (0, 1, 0) they are about 2.12 and 2.33 away, within 3.
    // A radius of 0 tests a single point, here the middle of the box.
    const std::vector<Case> cases = {
        {{0, 3, 0}, 1.5f, Physics::AllLayers, {"Box", "Ball"}},
        {{0, 3, 0}, 1.45f, Physics::AllLayers, {}},
        {{0, 1, 0}, 1.0f, Physics::AllLayers, {"Ground"}},
        {{0, 1, 0}, 3.0f, Physics::AllLayers & ~(1 << kGround), {"Box", "Ball"}},
        {{2, 3, 0}, 0.0f, Physics::AllLayers, {"Box"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.centre.ToString() + " r " + std::to_string(c.radius));
        std::vector<std::string> names;
        for (Collider* hit : Physics::OverlapSphere(c.centre, c.radius, c.mask)) names.push_back(hit->GetSceneObject()->GetName());
        std::vector<std::string> expected = c.names;
        // Sorting both lists keeps the test independent of the order in which colliders are
        // returned.
        std::sort(names.begin(), names.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(names, expected);
    }
    (void)box;
}

TEST_F(PhysicsTest, BadInputGetsAClearErrorOrASoundFallback) {
    Rigidbody* body = Body("Body", {0, 0, 0}, false);
    auto* box = body->GetComponent<BoxCollider>();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        std::function<void()> call;
    };
    // Each call passes one value that must be refused with std::invalid_argument. The lambdas
    // capture by reference and run only in the loop below, all on the same body and box.
    const std::vector<Case> errors = {
        {"negative mass", [&] { body->SetMass(-1); }},
        {"zero mass", [&] { body->SetMass(0); }},
        {"NaN drag", [&] { body->SetDrag(nan); }},
        {"NaN force", [&] { body->AddForce({nan, 0, 0}); }},
        {"infinite impulse", [&] { body->AddForce({0, inf, 0}, ForceMode::Impulse); }},
        {"NaN explosion", [&] { body->AddExplosionForce(nan, Vector3::zero, 5); }},
        {"NaN velocity", [&] { body->SetVelocity({0, nan, 0}); }},
        {"NaN box size", [&] { box->SetSize({1, nan, 1}); }},
        {"NaN ray origin", [&] { Physics::Raycast({nan, 0, 0}, Vector3::down); }},
        {"NaN sphere radius", [&] { Physics::OverlapSphere(Vector3::zero, nan); }},
        {"NaN gravity", [&] { Physics::SetGravity({0, nan, 0}); }},
    };
    for (const Case& c : errors) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(c.call(), std::invalid_argument);
    }
    EXPECT_FLOAT_EQ(body->GetMass(), 1.0f) << "a refused value changes nothing";
    // Stepping shows that nothing refused was kept: a stored NaN or infinite force would spread
    // into the position here.
    Steps(2);
    ExpectNear(body->GetPosition(), Vector3::zero);

    // Degenerate sizes act as a thin shape: a zero-size box still stops a ray and rests on the ground.
    Physics::SetGravity({0, -9.81f, 0});
    Ground();
    Rigidbody* flat = Body("Flat", {0, 2, 3});
    // With no height the box's centre comes to rest at about y = 0, not 0.5. Falling 2 units takes
    // about 0.64 seconds, well within the 100 steps.
    flat->GetComponent<BoxCollider>()->SetSize({0, 0, 0});
    SceneObject* squashed = Box("Squashed", {5, 1, 0}, {-2, 2, 2});
    // The size of -2 by 2 by 2 with a y scale of 0 leaves a flat 2 by 2 sheet at y = 1, covering x
    // from 4 to 6. The ray at x = 5.5 meets it, with the ground masked out.
    squashed->GetTransform()->SetLocalScale({1, 0, 1});
    Steps(100);
    EXPECT_NEAR(flat->GetPosition().y, 0.0f, 0.05f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({5.5f, 5, 0}, Vector3::down, &hit, 10, ~(1 << kGround)));
    EXPECT_EQ(hit.GetSceneObject(), squashed) << "a negative size counts by its magnitude";
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, Vector3::zero)) << "a zero direction hits nothing";
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, Vector3::down, nullptr, -1)) << "a negative distance hits nothing";
    EXPECT_TRUE(Physics::OverlapSphere(Vector3::zero, -1).empty());

    // A plane never joins a body (Bullet cannot move one), trigger or not.
    SceneObject* floating = SceneObject::Create("Floating");
    floating->GetTransform()->SetPosition({0, -20, 0});
    floating->AddComponent<PlaneCollider>()->SetIsTrigger(true);
    floating->AddComponent<Rigidbody>()->SetUseGravity(false);
    Steps(2);
    // The ray starts below the ground plane, which is not hit from that side, so it goes on to the
    // trigger plane at y = -20. The hit reports no body although the object has a Rigidbody.
    ASSERT_TRUE(Physics::Raycast({50, -10, 0}, Vector3::down, &hit));
    EXPECT_EQ(hit.GetSceneObject(), floating);
    EXPECT_EQ(hit.GetRigidbody(), nullptr);
}

TEST_F(PhysicsTest, CollidersLeaveTheWorldWhenDisabledOrInactive) {
    SceneObject* box = Box("Box", {0, 0, 0});
    auto* collider = box->GetComponent<BoxCollider>();
    // Casts a new ray on each call. No step runs in this test, so each change must reach the world
    // immediately.
    const auto hits = [] { return Physics::Raycast({0, 5, 0}, Vector3::down); };
    ASSERT_TRUE(hits());
    collider->SetEnabled(false);
    EXPECT_FALSE(hits());
    collider->SetEnabled(true);
    box->SetActive(false);
    EXPECT_FALSE(hits());
    box->SetActive(true);
    EXPECT_TRUE(hits());
    // Destroys the component alone; the object itself stays.
    engine::DestroyNow(collider);
    EXPECT_FALSE(hits());
}

TEST_F(PhysicsTest, BoxesTakeTheMeshBoundsOfTheirObject) {
    engine::physics::SetMeshBoundsLookup([](const SceneObject& o) -> std::optional<engine::Bounds> {
        if (o.GetName() != "Meshy") return std::nullopt;
        return engine::Bounds({0, 1, 0}, {4, 2, 6});
    });
    auto* fitted = SceneObject::Create("Meshy")->AddComponent<BoxCollider>();
    auto* plain = SceneObject::Create("Plain")->AddComponent<BoxCollider>();
    // Cleared before the checks, which shows that the boxes took their bounds when they were
    // added. The fixture does not reset the lookup, so leaving it set would affect later tests.
    engine::physics::SetMeshBoundsLookup({});
    EXPECT_EQ(fitted->GetSize(), Vector3(4, 2, 6));
    EXPECT_EQ(fitted->GetCenter(), Vector3(0, 1, 0));
    EXPECT_EQ(plain->GetSize(), Vector3::one);
    EXPECT_EQ(plain->GetCenter(), Vector3::zero);
}

TEST_F(PhysicsTest, BoxesTakeTheirMeshFilterBoundsByDefault) {
    // A cube stretched to 2 x 4 x 6 and moved up by 1, the plane primitive (flat in y), a filter without a mesh.
    const std::shared_ptr<engine::Mesh> cube = engine::Mesh::CreateCube();
    std::vector<Vector3> stretched = cube->GetVertices();
    // Scales first, then moves: y from -0.5 to 0.5 becomes -1 to 3, which has centre 1 and size 4.
    for (Vector3& v : stretched) v = Vector3(v.x * 2, v.y * 4 + 1, v.z * 6);
    cube->SetVertices(std::move(stretched));
    cube->RecalculateBounds();
    const std::shared_ptr<engine::Mesh> plane = engine::Mesh::CreatePlane();
    struct Case {
        const char* what;
        engine::Mesh* mesh;
        Vector3 center, size;
    };
    // The flat plane keeps a height of 0 rather than being thickened, and a filter without a mesh
    // gives the usual unit box.
    const Case cases[] = {
        {"cube", cube.get(), {0, 1, 0}, {2, 4, 6}},
        {"plane", plane.get(), {0, 0, 0}, {10, 0, 10}},
        {"no mesh", nullptr, {0, 0, 0}, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject* o = SceneObject::Create(c.what);
        // The mesh has to be in place first, because the box takes its bounds when it is added.
        o->AddComponent<engine::MeshFilter>()->SetSharedMesh(c.mesh);
        auto* box = o->AddComponent<BoxCollider>();
        EXPECT_EQ(box->GetCenter(), c.center);
        EXPECT_EQ(box->GetSize(), c.size);
    }
}

TEST_F(PhysicsTest, TemplatesAndClonesKeepTheirColliderSizesAndBodies) {
    // The mesh lookup must not override sizes a template gives.
    engine::physics::SetMeshBoundsLookup([](const SceneObject&) { return std::optional<engine::Bounds>(engine::Bounds({}, {9, 9, 9})); });
    const auto crate = engine::ObjectTemplate::Parse(R"({"format": 1, "root": {"name": "Crate", "layer": 3,
        "transform": {"localPosition": [0, 4, 0]},
        "components": [{"type": "engine.BoxCollider", "fields": {"size": [2, 1, 2], "center": [0, 0.5, 0]}},
                       {"type": "engine.SphereCollider", "fields": {"radius": 0.25, "isTrigger": true}},
                       {"type": "engine.Rigidbody", "fields": {"mass": 4, "useGravity": false, "drag": 1}}]}})",
                                                     "crate");
    SceneObject* first = crate->Instantiate();
    engine::physics::SetMeshBoundsLookup({});
    SceneObject* second = engine::Instantiate(*first);
    for (SceneObject* o : {first, second}) {
        auto* box = o->GetComponent<BoxCollider>();
        EXPECT_EQ(box->GetSize(), Vector3(2, 1, 2));
        EXPECT_TRUE(o->GetComponent<SphereCollider>()->IsTrigger());
        EXPECT_FLOAT_EQ(o->GetComponent<Rigidbody>()->GetMass(), 4.0f);
        EXPECT_EQ(box->GetAttachedRigidbody(), o->GetComponent<Rigidbody>());
    }
    // Removes the clone, which has the same pose as the original, so the ray below can only hit
    // the first crate.
    engine::DestroyNow(second);
    RaycastHit hit;
    // The box spans y from 4 to 5, from position 4 plus centre 0.5 with height 1. At x and z of
    // 0.9 the ray is inside the box's top but clear of the small sphere. The mask also proves that
    // layer 3 was loaded.
    ASSERT_TRUE(Physics::Raycast({0.9f, 10, 0.9f}, Vector3::down, &hit, Physics::Infinity, 1 << 3));
    EXPECT_NEAR(hit.point.y, 5.0f, 1e-4f);
    EXPECT_EQ(m_log.Count(engine::LogType::Error), 0u);
    // A bad value in a template is an error line; the rest loads.
    const auto bad = engine::ObjectTemplate::Parse(
        R"({"format": 1, "root": {"name": "Bad", "components": [{"type": "engine.Rigidbody", "fields": {"mass": -2}}]}})",
        "bad");
    SceneObject* b = bad->Instantiate();
    // The refused mass leaves the default of 1 in place, and the component is still created.
    EXPECT_FLOAT_EQ(b->GetComponent<Rigidbody>()->GetMass(), 1.0f);
    EXPECT_EQ(m_log.Count(engine::LogType::Error, "mass"), 1u);
}

TEST_F(PhysicsTest, LayerNamesComeFromTheSettingsOverTheDefaults) {
    EXPECT_EQ(LayerMask::NameToLayer("Ground"), kGround);
    EXPECT_EQ(LayerMask::LayerToName(kGround), "Ground");
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("Nowhere"), -1);
    EXPECT_EQ(LayerMask::NameToLayer(""), -1);
    EXPECT_EQ(LayerMask::LayerToName(3), "");
    EXPECT_EQ(LayerMask::LayerToName(32), "");
    // Unknown names add nothing to the mask: bits 0 and 8 give 257.
    EXPECT_EQ(LayerMask::GetMask({"Default", "Ground", "Nowhere"}), 1 | (1 << kGround));

    engine::Settings::SetCurrent(
        engine::Settings::Parse(R"({"layers": {"5": "", "31": "Top"}, "physics": {"gravity": [0, -2, 0]}})", "b.json"));
    EXPECT_EQ(LayerMask::NameToLayer("UI"), -1);
    // Layer 31 is the sign bit of an int, so the mask is negative. The shift is done unsigned and
    // then converted.
    EXPECT_EQ(LayerMask::GetMask({"Top"}), static_cast<int>(1u << 31));
    // In turn: a layer index past 31, a key that is not a number, a name that is not a string, and
    // a gravity with two components. Parse itself throws, so none of these becomes the current
    // settings.
    for (const char* bad : {R"({"layers": {"32": "X"}})", R"({"layers": {"x": "X"}})", R"({"layers": {"3": 3}})",
                            R"({"physics": {"gravity": [0, 1]}})"}) {
        EXPECT_THROW(engine::Settings::Parse(bad, "bad.json"), engine::SettingsError) << bad;
    }
}

TEST(PhysicsWorldTest, GravityComesFromTheSettings) {
    // Uses no fixture because the settings must be in place before the player is constructed,
    // which is when gravity is read from them.
    engine::Settings::SetCurrent(engine::Settings::Parse(R"({"physics.gravity": [0, -2, 1]})", "g.json"));
    {
        engine::Player player;
        EXPECT_EQ(Physics::GetGravity(), Vector3(0, -2, 1));
        engine::RegisterPhysicsTypes();
        auto* body = SceneObject::Create("Body")->AddComponent<Rigidbody>();
        player.Step(0.02);
        // One step adds gravity times 0.02: -2 gives -0.04 and 1 gives 0.02. The body has no
        // collider and still moves.
        EXPECT_NEAR(body->GetVelocity().y, -0.04f, 1e-5f);
        EXPECT_NEAR(body->GetVelocity().z, 0.02f, 1e-5f);
        // Changes gravity just before the player goes away, so the check on the next player can
        // tell a fresh read from a leftover value.
        Physics::SetGravity(Vector3::zero);
    }
    engine::Player next;
    EXPECT_EQ(Physics::GetGravity(), Vector3(0, -2, 1)) << "a new player starts from the settings again";
    engine::Settings::SetCurrent(engine::Settings());
}

}  // namespace
