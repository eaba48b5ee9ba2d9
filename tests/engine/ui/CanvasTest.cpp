/*
 * Checks canvas scaling first as plain arithmetic and then through a live hierarchy. The scaler
 * turns screen and reference size into a factor, the canvas sizes its root rectangle as screen
 * divided by factor, and children derive their corners from that root. The expected numbers assume
 * the fixture's 1920 by 1080 screen. Hit tests then use the same rectangles, directly in pixels or
 * through a camera.
 */
#include <vector>

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransformUtility.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::Canvas;
using engine::CanvasScaler;
using engine::Vector2;
using engine::Vector3;
using uitest::UiTest;
using Match = CanvasScaler::ScreenMatchMode;

struct ScaleCase {
    Vector2 screen, reference;
    Match mode;
    float match;
    float scale;
};

TEST(CanvasScaler, ScaleFollowsTheScreenAgainstTheReference) {
    // Width and height each give a ratio of screen to reference. Match 0 takes the width's, 1 the
    // height's, and values between blend them by powers: 2 and 0.5 at match 0.5 give 2^0.5 *
    // 0.5^0.5 = 1, where a plain average would give 1.25. Expand takes the smaller ratio and
    // Shrink the larger.
    const std::vector<ScaleCase> cases = {
        {{1920, 1080}, {1920, 1080}, Match::MatchWidthOrHeight, 0.0f, 1.0f},
        {{960, 540}, {1920, 1080}, Match::MatchWidthOrHeight, 0.3f, 0.5f},
        {{1920, 960}, {1920, 1080}, Match::MatchWidthOrHeight, 0.0f, 1.0f},
        {{1920, 960}, {1920, 1080}, Match::MatchWidthOrHeight, 1.0f, 960.0f / 1080.0f},
        {{2000, 500}, {1000, 1000}, Match::MatchWidthOrHeight, 0.5f, 1.0f},  // x2 and x0.5 cancel out
        {{1920, 960}, {1920, 1080}, Match::MatchWidthOrHeight, 7.0f, 960.0f / 1080.0f},  // match clamped
        {{1920, 960}, {1920, 1080}, Match::Expand, 0.0f, 960.0f / 1080.0f},
        {{1920, 960}, {1920, 1080}, Match::Shrink, 0.0f, 1.0f},
        {{1920, 960}, {0, 1080}, Match::MatchWidthOrHeight, 0.0f, 0.0f},  // no reference: no factor
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " ref " << c.reference.x << "x"
                                        << c.reference.y << " mode " << static_cast<int>(c.mode));
        EXPECT_NEAR(CanvasScaler::ScaleWithScreenSize(c.screen, c.reference, c.mode, c.match), c.scale, 1e-5f);
    }
}

struct LayoutCase {
    Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    // Expected size in units is the anchor span times the parent's size, plus sizeDelta; pixels
    // are twice that. For the stretched case 960 - 20 = 940 units, or 1880 pixels, which runs from
    // 20 to 1900.
    Vector2 bottomLeft, topRight;  // world corners = screen pixels
};

