// The small widgets: slider helper, click punch, name limit, disc, invisible target, background cover, safe area,
// no-break text and the rich-text label.
#include <memory>
#include <string>
#include <vector>

#include "client/components/ui/ButtonScale.h"
#include "client/components/ui/CheckNameLength.h"
#include "client/components/ui/CircleRawImage.h"
#include "client/components/ui/Empty4Raycast.h"
#include "client/components/ui/NonBreakingSpaceTextComponent.h"
#include "client/components/ui/SetCanvasBounds.h"
#include "client/components/ui/SpringContent.h"
#include "client/components/ui/UIBgTextureAdjustor.h"
#include "client/components/ui/UIClickListener.h"
#include "client/components/ui/UIDragListener.h"
#include "client/components/ui/UIEventListener.h"
#include "client/components/ui/UISliderHelper.h"
#include "client/components/ui/ZD_RichText.h"
#include "client/core/tween/TweenShortcuts.h"
#include "engine/render/Material.h"
#include "engine/render/RuntimeAssets.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "tests/client/components/ui/UiComponentFixture.h"

namespace {

using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;
using uicomponents::UiComponentTest;

// ---- slider helper ----------------------------------------------------------------------------------------------

class SliderHelperTest : public UiComponentTest {
protected:
    void SetUp() override {
        UiComponentTest::SetUp();
        SceneObject* go = Node("Bar");
        m_slider = go->AddComponent<engine::Slider>();
        // A range of 0 to 10 leaves room to see both clamping and values on the way.
        m_slider->SetMinValue(0.0f);
        m_slider->SetMaxValue(10.0f);
        m_helper = go->AddComponent<qirn::UISliderHelper>();
        m_helper->slider = m_slider;
    }
    engine::Slider* m_slider = nullptr;
    qirn::UISliderHelper* m_helper = nullptr;
};

// With no slider assigned, reading gives 0 and the other calls do nothing. The last check makes
// sure that no tween was started for a slider that isn't there.
TEST_F(UiComponentTest, SliderHelperWithoutASliderDoesNothing) {
    auto* helper = Node("Bar")->AddComponent<qirn::UISliderHelper>();
    EXPECT_EQ(helper->GetSliderValue(), 0.0f);
    EXPECT_NO_THROW(helper->UpdateSliderImmediately(3.0f));
    EXPECT_NO_THROW(helper->TweenUpdateSlider(3.0f, 1.0f));
    EXPECT_NO_THROW(helper->StopSliderTween());
    EXPECT_NO_THROW(helper->Dispose());
    EXPECT_EQ(engine::Tweens::TotalPlayingTweens(), 0);
}

TEST_F(SliderHelperTest, SetsTheValueAtOnceOrByATweenAfterAShortDelay) {
    m_helper->UpdateSliderImmediately(4.0f);
    EXPECT_EQ(m_helper->GetSliderValue(), 4.0f);
    m_helper->UpdateSliderImmediately(40.0f);
    EXPECT_EQ(m_helper->GetSliderValue(), 10.0f) << "the slider clamps";

    // Sets a known start value, so that a slider still at 2 proves the tween has not begun.
    m_helper->UpdateSliderImmediately(2.0f);
    m_helper->TweenUpdateSlider(8.0f, 1.0f);
    Steps(9, 0.02f);  // 0.18 s: still in the delay
    EXPECT_EQ(m_slider->GetValue(), 2.0f);
    Steps(31, 0.02f);  // 0.8 s: 0.6 s into the tween
    EXPECT_GT(m_slider->GetValue(), 2.0f);
    EXPECT_LT(m_slider->GetValue(), 8.0f);
    // 70 frames make 1.4 s in all, past the 0.2 s delay and the 1 s tween.
    Steps(30, 0.02f);
    EXPECT_FLOAT_EQ(m_slider->GetValue(), 8.0f);
}

TEST_F(SliderHelperTest, ANewTweenOrAStopKillsTheRunningOneWithoutCompletingIt) {
    m_helper->UpdateSliderImmediately(0.0f);
    m_helper->TweenUpdateSlider(10.0f, 1.0f);
    // 0.7 s, which is 0.5 s into the tween after the delay.
    Steps(35, 0.02f);
    const float midway = m_slider->GetValue();
    ASSERT_GT(midway, 0.0f);
    m_helper->TweenUpdateSlider(1.0f, 0.5f);
    // Completing the old tween would have jumped to 10. The value stays midway, and the new tween
    // starts from there after its own delay.
    EXPECT_EQ(m_slider->GetValue(), midway) << "killed, not completed";
    // 0.8 s covers the 0.2 s delay and the 0.5 s tween.
    Steps(40, 0.02f);
    EXPECT_FLOAT_EQ(m_slider->GetValue(), 1.0f);

    m_helper->TweenUpdateSlider(9.0f, 1.0f);
    Steps(30, 0.02f);
    const float stopped = m_slider->GetValue();
    // Stopped 0.4 s into the tween. The 1.2 s that follow would have been enough to reach 9, so an
    // unchanged value shows that it is dead.
    m_helper->StopSliderTween();
    Steps(60, 0.02f);
    EXPECT_EQ(m_slider->GetValue(), stopped);

    m_helper->TweenUpdateSlider(5.0f, 1.0f);
    // Disposed of before the delay is over, so this tween must not move the slider at all.
    m_helper->Dispose();
    Steps(60, 0.02f);
    EXPECT_EQ(m_slider->GetValue(), stopped);
    // A negative duration is refused with an exception, unlike a missing slider, which is ignored.
    EXPECT_THROW(m_helper->TweenUpdateSlider(5.0f, -1.0f), std::invalid_argument);
}

// ---- click punch --------------------------------------------------------------------------------------------------

TEST_F(UiComponentTest, ButtonScalePunchesFromStartSizeOnEveryClick) {
    SceneObject* go = Node("Button");
    auto* punch = go->AddComponent<ButtonScale>();
    engine::Transform* t = go->GetTransform();
    t->SetLocalScale({2, 2, 2});
    // A 10 s tween on the same scale, still running when the click comes. The click has to kill
    // it, or the two would fight over the scale.
    velko::TweenShortcuts::DOScale(t, Vector3(5, 5, 5), 10.0f);
    qirn::UIClickListener::canClick = false;  // not a click listener: it still punches

    engine::PointerEventData e = At(1, 1);
    punch->OnPointerClick(e);
    // The click resets the scale to the start size at once, whatever it was before, so repeated
    // clicks cannot add up.
    EXPECT_EQ(t->GetLocalScale(), Vector3(1, 1, 1));
    Steps(5, 0.02f);
    EXPECT_NE(t->GetLocalScale(), Vector3(1, 1, 1)) << "punching";
    // 0.5 s after the click the punch is over. The 10 s tween would still be playing if it had
    // survived, which the count of 0 below rules out.
    Steps(20, 0.02f);
    EXPECT_EQ(t->GetLocalScale(), Vector3(1, 1, 1)) << "back at the start size; the scale-up tween was killed";
    EXPECT_EQ(engine::Tweens::TotalPlayingTweens(), 0);
}

// ---- name limit -----------------------------------------------------------------------------------------------

TEST_F(UiComponentTest, CheckNameLengthKeepsTheLongestStartWithinTheWeightLimit) {
    SceneObject* go = Node("Name");
    auto* field = go->AddComponent<engine::InputField>();
    auto* check = go->AddComponent<CheckNameLength>();
    check->input = field;
    const std::string cjk = "\xE5\x90\x8D";             // 名, weight 2
    const std::string astral = "\xF0\x9F\x98\x80";      // U+1F600, two units of 2
    // An ASCII letter weighs 1, the CJK character 2 and the astral one 4. "abcdefgh" plus the
    // astral character weighs 12, so the character is dropped; after "abcdef" it makes exactly 10
    // and stays.
    const struct {
        int limit;
        std::string text;
        std::string kept;
    } cases[] = {
        {10, "abcdefghijkl", "abcdefghij"},
        {10, cjk + "abcdefghi", cjk + "abcdefgh"},
        {10, "abcdefgh" + astral, "abcdefgh"},
        {10, "abcdef" + astral, "abcdef" + astral},
        {10, cjk + cjk + cjk + cjk + cjk + cjk, cjk + cjk + cjk + cjk + cjk},
        {10, "short", "short"},
        {3, "a" + cjk + "b", "a" + cjk},
        {0, "abc", ""},
    };
    for (const auto& c : cases) {
        check->CHARACTER_LIMIT = c.limit;
        field->SetText(c.text);
        // Check writes the shortened text back into the field, which is why the field is read for
        // the result.
        check->Check();
        EXPECT_EQ(field->GetText(), c.kept) << c.text << " limit " << c.limit;
    }
    check->CHARACTER_LIMIT = 10;
    EXPECT_EQ(check->SplitNameByUTF8("abcdefghij" + astral), "abcdefghij");
    // Seven letters leave room for 3, enough for one half of the pair but not both. Keeping the
    // half would leave a broken character.
    EXPECT_EQ(check->SplitNameByUTF8("abcdefg" + astral), "abcdefg") << "a pair is kept or dropped whole";
}

TEST_F(UiComponentTest, CheckNameLengthOnLongTextsAndWithoutAField) {
    SceneObject* go = Node("Name");
    auto* field = go->AddComponent<engine::InputField>();
    auto* check = go->AddComponent<CheckNameLength>();
    check->input = field;
    check->CHARACTER_LIMIT = 30;
    field->SetText("abcdefghijklmnopqrstuvwxyz0123456789");
    // 26 letters and the digits 0 to 3 make the limit of 30.
    EXPECT_EQ(check->GetSplitName(), "abcdefghijklmnopqrstuvwxyz0123");
    // Without a field the split name is empty, and Check has nothing to write to.
    check->input = nullptr;
    EXPECT_EQ(check->GetSplitName(), "");
    EXPECT_NO_THROW(check->Check());
}

// ---- disc and invisible target --------------------------------------------------------------------------------

TEST_F(UiComponentTest, CircleRawImageFansSegmentsPlusOneQuadsRoundThePivot) {
    SceneObject* go = Node("Disc");
    // Width and height differ on purpose, to show that the radius follows the width alone while
    // the texture coordinates use both.
    go->GetRectTransform()->SetSizeDelta({100, 60});
    auto* disc = go->AddComponent<CircleRawImage>();
    disc->SetColor(engine::Color(1, 0, 0, 1));
    const engine::VertexHelper& mesh = disc->GetMesh();
    // 36 segments give 37 quads of 4 vertices and 6 indices. The assertion stops the test before
    // the loops index a mesh that is too small.
    ASSERT_EQ(mesh.GetCurrentVertCount(), 37 * 4);
    EXPECT_EQ(mesh.GetCurrentIndexCount(), 37 * 6);
    const auto& v = mesh.GetVertices();
    for (int q = 0; q < 37; ++q) {
        // Corners 2 and 3 both lie on the pivot, so each quad is really a triangle with its tip in
        // the centre. Corner 1 is on the rim.
        EXPECT_EQ(v[q * 4 + 2].position, Vector3(0, 0, 0));
        EXPECT_EQ(v[q * 4 + 3].position, Vector3(0, 0, 0));
        EXPECT_NEAR(v[q * 4 + 1].position.magnitude(), 50.0f, 1e-3f) << "radius pivot x times width";
        if (q > 0) {
            // Corner 0 of quad q equals corner 1 of quad q - 1. For q = 1 that is vertex 4 against
            // vertex 1. Without this the disc would have gaps.
            EXPECT_EQ(v[q * 4].position, v[q * 4 - 3].position) << "each quad starts where the last ended";
        }
    }
    // It has no quad before it to take a rim point from, so its corner 0 stays at the centre and
    // it covers no area.
    EXPECT_EQ(v[0].position, Vector3(0, 0, 0)) << "the first quad is degenerate";
    EXPECT_EQ(v[2].uv0, Vector2(0.5f, 0.5f));
    // Vertex 9 is corner 1 of the third quad, a point on the rim. Its texture coordinate is the
    // position divided by the rect's size, shifted by a half so that the centre maps to (0.5,
    // 0.5).
    const Vector3 p = v[9].position;
    EXPECT_NEAR(v[9].uv0.x, p.x / 100.0f + 0.5f, 1e-6f);
    EXPECT_NEAR(v[9].uv0.y, p.y / 60.0f + 0.5f, 1e-6f);
    EXPECT_EQ(v[9].color, engine::Color(1, 0, 0, 1));
    EXPECT_EQ(v[9].normal, engine::UIVertex().normal);

    // Kept to show that a real change of the segment count leads to another mesh build, while
    // setting the current count does not even mark the vertices dirty.
    const int rebuilds = disc->GetRebuildCount();
    disc->SetSegments(36);
    EXPECT_FALSE(disc->IsVerticesDirty()) << "the same count changes nothing";
    disc->SetSegments(8);
    EXPECT_TRUE(disc->IsVerticesDirty());
    // Asking for the mesh brings it up to date, so no frame is needed between the change and the
    // check.
    EXPECT_EQ(disc->GetMesh().GetCurrentVertCount(), 9 * 4);
    EXPECT_GT(disc->GetRebuildCount(), rebuilds);

    // The radius is pivot x times width, so pivot x = 0 shrinks the disc to a point.
    go->GetRectTransform()->SetPivot({0, 0.5f});
    disc->SetVerticesDirty();
    for (const auto& vertex : disc->GetMesh().GetVertices()) EXPECT_EQ(vertex.position, Vector3(0, 0, 0));
}

TEST_F(UiComponentTest, CircleRawImageKeepsThicknessWithinHalfTheWidth) {
    SceneObject* go = Node("Disc");
    go->GetRectTransform()->SetSizeDelta({8, 8});
    auto* disc = go->AddComponent<CircleRawImage>();
    // The size change handler keeps thickness between 0 and half the width. For a width of 8 the
    // upper bound is 4, and the -2 set below comes back as 0.
    disc->OnRectTransformDimensionsChange();
    EXPECT_EQ(disc->thickness, 4.0f);
    disc->thickness = -2.0f;
    disc->OnRectTransformDimensionsChange();
    EXPECT_EQ(disc->thickness, 0.0f);
    // Dividing a position by a size of 0 gives no usable number, so an empty rect must fall back
    // to the texture's centre.
    go->GetRectTransform()->SetSizeDelta({0, 0});
    disc->SetVerticesDirty();
    for (const auto& vertex : disc->GetMesh().GetVertices()) EXPECT_EQ(vertex.uv0, Vector2(0.5f, 0.5f));
}

TEST_F(UiComponentTest, Empty4RaycastDrawsNothingButTakesRaycasts) {
    SceneObject* root = Node("Canvas");
    root->AddComponent<engine::Canvas>();
    SceneObject* go = Node("Blocker", root);
    go->GetRectTransform()->SetSizeDelta({200, 100});
    auto* target = go->AddComponent<Empty4Raycast>();
    // Lays out the canvas without a frame, so that the raycasts see the blocker in its place on
    // the screen.
    engine::Canvas::ForceUpdateCanvases();
    EXPECT_EQ(target->GetMesh().GetCurrentVertCount(), 0);
    // The 200 x 100 rect covers 860 to 1060 by 490 to 590. The point (960, 540) lies inside and
    // (10, 10) outside, so the hit depends on the rect although no vertices exist.
    EXPECT_TRUE(target->Raycast({960, 540}, nullptr)) << "the overlay canvas centres it on the screen";
    EXPECT_FALSE(target->Raycast({10, 10}, nullptr));
}

// ---- background cover ---------------------------------------------------------------------------------------------

class BgAdjustorTest : public UiComponentTest {
protected:
    void SetUp() override {
        UiComponentTest::SetUp();
        // Replaces the base fixture's screen with one of another aspect than the scaler's 1920 x
        // 1080 reference, so the scale factor isn't 1.
        engine::Screen::SetResolution(1920, 960);
        m_root = Node("UIRoot");
        m_root->AddComponent<engine::Canvas>();
        m_scaler = m_root->AddComponent<engine::CanvasScaler>();
        m_scaler->referenceResolution = {1920, 1080};
    }
    // A background with a sprite of that size.
    engine::Image* Background(int w, int h) {
        // The fixture owns the textures while images hold plain pointers to them. Growing the
        // vector moves the unique_ptrs but not the textures, so earlier pointers stay good.
        m_textures.push_back(std::make_unique<engine::Texture2D>(w, h));
        SceneObject* go = Node("Bg", m_root);
        auto* image = go->AddComponent<engine::Image>();
        image->SetSprite(m_textures.back().get());
        return image;
    }
    SceneObject* m_root = nullptr;
    engine::CanvasScaler* m_scaler = nullptr;
    std::vector<std::unique_ptr<engine::Texture2D>> m_textures;
};

TEST_F(BgAdjustorTest, CoversTheScreenKeepingTheSpritesAspect) {
    // The factor k is the larger of reference width by screen width and reference height by screen
    // height, here 1920 / 1920 and 1080 / 960. The background must cover the scaled screen plus 4
    // units in both directions. For 100 x 400 the width becomes 2160 + 4 = 2164 and the height
    // four times that.
    const struct {
        int w;
        int h;
        Vector2 size;
    } cases[] = {
        {256, 256, {2164, 2164}},                 // k = 1.125: 2160 x 1080 canvas units, square: width decides
        {400, 100, {(1080 + 4) * 4.0f, 1084}},    // wider than the screen: height decides
        {100, 400, {2164, 2164 * 4.0f}},
    };
    for (const auto& c : cases) {
        engine::Image* image = Background(c.w, c.h);
        image->GetSceneObject()->AddComponent<UIBgTextureAdjustor>();
        // Read right after AddComponent with no frame between, so the component sizes the image as
        // soon as it is created.
        EXPECT_EQ(image->GetRectTransform()->GetSizeDelta(), c.size) << c.w << " x " << c.h;
    }
    // The screen size is in pixels, not in the scaled canvas units used for the image.
    EXPECT_EQ(UIBgTextureAdjustor::screenSize(), Vector2(1920, 960));
}

TEST_F(BgAdjustorTest, ResizesOnRequestAndDoesNothingWithoutWhatItNeeds) {
    engine::Image* image = Background(256, 256);
    auto* adjustor = image->GetSceneObject()->AddComponent<UIBgTextureAdjustor>();
    engine::Screen::SetResolution(1080, 1080);
    adjustor->UpdateImageSize();
    // The ratios are 1920 / 1080 and 1080 / 1080. The larger one turns 1080 pixels into 1920
    // units, and the margin of 4 makes 1924.
    EXPECT_EQ(image->GetRectTransform()->GetSizeDelta(), Vector2(1924, 1924)) << "k = 1.78: 1920 x 1920";

    image->SetType(engine::Image::Type::Sliced);
    // An odd size that the calculation would not produce, so finding it unchanged shows that
    // nothing was written.
    image->GetRectTransform()->SetSizeDelta({7, 7});
    adjustor->UpdateImageSize();
    EXPECT_EQ(image->GetRectTransform()->GetSizeDelta(), Vector2(7, 7)) << "not a simple image";

    SceneObject* bare = Node("NoSprite", m_root);
    // The image gets no sprite, so there is no aspect to keep and the size must stay.
    bare->AddComponent<engine::Image>();
    bare->GetRectTransform()->SetSizeDelta({7, 7});
    bare->AddComponent<UIBgTextureAdjustor>();
    EXPECT_EQ(bare->GetRectTransform()->GetSizeDelta(), Vector2(7, 7));

    // Takes the only canvas scaler out of the scene along with the backgrounds below it. The
    // pointers to those backgrounds must not be used from here on.
    engine::DestroyNow(m_root);
    engine::Image* lone = nullptr;
    {
        m_textures.push_back(std::make_unique<engine::Texture2D>(16, 16));
        SceneObject* go = Node("Lone");
        lone = go->AddComponent<engine::Image>();
        lone->SetSprite(m_textures.back().get());
        go->GetRectTransform()->SetSizeDelta({7, 7});
        go->AddComponent<UIBgTextureAdjustor>()->UpdateImageSize();
    }
    EXPECT_EQ(lone->GetRectTransform()->GetSizeDelta(), Vector2(7, 7)) << "no canvas scaler in the scene";
}

// ---- safe area ----------------------------------------------------------------------------------------------

TEST_F(UiComponentTest, SetCanvasBoundsFitsThePanelWheneverTheSafeAreaChanges) {
    SceneObject* go = Node("Bounds");
    SceneObject* panelObject = Node("Panel", go);
    engine::RectTransform* panel = panelObject->GetRectTransform();
    // Position and size start away from zero, so the checks below can tell that fitting the panel
    // clears both.
    panel->SetAnchoredPosition({5, 5});
    panel->SetSizeDelta({30, 30});
    engine::Screen::SetSafeArea({96, 54, 1728, 972});
    auto* bounds = go->AddComponent<qirn::SetCanvasBounds>();
    bounds->panel = panel;
    EXPECT_EQ(panel->GetAnchorMin(), Vector2(0.5f, 0.5f)) << "no DoAwake: nothing before the first frame";

    m_player.Step(0.02);
    // The area's edges as shares of the screen: 96 / 1920 and 54 / 1080 give 0.05, and (96 + 1728)
    // / 1920 and (54 + 972) / 1080 give 0.95.
    EXPECT_EQ(panel->GetAnchorMin(), Vector2(0.05f, 0.05f));
    EXPECT_EQ(panel->GetAnchorMax(), Vector2(0.95f, 0.95f));
    EXPECT_EQ(panel->GetAnchoredPosition(), Vector2(0, 0));
    EXPECT_EQ(panel->GetSizeDelta(), Vector2(0, 0));
    EXPECT_EQ(bounds->lastSafeArea, engine::Rect(96, 54, 1728, 972));

    // Moved by hand to see whether the next frame writes the anchors again. It must not, as the
    // area equals lastSafeArea.
    panel->SetAnchorMin({0, 0});
    m_player.Step(0.02);
    EXPECT_EQ(panel->GetAnchorMin(), Vector2(0, 0)) << "the same safe area is not applied again";

    engine::Screen::SetSafeArea({0, 0, 960, 1080});
    m_player.Step(0.02);
    // Half of the screen's width and its full height: 960 / 1920 and 1080 / 1080.
    EXPECT_EQ(panel->GetAnchorMax(), Vector2(0.5f, 1.0f));
    // Returns the rect it was given and leaves the panel's anchors alone.
    EXPECT_EQ(bounds->SetSafeArea(engine::Rect(1, 2, 3, 4)), engine::Rect(1, 2, 3, 4));
    EXPECT_EQ(panel->GetAnchorMax(), Vector2(0.5f, 1.0f)) << "SetSafeArea changes nothing";
}

TEST_F(UiComponentTest, SetCanvasBoundsAppliesAtCreationOnlyWithDoAwakeAndNeverAnEmptyArea) {
    // The template supplies panel and DoAwake as fields, so both are known when the object is
    // created. The panel is given by the id of a child that comes later in the text.
    const char* kTemplate = R"({ "format": 1,
      "root": { "name": "Bounds", "transform": { "type": "RectTransform" },
        "components": [ { "type": "qirn.SetCanvasBounds", "fields": { "panel": { "ref": 2 }, "DoAwake": true } } ],
        "children": [ { "name": "Panel", "id": 2, "transform": { "type": "RectTransform" } } ] } })";
    engine::Screen::SetSafeArea({192, 0, 1536, 1080});
    SceneObject* root = engine::ObjectTemplate::Parse(kTemplate, "bounds")->Instantiate();
    engine::RectTransform* panel = root->GetTransform()->Find("Panel")->GetSceneObject()->GetRectTransform();
    // 192 / 1920 = 0.1, found without any frame having run.
    EXPECT_EQ(panel->GetAnchorMin(), Vector2(0.1f, 0.0f)) << "applied at creation";

    // Matches the value lastSafeArea starts with, so the component sees no change and the panel
    // keeps its default anchors.
    engine::Screen::SetSafeArea({0, 0, 0, 0});
    SceneObject* other = Node("Other");
    SceneObject* otherPanel = Node("Panel", other);
    auto* bounds = other->AddComponent<qirn::SetCanvasBounds>();
    bounds->panel = otherPanel->GetRectTransform();
    m_player.Step(0.02);
    EXPECT_EQ(otherPanel->GetRectTransform()->GetAnchorMin(), Vector2(0.5f, 0.5f))
        << "an area of 0, 0, 0, 0 equals the one it starts with";
    // The area does change this time, so the step gets as far as fitting a panel and has to cope
    // with having none.
    bounds->panel = nullptr;
    engine::Screen::SetSafeArea({0, 0, 10, 10});
    EXPECT_NO_THROW(m_player.Step(0.02));
}

