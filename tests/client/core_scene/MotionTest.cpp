#include <gtest/gtest.h>

#include <stdexcept>

#include "client/core/tween/Bezier.h"
#include "client/core/tween/FlyCurve.h"
#include "client/core/tween/TweenAlpha.h"
#include "client/core/tween/TweenCalls.h"
#include "client/core/utility/GameUtility.h"
#include "client/core/utility/ObjectExplosion.h"
#include "engine/base/Debug.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderTypes.h"
#include "engine/runtime/Player.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/UITypes.h"

namespace {

using engine::SceneObject;
using engine::Vector3;
using velko::Bezier;

void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(BezierCurve, CoefficientsAndPoints) {
    Bezier straight({1, 2, 3}, Vector3::zero, Vector3::zero, {5, 6, 7});
    ExpectNear(straight.GetPointAtTime(0), {1, 2, 3});
    ExpectNear(straight.GetPointAtTime(0.5f), {3, 4, 5});
    ExpectNear(straight.GetPointAtTime(1), {5, 6, 7});
    // P0 0, P1 (3,0,0), P2 (6,3,0), P3 (6,0,0): C = 9, B = 9 - 9 = 0, A = 6 - 9 - 0 = -3 on x.
    Bezier curve(Vector3::zero, {3, 0, 0}, {0, 3, 0}, {6, 0, 0});
    ExpectNear(curve.GetPointAtTime(2), {-3 * 8 + 9 * 2, -9 * 8 + 9 * 4, 0}, 1e-4f);  // t is not clamped
    EXPECT_FLOAT_EQ(curve.Cx, 9);
    EXPECT_FLOAT_EQ(curve.Bx, 0);
    EXPECT_FLOAT_EQ(curve.Ax, -3);
    EXPECT_FLOAT_EQ(curve.Cy, 0);
    EXPECT_FLOAT_EQ(curve.By, 9);
    EXPECT_FLOAT_EQ(curve.Ay, -9);
}

TEST(BezierCurve, APointMovedWithinTheToleranceKeepsTheCoefficients) {
    Bezier b(Vector3::zero, Vector3::zero, Vector3::zero, {1, 0, 0});
    b.GetPointAtTime(0.5f);
    const float ax = b.Ax;
    b.p3 = {1.000005f, 0, 0};  // squared distance 2.5e-11
    b.GetPointAtTime(0.5f);
    EXPECT_EQ(b.Ax, ax);
    b.p3 = {2, 0, 0};
    ExpectNear(b.GetPointAtTime(1), {2, 0, 0});
}

class Motion : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterRenderTypes();
        engine::RegisterPhysicsTypes();
        engine::RegisterUITypes();
        velko::TweenCalls::Clear();
        m_player.Step(0.1);  // game time above 0
    }
    void TearDown() override { velko::TweenCalls::Clear(); }
    void Steps(int n, double dt = 0.1) {
        for (int i = 0; i < n; ++i) m_player.Step(dt);
    }
    engine::LogCapture m_log;
    engine::Player m_player;
};

TEST_F(Motion, FlyCurveMovesNothingBeforeItsFirstFrameThenEndsAtTheTargetAndLeaves) {
    SceneObject* go = SceneObject::Create("coin");
    velko::FlyCurve* fly = velko::FlyCurve::Begin(go, {1, 0, 0}, {0, 2, 0}, {5, 0, 0}, 1.0f);
    ExpectNear(go->GetTransform()->GetPosition(), {1, 0, 0});
    EXPECT_EQ(fly->mTran, nullptr);
    EXPECT_EQ(velko::FlyCurve::Begin(go, {1, 0, 0}, {0, 4, 0}, {6, 0, 0}, 1.0f), fly) << "reused";
    EXPECT_FLOAT_EQ(fly->bezier.p3.x, 6.0f);
    Steps(5);
    EXPECT_GT(go->GetTransform()->GetPosition().y, 0.5f) << "the handle lifts the middle";
    Steps(7);
    ExpectNear(go->GetTransform()->GetPosition(), {6, 0, 0}, 1e-4f);
    EXPECT_EQ(go->GetComponent<velko::FlyCurve>(), nullptr);
    EXPECT_THROW(velko::FlyCurve::Begin(nullptr, {}, {}, {}, 1.0f), std::invalid_argument);
}

