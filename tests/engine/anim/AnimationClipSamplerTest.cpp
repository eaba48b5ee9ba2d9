// glTF clips driving a skinned two-bone leg through the animator: bound from the model and by name, posed by the
// frame loop, blended during a cross-fade.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <vector>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/AnimationClipSampler.h"
#include "engine/anim/Animator.h"
#include "engine/base/Quaternion.h"
#include "engine/render/ModelAsset.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Player.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "tests/engine/mesh/GltfFixture.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

void ExpectNear(Vector3 got, Vector3 want) {
    EXPECT_LT(Vector3::Distance(got, want), 1e-3f) << "(" << got.x << ", " << got.y << ", " << got.z << ") vs ("
                                                    << want.x << ", " << want.y << ", " << want.z << ")";
}

// The leg with a second clip, "Kick": the hip held at glTF (0, 2, 0) and the knee straight.
std::shared_ptr<engine::ModelAsset> LegWithKick() {
    gltftest::Builder b = gltftest::Leg();
    const int times = b.Floats({0, 2}, "SCALAR");
    const int rest = b.Floats({0, 0, 0, 1, 0, 0, 0, 1}, "VEC4");
    const int up = b.Floats({0, 2, 0, 0, 2, 0}, "VEC3");
    b.doc["animations"].push_back({{"name", "Kick"},
                                   {"samplers",
                                    {{{"input", times}, {"output", rest}, {"interpolation", "LINEAR"}},
                                     {{"input", times}, {"output", up}, {"interpolation", "LINEAR"}}}},
                                   {"channels",
                                    {{{"sampler", 0}, {"target", {{"node", 2}, {"path", "rotation"}}}},
                                     {{"sampler", 1}, {"target", {{"node", 1}, {"path", "translation"}}}}}}});
    return engine::ModelAsset::LoadFromMemory(b.Glb(), "leg");
}

// "bend" plays the model's clip under its own name; "kick" names a clip the model calls "Kick".
constexpr const char* kLegController = R"({
  "clips": [{"name": "Bend", "length": 9}, {"name": "kick", "length": 9}],
  "states": [{"name": "bend", "clip": "Bend"}, {"name": "kick", "clip": "kick"}]
})";

class AnimationClipSamplerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterRenderTypes();
        engine::RegisterAnimTypes();
    }
    engine::Player m_player;
};

TEST_F(AnimationClipSamplerTest, SkinnedLegFollowsItsAnimatorThroughACrossFade) {
    const auto model = LegWithKick();
    engine::SceneObject* root = model->Instantiate();
    auto* skin = root->GetTransform()->Find("Root/Body")->GetSceneObject()->GetComponent<engine::SkinnedMeshRenderer>();
    ASSERT_NE(skin, nullptr);
    auto* animator = root->AddComponent<engine::Animator>();
    animator->SetController(engine::AnimatorController::FromJson(nlohmann::json::parse(kLegController), "leg"));

    EXPECT_EQ(engine::BindModelClips(*animator, *model), 2);
    engine::BindClip(*animator, "kick", model->FindClip("Kick"));
    const auto clips = animator->GetAnimationClips();
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_FLOAT_EQ(clips[0].length, 1.0f) << "the bound clip's length replaces the listed one";
    EXPECT_FLOAT_EQ(clips[1].length, 2.0f);

    // Vertex 0 hangs on the hip alone; vertex 2 on the knee, one unit above it at rest.
    const auto vertex = [&](int i) { return skin->GetPosedMesh()->GetVertices()[static_cast<std::size_t>(i)]; };
    const auto knee = [](float degrees) { return Quaternion::AngleAxis(degrees, Vector3::forward) * Vector3::up; };
    m_player.Step(0.5);  // half way through "bend": the knee at -45 degrees, the hip not yet stepped
    ExpectNear(vertex(0), Vector3::zero);
    ExpectNear(vertex(2), Vector3::up + knee(-45));
    m_player.Step(0.5);
    ExpectNear(vertex(0), {-2, 0, 0});
    ExpectNear(vertex(2), Vector3(-2, 1, 0) + knee(-90));

    animator->CrossFade("kick", 0.5f);  // over half of bend's 1 s
    m_player.Step(0.25);
    ASSERT_TRUE(animator->IsInTransition(0));
    // Half way: the hip half way from (-2, 0, 0) to (0, 2, 0), the knee half way back to straight.
    ExpectNear(vertex(0), {-1, 1, 0});
    ExpectNear(vertex(2), Vector3(-1, 2, 0) + knee(-45));
    m_player.Step(0.25);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("kick"));
    ExpectNear(vertex(0), {0, 2, 0});
    ExpectNear(vertex(2), {0, 4, 0});
}

TEST_F(AnimationClipSamplerTest, WeightsBlendAndDeadClipsPoseNothing) {
    const auto model = LegWithKick();
    engine::SceneObject* root = model->Instantiate();
    engine::Transform* hip = root->GetTransform()->Find("Root/Hip");
    engine::Transform* knee = root->GetTransform()->Find("Root/Hip/Knee");
    const engine::AnimationClipSampler kick(*model->FindClip("Kick"));
    EXPECT_FLOAT_EQ(kick.Length(), 2.0f);
    struct Case {
        float weight;
        Vector3 hip;
        float kneeDegrees;
    };
    // From the hip at (2, 0, 0) and the knee at 90 degrees toward the clip's (0, 2, 0) and straight knee.
    const Case cases[] = {{0.0f, {2, 0, 0}, 90}, {0.25f, {1.5f, 0.5f, 0}, 67.5f}, {1.0f, {0, 2, 0}, 0}, {7.0f, {0, 2, 0}, 0}};
    for (const Case& c : cases) {
        hip->SetLocalPosition({2, 0, 0});
        knee->SetLocalRotation(Quaternion::AngleAxis(90, Vector3::forward));
        kick.Sample(5.0f, c.weight, *root->GetTransform());  // past the end: clamped
        ExpectNear(hip->GetLocalPosition(), c.hip);
        EXPECT_LT(Quaternion::Angle(knee->GetLocalRotation(), Quaternion::AngleAxis(c.kneeDegrees, Vector3::forward)), 0.01f)
            << "weight " << c.weight;
    }
    model->FindClip("Kick")->MarkDestroyed();
    hip->SetLocalPosition({2, 0, 0});
    kick.Sample(1.0f, 1.0f, *root->GetTransform());
    ExpectNear(hip->GetLocalPosition(), {2, 0, 0});
    EXPECT_FLOAT_EQ(kick.Length(), 2.0f) << "the animator keeps the length it bound";
}

}  // namespace
