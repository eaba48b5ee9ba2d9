// GameUtility's picking (the ground under a screen point, the unit a tap landed on, UI under a tap) through real
// frames with injected taps, and the indicator builders' names, bands and parenting.

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/core/utility/GameUtility.h"
#include "engine/base/Debug.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "engine/render/RuntimeAssets.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/UITypes.h"

namespace {

using engine::Input;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;
using velko::GameUtility;
using Kind = engine::PointerAction::Kind;

// Index() passes this by default, and the layer test adds 32 to it: 9 + 32 = 41, and 41 modulo 32
// is 9 again.
constexpr int kUnitLayer = 9;
// The middle of the 1280 by 720 screen set in SetUp. A ray through it runs along the camera's axis
// and meets the unit at the origin.
const Vector2 kCentre{640, 360};

// The scene is a camera at z = -10 and a unit whose 2-wide box spans z = -1 to 1 at the origin.
// Input goes through Frame or Tap, which step the player, and Index then asks about the touches of
// that last frame.
class Picking : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterUITypes();
        engine::RegisterPhysicsTypes();
        engine::Screen::SetResolution(1280, 720);
        SceneObject* eye = SceneObject::Create("Main Camera");
        // ScreenPos2TerrainPos takes no camera and finds this one by its tag; it throws once the
        // tag is gone.
        eye->SetTag("MainCamera");
        eye->GetTransform()->SetPosition({0, 0, -10});
        m_camera = eye->AddComponent<engine::Camera>();
        // The name is the answer: a tap on this unit must give the number 3 parsed from it.
        m_unit = SceneObject::Create("3");
        m_unit->SetLayer(kUnitLayer);
        m_unit->AddComponent<engine::BoxCollider>()->SetSize({2, 2, 2});
    }
    void TearDown() override { engine::RuntimeAssets::Clear(); }

    // Actions are queued first and then one frame is stepped, so they all show up as that frame's
    // input. An empty list steps a frame without new input, which turns a held touch stationary or
    // lets a finished one drop out.
    void Frame(std::initializer_list<engine::PointerAction> actions) {
        for (const auto& a : actions) Input::Inject(a);
        m_player.Step(1.0 / 30.0);
    }
    // Down and up fall in the same frame, so after one step the touch already counts as finished.
    // Call Index() before the next Frame, or the tap is gone.
    void Tap(Vector2 at) { Frame({{Kind::Down, 0, at}, {Kind::Up, 0, at}}); }
    // Hands over the shared m_event, whose position the call may move to the tap.
    int Index(int layer = kUnitLayer) { return GameUtility::TouchWujiangIndex(layer, m_camera, &m_event); }

    engine::LogCapture m_log;
    engine::Player m_player;
    engine::Camera* m_camera = nullptr;
    SceneObject* m_unit = nullptr;
    // Kept between calls, so a test can set its position beforehand and read afterwards what the
    // picking wrote to it.
    engine::PointerEventData m_event;
};

// Touch state carries over from frame to frame here, so the order of the steps matters: finger 0
// goes down, moves, rests and lifts while finger 1 is held, and then finger 1 lifts alone.
TEST_F(Picking, OnlyAFinishedSingleTapOnAUnitGivesItsIndex) {
    EXPECT_EQ(Index(), 0) << "no touch yet";
    Frame({{Kind::Down, 0, kCentre}});
    EXPECT_EQ(Index(), 0) << "a touch that began";
    Frame({{Kind::Move, 0, kCentre + Vector2(3, 0)}});
    EXPECT_EQ(Index(), 0) << "a tap still moving";
    Frame({});
    EXPECT_EQ(Index(), 0) << "a stationary touch";
    // Finger 0 lifts right over the unit, yet the answer stays 0 because finger 1 is down in the
    // same frame.
    Frame({{Kind::Down, 1, {10, 10}}, {Kind::Up, 0, kCentre}});
    EXPECT_EQ(Index(), 0) << "two touches, one ended";
    // Now a single touch ends, but at (10, 10), where the ray passes the unit by.
    Frame({{Kind::Up, 1, {10, 10}}});
    EXPECT_EQ(Index(), 0) << "the one touch ended away from the unit";

    Tap(kCentre);
    EXPECT_EQ(Index(), 3);
    EXPECT_EQ(Index(kUnitLayer + 32), 3) << "the layer is taken modulo 32";
    EXPECT_EQ(Index(kUnitLayer - 1), 0) << "another layer";
    // A null camera or a null event gives 0 instead of an exception, even though the finished tap
    // is still on the unit.
    EXPECT_EQ(GameUtility::TouchWujiangIndex(kUnitLayer, nullptr, &m_event), 0);
    EXPECT_EQ(GameUtility::TouchWujiangIndex(kUnitLayer, m_camera, nullptr), 0);

    // Down and cancel come in separate frames, so the second frame holds one touch whose last
    // phase is the cancel.
    Frame({{Kind::Down, 0, kCentre}});
    Frame({{Kind::Cancel, 0, kCentre}});
    EXPECT_EQ(Index(), 3) << "a cancelled touch finished too";
}

