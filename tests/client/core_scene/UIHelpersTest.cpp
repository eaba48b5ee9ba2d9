/*
 * Checks the GameUtility helpers for user interface work: sorting order, grey tint, raycast flags,
 * rectangle corners, centre alignment, world-to-rectangle projection, child look-ups and sprites
 * made from textures. The fixture's Node builds small rectangle trees with known sizes and
 * offsets, so expected positions can be worked out by hand. CountLines reads the static log queue,
 * which is reset around each test. Several tests pin down what null does, since it differs by
 * helper: an exception, an empty or default result, or no effect.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "client/core/utility/GameUtility.h"
#include "client/core/logging/Logger.h"
#include "engine/base/Debug.h"
#include "engine/base/Vector2.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Player.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITypes.h"

namespace {

using engine::RectTransform;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;
using velko::GameUtility;

// The log queue is static, so it is cleared on both sides of a test; otherwise CountLines would
// include lines from earlier tests.
class UIHelpers : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterRenderTypes();
        engine::RegisterUITypes();
        velko::Logger::Reset();
    }
    void TearDown() override { velko::Logger::Reset(); }

    // A UI node of the given size at a local position under parent (none: a root).
    static RectTransform* Node(const char* name, RectTransform* parent, Vector2 size, Vector2 at = {}) {
        SceneObject* o = SceneObject::Create(name);
        RectTransform* r = o->MakeRectTransform();
        // Attaches without keeping the world position; size and offset are set afterwards, so they
        // apply relative to the parent.
        if (parent) r->SetParent(parent, false);
        r->SetSizeDelta(size);
        r->SetAnchoredPosition(at);
        return r;
    }
    // Counts over the whole queue since the last reset, so totals grow within a test: a second
    // look-up of the same missing name raises 1 to 2.
    static int CountLines(const std::string& text) {
        int n = 0;
        for (const std::string& l : velko::Logger::QueuedLines()) n += l.find(text) != std::string::npos ? 1 : 0;
        return n;
    }

    engine::LogCapture m_log;
    engine::Player m_player;
};

TEST_F(UIHelpers, SortingOrderAddsWhatIsMissingOnceOrSortsActiveRenderers) {
    SceneObject* panel = SceneObject::Create("panel");
    panel->MakeRectTransform();
    GameUtility::SetUISortingOrder(panel, true, 12);
    // The second call must reuse the canvas and raycaster added by the first and change just the
    // order, so 14 replaces 12.
    GameUtility::SetUISortingOrder(panel, true, 14);
    // Stops here if the canvas is absent, as the pointer fetched below is used without a check.
    ASSERT_EQ(panel->GetComponents<engine::Canvas>().size(), 1u);
    EXPECT_EQ(panel->GetComponents<engine::GraphicRaycaster>().size(), 1u);
    const auto* canvas = panel->GetComponent<engine::Canvas>();
    EXPECT_TRUE(canvas->overrideSorting);
    EXPECT_EQ(canvas->sortingOrder, 14);

    SceneObject* model = SceneObject::Create("model");
    auto* shown = model->AddComponent<engine::MeshRenderer>();
    SceneObject* child = SceneObject::Create("child");
    child->GetTransform()->SetParent(model->GetTransform());
    auto* hidden = child->AddComponent<engine::MeshRenderer>();
    // An inactive child is skipped, so its renderer keeps order 0 while the parent's takes 7.
    child->SetActive(false);
    GameUtility::SetUISortingOrder(model, false, 7);
    EXPECT_EQ(shown->sortingOrder, 7);
    EXPECT_EQ(hidden->sortingOrder, 0);
    // With the flag false the helper sorts renderers and adds no canvas.
    EXPECT_EQ(model->GetComponent<engine::Canvas>(), nullptr);
    EXPECT_THROW(GameUtility::SetUISortingOrder(nullptr, true, 1), std::invalid_argument);
}

TEST_F(UIHelpers, GreyTintsActiveImagesWithASpriteOnly) {
    engine::Texture2D texture(4, 4);
    RectTransform* root = Node("root", nullptr, {100, 100});
    auto* withSprite = root->GetSceneObject()->AddComponent<engine::Image>();
    withSprite->SetSprite(&texture);
    auto* plain = Node("plain", root, {10, 10})->GetSceneObject()->AddComponent<engine::Image>();
    // Neither white nor black, so any tint, on or off, would be noticed.
    plain->SetColor(engine::Color(0.2f, 0.4f, 0.6f, 1));
    SceneObject* off = Node("off", root, {10, 10})->GetSceneObject();
    auto* inactive = off->AddComponent<engine::Image>();
    inactive->SetSprite(&texture);
    inactive->SetColor(engine::Color(0.5f, 0.5f, 0.5f, 1));
    off->SetActive(false);

    GameUtility::SetUIGray(root->GetSceneObject(), true);
    // Grey is done by setting the colour to opaque black, not by changing the material or
    // averaging the colour.
    EXPECT_EQ(withSprite->GetColor(), engine::Color(0, 0, 0, 1));
    EXPECT_EQ(plain->GetColor(), engine::Color(0.2f, 0.4f, 0.6f, 1));
    EXPECT_EQ(inactive->GetColor(), engine::Color(0.5f, 0.5f, 0.5f, 1));
    GameUtility::SetUIGray(root->GetSceneObject(), false);
    // Switching grey off writes plain white, so a custom colour on an image with a sprite does not
    // survive a round trip.
    EXPECT_EQ(withSprite->GetColor(), engine::Color(1, 1, 1, 1));
    EXPECT_THROW(GameUtility::SetUIGray(nullptr, true), std::invalid_argument);
}

TEST_F(UIHelpers, RaycastTargetsAndAnchoredPosition) {
    RectTransform* r = Node("button", nullptr, {10, 10});
    auto* image = r->GetSceneObject()->AddComponent<engine::Image>();
    GameUtility::SetRaycastTarget(image, false);
    EXPECT_FALSE(GameUtility::IsRaycastTargetEnabled(image));
    GameUtility::SetRaycastTarget(image, true);
    EXPECT_TRUE(GameUtility::IsRaycastTargetEnabled(image));
    // A null image reads as disabled, and setting one below is ignored, so callers need no check
    // of their own.
    EXPECT_FALSE(GameUtility::IsRaycastTargetEnabled(nullptr));
    GameUtility::SetRaycastTarget(nullptr, true);

    GameUtility::SetAnchoredPosition(r, 3, 4, 5);
    // The third argument goes into z, which the two-component anchored position would not show.
    EXPECT_EQ(r->GetAnchoredPosition3D(), Vector3(3, 4, 5));
    GameUtility::SetAnchoredPosition(nullptr, 3, 4, 5);
}

TEST_F(UIHelpers, CornersRunFromBottomLeftClockwiseAndNullDiffersBetweenTheForms) {
    RectTransform* r = Node("box", nullptr, {4, 2}, {10, 20});
    // The box is 4 by 2 about (10, 20), so x runs from 10 - 2 = 8 to 12 and y from 20 - 1 = 19 to
    // 21. The order is bottom left, top left, top right, bottom right.
    const std::vector<Vector3> expected{{8, 19, 0}, {8, 21, 0}, {12, 21, 0}, {12, 19, 0}};
    EXPECT_EQ(GameUtility::GetWorldCorners(r), expected);
    EXPECT_EQ(GameUtility::GetRectTransWorldCorners(r), expected);
    // The optional form tells a missing rectangle apart from a real one; the plain form gives four
    // default vectors, which look like an ordinary result.
    EXPECT_EQ(GameUtility::GetWorldCorners(nullptr), std::nullopt);
    EXPECT_EQ(GameUtility::GetRectTransWorldCorners(nullptr), std::vector<Vector3>(4));
}

// Source and target have different parents, so the centres must be compared in one common space.
// Only x is aligned, and the source has to end up in its old parent at its old place among the
// siblings.
TEST_F(UIHelpers, KeepCenterAlignLinesUpTheCentresAndKeepsTheHierarchy) {
    RectTransform* root = Node("root", nullptr, {400, 400});
    RectTransform* center = Node("center", root, {100, 20}, {50, 0});
    RectTransform* holder = Node("holder", root, {200, 200}, {-30, 10});
    // Siblings on both sides of the source make a lost position visible: re-attached at the end,
    // the source would get index 2 instead of 1.
    RectTransform* first = Node("first", holder, {10, 10});
    RectTransform* src = Node("src", holder, {40, 20}, {0, 5});
    RectTransform* last = Node("last", holder, {10, 10});
    // A wider child makes the source's bounds lopsided: its centre lies right of its pivot.
    Node("tail", src, {40, 20}, {40, 0});

    GameUtility::KeepCenterAlign(src, center);
    EXPECT_EQ(src->GetParent(), holder);
    EXPECT_EQ(src->GetSiblingIndex(), 1);
    EXPECT_EQ(first->GetSiblingIndex(), 0);
    EXPECT_EQ(last->GetSiblingIndex(), 2);
    // centre 50 in root; the source spans -20..60 about its pivot, centre 20, pivot at -30 + x in root.
    EXPECT_NEAR(src->GetAnchoredPosition().x, 50.0f - 20.0f + 30.0f, 1e-4f);
    // The vertical offset set at creation is untouched, although the target lies at another
    // height.
    EXPECT_FLOAT_EQ(src->GetAnchoredPosition().y, 5.0f);

    RectTransform* top = Node("top", nullptr, {10, 10}, {70, 0});
    const Vector2 before = src->GetAnchoredPosition();
    GameUtility::KeepCenterAlign(src, top);  // no parent to measure in
    // A null on either side is a silent no-op, while a source without a RectTransform, below, is
    // an error.
    GameUtility::KeepCenterAlign(nullptr, center);
    GameUtility::KeepCenterAlign(src, nullptr);
    EXPECT_EQ(src->GetAnchoredPosition(), before);
    EXPECT_THROW(GameUtility::KeepCenterAlign(SceneObject::Create("plain")->GetTransform(), center),
                 std::invalid_argument);
}

TEST_F(UIHelpers, WorldPointsLandOnTheRectangleAsTheUiCameraSeesIt) {
    // Both cameras at the origin looking along +z; the rectangle stands at z = 5, so a point at z = 10 lands at
    // half its x and y.
    auto* cam = SceneObject::Create("cam")->AddComponent<engine::Camera>();
    RectTransform* rect = Node("hud", nullptr, {20, 20});
    rect->SetPosition({0, 0, 5});
    engine::Transform* unit = SceneObject::Create("unit")->GetTransform();
    unit->SetPosition({1, -2, 10});

    // A marker value that no case expects, so a call that leaves the output unwritten is noticed.
    Vector2 at(9, 9);
    // The 2 is added to the world height before projecting: (1, -2 + 2, 10) is halved to (0.5, 0).
    // Added afterwards it would give y = -1 + 2 = 1.
    ASSERT_TRUE(GameUtility::TransformWorld2RectPos(cam, cam, unit, rect, 2.0f, at));
    EXPECT_NEAR(at.x, 0.5f, 1e-4f);
    EXPECT_NEAR(at.y, 0.0f, 1e-4f);
    // The same rule with loose coordinates: y is (1 + 1) / 2 = 1 and x is -2 / 2 = -1.
    ASSERT_TRUE(GameUtility::PosWorld2RectPos(cam, cam, -2, 1, 10, rect, 1.0f, at));
    EXPECT_NEAR(at.x, -1.0f, 1e-4f);
    EXPECT_NEAR(at.y, 1.0f, 1e-4f);

    struct Case {
        const engine::Camera* main;
        const engine::Camera* ui;
        const engine::Transform* tr;
    };
    // Each row leaves out one of the three inputs. The call reports false and also resets the
    // output to zero, so a caller that ignores the result gets the origin and not a stale point.
    for (const Case& c : {Case{nullptr, cam, unit}, Case{cam, nullptr, unit}, Case{cam, cam, nullptr}}) {
        at = Vector2(9, 9);
        EXPECT_FALSE(GameUtility::TransformWorld2RectPos(c.main, c.ui, c.tr, rect, 0.0f, at));
        EXPECT_EQ(at, Vector2());
    }
    at = Vector2(9, 9);
    EXPECT_FALSE(GameUtility::PosWorld2RectPos(cam, nullptr, 0, 0, 10, rect, 0.0f, at));
    EXPECT_EQ(at, Vector2());
}

TEST_F(UIHelpers, ChildTextsAndImagesLeaveNullSlotsAndReportEachMissingName) {
    RectTransform* root = Node("root", nullptr, {100, 100});
    auto* label = Node("label", root, {10, 10})->GetSceneObject()->AddComponent<engine::Text>();
    auto* icon = Node("icon", root, {10, 10})->GetSceneObject()->AddComponent<engine::Image>();
    // The missing name stands in the middle, so a helper that dropped it would shift "label" into
    // the wrong slot.
    const std::vector<std::string> names{"icon", "gone", "label"};

    const std::vector<engine::Image*> images = GameUtility::GetChildImages(root, names);
    ASSERT_EQ(images.size(), 3u);
    EXPECT_EQ(images[0], icon);
    EXPECT_EQ(images[1], nullptr);
    EXPECT_EQ(images[2], nullptr) << "found, but carries no image";
    // Counted by name, so this holds for "gone" alone and says nothing about the slot for "label".
    EXPECT_EQ(CountLines("Cannot find gone"), 1);

    const std::vector<engine::Text*> texts = GameUtility::GetChildTexts(root, names);
    // "icon" exists but carries no Text, so its slot is null just like that of the missing name.
    EXPECT_EQ(texts, (std::vector<engine::Text*>{nullptr, nullptr, label}));
    EXPECT_EQ(CountLines("Cannot find gone"), 2);
    EXPECT_THROW(GameUtility::GetChildTexts(nullptr, names), std::invalid_argument);
}

TEST_F(UIHelpers, SpriteFromTextureCoversItWhole) {
    engine::Texture2D texture(64, 32);
    engine::Sprite* sprite = GameUtility::CreateSpriteFromTexture(&texture);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->GetTexture(), &texture);
    // The rectangle is in texture pixels, while the pivot below is a fraction of it, with (0.5,
    // 0.5) as the middle.
    EXPECT_EQ(sprite->GetRect(), engine::Rect(0, 0, 64, 32));
    EXPECT_EQ(sprite->GetPivot(), Vector2(0.5f, 0.5f));
    // At 100 pixels per unit the 64 by 32 texture makes a sprite of 0.64 by 0.32 units.
    EXPECT_FLOAT_EQ(sprite->GetPixelsPerUnit(), 100.0f);
    EXPECT_EQ(GameUtility::CreateSpriteFromTexture(nullptr), nullptr);
}

}  // namespace
