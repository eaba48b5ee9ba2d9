// The small developer components of the test scenes: the frame-rate label, the movers and rotators, the transform
// and camera probes, the renderer list and the shadow-map prototype.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "client/devtools/FPS.h"
#include "client/devtools/GenerateDepthTexture2Test.h"
#include "client/devtools/GetDepthCameraPositionTest.h"
#include "client/devtools/GetFirePositionTest.h"
#include "client/devtools/GetRendersTest.h"
#include "client/devtools/LayerCullTest.h"
#include "client/devtools/ModelTest.h"
#include "client/devtools/MoveMe.h"
#include "client/devtools/RotateMe.h"
#include "client/devtools/TransTest.h"
#include "client/devtools/DevToolTypes.h"
#include "client/launch/ClientSetup.h"
#include "engine/base/Debug.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "tests/client/devtools/GuiClick.h"

namespace {

constexpr double kDt = 1.0 / 30.0;

// Compares each axis by itself, not the distance. `what` goes into the failure trace to tell apart
// several calls in one test.
void ExpectNear(engine::Vector3 a, engine::Vector3 b, float eps = 1e-4f, const char* what = "") {
    SCOPED_TRACE(what);
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class SceneComponents : public ::testing::Test {
protected:
    // The first clock reads m_realtime through `this`, so a component that asks for real time sees
    // just what Step() has added. The other two clocks are left empty.
    SceneComponents() : m_player(engine::Player::Clocks{[this] { return m_realtime; }, {}, {}}) {}
    void SetUp() override {
        qirn::RegisterPlayerTypes();
        qirn::RegisterDevToolTypes();
        engine::Screen::SetResolution(1920, 1080);
        engine::Input::Reset();
    }
    void TearDown() override { engine::Input::Reset(); }

    // One frame of a steady 30 fps: the real clock moves with the frame.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            // The clock moves before the frame runs, so the first frame already sees 1/30 s and
            // not 0.
            m_realtime += kDt;
            m_player.Step(kDt);
        }
    }
    template <class T>
    static T* Add(const std::string& name = "Probe") {
        return engine::SceneObject::Create(name)->AddComponent<T>();
    }
    static engine::MeshRenderer* AddCube(engine::SceneObject* o) {
        o->AddComponent<engine::MeshFilter>()->SetSharedMesh(Cube());
        auto* r = o->AddComponent<engine::MeshRenderer>();
        r->SetSharedMaterial(SharedMaterial());
        return r;
    }
    static engine::Mesh* Cube() {
        // One mesh serves every cube and, being a function static, outlives each test and its
        // objects.
        static std::shared_ptr<engine::Mesh> cube = engine::Mesh::CreateCube();
        return cube.get();
    }
    static engine::Material* SharedMaterial() {
        // Shared by all tests in the process, so a change made to it directly would leak into
        // later ones. GetRendersTestListsEveryRendererOnceAndRaisesTheirQueue checks that its
        // queue stays untouched.
        static engine::Material material{std::string("Unlit/Color")};
        return &material;
    }

    double m_realtime = 0;
    engine::LogCapture m_log;
    // Declared last, so the player is destroyed first, while the clock value it reads and the log
    // capture still exist.
    engine::Player m_player;
};

