/*
 * Exercises cameras, renderers, lines, lights and audio sources as components attached to scene
 * objects, without drawing anything. Each test runs against a fresh Player from the fixture and a
 * 1920 by 1080 screen, so expected pixel values follow from that size unless a target texture
 * replaces it. Objects are created by name, given a component and then queried directly; no test
 * here steps a frame. Destruction therefore goes through DestroyNow where a test needs its effect
 * at once.
 */
#include <gtest/gtest.h>

#include "engine/render/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace {

using engine::Camera;
using engine::SceneObject;
using engine::Vector3;

// Google Test builds a new fixture for every test, so the player, and the scene objects made while
// it exists, are not carried from one test to the next. Members are constructed before SetUp runs,
// which means the player already exists when the types are registered and the resolution is set.
class RenderComponentTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterRenderTypes();
        // Set again for each test because screen-based cameras take their pixel size and aspect
        // from it.
        engine::Screen::SetResolution(1920, 1080);
    }
    Camera* NewCamera(const char* name) { return SceneObject::Create(name)->AddComponent<Camera>(); }

    engine::Player m_player;
};

TEST_F(RenderComponentTest, PixelRectAndAspectFollowTheTarget) {
    Camera* cam = NewCamera("Cam");
    // The rect is a fraction of the target: x is 0.5 * 1920 = 960, the width is also 960 and the
    // height is 0.5 * 1080 = 540. The aspect comes from that pixel area, 960 / 540 = 16 / 9.
    cam->rect = {0.5f, 0.0f, 0.5f, 0.5f};
    EXPECT_EQ(cam->GetPixelRect(), engine::Rect(960, 0, 960, 540));
    EXPECT_FLOAT_EQ(cam->GetAspect(), 16.0f / 9.0f);

    engine::RenderTexture target(200, 100, 0);
    // The same fractions now apply to the texture instead of the screen, so 200 by 100 gives a
    // viewport of 100 by 50.
    cam->SetTargetTexture(&target);
    EXPECT_EQ(cam->GetPixelWidth(), 100);
    EXPECT_EQ(cam->GetPixelHeight(), 50);
    // The reverse conversion divides by the target size: 200 / 200 and 100 / 100 give the full
    // rect.
    cam->SetPixelRect({0, 0, 200, 100});
    EXPECT_EQ(cam->rect, engine::Rect(0, 0, 1, 1));

    // An explicit aspect wins over the one derived from the viewport until ResetAspect, after
    // which 200 / 100 gives 2.
    cam->SetAspect(1.0f);
    EXPECT_EQ(cam->GetAspect(), 1.0f);
    cam->ResetAspect();
    EXPECT_EQ(cam->GetAspect(), 2.0f);
    cam->rect = {0, 0, 1, 0};
    EXPECT_EQ(cam->GetAspect(), 1.0f);  // an empty viewport does not divide by zero
}

// Pairs a world point with the viewport point it should map to. Viewport x and y run from 0 to 1
// starting at the left and bottom edges, while z is the distance in front of the camera in world
// units.
struct ViewportCase {
    bool orthographic;
    Vector3 world;
    Vector3 viewport;
};

