// The graphic raycaster of a canvas (topmost first, its own canvas's targets only, blocking colliders in front of a
// camera canvas) and rectangle bounds relative to a root.

#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransformUtility.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::GraphicRaycaster;
using engine::Image;
using engine::RaycastResult;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;
using uitest::UiTest;

// Adds an image of side by side units under the parent, with its centre offset by "at" from the
// parent's centre.
Image* Square(const char* name, SceneObject* parent, Vector2 at, float side) {
    SceneObject* o = SceneObject::CreateUI(name);
    o->GetTransform()->SetParent(parent->GetTransform(), false);
    auto* image = o->AddComponent<Image>();
    image->GetRectTransform()->SetSizeDelta({side, side});
    image->GetRectTransform()->SetAnchoredPosition(at);
    return image;
}

// Turns hits into names in their original order, so one comparison checks both membership and
// sorting. A hit without an object becomes "?".
std::vector<std::string> Names(const std::vector<RaycastResult>& hits) {
    std::vector<std::string> out;
    for (const RaycastResult& h : hits) out.push_back(h.gameObject ? h.gameObject->GetName() : "?");
    return out;
}

TEST_F(UiTest, RaycasterFindsItsCanvasTargetsTopmostFirst) {
    SceneObject* root = Node("Canvas");
    root->AddComponent<engine::Canvas>();  // overlay: the screen's centre is (960, 540)
    auto* raycaster = root->AddComponent<GraphicRaycaster>();
    // On screen Back covers x 760 to 1160 and Front x 960 to 1060. So (1010, 540) lies in both,
    // (900, 540) only in Back, and (100, 100) in neither.
    Square("Back", root, {0, 0}, 400);
    Square("Front", root, {50, 0}, 100);
    // Decor covers the same area as Back and is added after Front, so it would head the list if
    // raycastTarget were ignored.
    Square("Decor", root, {0, 0}, 400)->raycastTarget = false;
    SceneObject* nested = Node("Popup", root);
    nested->AddComponent<engine::Canvas>();
    // Inner also lies under the tested points, but it belongs to the nested canvas, so this
    // raycaster must not report it.
    Square("Inner", nested, {0, 0}, 400);
    engine::Canvas::ForceUpdateCanvases();

    struct Case {
        Vector2 point;
        std::vector<std::string> hits;
    };
    const Case cases[] = {{{1010, 540}, {"Front", "Back"}}, {{900, 540}, {"Back"}}, {{100, 100}, {}}};
    for (const Case& c : cases) {
        std::vector<RaycastResult> hits;
        raycaster->Raycast(c.point, hits);
        EXPECT_EQ(Names(hits), c.hits) << c.point.x << ", " << c.point.y;
    }
    std::vector<RaycastResult> hits;
    raycaster->Raycast({1010, 540}, hits);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_GT(hits[0].depth, hits[1].depth);
    EXPECT_EQ(hits[0].screenPosition, Vector2(1010, 540));

    raycaster->SetEnabled(false);
    // The list still holds two hits from the cast above. Emptying it first makes the check show
    // that a disabled raycaster adds nothing.
    hits.clear();
    raycaster->Raycast({1010, 540}, hits);
    EXPECT_TRUE(hits.empty());
}

TEST_F(UiTest, CollidersInFrontOfACameraCanvasBlockWhenAsked) {
    // The physics types are registered before the box collider is added further down.
    engine::RegisterPhysicsTypes();
    auto* camera = SceneObject::Create("UICamera")->AddComponent<engine::Camera>();
    SceneObject* root = Node("Canvas");
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
    canvas->worldCamera = camera;
    canvas->planeDistance = 100.0f;
    auto* raycaster = root->AddComponent<GraphicRaycaster>();
    Square("Button", root, {0, 0}, 200);
    SceneObject* wall = SceneObject::Create("Wall");
    // The wall is one unit thick around z 50, halfway to the canvas plane at 100, so a ray through
    // the screen centre meets it before the button.
    wall->GetTransform()->SetPosition({0, 0, 50});
    wall->AddComponent<engine::BoxCollider>()->SetSize({10, 10, 1});
    engine::Canvas::ForceUpdateCanvases();

    struct Case {
        GraphicRaycaster::BlockingObjects blocking;
        int mask;
        std::size_t hits;
    };
    using B = GraphicRaycaster::BlockingObjects;
    // Mask -1 has every bit set and lets the wall block. 1 << 8 selects only layer 8, which the
    // wall is not on, so the button is hit. None and TwoD leave the 3D box out of account.
    const Case cases[] = {{B::None, -1, 1}, {B::ThreeD, -1, 0}, {B::All, -1, 0}, {B::ThreeD, 1 << 8, 1}, {B::TwoD, -1, 1}};
    for (const Case& c : cases) {
        raycaster->blockingObjects = c.blocking;
        raycaster->blockingMask = c.mask;
        std::vector<RaycastResult> hits;
        raycaster->Raycast({960, 540}, hits);
        ASSERT_EQ(hits.size(), c.hits) << static_cast<int>(c.blocking) << " mask " << c.mask;
        if (!hits.empty()) {
            EXPECT_NEAR(hits[0].distance, 100.0f - camera->nearClipPlane, 1e-2f) << "from the ray's start on the near plane";
        }
    }
}

TEST_F(UiTest, RelativeBoundsCoverTheActiveRectanglesBelow) {
    SceneObject* root = Node("Root");
    SceneObject* panel = Node("Panel", root);
    Rect(panel)->SetSizeDelta({100, 50});
    Rect(panel)->SetAnchoredPosition({10, 0});
    SceneObject* badge = Node("Badge", panel);
    Rect(badge)->SetSizeDelta({20, 20});
    Rect(badge)->SetAnchoredPosition({100, 0});
    SceneObject* hidden = Node("Hidden", panel);
    Rect(hidden)->SetSizeDelta({20, 20});
    Rect(hidden)->SetAnchoredPosition({1000, 0});
    hidden->SetActive(false);

    const engine::Bounds b = engine::RectTransformUtility::CalculateRelativeRectTransformBounds(
        *root->GetTransform(), *panel->GetTransform());
    // The panel spans x -40 to 60. The badge is centred 100 to the right of the panel's centre, at
    // 110, and spans 100 to 120, which gives the union -40 to 120. The inactive rectangle would
    // have stretched it to 1020.
    EXPECT_EQ(b.min(), Vector3(-40, -25, 0));
    EXPECT_EQ(b.max(), Vector3(120, 25, 0));
    root->GetTransform()->SetLocalScale({2, 2, 2});  // root space, not world space
    EXPECT_EQ(engine::RectTransformUtility::CalculateRelativeRectTransformBounds(*root->GetTransform(), *panel->GetTransform()).max(),
              Vector3(120, 25, 0));
    // With a single argument the rectangle is measured in its own space, so the badge's offset
    // from the panel drops out and half of 20 remains as the extent.
    const engine::Bounds self = engine::RectTransformUtility::CalculateRelativeRectTransformBounds(*badge->GetTransform());
    EXPECT_EQ(self.center, Vector3::zero);
    EXPECT_EQ(self.extents, Vector3(10, 10, 0));

    // An object that was not created as UI gives empty bounds instead of an error.
    SceneObject* plain = SceneObject::Create("Plain");
    EXPECT_EQ(engine::RectTransformUtility::CalculateRelativeRectTransformBounds(*plain->GetTransform()).extents,
              Vector3::zero);
}

}  // namespace