// ---- no-break text ------------------------------------------------------------------------------------------------

TEST_F(UiComponentTest, NonBreakingSpaceTextComponentReplacesSpacesWheneverTheTextChanges) {
    SceneObject* go = Node("Label");
    auto* label = go->AddComponent<engine::Text>();
    go->AddComponent<qirn::NonBreakingSpaceTextComponent>();
    int dirty = 0;
    // Counts how often the text marks its vertices dirty, which tells how many times the text
    // really changed.
    label->RegisterDirtyVerticesCallback([&] { ++dirty; });

    label->SetText("Lv. 30 Hero");
    // Both spaces become U+00A0, the bytes C2 A0 in UTF-8. The literal is split before "30"
    // because the hex escape would otherwise take the digits as part of itself.
    EXPECT_EQ(label->GetText(), "Lv.\xC2\xA0" "30\xC2\xA0Hero");
    // The component writes the replaced text back, which is a second change. That text has no
    // plain spaces left, so the chain ends there.
    EXPECT_EQ(dirty, 2) << "once for the text with spaces, once for the replaced text";

    dirty = 0;
    label->SetText("NoSpaces");
    EXPECT_EQ(label->GetText(), "NoSpaces");
    EXPECT_EQ(dirty, 1) << "left untouched";
}

// ---- rich-text label ----------------------------------------------------------------------------------------------

