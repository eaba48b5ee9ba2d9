/*
 * Checks the GameUtility helpers for fog, vector and string maths, regular expressions, layers,
 * child look-ups, rotations, destruction and animators. One fixture supplies a player and resets
 * the static fog settings and log queue around each test, since both outlive a single test. Most
 * tests build a small object tree or an animator, call a helper and read the result straight back
 * from the engine objects. Where work is deferred, the test steps the player or updates the
 * animator before it looks again. Null and bad arguments are tried as well, because the helpers
 * differ in whether they throw or quietly do nothing.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/core/logging/Logger.h"
#include "client/core/utility/GameUtility.h"
#include "engine/anim/AnimTypes.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/base/Debug.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Player.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace {

using engine::RenderSettings;
using engine::SceneObject;
using engine::Transform;
using engine::Vector3;
using velko::GameUtility;

// Compares by component with a tolerance, since sines, cosines and quaternions seldom land on
// exact floats.
void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-6f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// Fog settings and queued log lines are static state. Resetting them before and after keeps a test
// from seeing what an earlier one left and from leaving anything to the next.
class SceneHelpers : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterRenderTypes();
        engine::RegisterAnimTypes();
        RenderSettings::Reset();
        velko::Logger::Reset();
    }
    void TearDown() override {
        RenderSettings::Reset();
        velko::Logger::Reset();
    }
    // root > a > (a1 with a renderer), b; root carries no renderer.
    static SceneObject* Tree() {
        SceneObject* root = SceneObject::Create("root");
        SceneObject* a = SceneObject::Create("a");
        SceneObject* a1 = SceneObject::Create("a1");
        SceneObject* b = SceneObject::Create("b");
        a->GetTransform()->SetParent(root->GetTransform());
        a1->GetTransform()->SetParent(a->GetTransform());
        b->GetTransform()->SetParent(root->GetTransform());
        // The only renderer sits on the deepest node, which tells a helper that looks for
        // renderers from one that walks the whole tree.
        a1->AddComponent<engine::MeshRenderer>();
        return root;
    }
    // An empty path means the root itself; any other is a slash-separated path below it. The path
    // must exist, as the result is used unchecked.
    static int LayerOf(SceneObject* root, const char* path) {
        Transform* t = path[0] ? root->GetTransform()->Find(path) : root->GetTransform();
        return t->GetSceneObject()->GetLayer();
    }

    engine::LogCapture m_log;
    engine::Player m_player;
};

TEST_F(SceneHelpers, FogWithoutDensitySwitchesOffAndKeepsTheRest) {
    // Sets up distinct values to compare with later: mode 2 is Exponential, then come density,
    // start, end and the four colour parts.
    GameUtility::SetFog(2, 0.5f, 3.0f, 40.0f, 0.1f, 0.2f, 0.3f, 1.0f);
    EXPECT_TRUE(RenderSettings::fog);
    EXPECT_EQ(RenderSettings::fogMode, engine::FogMode::Exponential);
    EXPECT_FLOAT_EQ(RenderSettings::fogDensity, 0.5f);
    EXPECT_FLOAT_EQ(RenderSettings::fogStartDistance, 3.0f);
    EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance, 40.0f);
    // NaN belongs with zero and negative values because it fails a "greater than zero" test, while
    // a "less than or equal to zero" test would let it through.
    for (float density : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        // Fog is switched on again in each round, so the false below comes from this round's
        // SetFog and not from the one before.
        GameUtility::OpenFog(true);
        // Each of the other arguments differs from the first call, so a value that slipped through
        // would show.
        GameUtility::SetFog(1, density, 9.0f, 99.0f, 1.0f, 1.0f, 1.0f, 1.0f);
        EXPECT_FALSE(RenderSettings::fog) << density;
        EXPECT_EQ(RenderSettings::fogMode, engine::FogMode::Exponential);
        EXPECT_FLOAT_EQ(RenderSettings::fogDensity, 0.5f);
        EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance, 40.0f);
        EXPECT_FLOAT_EQ(RenderSettings::fogColor.g, 0.2f);
    }
    // The density is positive here, so the unknown mode 7 is reached and refused.
    EXPECT_THROW(GameUtility::SetFog(7, 1.0f, 0, 1, 0, 0, 0, 1), std::invalid_argument);
}

// A positive angle in degrees takes x to z and z to -x. The height is left alone: (2, 5, 0) turned
// by 180 gives (-2, 5, 0).
TEST_F(SceneHelpers, RotateAroundYTurnsFromXTowardsZ) {
    struct Case {
        Vector3 in;
        float angle;
        Vector3 out;
    };
    for (const Case& c : {Case{{1, 0, 0}, 90, {0, 0, 1}}, Case{{0, 0, 1}, 90, {-1, 0, 0}},
                          Case{{2, 5, 0}, 180, {-2, 5, 0}}, Case{{1, 0, 1}, 0, {1, 0, 1}}}) {
        ExpectNear(GameUtility::RotateAroundY(c.in, c.angle), c.out, 1e-6f);
    }
}

// Units are UTF-16 code units; the width counts 1 for an ASCII unit and 2 for any other. Two
// letters and two three-byte characters make 2 + 2 = 4 units and 1 + 1 + 2 + 2 = 6 columns. The
// four-byte character takes a surrogate pair, hence 2 units and width 4.
TEST_F(SceneHelpers, StringLengthsCountUnitsAndDisplayWidth) {
    struct Case {
        const char* text;
        int units;
        int width;
    };
    for (const Case& c : {Case{"", 0, 0}, Case{"ab\xE4\xB8\xAD\xE6\x96\x87", 4, 6}, Case{"\xF0\x9F\x98\x80", 2, 4},
                          Case{"x\xC3\xA9", 2, 3}}) {
        EXPECT_EQ(GameUtility::GetStringLength(c.text), c.units) << c.text;
        EXPECT_EQ(GameUtility::GetNameLength(c.text), c.width) << c.text;
    }
}

TEST_F(SceneHelpers, RegulateTestSearchesWithUnicodeRangesAndCase) {
    struct Case {
        const char* str;
        const char* pattern;
        bool ignoreCase;
        bool match;
    };
    for (const Case& c : {Case{"\xE5\xBC\xA0\xE4\xB8\x89", "^[\\u4e00-\\u9fa5]+$", true, true},
                          Case{"\xE5\xBC\xA0x", "^[\\u4e00-\\u9fa5]+$", true, false}, Case{"Hello", "ell", true, true},
                          Case{"HELLO", "ell", true, true}, Case{"HELLO", "ell", false, false},
                          Case{"a1b", "\\d", true, true}, Case{"", "^$", true, true}}) {
        EXPECT_EQ(GameUtility::RegulateTest(c.str, c.pattern, c.ignoreCase), c.match) << c.str << " " << c.pattern;
    }
    // A malformed pattern must throw with a message that says what is wrong, so the text is
    // checked too. ADD_FAILURE covers the case where nothing is thrown.
    try {
        GameUtility::RegulateTest("abc", "(ab");
        ADD_FAILURE() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("missing closing parenthesis"), std::string::npos) << e.what();
    }
    // Catastrophic backtracking ends in an answer or an error, never a crash.
    const std::string as(100000, 'a');
    // The text holds no c, so false is the one correct answer. Giving up is accepted too, provided
    // the error mentions a limit.
    try {
        EXPECT_FALSE(GameUtility::RegulateTest(as, "(a|b)*c"));
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("limit"), std::string::npos) << e.what();
    }
}

TEST_F(SceneHelpers, SetLayerTouchesRenderersOnlyWhileRecursiveSetLayerTouchesAll) {
    SceneObject* root = Tree();
    // Only a1 carries a renderer, so the root and a keep layer 0.
    GameUtility::SetLayer(root, 5);
    EXPECT_EQ(LayerOf(root, ""), 0);
    EXPECT_EQ(LayerOf(root, "a"), 0);
    EXPECT_EQ(LayerOf(root, "a/a1"), 5);
    GameUtility::RecursiveSetLayer(root, 7);
    for (const char* p : {"", "a", "a/a1", "b"}) EXPECT_EQ(LayerOf(root, p), 7) << p;
    EXPECT_THROW(GameUtility::RecursiveSetLayer(root, 32), std::out_of_range);
    EXPECT_THROW(GameUtility::SetLayer(root, -1), std::out_of_range);
    // The two refused calls left the layer at 7.
    EXPECT_EQ(LayerOf(root, "a/a1"), 7);
    EXPECT_NO_THROW(GameUtility::SetLayer(nullptr, 3));
}

// The result has one slot for each name, in the same order, so callers may index it by the
// position of the name. A failed look-up leaves null in its slot and logs a line, and the names
// after it are still resolved.
TEST_F(SceneHelpers, ChildLookUpsLeaveNullSlotsAndReportEachMissingName) {
    SceneObject* root = Tree();
    const std::vector<std::string> names{"a", "nope", "a/a1"};
    const std::vector<Transform*> found = GameUtility::GetChildTransforms(root->GetTransform(), names);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0]->GetSceneObject()->GetName(), "a");
    EXPECT_EQ(found[1], nullptr);
    EXPECT_EQ(found[2]->GetSceneObject()->GetName(), "a1");
    // Read before the rect look-up below, which asks for the missing name a second time.
    const std::vector<std::string> lines = velko::Logger::QueuedLines();
    int missing = 0;
    for (const std::string& l : lines) missing += l.find("Cannot find nope") != std::string::npos ? 1 : 0;
    EXPECT_EQ(missing, 1);
    // The child "a" exists, but it has a plain Transform and no RectTransform, so its slot is null
    // too.
    EXPECT_EQ(GameUtility::GetChildRectTrans(root->GetTransform(), names)[0], nullptr);  // plain transforms
    EXPECT_THROW(GameUtility::GetChildTransforms(nullptr, names), std::invalid_argument);
}

TEST_F(SceneHelpers, ZeroDirectionsLeaveTheRotationAlone) {
    SceneObject* o = SceneObject::Create("o");
    Transform* t = o->GetTransform();
    t->SetPosition({1, 2, 3});
    t->SetRotation(engine::Quaternion::Euler(10, 20, 30));
    const engine::Quaternion before = t->GetRotation();
    GameUtility::SetForward(t, 0, 0, 0);
    // The target is the object's own position, so the direction to it is zero and gives nothing to
    // turn towards.
    GameUtility::LookAt(t, 1, 2, 3);
    // Two unit quaternions with a dot product of 1 are the same rotation.
    EXPECT_FLOAT_EQ(engine::Quaternion::Dot(t->GetRotation(), before), 1.0f);
    GameUtility::SetForward(t, 0, 0, 2);
    ExpectNear(t->GetForward(), {0, 0, 1}, 1e-5f);
    // Seen from (1, 2, 3) the target lies at (0, 0, -8), hence a forward of -z.
    GameUtility::LookAt(t, 1, 2, -5);
    ExpectNear(t->GetForward(), {0, 0, -1}, 1e-5f);
    // Opposite vectors are the awkward case: their cross product is zero, so it yields no turning
    // axis and one has to be chosen.
    GameUtility::SetLocalFromRotation(t, {1, 0, 0}, {-1, 0, 0});
    ExpectNear(t->TransformDirection({1, 0, 0}), {-1, 0, 0}, 1e-5f);
}

TEST_F(SceneHelpers, DestroyChildDeactivatesAllNowAndRemovesThemAfterTheFrame) {
    SceneObject* root = Tree();
    // A copy taken before the call. Its pointers are used only until the Step, which removes the
    // objects.
    const std::vector<Transform*> children = root->GetTransform()->GetChildren();
    GameUtility::DestroyChild(root);
    for (Transform* c : children) EXPECT_FALSE(c->GetSceneObject()->IsActiveSelf());
    // Both children are inactive but still attached, so code running in the same frame must not
    // take the child count as zero.
    EXPECT_EQ(root->GetTransform()->GetChildCount(), 2);
    m_player.Step(0.02);
    EXPECT_EQ(root->GetTransform()->GetChildCount(), 0);
}

// State and clip names are crossed on purpose: the state "run" plays "run_fast" and the state
// "walk" plays "run". "run_fast" is also listed before "run", so the order of the search shows in
// the result.
constexpr const char* kController = R"({
  "clips": [{"name": "idle", "length": 2}, {"name": "run_fast", "length": 1}, {"name": "run", "length": 3}],
  "layers": [{"name": "Base Layer", "defaultState": "idle", "states": [
      {"name": "idle", "loop": true}, {"name": "run", "clip": "run_fast", "loop": true}, {"name": "walk", "clip": "run", "loop": true}]}]
})";

TEST_F(SceneHelpers, ClipLengthIsTheFirstListedClipContainingTheText) {
    auto* animator = SceneObject::Create("hero")->AddComponent<engine::Animator>();
    EXPECT_FLOAT_EQ(GameUtility::GetClipLength(animator, "run"), 0.0f);  // no controller yet
    animator->SetController(engine::AnimatorController::FromJson(nlohmann::json::parse(kController), "hero"));
    struct Case {
        const char* text;
        float length;
    };
    // "run" gives 1 because "run_fast" comes first in the list, although a clip named exactly
    // "run" with length 3 follows. Case matters, and an empty text gives 0 even though each name
    // contains it.
    for (const Case& c : {Case{"run", 1}, Case{"dle", 2}, Case{"Run", 0}, Case{"", 0}, Case{"jump", 0}})
        EXPECT_FLOAT_EQ(GameUtility::GetClipLength(animator, c.text), c.length) << c.text;
    EXPECT_FLOAT_EQ(GameUtility::GetClipLength(nullptr, "run"), 0.0f);
}

TEST_F(SceneHelpers, ForceCrossFadeStartsFromTheRunningTransitionsTarget) {
    auto* animator = SceneObject::Create("hero")->AddComponent<engine::Animator>();
    animator->SetController(engine::AnimatorController::FromJson(nlohmann::json::parse(kController), "hero"));
    animator->CrossFade("run", 0.5f);
    animator->Update(0.1f);
    // The rest has meaning only while the fade from idle to run is still under way.
    ASSERT_TRUE(animator->IsInTransition(0));
    GameUtility::ForceCrossFade(animator, "walk", 0.2f);
    // A zero step lets the animator take up the new fade without moving time on.
    animator->Update(0.0f);
    const auto H = engine::AnimatorController::StringToHash;
    // The former target "run" has become the current state. Had the running fade not been finished
    // first, this would still be "idle".
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).shortNameHash, H("run"));
    EXPECT_EQ(animator->GetNextAnimatorStateInfo(0).shortNameHash, H("walk"));
    EXPECT_THROW(GameUtility::ForceCrossFade(nullptr, "walk", 0.2f), std::invalid_argument);
}

}  // namespace
