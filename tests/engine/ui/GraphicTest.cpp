/*
 * Checks when graphics are marked dirty and when they are rebuilt. Setters mark a graphic and run
 * its dirty callbacks at once, while the mesh is rebuilt later, in the canvas update of a player
 * step. The tests therefore change something, step, and compare rebuild counts and mesh data with
 * the values from before.
 */
#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::Canvas;
using engine::Graphic;
using engine::Text;
using engine::Vector2;
using uitest::UiTest;

// A graphic whose mesh depends on its rectangle, like a disc sized from its width.
class RectProbe : public Graphic {
public:
    int dimensionChanges = 0;
    float meshWidth = 0.0f;
    void OnRectTransformDimensionsChange() override {
        ++dimensionChanges;
        // The override replaces the base handling, so it has to be passed on for the graphic to
        // react to its new rectangle.
        Graphic::OnRectTransformDimensionsChange();
    }

protected:
    void OnPopulateMesh(engine::VertexHelper& vh) override {
        Graphic::OnPopulateMesh(vh);
        // Taken during the rebuild, so a mesh that was not rebuilt after a resize shows up as an
        // outdated width.
        meshWidth = GetPixelAdjustedRect().width;
    }
};

TEST_F(UiTest, DirtyCallbacksMaySetTheTextAgainFromInside) {
    auto* label = Node("Label")->AddComponent<Text>();
    int calls = 0;
    // Spaces become no-break spaces; setting the text again marks the label dirty once more.
    label->RegisterDirtyVerticesCallback([label, &calls] {
        ++calls;
        std::string t = label->GetText();
        bool changed = false;
        // The loop ends because the two bytes that replace a space contain no space themselves.
        for (std::size_t p; (p = t.find(' ')) != std::string::npos; changed = true) t.replace(p, 1, "\xC2\xA0");
        if (changed) label->SetText(t);
    });
    // Drops any calls made before this point, so the count below belongs to SetText alone.
    calls = 0;
    label->SetText("a b c");
    EXPECT_EQ(label->GetText(), "a\xC2\xA0" "b\xC2\xA0" "c");
    // The first call replaces the spaces and sets the text, which triggers the second; that one
    // finds none left and stops.
    EXPECT_EQ(calls, 2);
    label->SetText("a\xC2\xA0" "b\xC2\xA0" "c");  // the same text: nothing marked
    EXPECT_EQ(calls, 2);

    // Two callbacks that undo each other forever stop at the nesting guard.
    auto* other = Node("Other")->AddComponent<Text>();
    // The new text always differs from the current one, so every call triggers another and only
    // the guard ends it.
    other->RegisterDirtyVerticesCallback([other] { other->SetText(other->GetText() == "x" ? "y" : "x"); });
    other->SetText("start");
    EXPECT_EQ(m_log.Count(engine::LogType::Error, "levels deep"), 1u);
}

TEST_F(UiTest, CanvasUpdateRebuildsDirtyGraphicsAndReportsRectChanges) {
    engine::SceneObject* canvasObject = Node("Canvas");
    canvasObject->AddComponent<Canvas>();
    engine::SceneObject* panel = Node("Panel", canvasObject);
    Rect(panel)->SetAnchorMin({0, 0});
    Rect(panel)->SetAnchorMax({1, 1});
    Rect(panel)->SetSizeDelta({0, 0});
    auto* probe = Node("Probe", panel)->AddComponent<RectProbe>();
    Rect(probe->GetSceneObject())->SetAnchorMin({0, 0});
    // The panel fills the canvas and the probe is anchored to its left half, so its width follows
    // the screen: 1920 gives 960 and 1000 gives 500.
    Rect(probe->GetSceneObject())->SetAnchorMax({0.5f, 1});
    Rect(probe->GetSceneObject())->SetSizeDelta({0, 0});
    auto* later = Node("Later", panel)->AddComponent<Graphic>();

    m_player.Step(0.02);
    EXPECT_EQ(probe->GetRebuildCount(), 1);
    EXPECT_FLOAT_EQ(probe->meshWidth, 960.0f);
    EXPECT_LT(probe->GetDepth(), later->GetDepth()) << "drawn in hierarchy order";

    m_player.Step(0.02);
    EXPECT_EQ(probe->GetRebuildCount(), 1) << "nothing dirty, nothing rebuilt";
    const int changes = probe->dimensionChanges;

    engine::Screen::SetResolution(1000, 500);  // the canvas follows the screen, the probe's half with it
    m_player.Step(0.02);
    // The new size passes through canvas and panel on its way to the probe, which must still hear
    // of it just once.
    EXPECT_EQ(probe->dimensionChanges, changes + 1);
    EXPECT_EQ(probe->GetRebuildCount(), 2);
    EXPECT_FLOAT_EQ(probe->meshWidth, 500.0f);

    probe->SetColor({1, 0, 0, 1});
    // Two settings before one update lead to a single rebuild.
    probe->SetColor({1, 0, 0, 1});
    m_player.Step(0.02);
    EXPECT_EQ(probe->GetRebuildCount(), 3);
    EXPECT_EQ(probe->GetMesh().GetVertices()[0].color, engine::Color(1, 0, 0, 1));

    probe->GetSceneObject()->SetActive(false);
    // Changed while inactive, the graphic is not rebuilt in the next update; a depth of -1 means
    // it has no place in the drawing order.
    probe->SetColor({0, 1, 0, 1});
    m_player.Step(0.02);
    EXPECT_EQ(probe->GetRebuildCount(), 3) << "inactive graphics wait";
    EXPECT_EQ(probe->GetDepth(), -1);
}

}  // namespace