TEST_F(SceneComponents, FpsAtASteady30ReadsThirtyAndRefreshesEveryHalfSecond) {
    auto* fps = Add<qirn::FPS>();
    std::vector<double> refreshes;
    float last = -1;
    // 75 frames are 2.5 s. Even if rounding stretches each window to 16 frames, refreshes fall
    // near 0.57, 1.10, 1.63 and 2.17 s, which gives the four asked for below.
    for (int frame = 0; frame < 75; ++frame) {
        Step();
        // `last` begins at -1, so the value set on the very first frame counts as the start and
        // not as a refresh.
        if (fps->f_LastInterval != last && last >= 0) refreshes.push_back(fps->f_LastInterval);
        last = fps->f_LastInterval;
    }
    ASSERT_GE(refreshes.size(), 4u);
    // The window opens on the first frame, at 1/30 s, so half a second later is about 0.533 s. The
    // tolerance of one frame around 0.567 s lets the refresh land there or up to two frames later.
    EXPECT_NEAR(refreshes.front(), 0.5 + 2 * kDt, kDt + 1e-4) << "the first refresh comes after half a second";
    for (std::size_t i = 1; i < refreshes.size(); ++i) {
        EXPECT_GT(refreshes[i] - refreshes[i - 1], 0.5 - 1e-4);
        EXPECT_LT(refreshes[i] - refreshes[i - 1], 0.5 + kDt + 1e-4);
    }
    EXPECT_NEAR(fps->f_Fps, 30.0f, 1e-3f);
    const engine::GuiRecord* label = nullptr;
    // There is no break, so with several labels the last one drawn is the one checked.
    for (const engine::GuiRecord& r : engine::DebugGui::LastPass())
        if (r.kind == engine::GuiRecord::Kind::Label) label = &r;
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "FPS:30");
    EXPECT_EQ(label->rect, (engine::Rect{100, 5, 125, 40}));
    EXPECT_EQ(label->fontSize, 26);
    EXPECT_EQ(label->textColor, (engine::Color{1, 0, 0, 1}));
}

TEST_F(SceneComponents, FpsFirstRefreshReadsTheTrueRate) {
    auto* fps = Add<qirn::FPS>();
    Step();
    // The window starts at this frame. 15 frames over 0.5 s read 30, while counting the start
    // frame as well would read 16 / 0.5 = 32.
    const float start = fps->f_LastInterval;
    while (fps->f_LastInterval == start) Step();
    EXPECT_NEAR(fps->f_Fps, 30.0f, 1e-3f) << "the start frame is not counted in the first window";
}

TEST_F(SceneComponents, MoveMePingPongsHalfAUnitPerFrame) {
    auto* mover = Add<qirn::MoveMe>();
    engine::Transform* t = mover->GetTransform();
    std::vector<float> z;
    // 1200 frames cover both turns: 521 steps down to -260.5, then 522 steps up to 0.5, which is
    // reached at frame 1043. Multiples of 0.5 are exact in a float, so the test can compare with
    // EXPECT_EQ.
    for (int frame = 0; frame < 1200; ++frame) {
        Step();
        z.push_back(t->GetPosition().z);
    }
    EXPECT_EQ(std::vector<float>(z.begin(), z.begin() + 3), (std::vector<float>{-0.5f, -1.0f, -1.5f}));
    EXPECT_EQ(*std::min_element(z.begin(), z.end()), -260.5f);
    EXPECT_EQ(*std::max_element(z.begin(), z.end()), 0.5f);
    EXPECT_EQ(z[520], -260.5f) << "frame 521 steps past -260";
    EXPECT_EQ(z[521], -260.0f) << "then it turns forward";
    for (std::size_t i = 1; i < z.size(); ++i) ASSERT_EQ(std::fabs(z[i] - z[i - 1]), 0.5f) << "frame " << i;
}

TEST_F(SceneComponents, TransTestComparesTheTransformWithTheMatrix) {
    auto* probe = Add<velko::TransTest>();
    engine::Transform* t = probe->GetTransform();
    t->SetPosition({1, 2, 3});
    t->SetLocalEulerAngles({0, 90, 0});
    t->SetLocalScale({2, 2, 2});
    probe->localpos = {1, 0, 0};
    Step();
    // Traced by hand: (1, 0, 0) scaled by 2 is (2, 0, 0), a 90 degree yaw turns it to (0, 0, -2),
    // and adding the position (1, 2, 3) gives (1, 2, 1).
    ExpectNear(probe->worldpos, {1, 2, 1});
    ExpectNear(probe->worldpos2, probe->worldpos);
    ExpectNear(probe->calcWorldpos, probe->worldpos);
    ExpectNear(probe->worldDir, {0, 0, -1}, 1e-4f, "the direction is rotated only");
    ExpectNear(probe->worldDir2, {0, 0, -2}, 1e-4f, "the matrix carries the scale");
    ExpectNear(probe->calcWorldDir, probe->worldDir2);
    // Both w values are 1 for different reasons: in row 3 it is the constant corner of an affine
    // matrix, in row 0 it is the x of the position set above.
    EXPECT_NEAR(probe->row3.w, 1.0f, 1e-6f);
    EXPECT_NEAR(probe->row0.w, 1.0f, 1e-6f) << "row 0 ends with the x translation";
    ExpectNear(probe->localRotate, {0, 90, 0}, 1e-3f);
    ExpectNear(probe->worldRotate, {0, 90, 0}, 1e-3f);
}