TEST_F(RenderComponentTest, WorldAndViewportPointsRoundTrip) {
    Camera* cam = NewCamera("Cam");
    cam->GetTransform()->SetPosition({0, 0, -10});
    // A square view gives equal horizontal and vertical extents, so the same 5.7735 offset reaches
    // the top edge and the left edge. With the aspect of the screen the horizontal case would fall
    // inside the view.
    cam->SetAspect(1.0f);
    // The size is half the height of the view. At 2 the view spans -2 to 2, so x = 1 maps to 0.5 +
    // 1 / 4 = 0.75, and the corner (2, -2) maps to (1, 0). A point at z = 5 is 15 in front of the
    // camera at z = -10.
    cam->orthographicSize = 2.0f;
    const ViewportCase cases[] = {
        {false, {0, 0, 0}, {0.5f, 0.5f, 10}},
        // tan(30 deg) * 10 above the axis is the top edge of a 60 degree view.
        {false, {0, 5.7735027f, 0}, {0.5f, 1.0f, 10}},
        {false, {-5.7735027f, 0, 0}, {0.0f, 0.5f, 10}},
        {true, {2, -2, 5}, {1.0f, 0.0f, 15}},
        {true, {1, 0, 0}, {0.75f, 0.5f, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.world.ToString());
        cam->orthographic = c.orthographic;
        const Vector3 v = cam->WorldToViewportPoint(c.world);
        EXPECT_NEAR(v.x, c.viewport.x, 1e-4f);
        EXPECT_NEAR(v.y, c.viewport.y, 1e-4f);
        EXPECT_NEAR(v.z, c.viewport.z, 1e-4f);
        // The way back starts from the expected viewport point rather than from v, so an error in
        // one direction cannot cancel out an equal error in the other.
        const Vector3 w = cam->ViewportToWorldPoint(c.viewport);
        EXPECT_NEAR(w.x, c.world.x, 1e-3f);
        EXPECT_NEAR(w.y, c.world.y, 1e-3f);
        EXPECT_NEAR(w.z, c.world.z, 1e-3f);
    }
    // A camera turned to look down (+90 degrees about x turns +z to -y).
    cam->orthographic = false;
    // The camera sits 10 above the origin, so once turned downwards it sees the origin at the view
    // centre at distance 10.
    cam->GetTransform()->SetPosition({0, 10, 0});
    cam->GetTransform()->SetEulerAngles({90, 0, 0});
    const Vector3 below = cam->WorldToViewportPoint({0, 0, 0});
    EXPECT_NEAR(below.x, 0.5f, 1e-4f);
    EXPECT_NEAR(below.y, 0.5f, 1e-4f);
    EXPECT_NEAR(below.z, 10.0f, 1e-4f);
    const engine::Ray ray = cam->ScreenPointToRay(cam->ViewportToScreenPoint({0.5f, 0.5f, 0}));
    EXPECT_NEAR(ray.direction.y, -1.0f, 1e-4f);
}

TEST_F(RenderComponentTest, ExplicitMatricesHoldUntilReset) {
    Camera* cam = NewCamera("Cam");
    const engine::Matrix4x4 p = engine::Matrix4x4::Ortho(-1, 1, -1, 1, 0, 2);
    cam->SetProjectionMatrix(p);
    // Changed while the explicit matrix is in force: it must not affect the projection now, but
    // must show up after the reset.
    cam->fieldOfView = 30.0f;
    EXPECT_EQ(cam->GetProjectionMatrix(), p);
    cam->ResetProjectionMatrix();
    // The last two arguments have to match camera values that this test never sets, so a change to
    // those defaults breaks this line.
    EXPECT_EQ(cam->GetProjectionMatrix(), engine::Matrix4x4::Perspective(30.0f, cam->GetAspect(), 0.3f, 1000.0f));
    cam->SetWorldToCameraMatrix(engine::Matrix4x4::identity);
    // Moving the object must not disturb an explicit view matrix. After the reset the matrix
    // follows the transform again, so the position of the camera itself maps to the view origin.
    cam->GetTransform()->SetPosition({5, 5, 5});
    EXPECT_EQ(cam->GetWorldToCameraMatrix(), engine::Matrix4x4::identity);
    cam->ResetWorldToCameraMatrix();
    EXPECT_EQ(cam->GetWorldToCameraMatrix().MultiplyPoint3x4({5, 5, 5}), Vector3(0, 0, 0));
}

TEST_F(RenderComponentTest, MainCameraIsTheFirstEnabledTaggedOne) {
    Camera* untagged = NewCamera("Plain");
    // The disabled camera and the one on an inactive object both carry the tag and are created
    // before the expected one, so a lookup that ignored either state would return the wrong
    // camera.
    Camera* off = NewCamera("Off");
    off->GetSceneObject()->SetTag(Camera::MainCameraTag);
    off->SetEnabled(false);
    Camera* hiddenObject = NewCamera("Hidden");
    hiddenObject->GetSceneObject()->SetTag(Camera::MainCameraTag);
    hiddenObject->GetSceneObject()->SetActive(false);
    Camera* main = NewCamera("Main Camera");
    main->GetSceneObject()->SetTag(Camera::MainCameraTag);
    Camera* later = NewCamera("Later");
    later->GetSceneObject()->SetTag(Camera::MainCameraTag);

    EXPECT_EQ(Camera::GetMain(), main);
    // The list holds enabled cameras on active objects in creation order, tagged or not, which is
    // why the untagged one comes first here although it is not the main camera.
    EXPECT_EQ(Camera::GetAllCameras(), (std::vector<Camera*>{untagged, main, later}));
    // Takes effect within the call, so the next tagged camera takes over without a frame in
    // between.
    engine::DestroyNow(main->GetSceneObject());
    EXPECT_EQ(Camera::GetMain(), later);
}

TEST_F(RenderComponentTest, CopyFromTakesSettingsPoseAndLayer) {
    Camera* main = NewCamera("Main");
    main->fieldOfView = 40.0f;
    main->cullingMask = 1 << 20;
    main->clearFlags = engine::CameraClearFlags::SolidColor;
    main->GetTransform()->SetPosition({1, 2, 3});
    main->GetTransform()->SetEulerAngles({0, 45, 0});
    main->GetSceneObject()->SetLayer(8);
    engine::RenderTexture target(4, 4, 0);
    main->SetTargetTexture(&target);

    // The offset parent tells world pose from local pose. Copying the local position would put the
    // camera at x = -5 + 1 = -4, while the expected world x is 1.
    SceneObject* parent = SceneObject::Create("Parent");
    parent->GetTransform()->SetPosition({-5, 0, 0});
    SceneObject* helper = SceneObject::Create("Helper");
    helper->GetTransform()->SetParent(parent->GetTransform(), false);
    Camera* copy = helper->AddComponent<Camera>();
    // The source is enabled, so this shows that the enabled state is not among the things copied.
    copy->SetEnabled(false);
    copy->CopyFrom(*main);

    EXPECT_EQ(copy->fieldOfView, 40.0f);
    EXPECT_EQ(copy->cullingMask, 1 << 20);
    EXPECT_EQ(copy->clearFlags, engine::CameraClearFlags::SolidColor);
    EXPECT_EQ(copy->GetTargetTexture(), &target);
    EXPECT_EQ(helper->GetLayer(), 8);
    const Vector3 p = copy->GetTransform()->GetPosition();
    EXPECT_NEAR(p.x, 1.0f, 1e-5f);
    EXPECT_NEAR(p.z, 3.0f, 1e-5f);
    EXPECT_NEAR(copy->GetTransform()->GetEulerAngles().y, 45.0f, 1e-3f);
    EXPECT_FALSE(copy->IsEnabled());
}

TEST_F(RenderComponentTest, RendererMaterialIsAnOwnCopyMadeOnce) {
    auto shared = std::make_shared<engine::Material>(std::string("Custom/Unlit"));
    shared->SetName("skin");
    shared->SetFloat("_ShadowHeight", 1.0f);
    SceneObject* o = SceneObject::Create("Hero");
    auto* r = o->AddComponent<engine::MeshRenderer>();
    // One material in two slots with an empty slot between them covers both sharing and null
    // handling.
    r->SetSharedMaterials({shared.get(), nullptr, shared.get()});

    // The first call copies the material of slot 0 and puts the copy into the slot, so later
    // calls, including GetSharedMaterial, return the copy.
    engine::Material* own = r->GetMaterial();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, shared.get());
    EXPECT_EQ(own->GetName(), "skin (Instance)");
    EXPECT_EQ(r->GetMaterial(), own);  // made once
    EXPECT_EQ(r->GetSharedMaterial(), own);
    own->SetFloat("_ShadowHeight", 3.0f);
    EXPECT_EQ(shared->GetFloat("_ShadowHeight"), 1.0f);

    // Asking for the whole list copies what has not been copied yet. Slot 0 keeps its copy, the
    // empty slot stays null, and slot 2 gets a separate copy even though it began with the same
    // material as slot 0.
    const auto all = r->GetMaterials();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0], own);
    EXPECT_EQ(all[1], nullptr);
    EXPECT_NE(all[2], shared.get());
    EXPECT_NE(all[2], own);
    // Counts the two copies; the empty slot is left out.
    EXPECT_EQ(r->GetDistinctSharedMaterials().size(), 2u);

    engine::Ref<engine::Material> ownRef(own);
    engine::DestroyNow(o);
    EXPECT_TRUE(ownRef.IsNull());  // the copies go with their renderer
    EXPECT_FALSE(engine::Ref<engine::Material>(shared.get()).IsNull());
}

