// Fans of effect clones: spread and ring layouts, the effect root's life, the stop routine and bad set-ups.

#include <algorithm>
#include <vector>

#include "client/components/scene/JiaoDuFaShe.h"
#include "tests/client/components/scene/SceneFixture.h"

namespace scenetest {
namespace {

// Checks JiaoDuFaShe by what it leaves in the scene: the effectRoot made on enabling, the clones
// under it, and whether the way they are cloned from is shown. Launcher builds a disabled
// component, the test may still change its fields, and SetEnabled(true) makes the fan within the
// call. CloneYaws then turns the clones into sorted angles. A new Launcher call overwrites
// m_launcher and m_way, so looping tests destroy the old launcher first.
class FanTest : public SceneTest {
protected:
    // A launcher at (1, 0, 2) heading 30 degrees, with an effect child "Way".
    JiaoDuFaShe* Launcher(int ways, bool spread, int angle = 120) {
        m_launcher = SceneObject::Create("Launcher");
        m_launcher->GetTransform()->SetPosition({1, 0, 2});
        m_launcher->GetTransform()->SetEulerAngles({0, 30, 0});
        m_way = SceneObject::Create("Way");
        m_way->GetTransform()->SetParent(m_launcher->GetTransform(), false);
        m_way->GetTransform()->SetLocalPosition({0, 0, 1});
        m_way->AddComponent<engine::MeshRenderer>();
        auto* fan = m_launcher->AddComponent<JiaoDuFaShe>();
        // Disabled while the fields are filled in, so that the test's SetEnabled(true) is a real
        // change from off to on and meets the finished set-up.
        fan->SetEnabled(false);
        fan->DirectionWay = ways;
        fan->UseSpreadDirection = spread;
        fan->SpreadAngle = angle;
        fan->WayChild = m_way->GetTransform();
        return fan;
    }
    // Yaws of the clones under the effect root, relative to the launcher's heading, sorted.
    std::vector<float> CloneYaws(const JiaoDuFaShe& fan) {
        std::vector<float> yaws;
        SceneObject* root = fan.effectRoot.Get();
        // The result is empty both without a root and with a root that has no clones; a test that
        // must tell them apart checks effectRoot itself.
        if (!root) return yaws;
        for (engine::Transform* t : root->GetTransform()->GetChildren()) {
            EXPECT_TRUE(NearV(t->GetPosition(), {1, 0, 2})) << "at the launcher's position";
            EXPECT_TRUE(t->GetSceneObject()->IsActiveSelf());
            EXPECT_NE(t->GetSceneObject()->GetComponent<engine::MeshRenderer>(), nullptr) << "a clone of the way";
            const Vector3 f = t->GetForward();
            EXPECT_NEAR(f.y, 0.0f, 1e-5f) << "turned about the vertical only";
            // The launcher's 30 degrees are taken off the world yaw, and the remainder folds the
            // result into -180 to 180. The third ring clone of seven has world yaw 183, which
            // atan2 gives as -177; less 30 that is -207, folded to 153.
            float yaw = std::atan2(f.x, f.z) * 57.29578f - 30.0f;
            yaws.push_back(std::remainder(yaw, 360.0f));
        }
        std::sort(yaws.begin(), yaws.end());
        return yaws;
    }

