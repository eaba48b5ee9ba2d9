// Particles and trails drawn by the camera pass: camera-facing quads tinted by the material and the particle,
// and a trail strip that follows its object and fades out with time.

#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleSystemRenderer.h"
#include "engine/particles/ParticleTypes.h"
#include "engine/particles/TrailRenderer.h"
#include "tests/engine/gl/GlFixture.h"

namespace gltest {
namespace {

using engine::Color;
using engine::Quaternion;
using engine::Vector3;

const Color kBlack{0, 0, 0, 1};

class EffectsDrawTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        engine::RegisterParticleTypes();
    }
    // The camera stays at the origin looking along +z unless a test turns it. The target is only
    // pointed to, so it must outlive the renders.
    engine::Camera* OrthoCamera(engine::RenderTexture& target) {
        engine::Camera* cam = NewCamera("Cam", &target, kBlack);
        cam->orthographic = true;
        cam->orthographicSize = 2.0f;  // 9 pixels per unit
        return cam;
    }
};

// The second camera would see a quad fixed in the x-y plane edge-on, so both cases pass only if
// the quad turns towards the camera.
TEST_F(EffectsDrawTest, ParticlesAreQuadsFacingTheCameraTintedByMaterialAndParticle) {
    engine::RenderTexture target(64, 36, 24);
    engine::Camera* cam = OrthoCamera(target);
    struct Case {
        const char* name;
        Quaternion cameraRotation;
        Vector3 particleAt;  // straight ahead of the camera, 5 units away
    };
    const Case cases[] = {{"looking along +z", Quaternion::identity, {0, 0, 5}},
                          {"looking along +x", Quaternion::AngleAxis(90, Vector3::up), {5, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cam->GetTransform()->SetRotation(c.cameraRotation);
        engine::SceneObject* o = engine::SceneObject::Create("Sparks");
        o->GetTransform()->SetPosition(c.particleAt);
        auto* fx = o->AddComponent<engine::ParticleSystem>();
        // No steady emission and one burst of a single particle at time 0; with zero speed it
        // stays at the emitter's position.
        fx->rateOverTime = 0.0f;
        fx->bursts = {{0.0f, 1}};
        fx->startSpeed = 0.0f;
        fx->startSize = 1.0f;  // 9 x 9 pixels
        fx->startColor = {1.0f, 0.5f, 1.0f, 1.0f};
        // Advances the system by hand, since this test never steps the player; the burst fires
        // within this short time.
        fx->Simulate(0.01f);
        ASSERT_EQ(fx->GetParticleCount(), 1);
        auto* r = o->AddComponent<engine::ParticleSystemRenderer>();
        r->SetSharedMaterial(ColorMaterial({1, 1, 0, 1}, "Standard"));

        cam->Render();
        // (1, 1, 0) x (1, 0.5, 1) = (1, 0.5, 0): the missing blue comes from the material and the
        // halved green from the particle, so dropping either factor fails.
        EXPECT_TRUE(Near(target.GetPixel(32, 18), {1.0f, 0.5f, 0.0f, 1.0f})) << "_Color x particle colour";
        // This pixel's centre is 3.5 pixels right and up of the middle, within the half size of
        // 4.5; column 38, at 6.5, is outside.
        EXPECT_TRUE(Near(target.GetPixel(35, 21), {1.0f, 0.5f, 0.0f, 1.0f}));
        EXPECT_TRUE(Near(target.GetPixel(38, 18), kBlack)) << "half a unit across";
        EXPECT_TRUE(Near(target.GetPixel(32, 24), kBlack));
        fx->Clear(false);
        cam->Render();
        EXPECT_TRUE(Near(target.GetPixel(32, 18), kBlack)) << "no particles, nothing drawn";
        // Removed at once so that the next case has only its own emitter in the scene.
        engine::DestroyNow(o);
    }
}

TEST_F(EffectsDrawTest, TrailFollowsItsObjectFromStartToEndColourAndFadesWithTime) {
    engine::RenderTexture target(64, 36, 24);
    // The camera is not rendered by hand here; each player step draws it.
    OrthoCamera(target);
    engine::SceneObject* sword = engine::SceneObject::Create("Sword");
    auto* trail = sword->AddComponent<engine::TrailRenderer>();
    trail->SetSharedMaterial(ColorMaterial({1, 1, 1, 1}, "Standard"));
    trail->SetTime(1.0f);
    trail->SetStartWidth(0.5f);
    trail->SetEndWidth(0.5f);
    trail->startColor = {1, 0, 0, 1};
    trail->endColor = {0, 0, 1, 1};
    // Swept from x = -2 to x = 2 at y = 0 over four frames.
    for (float x : {-2.0f, -1.0f, 0.0f, 1.0f, 2.0f}) {
        sword->GetTransform()->SetPosition({x, 0, 5});
        // Every step records a point at the position just set. Five steps take about half a
        // second, so none reaches the trail's time of 1.
        m_player.Step(0.1);
    }
    ASSERT_EQ(trail->GetPoints().size(), 5u);
    // The trail ends 18 columns from the middle. Column 49 is centred 17.5 to the right, about
    // 1.94 units, so it is almost pure start colour; the start colour belongs to the newest point.
    const Color head = target.GetPixel(32 + 17, 18), tail = target.GetPixel(32 - 17, 18);
    EXPECT_GT(head.r, 0.8f);
    EXPECT_LT(head.b, 0.2f);
    EXPECT_GT(tail.b, 0.8f);
    EXPECT_LT(tail.r, 0.2f);
    EXPECT_TRUE(Near(target.GetPixel(32, 18), {0.5f, 0, 0.5f, 1}, 0.05f)) << "half way along";
    // Half the width is 2.25 rows, and row 23 is centred 5.5 rows up.
    EXPECT_TRUE(Near(target.GetPixel(32, 23), kBlack)) << "a quarter unit above and below only";

    // Held still past the trail's time: every point but the present one ages out and nothing is drawn.
    for (int i = 0; i < 12; ++i) m_player.Step(0.1);
    // The 12 steps add 1.2 seconds, more than the trail's time. A strip needs two points, so the
    // one left draws nothing.
    EXPECT_EQ(trail->GetPoints().size(), 1u);
    EXPECT_TRUE(Near(target.GetPixel(32, 18), kBlack));
    EXPECT_TRUE(Near(target.GetPixel(32 + 17, 18), kBlack));
}

}  // namespace
}  // namespace gltest
