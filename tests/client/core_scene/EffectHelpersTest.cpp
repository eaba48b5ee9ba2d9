#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <vector>

#include "client/core/utility/GameUtility.h"
#include "engine/base/Debug.h"
#include "engine/base/Quaternion.h"
#include "engine/base/Vector4.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleTypes.h"
#include "engine/particles/TrailRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Player.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace {

using engine::SceneObject;
using engine::Vector3;
using velko::GameUtility;

class EffectHelpers : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterRenderTypes();
        engine::RegisterParticleTypes();
    }
    // root > shown, hidden (inactive); each child carries a T.
    template <class T>
    SceneObject* Pair(std::vector<T*>& parts) {
        SceneObject* root = SceneObject::Create("fx");
        for (const char* name : {"shown", "hidden"}) {
            SceneObject* o = SceneObject::Create(name);
            o->GetTransform()->SetParent(root->GetTransform());
            parts.push_back(o->AddComponent<T>());
        }
        parts[1]->GetSceneObject()->SetActive(false);
        return root;
    }

    engine::LogCapture m_log;
    engine::Player m_player;
};

TEST_F(EffectHelpers, DepthTextureOfTheMainCameraOnlyClearsOtherModes) {
    GameUtility::OpenMainCameraDepthTexture(true);  // no main camera: nothing
    auto* plain = SceneObject::Create("Plain")->AddComponent<engine::Camera>();
    auto* main = SceneObject::Create("Main")->AddComponent<engine::Camera>();
    main->GetSceneObject()->SetTag(engine::Camera::MainCameraTag);
    main->depthTextureMode = engine::DepthTextureMode::DepthNormals;
    GameUtility::OpenMainCameraDepthTexture(true);
    EXPECT_EQ(main->depthTextureMode, engine::DepthTextureMode::Depth);
    EXPECT_EQ(plain->depthTextureMode, engine::DepthTextureMode::None);
    GameUtility::OpenMainCameraDepthTexture(false);
    EXPECT_EQ(main->depthTextureMode, engine::DepthTextureMode::None);
}

TEST_F(EffectHelpers, ShadowHeightGoesToOwnCopiesOfActiveRenderersThatHaveIt) {
    engine::Material withHeight("Custom/Test");
    withHeight.SetFloat("_ShadowHeight", 0.0f);
    engine::Material without("Custom/Test");
    std::vector<engine::MeshRenderer*> rs;
    SceneObject* root = Pair(rs);
    rs[0]->SetSharedMaterial(&withHeight);
    rs[1]->SetSharedMaterial(&withHeight);
    auto* plain = SceneObject::Create("plain")->AddComponent<engine::MeshRenderer>();
    plain->GetTransform()->SetParent(root->GetTransform());
    plain->SetSharedMaterial(&without);

    GameUtility::SetShadowHeight(root, 2.0f, 0.5f);
    EXPECT_FLOAT_EQ(rs[0]->GetSharedMaterial()->GetFloat("_ShadowHeight"), 2.5f);
    EXPECT_NE(rs[0]->GetSharedMaterial(), &withHeight) << "an own copy";
    EXPECT_FLOAT_EQ(withHeight.GetFloat("_ShadowHeight"), 0.0f);
    EXPECT_EQ(rs[1]->GetSharedMaterial(), &withHeight) << "inactive: untouched";
    EXPECT_NE(plain->GetSharedMaterial(), &without) << "copied even without the property";
    EXPECT_FALSE(plain->GetSharedMaterial()->HasProperty("_ShadowHeight"));
    GameUtility::SetShadowHeight(nullptr, 1.0f, 1.0f);
}

TEST_F(EffectHelpers, ClipRegionsReachEverySlotThatHasItInactiveIncluded) {
    engine::Material clipped("Custom/Test");
    clipped.SetVector("_ClipRegions", {});
    engine::Material other("Custom/Test");
    std::vector<engine::MeshRenderer*> rs;
    SceneObject* root = Pair(rs);
    for (engine::MeshRenderer* r : rs) r->SetSharedMaterials({&other, nullptr, &clipped});
    const engine::Vector4 region(-1, -2, 3, 4);
    GameUtility::ClipGameObjectWithBounds(root->GetTransform(), region);
    for (engine::MeshRenderer* r : rs) {
        const auto& slots = r->GetSharedMaterials();
        EXPECT_EQ(slots[2]->GetVector("_ClipRegions"), region) << r->GetSceneObject()->GetName();
        EXPECT_FALSE(slots[0]->HasProperty("_ClipRegions"));
        EXPECT_TRUE(slots[1].IsNull());
    }
    EXPECT_EQ(clipped.GetVector("_ClipRegions"), engine::Vector4()) << "the shared one is left alone";
}

