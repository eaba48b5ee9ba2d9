/*
 * Checks transform maths, sibling order and rectangle layout against positions worked out by hand.
 * The pose table builds a fresh parent and child for each row, applies one operation and compares
 * a single vector, so a row can change the pair freely. The other tests change one hierarchy step
 * by step, and their later numbers depend on the earlier calls. Objects are created while the
 * fixture's Player is alive, and new ones start as roots of its active scene.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/runtime/Player.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

using namespace engine;

namespace {

::testing::AssertionResult Near(Vector3 a, Vector3 b, float eps = 1e-4f) {
    // Compares by distance with a small tolerance, because rotations by 90 degrees don't come out
    // exact in floats.
    if (Vector3::Distance(a, b) <= eps) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a.ToString("F5") << " vs " << b.ToString("F5");
}

class TransformTest : public ::testing::Test {
protected:
    // Attaches with false, which keeps the local pose; without a parent the object stays a scene
    // root.
    Transform* Make(const char* name, Transform* parent = nullptr) {
        Transform* t = SceneObject::Create(name)->GetTransform();
        if (parent) t->SetParent(parent, false);
        return t;
    }
    Player player;
};

TEST_F(TransformTest, PoseMaths) {
    // Parent at (1, 2, 3), yawed 90 degrees (so +z turns to +x and +x to -z), scaled 2; child at local (1, 0, 0).
    auto setup = [this] {
        Transform* p = Make("P");
        p->SetLocalPosition({1, 2, 3});
        p->SetLocalEulerAngles({0, 90, 0});
        p->SetLocalScale({2, 2, 2});
        Transform* c = Make("C", p);
        c->SetLocalPosition({1, 0, 0});
        return std::pair{p, c};
    };
    // For the first row, local (1, 0, 0) is scaled to (2, 0, 0), yawed to (0, 0, -2) and moved by
    // (1, 2, 3), giving (1, 2, 1). Points take scale, rotation and position, vectors take scale
    // and rotation, and directions take rotation only, so (0, 0, 1) becomes (3, 2, 3), (2, 0, 0)
    // and (1, 0, 0).
    const struct {
        const char* name;
        std::function<Vector3(Transform& p, Transform& c)> actual;
        Vector3 expected;
    } cases[] = {
        {"world position", [](Transform&, Transform& c) { return c.GetPosition(); }, {1, 2, 1}},
        {"forward of a yawed parent", [](Transform& p, Transform&) { return p.GetForward(); }, {1, 0, 0}},
        {"pitch 90 looks down", [](Transform&, Transform& c) { c.SetLocalEulerAngles({90, 0, 0}); return c.GetUp(); },
         {1, 0, 0}},
        {"euler order z, x, y", [](Transform&, Transform& c) {
             // Pitch comes first and turns forward to -y, which the yaw then leaves alone. In the
             // opposite order the result would be (1, 0, 0).
             c.SetRotation(Quaternion::Euler(90, 90, 0));
             return c.GetForward();
         }, {0, -1, 0}},
        {"lossy scale", [](Transform&, Transform& c) { c.SetLocalScale({3, 1, 1}); return c.GetLossyScale(); },
         {6, 2, 2}},
        {"TransformPoint", [](Transform& p, Transform&) { return p.TransformPoint({0, 0, 1}); }, {3, 2, 3}},
        {"TransformVector scales", [](Transform& p, Transform&) { return p.TransformVector({0, 0, 1}); }, {2, 0, 0}},
        {"TransformDirection does not", [](Transform& p, Transform&) { return p.TransformDirection({0, 0, 1}); },
         {1, 0, 0}},
        {"InverseTransformPoint", [](Transform& p, Transform&) { return p.InverseTransformPoint({3, 2, 3}); },
         {0, 0, 1}},
        {"InverseTransformVector", [](Transform& p, Transform&) { return p.InverseTransformVector({2, 0, 0}); },
         {0, 0, 1}},
        {"InverseTransformDirection", [](Transform& p, Transform&) { return p.InverseTransformDirection({1, 0, 0}); },
         {0, 0, 1}},
        {"matrix agrees", [](Transform&, Transform& c) {
             return c.GetLocalToWorldMatrix().MultiplyPoint3x4(Vector3::zero);
         }, {1, 2, 1}},
        {"world-to-local inverts", [](Transform&, Transform& c) {
             return c.GetWorldToLocalMatrix().MultiplyPoint3x4(c.GetPosition());
         }, {0, 0, 0}},
        {"SetPosition in world space", [](Transform&, Transform& c) {
             // The offset from the parent is (0, 0, 2); undoing the yaw gives (-2, 0, 0) and
             // undoing the scale of 2 gives (-1, 0, 0).
             c.SetPosition({1, 2, 5});
             return c.GetLocalPosition();
         }, {-1, 0, 0}},
        {"Translate in self space turns with the object", [](Transform& p, Transform&) {
             // Moves one world unit along the object's own forward, which is +x here; its scale of
             // 2 does not lengthen the step.
             p.Translate({0, 0, 1});
             return p.GetPosition();
         }, {2, 2, 3}},
        {"Translate in world space", [](Transform& p, Transform&) {
             p.Translate({0, 0, 1}, Space::World);
             return p.GetPosition();
         }, {1, 2, 4}},
        {"Rotate in self space", [](Transform& p, Transform&) {
             // Adds to the existing yaw: 90 + 90 = 180, so forward ends at -z.
             p.Rotate({0, 90, 0});
             return p.GetForward();
         }, {0, 0, -1}},
        {"RotateAround", [](Transform& p, Transform&) {
             p.SetPosition({1, 0, 0});
             p.RotateAround({0, 0, 0}, Vector3::up, 90);
             return p.GetPosition();
         }, {0, 0, -1}},
        {"LookAt", [](Transform&, Transform& c) {
             // The target is given in world space, so the parent's yaw must not show in the
             // result.
             c.LookAt(c.GetPosition() + Vector3(0, 0, -5));
             return c.GetForward();
         }, {0, 0, -1}},
        {"LookAt its own position changes nothing", [](Transform& p, Transform&) {
             // There is no direction to look in, so the rotation is kept.
             p.LookAt(p.GetPosition());
             return p.GetForward();
         }, {1, 0, 0}},
        {"SetParent keeping the world pose", [this](Transform&, Transform& c) {
             Transform* other = Make("O");
             other->SetLocalPosition({-5, 0, 0});
             // The world position stays, so the local one has to become (6, 2, 1).
             c.SetParent(other, true);
             return c.GetPosition();
         }, {1, 2, 1}},
        {"SetParent keeping the local pose", [this](Transform&, Transform& c) {
             Transform* other = Make("O");
             other->SetLocalPosition({-5, 0, 0});
             // The local (1, 0, 0) stays and is now counted from (-5, 0, 0), without the old
             // parent's yaw and scale.
             c.SetParent(other, false);
             return c.GetPosition();
         }, {-4, 0, 0}},
    };
    for (const auto& c : cases) {
        auto [p, child] = setup();
        EXPECT_TRUE(Near(c.actual(*p, *child), c.expected)) << c.name;
    }
}

TEST_F(TransformTest, HierarchyOrderAndGuards) {
    Transform* root = Make("R");
    Transform* a = Make("A", root);
    Transform* b = Make("B", root);
    Transform* c = Make("C", root);
    c->SetAsFirstSibling();
    // An index past the end is clamped to the last place instead of throwing, unlike GetChild
    // below.
    b->SetSiblingIndex(99);
    EXPECT_EQ(root->GetChildren(), (std::vector<Transform*>{c, a, b}));
    EXPECT_EQ(a->GetSiblingIndex(), 1);
    EXPECT_EQ(root->GetChild(2), b);
    EXPECT_THROW(root->GetChild(3), std::out_of_range);
    // The new parent is a child of root, which would close a loop. The checks after it show that
    // the refused call left the hierarchy as it was.
    EXPECT_THROW(root->SetParent(a), std::invalid_argument) << "no cycles";
    EXPECT_THROW(root->SetParent(root), std::invalid_argument);
    EXPECT_TRUE(a->IsChildOf(*root));
    EXPECT_EQ(a->GetRoot(), root);
    root->DetachChildren();
    EXPECT_EQ(root->GetChildCount(), 0);
    EXPECT_EQ(a->GetParent(), nullptr);
    // The three detached children become roots next to R.
    EXPECT_EQ(player.GetActiveScene().GetRootCount(), 4);
}

TEST_F(TransformTest, RectTransformPlacesByAnchorsAndPivot) {
    RectTransform* canvas = SceneObject::CreateUI("Canvas")->GetRectTransform();
    canvas->SetSizeDelta({200, 100});  // a root's rectangle is its size delta
    RectTransform* stretch = SceneObject::CreateUI("Stretch")->GetRectTransform();
    stretch->SetParent(canvas, false);
    // Anchors at opposite corners make the size delta a difference from the parent's size, so zero
    // means exactly as large as the parent.
    stretch->SetAnchorMin({0, 0});
    stretch->SetAnchorMax({1, 1});
    stretch->SetSizeDelta({0, 0});
    stretch->SetAnchoredPosition({0, 0});
    RectTransform* corner = SceneObject::CreateUI("Corner")->GetRectTransform();
    corner->SetParent(stretch, false);
    // With both anchors in one point the size delta is the size itself, and the position is
    // measured from the parent's top right corner.
    corner->SetAnchorMin({1, 1});
    corner->SetAnchorMax({1, 1});
    corner->SetSizeDelta({20, 10});
    corner->SetAnchoredPosition({-10, -5});

    // The rectangle is given relative to the pivot, here in the middle, so it starts at minus half
    // the size.
    EXPECT_EQ(stretch->GetRect(), Rect(-100, -50, 200, 100));
    // The anchor lies at (100, 50) in the parent, and adding (-10, -5) gives (90, 45).
    EXPECT_TRUE(Near(corner->GetLocalPosition(), {90, 45, 0}));
    Vector3 world[4];
    corner->GetWorldCorners(world);
    // Corner 0 is the lower left and corner 2 the upper right: (90, 45) minus and plus half of 20
    // by 10.
    EXPECT_TRUE(Near(world[0], {80, 40, 0}));
    EXPECT_TRUE(Near(world[2], {100, 50, 0}));

    // Offsets of zero fill the parent; the parent growing moves anchored children.
    stretch->SetOffsetMin({10, 0});
    stretch->SetOffsetMax({0, 0});
    EXPECT_EQ(stretch->GetRect().width, 190.0f);
    EXPECT_EQ(stretch->GetSizeDelta(), Vector2(-10, 0));
    // Back to a full fill before the canvas grows; with the inset kept, half the width would be
    // 195 and the corner would land at 185 instead of 190.
    stretch->SetOffsetMin({0, 0});
    canvas->SetSizeDelta({400, 100});
    EXPECT_TRUE(Near(corner->GetLocalPosition(), {190, 45, 0}));
    EXPECT_EQ(corner->GetAnchoredPosition(), Vector2(-10, -5));

    // Setting the local position updates the anchored position.
    corner->SetLocalPosition({0, 0, 7});
    // The anchor is now at (200, 50), so a local position of zero is (-200, -50) from it. The z
    // value has no anchor and passes through unchanged.
    EXPECT_EQ(corner->GetAnchoredPosition(), Vector2(-200, -50));
    EXPECT_EQ(corner->GetAnchoredPosition3D().z, 7.0f);
}

}  // namespace
