// The rigid-body forms of the position and rotation shortcuts move the body through the physics steps.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/core/tween/TweenCalls.h"
#include "client/core/tween/TweenShortcuts.h"
#include "engine/base/Debug.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Player.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace {

using engine::Rigidbody;
using engine::SceneObject;
using engine::Vector3;
using velko::TweenShortcuts;

// TweenCalls is static state that outlives a test, so the tweens are cleared on both sides. The
// destructor body runs before the members are destroyed, so tweens go while the player still
// exists. m_log is declared first and therefore also captures what the player logs while it is
// torn down.
class BodyTween : public ::testing::Test {
protected:
    BodyTween() {
        engine::RegisterPhysicsTypes();
        velko::TweenCalls::Clear();
    }
    ~BodyTween() override { velko::TweenCalls::Clear(); }
    // Gravity is off so that a dynamic body stays where its tween leaves it; otherwise it would
    // sink during the steps that follow the end and miss the 1e-3 tolerance on y.
    static Rigidbody* Body(Vector3 at, bool kinematic) {
        SceneObject* o = SceneObject::Create("body");
        o->GetTransform()->SetPosition(at);
        o->AddComponent<engine::BoxCollider>();
        auto* b = o->AddComponent<Rigidbody>();
        b->SetUseGravity(false);
        b->SetIsKinematic(kinematic);
        return b;
    }
    // One step is 0.02 s: 15 steps give 0.3 s, well past a 0.2 s tween, and 11 give 0.22 s, just
    // past the middle of a 0.4 s jump.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) m_player.Step(0.02);
    }
    engine::LogCapture m_log;
    engine::Player m_player;
};

TEST_F(BodyTween, PositionFormsBringTheBodyAndItsTransformToTheEnd) {
    struct Case {
        const char* name;
        std::function<void(Rigidbody*)> start;
        // A single-axis form leaves the other two coordinates at their start of 1, so DOMoveX to 3
        // ends at (3, 1, 1). The jump comes back down to the y of its target.
        Vector3 end;
    };
    const std::vector<Case> cases{
        {"DOMove", [](Rigidbody* b) { TweenShortcuts::DOMove(b, {4, 1, -2}, 0.2f); }, {4, 1, -2}},
        {"DOMoveX", [](Rigidbody* b) { TweenShortcuts::DOMoveX(b, 3, 0.2f); }, {3, 1, 1}},
        {"DOMoveY", [](Rigidbody* b) { TweenShortcuts::DOMoveY(b, 3, 0.2f); }, {1, 3, 1}},
        {"DOMoveZ", [](Rigidbody* b) { TweenShortcuts::DOMoveZ(b, 3, 0.2f); }, {1, 1, 3}},
        {"DOJump", [](Rigidbody* b) { TweenShortcuts::DOJump(b, {5, 1, 1}, 2, 1, 0.2f); }, {5, 1, 1}},
        {"DOPath", [](Rigidbody* b) { TweenShortcuts::DOPath(b, {{1, 4, 1}, {2, 4, 1}}, 0.2f); }, {2, 4, 1}},
    };
    for (bool kinematic : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (kinematic ? " kinematic" : " dynamic"));
            Rigidbody* b = Body({1, 1, 1}, kinematic);
            c.start(b);
            Steps(15);
            // The body's own position and the transform's are read separately, so a tween that
            // moved one without the other fails here.
            for (Vector3 p : {b->GetPosition(), b->GetSceneObject()->GetTransform()->GetPosition()}) {
                EXPECT_NEAR(p.x, c.end.x, 1e-3f);
                EXPECT_NEAR(p.y, c.end.y, 1e-3f);
                EXPECT_NEAR(p.z, c.end.z, 1e-3f);
            }
            engine::DestroyNow(b->GetSceneObject());  // out of the next case's way
        }
    }
}

TEST_F(BodyTween, AJumpRisesOnTheWayAndALocalPathFollowsTheParent) {
    Rigidbody* jumper = Body({0, 0, 0}, true);
    TweenShortcuts::DOJump(jumper, {4, 0, 0}, 2, 1, 0.4f);
    Steps(11);
    EXPECT_GT(jumper->GetPosition().y, 1.5f);
    SceneObject* parent = SceneObject::Create("parent");
    parent->GetTransform()->SetPosition({10, 0, 0});
    // The child starts at its parent's position. The path is in parent space, so its last point
    // (0, 0, 3) becomes (10, 0, 3) in the world; read as world points, it would end at x = 0.
    Rigidbody* child = Body({10, 0, 0}, true);
    child->GetSceneObject()->GetTransform()->SetParent(parent->GetTransform());
    TweenShortcuts::DOLocalPath(child, {{0, 0, 0}, {0, 0, 3}}, 0.2f);
    Steps(15);
    EXPECT_NEAR(child->GetPosition().x, 10.0f, 1e-3f);
    EXPECT_NEAR(child->GetPosition().z, 3.0f, 1e-3f);
}

TEST_F(BodyTween, RotationFormsTurnTheBody) {
    Rigidbody* spinner = Body({0, 0, 0}, true);
    TweenShortcuts::DORotate(spinner, {0, 90, 0}, 0.2f);
    Rigidbody* looker = Body({0, 0, 0}, true);
    TweenShortcuts::DOLookAt(looker, {-5, 0, 0}, 0.2f);
    Steps(15);
    // A quarter turn about y carries forward from +z to +x. The other body looks from the origin
    // towards (-5, 0, 0), so its forward ends at -x.
    const Vector3 f = spinner->GetRotation() * Vector3::forward;
    EXPECT_NEAR(f.x, 1.0f, 1e-3f);
    const Vector3 g = looker->GetSceneObject()->GetTransform()->GetForward();
    EXPECT_NEAR(g.x, -1.0f, 1e-3f);
    // The cast selects the rigid-body overload. A null body is refused by the call itself, before
    // a step runs.
    EXPECT_THROW(TweenShortcuts::DOMove(static_cast<Rigidbody*>(nullptr), {}, 1.0f), std::invalid_argument);
}

}  // namespace