TEST_F(SceneComponents, LayerCullTestCullsOnlyLayerSixteenNearer) {
    auto* camera = engine::SceneObject::Create("Main Camera")->AddComponent<engine::Camera>();
    camera->GetSceneObject()->SetTag(engine::Camera::MainCameraTag);
    // Seeds another layer first, to show that the component replaces the whole array: entry 3 must
    // fall back to 0 and not keep its 5.
    camera->layerCullDistances[3] = 5.0f;
    auto* cull = Add<velko::LayerCullTest>();
    cull->distance = 25.0f;
    Step();
    std::vector<float> expected(32, 0.0f);
    expected[16] = 25.0f;
    EXPECT_EQ(camera->layerCullDistances, expected);
}

// No object carries the main camera tag here, so the component has to get through its frame
// without logging an error.
TEST_F(SceneComponents, LayerCullTestWithoutAMainCameraDoesNothing) {
    Add<velko::LayerCullTest>();
    Step();
    EXPECT_EQ(m_log.Count(engine::LogType::Error), 0u);
}

TEST_F(SceneComponents, PositionProbes) {
    auto* depth = Add<velko::GetDepthCameraPositionTest>();
    depth->GetTransform()->SetLocalEulerAngles({0, 90, 0});  // facing +x
    depth->rolePos = {1, 2, 3};
    auto* fire = Add<qirn::GetFirePositionTest>();
    engine::SceneObject* parent = engine::SceneObject::Create("Parent");
    parent->GetTransform()->SetPosition({10, 0, 0});
    engine::SceneObject* muzzle = engine::SceneObject::Create("Muzzle");
    muzzle->GetTransform()->SetParent(parent->GetTransform(), false);
    muzzle->GetTransform()->SetLocalPosition({1, 2, 3});
    fire->targetTransform = muzzle->GetTransform();
    auto* idle = Add<qirn::GetFirePositionTest>();
    Step();
    // The probe sits 10 units behind rolePos along its own forward axis. Facing +x, that is 1 - 10
    // = -9 in x, with y and z unchanged.
    ExpectNear(depth->Pos, {-9, 2, 3});
    // The muzzle's world position is wanted, not its local one: the parent's 10 plus the local 1
    // gives 11.
    ExpectNear(fire->Pos, {11, 2, 3});
    // `idle` has no target transform, so its result stays at zero.
    ExpectNear(idle->Pos, {0, 0, 0});
}

TEST_F(SceneComponents, GetRendersTestListsEveryRendererOnceAndRaisesTheirQueue) {
    engine::SceneObject* hero = engine::SceneObject::Create("Hero");
    engine::MeshRenderer* body = AddCube(hero);
    engine::SceneObject* sword = engine::SceneObject::Create("Sword");
    sword->GetTransform()->SetParent(hero->GetTransform(), false);
    engine::MeshRenderer* blade = AddCube(sword);
    // An inactive child must still be listed and have its queue raised.
    sword->SetActive(false);
    hero->AddComponent<qirn::GetRendersTest>();
    const int sharedQueue = SharedMaterial()->GetRenderQueue();
    // Three frames but one expected log entry: the listing must not repeat each frame.
    Step(3);
    EXPECT_EQ(m_log.Count(engine::LogType::Log, "Hero Hero MeshRenderer\nSword Sword MeshRenderer\n"), 1u);
    // GetMaterial() gives the renderer's own material, while the shared one is compared with the
    // queue read before the frames ran.
    EXPECT_EQ(body->GetMaterial()->GetRenderQueue(), 8000);
    EXPECT_EQ(blade->GetMaterial()->GetRenderQueue(), 8000);
    EXPECT_EQ(SharedMaterial()->GetRenderQueue(), sharedQueue) << "only the renderers' own copies change";
}

