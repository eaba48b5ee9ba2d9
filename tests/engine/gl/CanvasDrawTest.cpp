/*
 * Draws UI canvases and reads the pixels back. Each test makes a canvas with NewCanvas, hangs
 * graphics on it with Place and then steps the player once; only after that step do the screen or
 * a camera's target hold the picture. The overlay canvas maps one unit to one pixel, so the
 * numbers given to Place can be compared directly with GetPixel coordinates.
 */
#include <gtest/gtest.h>

#include "engine/render/RenderPipeline.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITypes.h"
#include "tests/engine/gl/GlFixture.h"

namespace gltest {
namespace {

using engine::Color;
using engine::Vector2;

class CanvasDrawTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        engine::RegisterUITypes();
    }
    engine::Canvas* NewCanvas(const char* name, int sortingOrder) {
        engine::SceneObject* o = engine::SceneObject::CreateUI(name);
        auto* c = o->AddComponent<engine::Canvas>();
        c->sortingOrder = sortingOrder;
        return c;
    }
    // A graphic over the pixel rectangle (x, y, w, h) of a 64x36 overlay canvas.
    template <class G>
    G* Place(engine::Canvas* canvas, float x, float y, float w, float h, Color color) {
        engine::SceneObject* o = engine::SceneObject::CreateUI("Graphic");
        o->GetTransform()->SetParent(canvas->GetTransform(), false);
        // Both anchors and the pivot sit in the lower-left corner, so the anchored position is
        // that corner and the size delta is the plain width and height.
        engine::RectTransform* rt = o->GetRectTransform();
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({0, 0});
        rt->SetPivot({0, 0});
        rt->SetAnchoredPosition({x, y});
        rt->SetSizeDelta({w, h});
        auto* g = o->AddComponent<G>();
        g->SetColor(color);
        return g;
    }
};

TEST_F(CanvasDrawTest, OverlayGraphicsDrawBySortingOrderThenHierarchyWithAlpha) {
    // Created first but sorted last: if creation order decided, the green canvas would cover
    // everything drawn here.
    engine::Canvas* top = NewCanvas("Top", 1);
    engine::Canvas* bottom = NewCanvas("Bottom", -1);
    Place<engine::Image>(bottom, 0, 0, 64, 36, {0, 1, 0, 1});
    Place<engine::Image>(top, 0, 0, 32, 36, {1, 0, 0, 1});
    Place<engine::Image>(top, 16, 0, 32, 18, {0, 0, 1, 0.5f});
    // The test owns the texture and hands over a raw pointer, so this shared_ptr has to live past
    // the step.
    auto texture = std::make_shared<engine::Texture2D>(1, 1);
    texture->SetPixel(0, 0, {1, 1, 0, 1});
    // Covers columns 56-63 and rows 28-35, the upper right corner.
    Place<engine::RawImage>(top, 56, 28, 8, 8, {1, 1, 1, 1})->SetTexture(texture.get());
    m_player.Step(0.125);
    engine::RenderTexture& screen = engine::RenderPipeline::GetScreen();
    // Column 50 lies past the red (up to 32) and the blue (16 to 48).
    EXPECT_TRUE(Near(screen.GetPixel(50, 20), {0, 1, 0, 1}));       // only the bottom canvas
    EXPECT_TRUE(Near(screen.GetPixel(5, 30), {1, 0, 0, 1}));        // red over green
    // Alpha is blended like the colours: 0.5 * 0.5 from the blue plus 1 * 0.5 from what lay below
    // gives 0.75.
    EXPECT_TRUE(Near(screen.GetPixel(20, 5), {0.5f, 0, 0.5f, 0.75f}, 0.02f));   // half blue over red
    EXPECT_TRUE(Near(screen.GetPixel(40, 5), {0, 0.5f, 0.5f, 0.75f}, 0.02f));  // half blue over green
    EXPECT_TRUE(Near(screen.GetPixel(60, 32), {1, 1, 0, 1}));       // the raw image's texture
}

TEST_F(CanvasDrawTest, CameraCanvasIsDrawnByItsCamera) {
    engine::RenderTexture target(64, 36, 24);
    engine::Camera* cam = NewCamera("UICamera", &target, {0, 0, 0, 1});
    cam->orthographic = true;
    engine::Canvas* canvas = NewCanvas("Canvas", 0);
    canvas->SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
    canvas->worldCamera = engine::Ref<engine::Camera>(cam);
    canvas->planeDistance = 10.0f;
    Place<engine::Image>(canvas, 0, 0, 32, 36, {1, 0, 0, 1});
    m_player.Step(0.125);
    EXPECT_TRUE(Near(target.GetPixel(5, 18), {1, 0, 0, 1}));
    EXPECT_TRUE(Near(target.GetPixel(50, 18), {0, 0, 0, 1}));
    // The fixture cleared the screen to zeros; they must remain, or the canvas was drawn as an
    // overlay too.
    EXPECT_TRUE(Near(engine::RenderPipeline::GetScreen().GetPixel(5, 18), {0, 0, 0, 0}));
}

TEST_F(CanvasDrawTest, TextIsInkedWhereItsLayoutPutsIt) {
    auto* label = Place<engine::Text>(NewCanvas("Canvas", 0), 4, 4, 56, 28, {1, 1, 1, 1});
    label->SetFontSize(20);
    label->SetText("加H");
    m_player.Step(0.125);

    // The quads in screen pixels: the label's local space is offset by its position on the 1:1 overlay canvas.
    std::vector<engine::Rect> quads;
    const auto& v = label->GetMesh().GetVertices();
    // Four vertices per character, two characters. An assert, because the quads built from them
    // are indexed below.
    ASSERT_EQ(v.size(), 8u);
    // Vertices i and i + 2 are opposite corners of a quad, lower left and upper right.
    for (std::size_t i = 0; i < v.size(); i += 4)
        quads.push_back(engine::Rect::MinMaxRect(4 + v[i].position.x, 4 + v[i].position.y, 4 + v[i + 2].position.x,
                                                 4 + v[i + 2].position.y));
    engine::RenderTexture& screen = engine::RenderPipeline::GetScreen();
    int inkedInside = 0, inkedOutside = 0;
    for (int y = 0; y < 36; ++y) {
        for (int x = 0; x < 64; ++x) {
            // The screen starts with alpha 0, so alpha tells text from background whatever the
            // colour.
            const bool inked = screen.GetPixel(x, y).a > 0.5f;
            bool inside = false;
            // Tests the pixel's centre, with one pixel of slack around each quad for softened
            // glyph edges.
            for (const engine::Rect& q : quads)
                inside |= x + 0.5f >= q.xMin() - 1 && x + 0.5f <= q.xMax() + 1 && y + 0.5f >= q.yMin() - 1 &&
                          y + 0.5f <= q.yMax() + 1;
            (inside ? inkedInside : inkedOutside) += inked ? 1 : 0;
        }
    }
    // Without a minimum inside, a label that draws nothing would pass the check for ink outside.
    EXPECT_GT(inkedInside, 20);
    EXPECT_EQ(inkedOutside, 0);
    // The rectangle spans rows 4 to 32.
    EXPECT_GT(quads[0].yMax(), 20.0f);  // the upper-left line sits at the top of the rectangle
}

}  // namespace
}  // namespace gltest