TEST_F(Motion, TweenAlphaFadesOutAndBackAndStillCompletesAfterTheGraphicIsGone) {
    SceneObject* ui = SceneObject::CreateUI("icon");
    auto* image = ui->AddComponent<engine::Image>();
    image->SetColor({0.2f, 0.4f, 0.6f, 1.0f});
    int completes = 0;
    ASSERT_TRUE(velko::TweenAlpha::Begin(image, [&] { ++completes; }, 0.5f, 1.0f, 0.0f, 2, engine::LoopType::Yoyo));
    Steps(5);
    EXPECT_NEAR(image->GetColor().a, 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(image->GetColor().g, 0.4f);
    Steps(3);
    EXPECT_GT(image->GetColor().a, 0.1f) << "on the way back";
    EXPECT_LT(image->GetColor().a, 1.0f);
    engine::DestroyNow(ui);
    Steps(5);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(velko::TweenAlpha::Begin(nullptr, nullptr, 1, 0, 1, 1, engine::LoopType::Restart));
}

TEST_F(Motion, ExplosionGivesPartsBodiesPushesThemOutAndClearsAfterClearTime) {
    SceneObject* crate = SceneObject::Create("crate");
    SceneObject* left = SceneObject::Create("left");
    SceneObject* right = SceneObject::Create("right");
    SceneObject* hidden = SceneObject::Create("hidden");
    for (SceneObject* part : {left, right, hidden}) {
        part->GetTransform()->SetParent(crate->GetTransform());
        part->AddComponent<engine::MeshFilter>();
    }
    left->GetTransform()->SetLocalPosition({-1, 0, 0});
    right->GetTransform()->SetLocalPosition({1, 0, 0});
    hidden->SetActive(false);
    velko::GameUtility::ObjectExploded(crate, Vector3::zero, 5, 50, 0, 1, false);
    auto* explosion = crate->GetComponent<velko::ObjectExplosion>();
    ASSERT_NE(explosion, nullptr);
    ASSERT_EQ(explosion->rigidbodys.size(), 2u);
    EXPECT_TRUE(explosion->_needClear);
    EXPECT_TRUE(explosion->clearDestory);
    for (SceneObject* part : {left, right}) {
        auto* body = part->GetComponent<engine::Rigidbody>();
        ASSERT_NE(body, nullptr);
        EXPECT_NE(part->GetComponent<engine::BoxCollider>(), nullptr);
        EXPECT_EQ(body->GetMass(), 1.0f);
        EXPECT_EQ(body->GetDrag(), 1.0f);
        EXPECT_EQ(body->GetAngularDrag(), 0.5f);
        EXPECT_FALSE(body->GetUseGravity());
        EXPECT_FALSE(body->IsKinematic());
    }
    EXPECT_EQ(hidden->GetComponent<engine::Rigidbody>(), nullptr);
    const engine::Ref<SceneObject> kept(crate);
    Steps(1);
    EXPECT_LT(left->GetTransform()->GetPosition().x, -1.0f);
    EXPECT_GT(right->GetTransform()->GetPosition().x, 1.0f);
    const float firstFrame = explosion->timeFlag;
    EXPECT_GT(firstFrame, 0.0f);
    Steps(10);  // game time exactly clearTime after the first frame: kept
    EXPECT_TRUE(kept.Get());
    Steps(1);
    EXPECT_FALSE(kept.Get());
    velko::GameUtility::ObjectExploded(nullptr, Vector3::zero, 5, 50, 0, 1);
}

}  // namespace
