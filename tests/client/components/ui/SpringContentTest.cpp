// The spring mover stepped by player frames.
#include <cmath>
#include <stdexcept>
#include <vector>

#include "client/components/ui/SpringContent.h"
#include "tests/client/components/ui/UiComponentFixture.h"

namespace {

using engine::Vector3;
using qirn::SpringContent;
using uicomponents::UiComponentTest;

// The closed form the loop of clamped steps approximates.
float ClosedForm(float strength, int ms) {
    // Each millisecond leaves the share 1 - strength * 0.001 of the distance. For strength 10 and
    // 16 ms that is 0.99 to the power 16, about 0.8515, so the factor is about 0.1485.
    return 1.0f - static_cast<float>(std::pow(1.0 - strength * 0.001, ms));
}

// SpringFactor gives the share of the remaining distance covered in a frame. The frame time is
// first turned into whole milliseconds: 0.0333 s counts as 33 steps and 0.0004 s as none, which
// gives 0.
TEST(SpringFactor, FollowsTheMillisecondStepsOfTheFrame) {
    EXPECT_NEAR(SpringContent::SpringFactor(10.0f, 0.016f), 0.1485f, 1e-4f);
    const struct {
        float strength;
        float dt;
        int ms;
    } cases[] = {{10, 0.016f, 16}, {10, 0.0333f, 33}, {4, 0.1f, 100}, {10, 0.0004f, 0}, {10, 0.999f, 999}};
    for (const auto& c : cases)
        EXPECT_NEAR(SpringContent::SpringFactor(c.strength, c.dt), ClosedForm(c.strength, c.ms), 1e-4f)
            << c.strength << " " << c.dt;
    // A weight of 2000 * 0.001 = 2 would overshoot the target; clamped to 1 it arrives with the
    // first step.
    EXPECT_EQ(SpringContent::SpringFactor(2000.0f, 0.016f), 1.0f) << "each step's weight is clamped to 1";
    // A negative frame time runs no steps, so nothing moves.
    EXPECT_EQ(SpringContent::SpringFactor(10.0f, -0.5f), 0.0f);
}

// Ties go to the even neighbour: 2.5 ms counts as 2 and 3.5 ms as 4. Rounding halves up would give
// 3 for the first.
TEST(SpringFactor, HalfMillisecondsRoundToEven) {
    const float twoAndAHalf = 2.5f / 1000.0f;
    const float threeAndAHalf = 3.5f / 1000.0f;
    // Makes sure the product is an exact tie in float; otherwise the comparison below would not
    // exercise tie rounding.
    ASSERT_EQ(twoAndAHalf * 1000.0f, 2.5f);
    ASSERT_EQ(threeAndAHalf * 1000.0f, 3.5f);
    EXPECT_EQ(SpringContent::SpringFactor(10.0f, twoAndAHalf), SpringContent::SpringFactor(10.0f, 0.002f));
    EXPECT_EQ(SpringContent::SpringFactor(10.0f, threeAndAHalf), SpringContent::SpringFactor(10.0f, 0.004f));
}

class SpringTest : public UiComponentTest {
protected:
    void SetUp() override {
        UiComponentTest::SetUp();
        m_panel = Node("Panel");
    }
    engine::RectTransform* Rect() { return m_panel->GetRectTransform(); }
    engine::SceneObject* m_panel = nullptr;
};

TEST_F(SpringTest, MovesTowardsTheTargetSkippingLongFramesThenSnapsAndReports) {
    std::vector<float> currentSeen;
    // The callback notes whether current is set while it runs, and the length of the list counts
    // the calls.
    SpringContent* spring = SpringContent::Begin(m_panel, {100, 0, 0}, 10.0f, [&] {
        currentSeen.push_back(SpringContent::current.Get() != nullptr ? 1.0f : 0.0f);
    });
    m_player.Step(1.0);
    EXPECT_EQ(Rect()->GetAnchoredPosition3D(), Vector3(0, 0, 0)) << "a frame of 1 s moves nothing";
    m_player.Step(0.016);
    const float f = SpringContent::SpringFactor(10.0f, 0.016f);
    // About 14.85 of the 100 units, the same as for a spring that had not seen the long frame.
    EXPECT_NEAR(Rect()->GetAnchoredPosition3D().x, 100.0f * f, 1e-3f);

    int frames = 0;
    // Arrival switches the component off, which ends the loop. The limit of 1000 keeps a spring
    // that fails to arrive from hanging the test.
    while (spring->IsEnabled() && frames < 1000) {
        m_player.Step(0.016);
        ++frames;
    }
    EXPECT_LT(frames, 1000);
    EXPECT_EQ(Rect()->GetAnchoredPosition3D(), Vector3(100, 0, 0)) << "the last step lands exactly";
    EXPECT_EQ(currentSeen, (std::vector<float>{1.0f})) << "once, with current naming the spring";
    EXPECT_EQ(SpringContent::current.Get(), nullptr);
    EXPECT_TRUE(static_cast<bool>(spring->onFinished)) << "the callback stays stored";
    m_player.Step(0.016);
    EXPECT_EQ(currentSeen.size(), 1u) << "switched off on arrival";
}

TEST_F(SpringTest, ATargetWithinTheSnapDistanceArrivesInTheFirstFrame) {
    Rect()->SetAnchoredPosition3D({10, 10, 0});
    SpringContent* seenAsCurrent = nullptr;
    // The target is about 1.35 away, the root of 1 + 0.81. The factor alone would cover some 15
    // percent of that in one frame, so landing exactly shows the snap.
    SpringContent* spring = SpringContent::Begin(m_panel, {11, 10.9f, 0}, 10.0f, [&] {
        seenAsCurrent = SpringContent::current.Get();
    });
    m_player.Step(0.016);
    EXPECT_EQ(Rect()->GetAnchoredPosition3D(), Vector3(11, 10.9f, 0));
    EXPECT_EQ(seenAsCurrent, spring);
    EXPECT_FALSE(spring->IsEnabled());
}

TEST_F(SpringTest, BeginWhileMovingRetargetsFromWhereTheElementIsAndReplacesTheCallback) {
    int first = 0;
    int second = 0;
    SpringContent* spring = SpringContent::Begin(m_panel, {200, 0, 0}, 10.0f, [&] { ++first; });
    m_player.Step(0.016);
    const Vector3 reached = Rect()->GetAnchoredPosition3D();
    ASSERT_GT(reached.x, 0.0f);

    EXPECT_EQ(SpringContent::Begin(m_panel, {0, 50, 0}, 20.0f, [&] { ++second; }), spring);
    EXPECT_EQ(Rect()->GetAnchoredPosition3D(), reached) << "no reset";
    m_player.Step(0.016);
    const float f = SpringContent::SpringFactor(20.0f, 0.016f);
    // The target's x is now 0, so x shrinks from where it was while y grows from 0. At strength 20
    // the factor is about 0.276, which puts y near 13.8.
    EXPECT_NEAR(Rect()->GetAnchoredPosition3D().x, reached.x * (1.0f - f), 1e-3f);
    EXPECT_NEAR(Rect()->GetAnchoredPosition3D().y, 50.0f * f, 1e-3f);
    // 6.4 s is ample time to arrive. The first callback must stay silent, since its target was
    // replaced before it was reached.
    Steps(400, 0.016f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);

    // Starting again after arrival reuses the component, switches it back on and drops the old
    // callback.
    SpringContent::Begin(m_panel, {0, 0, 0}, 10.0f);
    EXPECT_FALSE(static_cast<bool>(spring->onFinished)) << "replaced by none";
    EXPECT_TRUE(spring->IsEnabled());
}

TEST_F(SpringTest, ACallbackThatThrowsStillClearsCurrent) {
    // The target is close enough to snap, so the callback throws in the very first frame. The
    // exception ends up in the log and does not leave Step.
    SpringContent::Begin(m_panel, {0.5f, 0, 0}, 10.0f, [] { throw std::runtime_error("script failed"); });
    m_player.Step(0.016);
    EXPECT_EQ(SpringContent::current.Get(), nullptr);
    EXPECT_TRUE(m_log.Contains("script failed"));
}

TEST_F(SpringTest, DestructionEmptiesTheCallback) {
    auto token = std::make_shared<int>(0);
    SpringContent::Begin(m_panel, {100, 0, 0}, 10.0f, [token] {});
    // One share belongs to the test and one to the stored callback, which must go with the
    // component.
    EXPECT_EQ(token.use_count(), 2);
    engine::DestroyNow(m_panel);
    EXPECT_EQ(token.use_count(), 1);
}

}  // namespace