TEST_F(EffectHelpers, ParticleSpeedReachesActiveSystemsAndPlayWakesEveryOne) {
    std::vector<engine::ParticleSystem*> ps;
    SceneObject* root = Pair(ps);
    for (auto* p : ps) {
        p->playOnAwake = false;
        p->Stop();
    }
    GameUtility::SetParticleSystemSpeed(root, 3.0f);
    EXPECT_FLOAT_EQ(ps[0]->GetSimulationSpeed(), 3.0f);
    EXPECT_FLOAT_EQ(ps[1]->GetSimulationSpeed(), 1.0f);
    EXPECT_THROW(GameUtility::SetParticleSystemSpeed(root, std::numeric_limits<float>::quiet_NaN()),
                 std::invalid_argument);
    EXPECT_FLOAT_EQ(ps[0]->GetSimulationSpeed(), 3.0f);

    root->SetActive(false);
    GameUtility::PlayEffectGo(root);
    EXPECT_TRUE(root->IsActiveSelf());
    for (auto* p : ps) EXPECT_TRUE(p->IsPlaying()) << p->GetSceneObject()->GetName();
    EXPECT_FALSE(ps[1]->GetSceneObject()->IsActiveSelf()) << "only the effect object is activated";
    GameUtility::PlayEffectGo(nullptr);
}

TEST_F(EffectHelpers, WeaponTrailsOfActiveObjectsTakeTheLayerAndTheSwitch) {
    std::vector<engine::TrailRenderer*> trails;
    SceneObject* root = Pair(trails);
    GameUtility::SetWeaponTrailLayer(root, 9);
    EXPECT_EQ(trails[0]->GetSceneObject()->GetLayer(), 9);
    EXPECT_EQ(trails[1]->GetSceneObject()->GetLayer(), 0);
    EXPECT_EQ(root->GetLayer(), 0) << "objects without a trail keep theirs";
    EXPECT_THROW(GameUtility::SetWeaponTrailLayer(root, 32), std::out_of_range);
    EXPECT_EQ(trails[0]->GetSceneObject()->GetLayer(), 9);

    GameUtility::UseWeaponTrail(root, false);
    EXPECT_FALSE(trails[0]->IsEnabled());
    EXPECT_TRUE(trails[1]->IsEnabled());
    GameUtility::UseWeaponTrail(root, true);
    EXPECT_TRUE(trails[0]->IsEnabled());
    GameUtility::UseWeaponTrail(nullptr, true);
}

TEST_F(EffectHelpers, LightAttributesFollowTheRotationAndAMissingLightIsACallerError) {
    SceneObject* sun = SceneObject::Create("sun");
    auto* light = sun->AddComponent<engine::Light>();
    GameUtility::SetLightAttr(sun->GetTransform(), 50, -30, 0, 1.0f, 0.5f, 0.25f, 2.0f);
    EXPECT_NEAR(engine::Quaternion::Dot(sun->GetTransform()->GetLocalRotation(), engine::Quaternion::Euler(50, -30, 0)),
                1.0f, 1e-6f);
    EXPECT_EQ(light->color, engine::Color(1.0f, 0.5f, 0.25f, 1.0f));
    EXPECT_FLOAT_EQ(light->intensity, 2.0f);

    engine::Transform* bare = SceneObject::Create("bare")->GetTransform();
    EXPECT_THROW(GameUtility::SetLightAttr(bare, 0, 90, 0, 1, 1, 1, 1), std::invalid_argument);
    EXPECT_NEAR(engine::Quaternion::Dot(bare->GetLocalRotation(), engine::Quaternion::Euler(0, 90, 0)), 1.0f, 1e-6f)
        << "rotated before the error";
    GameUtility::SetLightAttr(nullptr, 0, 0, 0, 1, 1, 1, 1);
}

TEST_F(EffectHelpers, LinePointsZeroAndOneChangeAndTheCountStays) {
    auto* line = SceneObject::Create("line")->AddComponent<engine::LineRenderer>();
    line->SetPositions({{9, 9, 9}, {9, 9, 9}, {7, 7, 7}});
    GameUtility::SetLineRendererPositionByIndex(line, 1, 2, 3, 4, 5, 6);
    EXPECT_EQ(line->GetPositions(), (std::vector<Vector3>{{1, 2, 3}, {4, 5, 6}, {7, 7, 7}}));

    line->SetPositions({{9, 9, 9}});
    EXPECT_THROW(GameUtility::SetLineRendererPositionByIndex(line, 1, 2, 3, 4, 5, 6), std::out_of_range);
    EXPECT_EQ(line->GetPositions(), (std::vector<Vector3>{{9, 9, 9}})) << "nothing half changed";
    GameUtility::SetLineRendererPositionByIndex(nullptr, 1, 2, 3, 4, 5, 6);
}

}  // namespace
