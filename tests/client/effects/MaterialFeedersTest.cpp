/*
 * Drives the fog, matcap, depth camera and mirror components through whole rendered frames and
 * reads back pixels, camera settings and logged errors. The shared fixture readies the scene, the
 * shaders and an empty log; a test then places coloured squares, adds a component, renders a frame
 * and compares the screen or the component's own texture. The mirror tests extend that fixture
 * with a ready-made floor. The matrix helpers behind fog and mirror are checked on plain numbers,
 * with no scene. Some tests change global state such as the screen size or the support flags, so
 * setup has to come before the component is created.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "client/core/logging/Logger.h"
#include "client/effects/CameraEffectShaders.h"
#include "client/effects/DepthCamera.h"
#include "client/effects/FogWithNoise.h"
#include "client/effects/MatcapMaker.h"
#include "client/effects/Mirror.h"
#include "engine/base/Quaternion.h"
#include "engine/render/Shader.h"
#include "tests/client/effects/CameraEffectsFixture.h"

namespace effectstest {
namespace {

using engine::Color;
using engine::Vector3;
using engine::Vector4;

const Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1}, kGreen{0, 1, 0, 1}, kBlack{0, 0, 0, 1};

// Matches on text alone and counts a queued line once even if the text occurs in it twice.
int LoggedErrors(const std::string& text) {
    int n = 0;
    for (const std::string& line : velko::Logger::QueuedLines()) n += line.find(text) != std::string::npos ? 1 : 0;
    return n;
}

class Feeders : public CameraEffectsTest {
protected:
    void SetUp() override {
        // The base set-up runs first, and the log is reset last so that nothing logged during
        // set-up enters a test's error count.
        CameraEffectsTest::SetUp();
        velko::RegisterCameraEffectShaders();
        velko::Logger::Reset();
    }
};

// ---- fog ----

TEST(FogRays, CornerRaysOfASixtyDegreeView) {
    const engine::Matrix4x4 m =
        velko::FrustumCornerRays(60.0f, 0.3f, 16.0f / 9.0f, Vector3::forward, Vector3::right, Vector3::up);
    // halfHeight 0.17321 and |toRight| 0.30792 at near 0.3: each ray is its corner over the near distance.
    const float x = 0.30792f / 0.3f, y = 0.17321f / 0.3f;
    // Rows run bottom left, bottom right, top right, top left. The forward part is 1, so a ray
    // times an eye depth gives the offset from the camera to the point at that depth.
    const Vector4 want[4] = {{-x, -y, 1, 0}, {x, -y, 1, 0}, {x, y, 1, 0}, {-x, y, 1, 0}};
    for (int row = 0; row < 4; ++row) {
        const Vector4 r = m.GetRow(row);
        EXPECT_NEAR(r.x, want[row].x, 1e-4f) << row;
        EXPECT_NEAR(r.y, want[row].y, 1e-4f) << row;
        EXPECT_NEAR(r.z, want[row].z, 1e-4f) << row;
        EXPECT_EQ(r.w, 0.0f) << row;
        // The common length is sqrt(1.0264² + 0.5774² + 1²) = 1.54494; a normalised ray would fail
        // here.
        EXPECT_NEAR(std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z), 1.54494f, 1e-4f) << row;
    }
}

// Both squares are red and the fog is white, so red stays at 1 whatever the fog does and green
// alone measures the fog amount.
TEST_F(Feeders, FogGrowsWithDistanceAndStartsAtFogStart) {
    m_main->backgroundColor = kBlack;
    Square("Near", 0.8f, kRed, {-0.5f, 0.0f, 1.0f});
    Square("Far", 6.0f, kRed, {4.0f, 0.0f, 9.0f});
    auto* fog = m_main->GetSceneObject()->AddComponent<velko::FogWithNoise>();
    fog->fogMaterial = NewMaterial("Hidden/FogWithNoise");
    fog->fogStart = 2.0f;
    fog->fogEnd = 10.0f;
    for (float noise : {0.0f, 1.0f}) {
        fog->noiseAmount = noise;
        Frame();
        ASSERT_TRUE(fog->IsEnabled());
        EXPECT_NE(m_main->depthTextureMode & engine::DepthTextureMode::Depth, 0);
        EXPECT_TRUE(Near(Screen(16, 18), kRed)) << "nearer than fogStart: no fog, noise " << noise;
        // The far square is at depth 9, so its plain fog is (9 - 2) / (10 - 2) = 0.875, just above
        // the 0.85 bound. Noise may thin it, hence the looser 0.4 for the second pass.
        const Color far = Screen(45, 18);
        EXPECT_NEAR(far.r, 1.0f, 3.0f / 255.0f);
        EXPECT_GT(far.g, noise == 0.0f ? 0.85f : 0.4f) << noise;
        EXPECT_TRUE(Near(Screen(45, 2), {1, 1, 1, 1})) << "the far plane is all fog";
    }
    // Without noise the fog follows (d - start) / (end - start) along the centre ray of the far square.
    fog->noiseAmount = 0.0f;
    fog->fogEnd = 2.0f;  // a zero-length range is guarded: everything past the start is fogged
    fog->fogStart = 2.0f;
    Frame();
    EXPECT_TRUE(Near(Screen(45, 18), {1, 1, 1, 1}));
    EXPECT_TRUE(Near(Screen(16, 18), kRed));
}

// Each case takes away one of the three things the fog needs and keeps the other two, so a failure
// points at a single check. The untouched depth mode shows that the fog gave up without asking the
// main camera for a depth texture.
TEST_F(Feeders, FogDisablesItselfWithoutMaterialSupportOrCamera) {
    struct Case {
        bool material, support, camera;
    };
    // The last case has support switched on, so the global flag ends the loop as true.
    for (const Case c : {Case{false, true, true}, Case{true, false, true}, Case{true, true, false}}) {
        engine::RenderPipeline::SetSupportsImageEffects(c.support);
        engine::SceneObject* o = c.camera ? m_main->GetSceneObject() : engine::SceneObject::Create("NoCamera");
        auto* fog = o->AddComponent<velko::FogWithNoise>();
        if (c.material) fog->fogMaterial = NewMaterial("Hidden/FogWithNoise");
        Frame();
        EXPECT_FALSE(fog->IsEnabled()) << c.material << c.support << c.camera;
        EXPECT_EQ(m_main->depthTextureMode, engine::DepthTextureMode::None);
        // Removed at once, because two of the cases add their fog to the same main camera object.
        engine::DestroyNow(fog);
    }
}

// ---- matcap ----

TEST_F(Feeders, MatcapPrefersTheTaggedObjectAndFollowsIt) {
    // The flag has to be set before the maker is created, since it decides the texture format
    // expected further down: half float where supported, ARGB32 otherwise.
    for (bool halfFloat : {true, false}) {
        engine::RenderPipeline::SetSupportsHalfFloatTargets(halfFloat);
        engine::SceneObject* named = engine::SceneObject::Create("Hero");
        engine::SceneObject* tagged = engine::SceneObject::Create("Ball");
        tagged->SetTag("Matcap");
        tagged->GetTransform()->SetPosition({3.0f, 1.0f, 4.0f});
        // Turning the main camera makes its forward differ from the world's +z, so a maker that
        // used a fixed direction would be caught.
        m_main->GetTransform()->SetRotation(engine::Quaternion::Euler(0.0f, 90.0f, 0.0f));
        auto* maker = engine::SceneObject::Create("Matcap")->AddComponent<velko::MatcapMaker>();
        maker->Prepare("Hero", 1 << 8, 0.5f);
        EXPECT_EQ(maker->GetTarget(), tagged->GetTransform()) << "the tagged object wins over the name";
        Frame();
        engine::Camera* cam = maker->GetMatcapCamera();
        ASSERT_NE(cam, nullptr);
        EXPECT_EQ(cam->cullingMask, 1 << 8);
        EXPECT_TRUE(cam->orthographic);
        EXPECT_FLOAT_EQ(cam->orthographicSize, 0.5f);
        EXPECT_FLOAT_EQ(cam->depth, 1.0f);
        engine::RenderTexture* tex = maker->GetMatcapTexture();
        ASSERT_NE(tex, nullptr);
        EXPECT_EQ(tex->GetWidth(), 128);
        EXPECT_EQ(tex->GetFormat(), halfFloat ? engine::RenderTextureFormat::ARGBHalf : engine::RenderTextureFormat::ARGB32);
        EXPECT_EQ(engine::Shader::GetGlobalTexture("_SceneMatcap"), tex);
        // The target has no renderer, so this corner pixel shows the mid-grey the texture is
        // cleared to.
        EXPECT_TRUE(Near(tex->GetPixel(3, 3), {0.5f, 0.5f, 0.5f, 1}));
        // One unit in front of the target as the main camera sees it (its forward is +x here).
        const Vector3 at = cam->GetTransform()->GetPosition();
        EXPECT_NEAR(at.x, 2.0f, 1e-4f);
        EXPECT_NEAR(at.y, 1.0f, 1e-4f);
        EXPECT_NEAR(at.z, 4.0f, 1e-4f);
        const Vector3 f = cam->GetTransform()->GetForward();
        EXPECT_NEAR(f.x, 1.0f, 1e-4f);
        // Both targets go too, otherwise the second pass could find the tagged object left by the
        // first.
        engine::DestroyNow(maker->GetSceneObject());
        engine::DestroyNow(named);
        engine::DestroyNow(tagged);
    }
}

TEST_F(Feeders, MatcapWithoutTargetLogsAndStillMakesItsCamera) {
    auto* maker = engine::SceneObject::Create("Matcap")->AddComponent<velko::MatcapMaker>();
    maker->Prepare("Nobody");
    // The error comes from Prepare itself, before any frame has run.
    EXPECT_EQ(LoggedErrors("No matcap target"), 1);
    Frame();
    ASSERT_NE(maker->GetMatcapCamera(), nullptr);
    // Prepare was given a name alone, so these are its defaults: mask 256 is layer 8, and the size
    // is 0.36.
    EXPECT_EQ(maker->GetMatcapCamera()->cullingMask, 256);
    EXPECT_FLOAT_EQ(maker->GetMatcapCamera()->orthographicSize, 0.36f);
    // A further frame with no target to follow must still run through.
    Frame();
}

// ---- depth camera ----

TEST_F(Feeders, DepthCameraHandsTheWaterADepthPictureOfOpaqueObjects) {
    // A far plane of 10 makes the expected grey easy to derive: depth 5 is stored as 5 / 10 = 0.5,
    // and empty space as 1.
    m_main->farClipPlane = 10.0f;
    Square("Rock", 1.0f, kRed, {-1.0f, 0.0f, 5.0f});
    engine::MeshRenderer* water = Square("Water", 1.0f, kBlue, {1.0f, 0.0f, 5.0f});
    engine::Material* shared = NewMaterial("Hidden/WaterDepth");
    // The shared material is kept at hand so the test can tell it apart from the instance that
    // GetMaterial returns.
    water->SetSharedMaterial(shared);
    auto* depth = m_main->GetSceneObject()->AddComponent<velko::DepthCamera>();
    depth->m_waterRender = water;
    Frame();
    engine::RenderTexture* tex = depth->GetDepthTexture();
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->GetWidth(), 64);
    EXPECT_EQ(tex->GetHeight(), 36);
    EXPECT_EQ(tex->GetDepth(), 16);
    EXPECT_EQ(tex->GetFormat(), engine::RenderTextureFormat::ARGB32);
    EXPECT_EQ(water->GetMaterial()->GetTexture("_DepthTexture"), tex);
    EXPECT_EQ(shared->GetTexture("_DepthTexture"), nullptr) << "only the water's own instance";
    EXPECT_EQ(m_main->depthTextureMode, engine::DepthTextureMode::Depth);
    // Columns are computed from world positions, so they follow the camera's projection; row 18 is
    // the middle of the 36 rows.
    const int rock = static_cast<int>(m_main->WorldToScreenPoint({-1.0f, 0.0f, 5.0f}).x);
    const int pool = static_cast<int>(m_main->WorldToScreenPoint({1.0f, 0.0f, 5.0f}).x);
    EXPECT_TRUE(Near(tex->GetPixel(rock, 18), {0.5f, 0.5f, 0.5f, 1})) << "eye depth 5 over far 10";
    EXPECT_TRUE(Near(tex->GetPixel(pool, 18), {1, 1, 1, 1})) << "transparent water is not drawn";
    EXPECT_TRUE(Near(tex->GetPixel(2, 2), {1, 1, 1, 1}));
    ASSERT_NE(depth->GetDepthCameraObject(), nullptr);
    // A second frame shows that the camera is reused: the main one and the depth one make two.
    Frame();
    EXPECT_EQ(engine::SceneObject::FindObjectsOfType<engine::Camera>(true).size(), 2u) << "one second camera";
}

TEST_F(Feeders, DepthCameraWithoutWaterLogsAndDisablesItself) {
    auto* depth = m_main->GetSceneObject()->AddComponent<velko::DepthCamera>();
    Frame();
    EXPECT_FALSE(depth->IsEnabled());
    EXPECT_EQ(LoggedErrors("DepthCamera: no water renderer"), 1);
    EXPECT_EQ(depth->GetDepthTexture(), nullptr);
}

// ---- mirror ----

TEST(MirrorMaths, ReflectionAndCameraSpacePlanes) {
    // A plane is (normal, w) with w = -dot(normal, point on it), and a point p moves to p -
    // 2(dot(n, p) + w)n. In the second case y = 3 over the plane y = 1 gives 3 - 2(3 - 1) = -1.
    struct Case {
        Vector4 plane;
        Vector3 point, mirrored;
    };
    const Case cases[] = {
        {{0, 1, 0, 0}, {1, 2, 3}, {1, -2, 3}},
        {{0, 1, 0, -1}, {1, 3, 3}, {1, -1, 3}},
        {{1, 0, 0, 2}, {0, 5, 1}, {-4, 5, 1}},
        {{0, 0, -1, 1}, {2, 2, 0}, {2, 2, 2}},
    };
    for (const Case& c : cases) {
        const Vector3 got = velko::ReflectionMatrix(c.plane).MultiplyPoint(c.point);
        EXPECT_NEAR(got.x, c.mirrored.x, 1e-5f);
        EXPECT_NEAR(got.y, c.mirrored.y, 1e-5f);
        EXPECT_NEAR(got.z, c.mirrored.z, 1e-5f);
    }
    // A plane y = 1 (offset 0.5 more) seen from a camera 3 units above the origin looking down +z unrotated.
    const engine::Matrix4x4 toCamera = engine::Matrix4x4::Translate({0, -3, 0});
    // Point and normal are both (0, 1, 0). The offset lifts the point to y = 1.5, the camera
    // matrix takes it to -1.5, and w = -(1 × -1.5) = 1.5.
    const Vector4 p = velko::CameraSpacePlane(toCamera, {0, 1, 0}, {0, 1, 0}, 0.5f);
    EXPECT_NEAR(p.y, 1.0f, 1e-5f);
    EXPECT_NEAR(p.w, 1.5f, 1e-5f) << "camera-space y = -1.5 lies on it";
}

class MirrorTest : public Feeders {
protected:
    // A floor mirror at y = 0 (layer 4) seen by the main camera from (0, 1, -5).
    velko::Mirror* Floor(bool withCamera = true, bool withMaterial = true) {
        m_main->GetTransform()->SetPosition({0.0f, 1.0f, -5.0f});
        engine::MeshRenderer* floor = Square("Floor", 20.0f, kBlack, {0.0f, 0.0f, 5.0f}, 4);
        floor->GetTransform()->SetRotation(engine::Quaternion::Euler(90.0f, 0.0f, 0.0f));
        floor->SetSharedMaterial(withMaterial ? NewMaterial("Hidden/MirrorSurface") : nullptr);
        // Empties the material list itself, after the single material was set to null.
        if (!withMaterial) floor->SetSharedMaterials({});
        // The mirror sets itself up when the batch finishes, not when it is added. That leaves
        // room to assign cam first; without it the mirror would find no camera and remove itself.
        engine::CreationBatch batch;
        auto* mirror = floor->GetSceneObject()->AddComponent<velko::Mirror>();
        if (withCamera) mirror->cam = m_main;
        batch.Finish();
        return mirror;
    }
};

TEST_F(MirrorTest, ReflectionTextureFollowsTheScreenShape) {
    // Must precede Floor(), which creates the texture: width 512, height 512 × 1080 / 1920 = 288.
    engine::Screen::SetResolution(1920, 1080);
    velko::Mirror* mirror = Floor();
    ASSERT_NE(mirror->GetReflectionTexture(), nullptr);
    EXPECT_EQ(mirror->GetReflectionTexture()->GetWidth(), 512);
    EXPECT_EQ(mirror->GetReflectionTexture()->GetHeight(), 288);
    EXPECT_EQ(mirror->GetReflectionTexture()->GetName().rfind("ReflectionTex ", 0), 0u);
    // All layers but 4, the mirror's own, so the floor cannot block its own reflection camera.
    EXPECT_EQ(mirror->GetReflectionCamera()->cullingMask, ~(1 << 4));
    engine::Screen::SetResolution(64, 36);
}

TEST_F(MirrorTest, MirrorsWhatIsAboveClipsWhatIsBelowAndLeavesLayerFourOut) {
    velko::Mirror* mirror = Floor();
    Square("Above", 1.0f, kRed, {0.0f, 0.5f, 2.0f});
    // This square stands exactly where the red one's mirror image appears, so red at that spot on
    // screen proves that the floor hides it and shows the reflection instead.
    Square("Below", 1.0f, kBlue, {0.0f, -0.5f, 2.0f});
    Square("Own layer", 1.0f, kGreen, {1.5f, 0.5f, 2.0f}, 4);
    Frame();
    EXPECT_FALSE(velko::Mirror::IsInsideRendering());
    engine::RenderTexture* tex = mirror->GetReflectionTexture();
    // The red square's mirror image lies at (0, -0.5, 2): texture row 0.314 x 288.
    EXPECT_TRUE(Near(tex->GetPixel(256, 90), kRed));
    // Its image would be at y = 0.5, which is row 0.438 x 288 = 126. Black there means that the
    // clip plane cut it.
    EXPECT_TRUE(Near(tex->GetPixel(256, 126), kBlack)) << "the blue square below the mirror is clipped";
    EXPECT_TRUE(Near(tex->GetPixel(309, 90), kBlack)) << "layer 4 is not reflected";
    EXPECT_TRUE(Near(Screen(32, 11), kRed)) << "the floor shows the reflection";
    EXPECT_TRUE(Near(Screen(32, 16), kRed)) << "the red square itself";

    // A camera below the mirror renders nothing: the texture keeps what it had.
    tex->Clear(true, true, kGreen);
    m_main->GetTransform()->SetPosition({0.0f, -1.0f, -5.0f});
    Frame();
    EXPECT_TRUE(Near(tex->GetPixel(256, 90), kGreen));
}

TEST_F(MirrorTest, AMirrorWithoutCameraRendererOrMaterialRemovesItself) {
    for (const auto& [camera, material] : {std::pair{false, true}, std::pair{true, false}}) {
        velko::Mirror* mirror = Floor(camera, material);
        // The reference turns false once the mirror is destroyed, so it can be tested after the
        // raw pointer is no longer usable.
        const engine::Ref<velko::Mirror> ref(mirror);
        EXPECT_TRUE(mirror->IsPendingDestroy()) << camera << material;
        Frame();
        EXPECT_FALSE(ref);
        engine::DestroyNow(engine::SceneObject::Find("Floor"));
    }
    velko::Mirror* mirror = Floor();
    const engine::Ref<engine::SceneObject> camObject(mirror->GetReflectionCamera()->GetSceneObject());
    // The reflection camera lives on an object of its own, which has to go together with the
    // mirror.
    engine::DestroyNow(mirror);
    EXPECT_FALSE(camObject);
}

}  // namespace
}  // namespace effectstest