    SceneObject* m_launcher = nullptr;
    SceneObject* m_way = nullptr;
};

TEST_F(FanTest, SpreadModeFansWholeDegreeStepsAroundTheHeading) {
    struct Case {
        int ways, angle;
        std::vector<float> yaws;
    };
    // The step is the angle divided by the ways in whole degrees, centred on the heading: 120 / 7
    // gives 17, so seven ways run from -51 to 51, while eight ways at 15 start at -52.5. With zero
    // ways the root is still made, only empty.
    for (const Case& c : {Case{3, 120, {-40, 0, 40}}, Case{7, 120, {-51, -34, -17, 0, 17, 34, 51}},
                          Case{8, 120, {-52.5f, -37.5f, -22.5f, -7.5f, 7.5f, 22.5f, 37.5f, 52.5f}},
                          Case{1, 120, {0}}, Case{0, 120, {}}}) {
        SCOPED_TRACE(testing::Message() << c.ways << " ways over " << c.angle);
        JiaoDuFaShe* fan = Launcher(c.ways, true, c.angle);
        fan->SetEnabled(true);
        const std::vector<float> yaws = CloneYaws(*fan);
        ASSERT_EQ(yaws.size(), c.yaws.size());
        for (std::size_t i = 0; i < yaws.size(); ++i) EXPECT_NEAR(yaws[i], c.yaws[i], 1e-3f);
        EXPECT_FALSE(m_way->IsActiveSelf()) << "the template way is hidden";
        ASSERT_NE(fan->effectRoot.Get(), nullptr);
        EXPECT_EQ(fan->effectRoot->GetName(), "effectRoot(clone)");
        EXPECT_EQ(fan->effectRoot->GetTransform()->GetParent(), m_launcher->GetTransform());
        engine::DestroyNow(m_launcher);
    }
}

TEST_F(FanTest, RingModeUsesTheWayItselfAsTheFirstWay) {
    struct Case {
        int ways;
        std::vector<float> yaws;
    };
    // The step is 360 / ways in whole degrees and the way itself holds angle 0, so n ways need n -
    // 1 clones. 360 / 7 gives 51, and the fourth turn, 204, is written as -156.
    for (const Case& c : {Case{3, {120, -120}}, Case{1, {}}, Case{7, {51, 102, 153, -156, -105, -54}}}) {
        SCOPED_TRACE(c.ways);
        JiaoDuFaShe* fan = Launcher(c.ways, false);
        // Hidden beforehand, so that the check below proves that enabling shows it.
        m_way->SetActive(false);
        fan->SetEnabled(true);
        std::vector<float> want = c.yaws;
        std::sort(want.begin(), want.end());
        const std::vector<float> yaws = CloneYaws(*fan);
        ASSERT_EQ(yaws.size(), want.size());
        for (std::size_t i = 0; i < yaws.size(); ++i) EXPECT_NEAR(yaws[i], want[i], 1e-3f);
        EXPECT_TRUE(m_way->IsActiveSelf()) << "the way itself is shown";
        engine::DestroyNow(m_launcher);
    }
}

TEST_F(FanTest, DisablingDestroysTheRootAndEnablingMakesANewOne) {
    JiaoDuFaShe* fan = Launcher(3, true);
    fan->SetEnabled(true);
    // A second reference, since the component clears its own on disabling and the object's end
    // could not be seen through it.
    engine::Ref<SceneObject> first = fan->effectRoot;
    fan->SetEnabled(false);
    EXPECT_EQ(fan->effectRoot.Get(), nullptr);
    Frames(1);
    EXPECT_TRUE(first.IsNull()) << "destroyed with its clones";
    fan->SetEnabled(true);
    ASSERT_NE(fan->effectRoot.Get(), nullptr);
    EXPECT_EQ(CloneYaws(*fan).size(), 3u);
}

TEST_F(FanTest, TheStopRoutineEndsTheFanAfterItsScaledTime) {
    JiaoDuFaShe* fan = Launcher(4, false);
    fan->StopEffectsTime = 1.0f;
    fan->SetEnabled(true);
    engine::Ref<SceneObject> root = fan->effectRoot;
    // Seven frames come to 0.875 s, just short of the stop time; the eighth completes the second.
    Frames(7);
    EXPECT_TRUE(root->IsActiveSelf());
    EXPECT_TRUE(m_way->IsActiveSelf());
    Frames(1);
    EXPECT_FALSE(m_way->IsActiveSelf());
    EXPECT_TRUE(root.IsNull());
    EXPECT_EQ(fan->effectRoot.Get(), nullptr);

    // Enabling again restarts the wait rather than running two.
    fan->SetEnabled(false);
    fan->SetEnabled(true);
    // Half a second of the first wait runs here. Had it survived the restart, it would end the new
    // root on the fourth of the next seven frames.
    Frames(4);
    fan->SetEnabled(false);
    fan->SetEnabled(true);
    root = fan->effectRoot;
    Frames(7);
    EXPECT_FALSE(root.IsNull()) << "the first wait was stopped";
    Frames(1);
    EXPECT_TRUE(root.IsNull());
}

TEST_F(FanTest, WithoutWayNothingHappensAndAWayAboveTheLauncherIsRefused) {
    JiaoDuFaShe* fan = Launcher(3, true);
    fan->WayChild = {};
    fan->SetEnabled(true);
    EXPECT_EQ(fan->effectRoot.Get(), nullptr);
    EXPECT_EQ(m_log.Count(engine::LogType::Error), 0u);

    fan->SetEnabled(false);
    // A clone of the launcher would carry another JiaoDuFaShe, so the count of one at the end
    // shows that none was made.
    fan->WayChild = m_launcher->GetTransform();
    fan->SetEnabled(true);
    EXPECT_EQ(fan->effectRoot.Get(), nullptr);
    EXPECT_EQ(m_log.Count(engine::LogType::Error, "WayChild is this object or one of its parents"), 1u);
    Frames(1);
    EXPECT_EQ(SceneObject::FindObjectsOfType<JiaoDuFaShe>(true).size(), 1u) << "no clone of the launcher";
}

}  // namespace
}  // namespace scenetest