TEST_F(UiComponentTest, ZDRichTextWithoutAFontAssetReportsTheMissingAssetAndDrawsNothing) {
    SceneObject* go = Node("Rich");
    auto* label = go->AddComponent<ZD_RichText>();
    label->SetText("hello");
    // One message for the missing asset, although the label was both created and given a text.
    EXPECT_EQ(m_log.Count(engine::LogType::Error,
                          "Glyfra Font Asset was not found. path: Assets/AssetsPackage/UI/Fonts/SIMHEI2 SDF.asset"),
              1u);
    EXPECT_FALSE(label->IsFontLoaded());
    EXPECT_EQ(label->GetMaterial(), nullptr);
    EXPECT_EQ(label->GetMesh().GetCurrentVertCount(), 0);

    auto* material = engine::RuntimeAssets::Make<engine::Material>("UI/Default");
    material->SetFloat("_OutlineWidth", 0.2f);
    auto* asset = engine::RuntimeAssets::Make<engine::RichTextFontAsset>();
    asset->material = material;
    asset->specialCharacters = U"\u2026_";
    label->SetFontAsset(asset);
    EXPECT_TRUE(label->IsFontLoaded());
    EXPECT_EQ(label->GetMaterial(), material);
    EXPECT_EQ(label->GetSpecialCharacters(), U"\u2026_");
    // With an outline width of 0.2 in the material, the margin is a tenth of the font size.
    EXPECT_FLOAT_EQ(label->GetEdgeMargin(), 0.1f * static_cast<float>(label->GetFontSize()));
    EXPECT_GT(label->GetMesh().GetCurrentVertCount(), 0);
    // The count includes the first message, so a still count of 1 means that setting a real asset
    // logged nothing.
    EXPECT_EQ(m_log.Count(engine::LogType::Error, "Glyfra"), 1u);

    // Taking the asset away brings the label back to the state it started in and reports the
    // missing asset once more.
    label->SetFontAsset(nullptr);
    EXPECT_EQ(m_log.Count(engine::LogType::Error, "Glyfra"), 2u);
    EXPECT_FALSE(label->IsFontLoaded());
    EXPECT_EQ(label->GetMaterial(), nullptr);
    // Frees the material and font asset made above, after the label has let go of them.
    engine::RuntimeAssets::Clear();
}