TEST_F(SceneComponents, RotateMeTurnsAboutItsRenderersCentre) {
    auto* spinner = Add<qirn::RotateMe>("Spinner");
    engine::SceneObject* part = engine::SceneObject::Create("Part");
    part->GetTransform()->SetParent(spinner->GetTransform(), false);
    part->GetTransform()->SetLocalPosition({4, 0, 0});
    AddCube(part);
    Step();
    // The spinner stands at the origin and its one renderer is centred at (4, 0, 0). It therefore
    // circles that point at a radius of 4, while the part turns on the spot.
    ExpectNear(spinner->center_to_ratate, {4, 0, 0});
    const float radius = (spinner->GetTransform()->GetPosition() - spinner->center_to_ratate).magnitude();
    Step(30);
    ExpectNear(part->GetTransform()->GetPosition(), {4, 0, 0}, 1e-3f, "the centre stays where it is");
    EXPECT_NEAR((spinner->GetTransform()->GetPosition() - spinner->center_to_ratate).magnitude(), radius, 1e-3f);
    // Needed because the two checks above would also pass if nothing turned at all.
    EXPECT_GT((spinner->GetTransform()->GetPosition() - engine::Vector3()).magnitude(), 0.1f) << "it moved";

    auto* bare = Add<qirn::RotateMe>("Bare");
    bare->GetTransform()->SetPosition({0, 5, 0});
    Step();
    ExpectNear(bare->center_to_ratate, {0, 5, 0}, 1e-4f, "without a renderer it turns about itself");
}

TEST_F(SceneComponents, DepthTextureSwitchedOffAndOnRendersIntoTheNewTexture) {
    auto* depth = Add<velko::GenerateDepthTexture2Test>("Light");
    depth->Far = 50.0f;
    depth->Size = 8.0f;
    depth->Strength = 0.25f;
    // Read before any Step(), so the camera has to exist as soon as the component has been added.
    engine::Camera* camera = depth->depthCamera.Get();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->GetSceneObject()->GetName(), "depthCamera");
    EXPECT_EQ(camera->GetTransform()->GetParent(), depth->GetTransform());
    EXPECT_FALSE(camera->IsEnabled()) << "it renders only when asked";
    EXPECT_TRUE(camera->orthographic);
    EXPECT_EQ(camera->backgroundColor, (engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(camera->GetReplacementTag(), "RenderType");
    // A scale of 0.5 and an offset of 0.5 on x, y and z map the range -1..1 to 0..1: -1 gives -0.5
    // + 0.5 = 0 and 1 gives 0.5 + 0.5 = 1.
    for (auto [row, col] : {std::pair{0, 0}, {1, 1}, {2, 2}, {0, 3}, {1, 3}, {2, 3}})
        EXPECT_EQ(depth->biasMatrix.Get(row, col), 0.5f);
    EXPECT_EQ(depth->biasMatrix.Get(3, 3), 1.0f);

    Step();
    engine::RenderTexture* first = depth->depthTexture.Get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetWidth(), 512);
    EXPECT_EQ(first->GetFilterMode(), engine::FilterMode::Point);
    EXPECT_EQ(engine::Shader::GetGlobalTexture("_kkShadowMap"), first);
    EXPECT_FLOAT_EQ(engine::Shader::GetGlobalFloat("_texmapScale"), 1.0f / 512.0f);
    EXPECT_FLOAT_EQ(engine::Shader::GetGlobalFloat("_farplaneScale"), 1.0f / 50.0f);
    // The shader receives 1 - Strength, here 1 - 0.25. The two scales above are reciprocals of the
    // texture size and the far plane.
    EXPECT_FLOAT_EQ(engine::Shader::GetGlobalFloat("_strength"), 0.75f);
    EXPECT_FLOAT_EQ(engine::Shader::GetGlobalFloat("_bias"), 0.003f);
    EXPECT_EQ(camera->orthographicSize, 8.0f);

    // Switching off must also clear the camera's target, or the camera would go on pointing at a
    // texture the component has given up.
    depth->isActive = false;
    Step();
    EXPECT_EQ(depth->depthTexture.Get(), nullptr);
    EXPECT_EQ(camera->GetTargetTexture(), nullptr);
    depth->TextureSize = 256;  // a different size, so the pool cannot hand back the first texture
    depth->isActive = true;
    Step();
    engine::RenderTexture* second = depth->depthTexture.Get();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    // The new texture has to reach both the camera and the global shader slot. If either kept the
    // first one, the map drawn and the map sampled would differ.
    EXPECT_EQ(camera->GetTargetTexture(), second);
    EXPECT_EQ(engine::Shader::GetGlobalTexture("_kkShadowMap"), second);

    depth->Far = 0.0f;
    Step();
    EXPECT_EQ(engine::Shader::GetGlobalFloat("_farplaneScale"), 0.0f) << "no division by a zero far plane";
    // The component that holds the second texture is destroyed before the temporary textures are
    // cleared.
    engine::DestroyNow(depth->GetSceneObject());
    engine::RenderTexture::ClearTemporaries();
}

