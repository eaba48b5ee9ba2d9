#include <cmath>
#include <limits>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::Image;
using engine::Slider;
using engine::Vector2;
using uitest::UiTest;

struct ValueCase {
    float min, max;
    bool whole;
    float set;
    float value;
    float normalized;
};

TEST_F(UiTest, SliderClampsAndNormalisesItsValue) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<ValueCase> cases = {
        {0, 1, false, 0.25f, 0.25f, 0.25f},
        {0, 1, false, 7, 1, 1},
        {0, 1, false, -3, 0, 0},
        {10, 20, false, 12.5f, 12.5f, 0.25f},
        {0, 10, true, 2.5f, 2, 0.2f},  // halves go to the even neighbour
        {0, 10, true, 3.5f, 4, 0.4f},
        {0, 1, false, nan, 0, 0},
        {1, 0, false, 0.25f, 0.25f, 0.75f},  // a reversed range still clamps and normalises
        {5, 5, false, 7, 5, 0},              // zero range: no division, pinned to the minimum
    };
    auto* slider = Node("S")->AddComponent<Slider>();
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " set " << c.set);
        slider->SetWholeNumbers(false);
        slider->SetMinValue(-1000);
        slider->SetMaxValue(1000);
        slider->SetMinValue(c.min);
        slider->SetMaxValue(c.max);
        slider->SetWholeNumbers(c.whole);
        slider->SetValue(c.set);
        EXPECT_FLOAT_EQ(slider->GetValue(), c.value);
        EXPECT_FLOAT_EQ(slider->GetNormalizedValue(), c.normalized);
    }
    slider->SetNormalizedValue(0.5f);  // still the zero range of the last case
    EXPECT_EQ(slider->GetValue(), 5.0f);
    EXPECT_EQ(slider->GetNormalizedValue(), 0.0f);
}

TEST_F(UiTest, SliderReportsOnlyRealChanges) {
    auto* slider = Node("S")->AddComponent<Slider>();
    std::vector<float> seen;
    slider->onValueChanged.AddListener([&seen](float v) { seen.push_back(v); });
    slider->SetValue(0.5f);
    slider->SetValue(0.5f);
    slider->SetValue(3.0f);  // clamped to 1
    slider->SetValue(2.0f);  // clamped to 1 again: no change
    slider->SetValueWithoutNotify(0.8f);
    slider->SetMaxValue(0.6f);  // the range moves the value
    slider->SetMinValue(0.1f);  // this one does not
    EXPECT_EQ(seen, (std::vector<float>{0.5f, 1.0f, 0.6f}));
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.6f);
}

TEST_F(UiTest, SliderMovesItsFillAndHandle) {
    engine::SceneObject* root = Node("S");
    auto* slider = root->AddComponent<Slider>();
    auto* fill = Rect(Node("Fill", root));
    auto* handle = Rect(Node("Handle", root));
    slider->SetFillRect(fill);
    slider->SetHandleRect(handle);
    slider->SetValue(0.3f);
    EXPECT_EQ(fill->GetAnchorMin(), Vector2(0, 0));
    EXPECT_EQ(fill->GetAnchorMax(), Vector2(0.3f, 1));
    EXPECT_EQ(handle->GetAnchorMin(), Vector2(0.3f, 0));
    EXPECT_EQ(handle->GetAnchorMax(), Vector2(0.3f, 1));

    slider->SetDirection(Slider::Direction::TopToBottom);
    EXPECT_EQ(fill->GetAnchorMin(), Vector2(0, 0.7f));
    EXPECT_EQ(fill->GetAnchorMax(), Vector2(1, 1));
    EXPECT_EQ(handle->GetAnchorMin(), Vector2(0, 0.7f));

    // A filled image shows the value as its fill amount; the fill rectangle then spans the whole bar.
    auto* image = fill->GetSceneObject()->AddComponent<Image>();
    image->SetType(Image::Type::Filled);
    slider->SetValue(0.4f);
    EXPECT_FLOAT_EQ(image->GetFillAmount(), 0.4f);
    EXPECT_EQ(fill->GetAnchorMin(), Vector2(0, 0));
    EXPECT_EQ(fill->GetAnchorMax(), Vector2(1, 1));
}

}  // namespace