TEST_F(RenderComponentTest, LineRendererChecksPointIndexes) {
    auto* line = SceneObject::Create("Line")->AddComponent<engine::LineRenderer>();
    // A new line has no points, so even index 0 is out of range. A count of 2 allows indexes 0 and
    // 1, and points that were not set read as zero.
    EXPECT_THROW(line->SetPosition(0, {1, 1, 1}), std::out_of_range);
    line->SetPositionCount(2);
    line->SetPosition(1, {1, 2, 3});
    EXPECT_EQ(line->GetPosition(1), Vector3(1, 2, 3));
    EXPECT_EQ(line->GetPosition(0), Vector3(0, 0, 0));
    EXPECT_THROW(line->GetPosition(2), std::out_of_range);
    EXPECT_THROW(line->SetPosition(-1, {}), std::out_of_range);
    // A negative count is reported as a bad argument, unlike a negative index, which is a range
    // error.
    EXPECT_THROW(line->SetPositionCount(-1), std::invalid_argument);
}

TEST_F(RenderComponentTest, TypesAreFoundByTheirNames) {
    SceneObject* o = SceneObject::Create("Thing");
    for (const char* name : {"engine.Camera", "engine.Light", "engine.AudioSource", "engine.SkinnedMeshRenderer"}) {
        SCOPED_TRACE(name);
        const engine::ComponentType* t = engine::ComponentRegistry::Find(name);
        ASSERT_NE(t, nullptr);
        // Creation by name and TypeName must agree, so the name works in both directions.
        EXPECT_STREQ(o->AddComponent(name)->TypeName(), name);
        EXPECT_NE(t->FindField("enabled"), nullptr);
    }
    // The base type finds its derived renderers but cannot be added itself.
    EXPECT_EQ(o->GetComponent("engine.Renderer"), o->GetComponent("engine.SkinnedMeshRenderer"));
    EXPECT_FALSE(engine::ComponentRegistry::Find("engine.Renderer")->CanCreate());

    auto* audio = o->GetComponent<engine::AudioSource>();
    // Volume is limited to 1 at the top, so 3 is stored as 1.
    audio->SetVolume(3.0f);
    EXPECT_EQ(audio->GetVolume(), 1.0f);
    const engine::ComponentType& lightType = o->GetComponent<engine::Light>()->GetType();
    // The value is passed as a double and stored in a float field. 0.25 is exact in both, so the
    // comparison needs no tolerance.
    lightType.SetField(*o->GetComponent<engine::Light>(), "shadowStrength", 0.25);
    EXPECT_EQ(o->GetComponent<engine::Light>()->shadowStrength, 0.25f);
}

}  // namespace