TEST_F(SceneComponents, ModelTestButtonsTurnTheModel) {
    engine::SceneObject* model = engine::SceneObject::Create("Model");
    auto* test = Add<velko::ModelTest>();
    test->modelGo = model;
    Step();
    // The first frame places the model itself, so the position and the 180 degree yaw are the
    // start values for the turning below.
    ExpectNear(model->GetTransform()->GetLocalPosition(), {0, 0, -8});
    ExpectNear(model->GetTransform()->GetLocalEulerAngles(), {0, 180, 0}, 1e-3f);
    std::vector<std::pair<std::string, float>> buttons;
    for (const engine::GuiRecord& r : engine::DebugGui::LastPass())
        if (r.kind == engine::GuiRecord::Kind::Button) buttons.emplace_back(r.text, r.rect.y);
    EXPECT_EQ(buttons, (std::vector<std::pair<std::string, float>>{
                           {"左旋转", 60}, {"右旋转", 180}, {"show_idle", 300}, {"skill1", 420}, {"prepare", 540}}));

    ASSERT_TRUE(devtoolstest::Click("左旋转"));
    Step();
    EXPECT_TRUE(test->leftRotate);
    // The press frame only sets the flag. The three frames after it turn the model by 200 * 3 / 30
    // = 20 degrees, from 180 to 200, and one frame more or less would be off by 6.7.
    Step(3);
    EXPECT_NEAR(model->GetTransform()->GetLocalEulerAngles().y, 180.0f + 200.0f * 3 * static_cast<float>(kDt), 0.05f);
    ASSERT_TRUE(devtoolstest::Click("右旋转"));
    Step();
    // The two directions exclude each other: pressing one clears the other's flag.
    EXPECT_FALSE(test->leftRotate);
    EXPECT_TRUE(test->rightRotate);
    ASSERT_TRUE(devtoolstest::Click("右旋转"));
    Step();
    EXPECT_FALSE(test->rightRotate) << "a second press turns it off";
    ASSERT_TRUE(devtoolstest::Click("skill1"));
    Step();
    EXPECT_EQ(m_log.Count(engine::LogType::Exception), 0u) << "no animator: the state buttons do nothing";
}

}  // namespace
