/*
 * Builds a small UI tree from a JSON template, clones it, and holds both trees to the same list of
 * expectations. The fixture first registers the probe component and an asset resolver, because the
 * template names both a probe type and an icon path. Button and input field events then call the
 * probe, which shows whether references lead into the right tree. The original is exercised before
 * it is cloned, and its probe is counted again at the end.
 */
#include <string>
#include <vector>

#include "engine/render/Texture2D.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using namespace engine;

// Takes the persistent calls of the template's events.
class Probe : public Behaviour {
public:
    // Arguments in the order the calls arrived. The list is cleared before the button press, so a
    // checked tree ends with two entries.
    std::vector<std::string> hits;
};

// References go by id: 20 is the label's text, 30 the probe, 31 the button's node, 40 the slider's
// fill node and 50 the text inside the input field. Several point forward, such as the button
// naming the probe listed after it, so they can only be resolved once their targets exist. An
// event entry holds the target, the method name and, optionally, a fixed argument.
const char* kTemplate = R"({ "format": 1,
  "root": { "name": "UIRoot", "transform": { "type": "RectTransform" },
    "components": [
      { "type": "engine.Canvas", "fields": { "sortingOrder": 3, "renderMode": 0 } },
      { "type": "engine.CanvasScaler",
        "fields": { "uiScaleMode": 1, "referenceResolution": [1280, 720], "matchWidthOrHeight": 1 } } ],
    "children": [
      { "name": "Icon", "transform": { "type": "RectTransform", "sizeDelta": [64, 64] },
        "components": [ { "type": "engine.Image", "fields": {
          "color": [1, 0.5, 0, 1], "raycastTarget": false,
          "spriteTexture": { "asset": "Assets/AssetsPackage/UI/icon.png" }, "spriteRect": [0, 0, 8, 4],
          "type": 3, "fillMethod": 0, "fillAmount": 0.75, "fillOrigin": 1, "preserveAspect": true } } ] },
      { "name": "Label", "transform": { "type": "RectTransform" },
        "components": [ { "type": "engine.Text", "id": 20, "fields": {
          "text": "游戏初始化中...", "fontSize": 24, "alignment": 4, "color": [0, 0, 0, 1] } } ] },
      { "name": "Btn", "id": 31, "transform": { "type": "RectTransform" },
        "components": [
          { "type": "engine.Button", "fields": {
            "targetGraphic": { "ref": 20 }, "onClick": [ [ { "ref": 30 }, "Hit", "from button" ] ] } },
          { "type": "uitest.Probe", "id": 30 } ] },
      { "name": "Bar", "transform": { "type": "RectTransform" },
        "components": [ { "type": "engine.Slider", "fields": {
          "value": 7, "minValue": 5, "maxValue": 10, "wholeNumbers": true, "direction": 2,
          "fillRect": { "ref": 40 } } } ],
        "children": [ { "name": "Fill", "id": 40, "transform": { "type": "RectTransform" } } ] },
      { "name": "Account", "transform": { "type": "RectTransform" },
        "components": [ { "type": "engine.InputField", "fields": {
          "textComponent": { "ref": 50 }, "contentType": 7, "characterLimit": 8, "text": "pirlemo",
          "onEndEdit": [ [ { "ref": 31 }, "Hit" ] ] } } ],
        "children": [ { "name": "Text", "transform": { "type": "RectTransform" },
                        "components": [ { "type": "engine.Text", "id": 50 } ] } ] } ] } })";

class UiTemplateTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Both names must match the template's text exactly: the type string selects the
        // component, and "Hit" is what the event entries call.
        ComponentRegistry::Register<Probe>("uitest.Probe").Method("Hit", [](Probe& p, const std::string& arg) {
            p.hits.push_back(arg);
        });
        // Only the icon's path resolves; any other gives an empty reference. The lambda captures
        // this fixture, so it must not stay installed after the test.
        ObjectTemplate::SetAssetResolver([this](const std::string& path) {
            return path == "Assets/AssetsPackage/UI/icon.png" ? Ref<Object>(&m_icon) : Ref<Object>();
        });
    }
    // Removes the resolver, which points into the fixture that is about to be destroyed.
    void TearDown() override { ObjectTemplate::SetAssetResolver({}); }

    // Every field as written, and references that stay inside this tree.
    void ExpectBuiltAsWritten(SceneObject* root) {
        Transform* t = root->GetTransform();
        auto* canvas = root->GetComponent<Canvas>();
        // A failed ASSERT returns from this helper only; the test that called it carries on.
        ASSERT_NE(canvas, nullptr);
        EXPECT_EQ(canvas->sortingOrder, 3);
        EXPECT_FLOAT_EQ(canvas->GetScaleFactor(), 1.5f) << "the scaler matched the height 1080 / 720";
        EXPECT_EQ(root->GetComponent<CanvasScaler>()->referenceResolution, Vector2(1280, 720));

        auto* image = t->Find("Icon")->GetSceneObject()->GetComponent<Image>();
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->GetColor(), Color(1, 0.5f, 0, 1));
        EXPECT_FALSE(image->raycastTarget);
        EXPECT_EQ(image->GetSpriteTexture(), &m_icon);
        EXPECT_EQ(image->GetSpriteRect(), engine::Rect(0, 0, 8, 4));
        EXPECT_EQ(image->GetType(), Image::Type::Filled);
        EXPECT_EQ(image->GetFillMethod(), Image::FillMethod::Horizontal);
        EXPECT_FLOAT_EQ(image->GetFillAmount(), 0.75f);
        EXPECT_EQ(image->GetFillOrigin(), 1);
        EXPECT_TRUE(image->GetPreserveAspect());

        auto* label = t->Find("Label")->GetSceneObject()->GetComponent<Text>();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->GetText(), "游戏初始化中...");
        EXPECT_EQ(label->GetFontSize(), 24);
        EXPECT_EQ(label->GetAlignment(), TextAnchor::MiddleCenter);

        auto* button = t->Find("Btn")->GetSceneObject()->GetComponent<Button>();
        auto* probe = t->Find("Btn")->GetSceneObject()->GetComponent<Probe>();
        ASSERT_NE(button, nullptr);
        // The target sits on a different node, so in the clone this also shows that the reference
        // was moved to the clone's own label.
        EXPECT_EQ(button->GetTargetGraphic(), label);
        probe->hits.clear();
        EXPECT_TRUE(button->Press());
        EXPECT_EQ(probe->hits, (std::vector<std::string>{"from button"})) << "the call reaches this tree's probe";

        auto* slider = t->Find("Bar")->GetSceneObject()->GetComponent<Slider>();
        ASSERT_NE(slider, nullptr);
        // A new slider runs from 0 to 1, so clamping 7 before the range was known would have left
        // 1.
        EXPECT_EQ(slider->GetValue(), 7.0f) << "the value was written before its range";
        EXPECT_EQ(slider->GetMinValue(), 5.0f);
        EXPECT_EQ(slider->GetMaxValue(), 10.0f);
        EXPECT_TRUE(slider->GetWholeNumbers());
        EXPECT_EQ(slider->GetDirection(), Slider::Direction::BottomToTop);
        EXPECT_EQ(slider->GetFillRect(), t->Find("Bar/Fill"));
        // The value lies (7 - 5) / (10 - 5) = 0.4 along the range, and with a bottom-to-top
        // direction that shows on the y anchor.
        EXPECT_FLOAT_EQ(slider->GetFillRect()->GetAnchorMax().y, 0.4f);

        auto* field = t->Find("Account")->GetSceneObject()->GetComponent<InputField>();
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->GetText(), "pirlemo");
        EXPECT_EQ(field->GetContentType(), InputField::ContentType::Password);
        EXPECT_EQ(field->GetCharacterLimit(), 8);
        EXPECT_EQ(field->GetTextComponent(), t->Find("Account/Text")->GetSceneObject()->GetComponent<Text>());
        EXPECT_EQ(field->GetTextComponent()->GetText(), "*******");
        field->ActivateInputField();
        field->DeactivateInputField();  // the end-edit call gets the text, on the node's component that has "Hit"
        // Unlike the click entry, the end-edit entry has no third element, so the event's own text
        // is passed on. It is the real text, not the mask.
        EXPECT_EQ(probe->hits.back(), "pirlemo");
    }

    // Images are compared with this member's address. At 8 x 8 it has room for the template's 8 x
    // 4 sprite rectangle.
    Texture2D m_icon{8, 8};
};

TEST_F(UiTemplateTest, UiComponentsLoadAndCloneWithTheirFields) {
    const auto tmpl = ObjectTemplate::Parse(kTemplate, "ui.json");
    EXPECT_EQ(tmpl->GetParseErrorCount(), 0);
    SceneObject* built = tmpl->Instantiate();
    ASSERT_NE(built, nullptr);
    {
        SCOPED_TRACE("instance");
        ExpectBuiltAsWritten(built);
    }
    // Clones the live tree, not the template, after its button and field have already been used.
    SceneObject* clone = Instantiate(*built);
    {
        SCOPED_TRACE("clone");
        ExpectBuiltAsWritten(clone);
    }
    // One press and one finished edit make two. Had the clone's events still pointed at the
    // original probe, there would be four.
    EXPECT_EQ(built->GetTransform()->Find("Btn")->GetSceneObject()->GetComponent<Probe>()->hits.size(), 2u)
        << "the clone's calls stayed in the clone";
    EXPECT_EQ(m_log.Count(LogType::Error), 0u);
}

}  // namespace