// ---- templates ---------------------------------------------------------------------------------------------------

TEST_F(UiComponentTest, TemplatesPlaceTheWidgetsWithTheirFields) {
    // Creates the widgets by their registered type names and checks that the fields arrive.
    // References go by id: the slider helper on the root points to component 5, which is defined
    // further down on the child "Bar".
    const char* kTemplate = R"({ "format": 1,
      "root": { "name": "Panel", "transform": { "type": "RectTransform" },
        "components": [
          { "type": "ButtonScale", "fields": { "startSize": [2, 2, 2], "scale": [0.5, 0.5, 0.5], "duration": 1,
                                              "vibrato": 3 } },
          { "type": "qirn.UIEventListener" }, { "type": "qirn.UIClickListener" }, { "type": "qirn.UIDragListener" },
          { "type": "qirn.SpringContent", "fields": { "target": [1, 2, 3], "strength": 4 } },
          { "type": "qirn.UISliderHelper", "fields": { "slider": { "ref": 5 } } } ],
        "children": [
          { "name": "Name", "transform": { "type": "RectTransform" }, "components": [
            { "type": "engine.InputField", "id": 6 },
            { "type": "CheckNameLength", "fields": { "input": { "ref": 6 }, "CHARACTER_LIMIT": 4 } } ] },
          { "name": "Disc", "transform": { "type": "RectTransform" }, "components": [
            { "type": "CircleRawImage", "fields": { "segments": 12, "thickness": 2 } } ] },
          { "name": "Hit", "transform": { "type": "RectTransform" }, "components": [ { "type": "Empty4Raycast" } ] },
          { "name": "Bar", "transform": { "type": "RectTransform" }, "components": [
            { "type": "engine.Slider", "id": 5 } ] },
          { "name": "Label", "transform": { "type": "RectTransform" }, "components": [
            { "type": "engine.Text", "fields": { "text": "a b" } },
            { "type": "qirn.NonBreakingSpaceTextComponent" } ] },
          { "name": "Rich", "transform": { "type": "RectTransform" }, "components": [ { "type": "ZD_RichText" } ] },
          { "name": "Bg", "transform": { "type": "RectTransform" }, "components": [
            { "type": "engine.Image" }, { "type": "UIBgTextureAdjustor" } ] } ] } })";
    SceneObject* root = engine::ObjectTemplate::Parse(kTemplate, "widgets")->Instantiate();
    auto child = [&](const char* name) { return root->GetTransform()->Find(name)->GetSceneObject(); };

    auto* punch = root->GetComponent<ButtonScale>();
    ASSERT_NE(punch, nullptr);
    EXPECT_EQ(punch->startSize, Vector3(2, 2, 2));
    EXPECT_EQ(punch->vibrato, 3);
    EXPECT_NE(root->GetComponent<qirn::UIEventListener>(), nullptr);
    EXPECT_NE(root->GetComponent<qirn::UIClickListener>(), nullptr);
    EXPECT_NE(root->GetComponent<qirn::UIDragListener>(), nullptr);
    EXPECT_EQ(root->GetComponent<qirn::SpringContent>()->target, Vector3(1, 2, 3));
    // The reference must resolve to the new Slider on this instance's own child.
    EXPECT_EQ(root->GetComponent<qirn::UISliderHelper>()->slider.Get(), child("Bar")->GetComponent<engine::Slider>());

    auto* check = child("Name")->GetComponent<CheckNameLength>();
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->CHARACTER_LIMIT, 4);
    child("Name")->GetComponent<engine::InputField>()->SetText("abcdef");
    // Looked up by name in the registry. The assertion guards the call below, which dereferences
    // the result.
    ASSERT_NE(engine::ComponentRegistry::Find("CheckNameLength")->FindMethod("Check"), nullptr);
    (*engine::ComponentRegistry::Find("CheckNameLength")->FindMethod("Check"))(*check, "");
    // Four letters of weight 1 fill the limit of 4 set in the template.
    EXPECT_EQ(child("Name")->GetComponent<engine::InputField>()->GetText(), "abcd") << "Check by name, as events call it";

    EXPECT_EQ(child("Disc")->GetComponent<CircleRawImage>()->GetSegments(), 12);
    EXPECT_NE(child("Hit")->GetComponent<Empty4Raycast>(), nullptr);
    // A new text with a space, set after creation, shows that the component listens on an instance
    // made from a template too.
    child("Label")->GetComponent<engine::Text>()->SetText("c d");
    // Split before "d", which is a hex digit and would otherwise join the escape.
    EXPECT_EQ(child("Label")->GetComponent<engine::Text>()->GetText(), "c\xC2\xA0" "d");
    EXPECT_NE(child("Rich")->GetComponent<ZD_RichText>(), nullptr);
    // The template gives the rich-text label no font asset, so this message is expected here.
    EXPECT_TRUE(m_log.Contains("Glyfra Font Asset was not found"));
    // The background has neither a sprite nor a canvas scaler above it, so the test asks only that
    // the component exists.
    EXPECT_NE(child("Bg")->GetComponent<UIBgTextureAdjustor>(), nullptr);
}

}  // namespace