TEST_F(UiTest, ScaledCanvasPlacesItsChildrenInScreenPixels) {
    engine::SceneObject* root = Node("Canvas");
    auto* canvas = root->AddComponent<Canvas>();
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {960, 540};
    // Applies the mode and reference set above, giving 1920 / 960 = 2. The factor is asserted
    // because every expected corner below depends on it.
    scaler->Handle();
    ASSERT_EQ(canvas->GetScaleFactor(), 2.0f);
    EXPECT_EQ(Rect(root)->GetSizeDelta(), Vector2(960, 540));

    const std::vector<LayoutCase> cases = {
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -20}, {0, 0}, {20, 20}, {1900, 1060}},  // stretched, 10 units in
        {{0, 0}, {0, 0}, {0, 0}, {100, 50}, {10, 20}, {20, 40}, {220, 140}},         // bottom-left corner
        {{1, 1}, {1, 1}, {1, 1}, {100, 50}, {0, 0}, {1720, 980}, {1920, 1080}},      // top-right corner
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {0, 0}, {860, 440}, {1060, 640}},
        {{0, 0.5f}, {1, 0.5f}, {0.5f, 0}, {0, 30}, {0, 0}, {0, 540}, {1920, 600}},  // a bar across the middle
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "anchors " << c.anchorMin.x << "," << c.anchorMin.y << " - "
                                        << c.anchorMax.x << "," << c.anchorMax.y);
        engine::SceneObject* child = Node("Child", root);
        engine::RectTransform* rt = Rect(child);
        rt->SetAnchorMin(c.anchorMin);
        rt->SetAnchorMax(c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetSizeDelta(c.sizeDelta);
        rt->SetAnchoredPosition(c.anchoredPosition);
        Vector3 corners[4];
        rt->GetWorldCorners(corners);
        // Corner 0 is the bottom left and corner 2 the top right; these two opposite corners fix
        // an unrotated rectangle.
        EXPECT_NEAR(corners[0].x, c.bottomLeft.x, 1e-3f);
        EXPECT_NEAR(corners[0].y, c.bottomLeft.y, 1e-3f);
        EXPECT_NEAR(corners[2].x, c.topRight.x, 1e-3f);
        EXPECT_NEAR(corners[2].y, c.topRight.y, 1e-3f);

        // Raycasts on the rectangle: inside at its centre, outside just past its top-right corner.
        auto* g = child->AddComponent<engine::Graphic>();
        const Vector2 centre = (c.bottomLeft + c.topRight) * 0.5f;
        // No camera is passed, as the corners of this canvas are already in screen pixels.
        EXPECT_TRUE(g->Raycast(centre, nullptr));
        EXPECT_FALSE(g->Raycast(c.topRight + Vector2(1, 1), nullptr));
        g->raycastTarget = false;
        // The same point was a hit a moment ago, so only the flag can explain the miss.
        EXPECT_FALSE(g->Raycast(centre, nullptr));
        // Removes the child at once, so the next case starts with a root that has no leftover
        // child.
        engine::DestroyNow(child);
    }

    scaler->SetEnabled(false);  // back to one pixel per unit
    EXPECT_EQ(canvas->GetScaleFactor(), 1.0f);
    EXPECT_EQ(Rect(root)->GetSizeDelta(), Vector2(1920, 1080));
    // The root's size comes from dividing by the factor, so zero has no usable result and is
    // refused.
    EXPECT_THROW(canvas->SetScaleFactor(0.0f), std::invalid_argument);
}

TEST_F(UiTest, CameraCanvasSpansTheCameraView) {
    auto* cam = engine::SceneObject::Create("UICamera")->AddComponent<engine::Camera>();
    cam->orthographic = true;
    // Half the height of the view in world units. The half width follows from the screen's shape:
    // 5 * 1920 / 1080, about 8.89.
    cam->orthographicSize = 5.0f;
    cam->GetTransform()->SetPosition({0, 0, -10});
    engine::SceneObject* root = Node("Canvas");
    auto* canvas = root->AddComponent<Canvas>();
    canvas->worldCamera = cam;
    // Measured forward from the camera at z = -10, so the canvas plane lies at z = 0.
    canvas->planeDistance = 10.0f;
    canvas->SetRenderMode(engine::RenderMode::ScreenSpaceCamera);

    Vector3 corners[4];
    Rect(root)->GetWorldCorners(corners);
    EXPECT_NEAR(corners[0].x, -5.0f * 1920.0f / 1080.0f, 1e-3f);
    EXPECT_NEAR(corners[0].y, -5.0f, 1e-3f);
    EXPECT_NEAR(corners[2].z, 0.0f, 1e-4f);
    EXPECT_EQ(canvas->GetEventCamera(), cam);

    // A button-sized rectangle in the top-right quarter answers screen points through the camera.
    engine::SceneObject* child = Node("Quarter", root);
    Rect(child)->SetAnchorMin({0.5f, 0.5f});
    Rect(child)->SetAnchorMax({1, 1});
    // With no extra size the rectangle fills its anchors exactly: pixels 960 to 1920 across and
    // 540 to 1080 up.
    Rect(child)->SetSizeDelta({0, 0});
    Vector2 local;
    // The point is the centre of that quarter, and local coordinates count from the pivot, so the
    // result is close to zero. The assertion comes first because local is meaningful only when the
    // call succeeds.
    ASSERT_TRUE(engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*Rect(child), {1440, 810}, cam,
                                                                                 local));
    EXPECT_NEAR(local.x, 0.0f, 1e-2f);
    EXPECT_NEAR(local.y, 0.0f, 1e-2f);
    EXPECT_TRUE(engine::RectTransformUtility::RectangleContainsScreenPoint(*Rect(child), {1900, 1000}, cam));
    // The height is within range but x = 900 lies left of the edge at 960.
    EXPECT_FALSE(engine::RectTransformUtility::RectangleContainsScreenPoint(*Rect(child), {900, 1000}, cam));
}

}  // namespace