// The whole name must be one decimal int: surrounding white space and a single sign are accepted,
// while inner spaces, trailing text and a second sign are not. A bad name gives 0, the same value
// as a miss, so a caller cannot tell the two apart.
TEST_F(Picking, UnitNamesAreDecimalIndexes) {
    struct Case {
        const char* name;
        int index;
    };
    // The int limits are checked on both sides: 2147483647 and -2147483648 are kept, while
    // 2147483648 is one too large and gives 0 rather than wrapping.
    const Case cases[] = {{"3", 3},           {" -2 ", -2},         {"\t+7\n", 7},        {"-3", -3},
                          {"x", 0},           {"3x", 0},            {"3 4", 0},           {"+-3", 0},
                          {"", 0},            {"-", 0},             {"99999999999", 0},   {"2147483647", 2147483647},
                          {"-2147483648", std::numeric_limits<int>::min()},              {"2147483648", 0},
                          {"0x10", 0},        {"1.5", 0}};
    // One tap serves the whole table, since no frame is stepped inside the loop and the name is
    // read afresh on each call.
    Tap(kCentre);
    for (const Case& c : cases) {
        m_unit->SetName(c.name);
        EXPECT_EQ(Index(), c.index) << "'" << c.name << "'";
    }
}

// The button covers the unit on screen, so the same tap hits both. What decides the answer is
// whether the UI raycast finds the button, and that needs an event system as well as the canvas's
// raycaster.
TEST_F(Picking, ATapOnAUnitAndAButtonAnswersZero) {
    SceneObject* canvas = SceneObject::CreateUI("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::GraphicRaycaster>();
    SceneObject* button = SceneObject::CreateUI("Button");
    button->GetTransform()->SetParent(canvas->GetTransform(), false);
    button->AddComponent<engine::Image>()->GetRectTransform()->SetSizeDelta({100, 100});
    Tap(kCentre);
    EXPECT_EQ(Index(), 3) << "without an event system the tap is not on UI";
    EXPECT_FALSE(GameUtility::CheckGuiRaycastObjects(&m_event));

    // Created before the next Tap, whose frame step runs with the event system in place.
    SceneObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    Tap(kCentre + Vector2(10, 5));
    // A point off the button. Index() can answer 0 below only if the call first moves the event to
    // the tap at (650, 365).
    m_event.position = {1, 1};
    EXPECT_EQ(Index(), 0);
    EXPECT_EQ(m_event.position, kCentre + Vector2(10, 5)) << "the event is moved to the tap";
    EXPECT_EQ(m_event.pressPosition, kCentre + Vector2(10, 5));
    EXPECT_TRUE(GameUtility::RaycastResultList().empty()) << "the shared list is emptied again";

    // No new frame follows, so this is still the same tap: with the button hidden it falls through
    // to the unit and gives 3.
    button->SetActive(false);
    EXPECT_FALSE(GameUtility::CheckGuiRaycastObjects(&m_event));
    EXPECT_EQ(Index(), 3);
    EXPECT_FALSE(GameUtility::CheckGuiRaycastObjects(nullptr));

    // Without a finished tap the event keeps its own position.
    Frame({});
    // The button is active again but no tap has finished, so from here on the event's own position
    // decides: (1, 1) misses the button and the centre hits it.
    button->SetActive(true);
    m_player.Step(0.01);
    m_event.position = {1, 1};
    EXPECT_FALSE(GameUtility::CheckGuiRaycastObjects(&m_event));
    EXPECT_EQ(m_event.position, Vector2(1, 1));
    m_event.position = kCentre;
    EXPECT_TRUE(GameUtility::CheckGuiRaycastObjects(&m_event));
    // A NaN coordinate counts as hitting nothing.
    m_event.position = {std::numeric_limits<float>::quiet_NaN(), 1};
    EXPECT_FALSE(GameUtility::CheckGuiRaycastObjects(&m_event));
}

TEST_F(Picking, TheGroundUnderAScreenPointIsOnTheNamedLayer) {
    SceneObject* ground = SceneObject::Create("Ground");
    ground->SetLayer(engine::LayerMask::NameToLayer("Water"));
    ground->GetTransform()->SetPosition({0, 0, 5});
    // The box is 2 deep around z = 5, so its near face is at 5 - 1 = 4, the z expected below. The
    // unit at the origin is nearer to the camera but sits on another layer.
    ground->AddComponent<engine::BoxCollider>()->SetSize({100, 100, 2});
    // The point returned when nothing is hit; callers have to compare with it, as a miss is no
    // error.
    const Vector3 miss(-1000, -1000, -1000);

    const Vector3 hit = GameUtility::ScreenPos2TerrainPos(kCentre, "Water");
    EXPECT_NEAR(hit.z, 4.0f, 1e-4f) << "the ground's near face, not the unit in front of it";
    EXPECT_EQ(GameUtility::ScreenPos2TerrainPos(kCentre, "NoSuchLayer"), miss) << "an unknown layer hits nothing";
    // A point far outside the 1280 by 720 screen, whose ray passes beside the ground.
    EXPECT_EQ(GameUtility::ScreenPos2TerrainPos({5000, 5000}, "Water").z, miss.z);
    // Must stay last, since the lookups above need the tagged camera. A missing camera throws,
    // unlike a ray that misses.
    m_camera->GetSceneObject()->SetTag("Untagged");
    EXPECT_THROW(GameUtility::ScreenPos2TerrainPos(kCentre, "Water"), std::logic_error) << "no main camera";
}

class Indicators : public ::testing::Test {
protected:
    void SetUp() override { engine::RegisterRenderTypes(); }
    void TearDown() override { engine::RuntimeAssets::Clear(); }

    // Names come in child order, so comparing with the expected list checks the order as well as
    // the names.
    static std::vector<std::string> ChildNames(const engine::Transform* t) {
        std::vector<std::string> out;
        for (const engine::Transform* c : t->GetChildren()) out.push_back(c->GetSceneObject()->GetName());
        return out;
    }
    // Allows for rounding, because world rotation and scale are computed back through a turned and
    // scaled parent.
    static void ExpectNear(Vector3 a, Vector3 b) {
        EXPECT_NEAR(a.x, b.x, 1e-5f);
        EXPECT_NEAR(a.y, b.y, 1e-5f);
        EXPECT_NEAR(a.z, b.z, 1e-5f);
    }

    engine::Player m_player;
};

TEST_F(Indicators, BuildersMakeTheirNamedBandedQuadsUnderTheParent) {
    using Builder = engine::Transform* (*)(engine::Transform*, engine::Material*, int);
    // One row for each builder that returns a single root; CreateRingSector returns root and quad
    // together, so it is checked apart after the loop.
    struct Case {
        Builder build;
        const char* root;
        std::vector<std::string> quads;
        // True when the quad starts at the root and runs from z = 0 to 1, false when it is centred
        // and runs from -0.5 to 0.5.
        bool strip;
        std::vector<float> bands;  // low, high of each quad
    };
    // Neighbouring bands share their edge, so the three parts of a line cover the texture from 0
    // to 1 without gap or overlap.
    const std::vector<Case> cases = {
        {&GameUtility::CreateLine, "Line", {"Part1", "Part2", "Part3"}, true, {0, 0.4f, 0.4f, 0.66f, 0.66f, 1}},
        {&GameUtility::CreateRect, "Rect", {"Part1", "Part2", "Part3"}, true, {0, 0.3f, 0.3f, 0.7f, 0.7f, 1}},
        {&GameUtility::CreateCircle, "Circle", {"Part1"}, false, {0, 1}},
        {&GameUtility::CreateHalfCircle, "HalfCircle", {"Part1"}, false, {0, 1}},
        {&GameUtility::CreateSector, "Sector", {"Part1"}, true, {0, 1}},
        {&GameUtility::CreateRange, "Range", {"RangePart1"}, false, {0, 1}},
    };
    SceneObject* parent = SceneObject::Create("Parent");
    // The parent is moved, turned and scaled on purpose. The root must sit at the parent's
    // position yet keep world rotation zero and world scale one, so under a scale of 2 its local
    // scale has to be one half.
    parent->GetTransform()->SetPosition({4, 0, 2});
    parent->GetTransform()->SetLocalEulerAngles({0, 90, 0});
    parent->GetTransform()->SetLocalScale({2, 2, 2});
    auto* mat = engine::RuntimeAssets::Make<engine::Material>(std::string("Unlit/Color"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.root);
        engine::Transform* root = c.build(parent->GetTransform(), mat, 12);
        EXPECT_EQ(root->GetSceneObject()->GetName(), c.root);
        EXPECT_EQ(root->GetParent(), parent->GetTransform());
        EXPECT_EQ(root->GetLocalPosition(), Vector3::zero);
        ExpectNear(root->GetRotation().eulerAngles(), Vector3::zero);
        ExpectNear(root->GetLossyScale(), Vector3::one);
        EXPECT_EQ(root->GetSceneObject()->GetLayer(), 0) << "only the quads take the layer";
        // Stops the test on a mismatch, because the loop below fetches children by index.
        ASSERT_EQ(ChildNames(root), c.quads);
        for (std::size_t i = 0; i < c.quads.size(); ++i) {
            SceneObject* quad = root->GetChild(static_cast<int>(i))->GetSceneObject();
            EXPECT_EQ(quad->GetLayer(), 12);
            EXPECT_EQ(quad->GetTransform()->GetLocalPosition(), Vector3::zero);
            EXPECT_EQ(quad->GetTransform()->GetLocalScale(), Vector3::one);
            EXPECT_EQ(quad->GetComponent<engine::MeshRenderer>()->GetSharedMaterial(), mat);
            const engine::Mesh* mesh = quad->GetComponent<engine::MeshFilter>()->GetSharedMesh();
            ASSERT_NE(mesh, nullptr);
            const float z0 = c.strip ? 0.0f : -0.5f;
            EXPECT_EQ(mesh->GetVertices(), (std::vector<Vector3>{{-0.5f, 0, z0}, {-0.5f, 0, z0 + 1}, {0.5f, 0, z0 + 1},
                                                                 {0.5f, 0, z0}}));
            // Quad i owns entries 2i and 2i + 1: Part2 of the line has i = 1 and reads 0.4 and
            // 0.66.
            const float lo = c.bands[2 * i], hi = c.bands[2 * i + 1];
            EXPECT_EQ(mesh->GetUV(), (std::vector<Vector2>{{0, lo}, {0, hi}, {1, hi}, {1, lo}}));
            // Two triangles that share the diagonal between corners 0 and 2.
            EXPECT_EQ(mesh->GetTriangles(0), (std::vector<int>{0, 1, 2, 2, 3, 0}));
        }
    }

    // Element 0 is the root and element 1 its quad. Neither a parent nor a material is required.
    const auto ring = GameUtility::CreateRingSector(nullptr, nullptr, 3);
    EXPECT_EQ(ring[0]->GetSceneObject()->GetName(), "RingSector");
    EXPECT_EQ(ring[0]->GetParent(), nullptr) << "a null parent leaves it at the top level";
    EXPECT_EQ(ring[1]->GetParent(), ring[0]);
    EXPECT_EQ(ring[1]->GetSceneObject()->GetName(), "Part1");
    EXPECT_EQ(ring[1]->GetSceneObject()->GetComponent<engine::MeshRenderer>()->GetSharedMaterial(), nullptr);
}

// Each call has a single fault: three corners instead of four, fewer UVs than corners, or a layer
// outside 0 to 31.
TEST_F(Indicators, BadMeshInputMakesNothing) {
    const std::vector<Vector3> four = {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}};
    const std::vector<Vector2> uvs = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    const std::size_t before = m_player.GetObjectCount();
    EXPECT_THROW(GameUtility::CreateMeshGo("q", std::vector<Vector3>(four.begin(), four.begin() + 3),
                                           std::vector<Vector2>(uvs.begin(), uvs.begin() + 3), nullptr, 0),
                 std::invalid_argument);
    EXPECT_THROW(GameUtility::CreateMeshGo("q", four, std::vector<Vector2>(uvs.begin(), uvs.begin() + 2), nullptr, 0),
                 std::invalid_argument);
    EXPECT_THROW(GameUtility::CreateMeshGo("q", four, uvs, nullptr, 32), std::invalid_argument);
    // The builder makes a root besides its quads, so the object count below also shows that no
    // empty root stays behind when the layer is refused.
    EXPECT_THROW(GameUtility::CreateLine(nullptr, nullptr, -1), std::invalid_argument);
    EXPECT_EQ(m_player.GetObjectCount(), before) << "nothing half-built is left";

    // 31 is the highest layer accepted, one below the value refused above.
    SceneObject* go = GameUtility::CreateMeshGo("q", four, uvs, nullptr, 31);
    EXPECT_EQ(go->GetLayer(), 31);
    EXPECT_EQ(go->GetTransform()->GetParent(), nullptr);
    EXPECT_EQ(go->GetTransform()->GetPosition(), Vector3::zero);
}

}  // namespace
