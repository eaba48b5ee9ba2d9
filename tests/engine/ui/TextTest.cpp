#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::Text;
using engine::TextAnchor;
using uitest::UiTest;

struct SizeCase {
    std::string text;
    bool richText;
    float width, height;
};

TEST_F(UiTest, TextEstimatesItsPreferredSize) {
    const std::vector<SizeCase> cases = {
        {"", true, 0, 0},
        {"abcd", true, 40, 20},
        {"中文", true, 40, 20},               // wide characters take the full size
        {"ab\nabcdef", true, 60, 40},         // the widest line, two lines
        {"<color=#ff0000>ab</color>", true, 20, 20},
        {"<b>a</b><i>b</i><size=30>c</size>", true, 30, 20},
        {"<b>a</b>", false, 80, 20},          // tags are text when rich text is off
        {"a<x>b", true, 50, 20},              // not a tag it knows
    };
    auto* label = Node("Label")->AddComponent<Text>();
    label->SetFontSize(20);
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.text);
        label->SetSupportRichText(c.richText);
        label->SetText(c.text);
        EXPECT_FLOAT_EQ(label->GetPreferredWidth(), c.width);
        EXPECT_FLOAT_EQ(label->GetPreferredHeight(), c.height);
    }
}

TEST_F(UiTest, TextMeshFollowsTheAlignment) {
    auto* label = Node("Label")->AddComponent<Text>();
    label->GetRectTransform()->SetSizeDelta({100, 100});  // -50..50 around the pivot
    label->SetFontSize(20);
    label->SetText("a b");  // two boxes; the space takes room but draws nothing
    struct Case {
        TextAnchor anchor;
        float firstX, lineTop;
    };
    for (const Case& c : {Case{TextAnchor::UpperLeft, -50, 50}, Case{TextAnchor::MiddleCenter, -15, 10},
                          Case{TextAnchor::LowerRight, 20, -30}}) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        label->SetAlignment(c.anchor);
        const auto& v = label->GetMesh().GetVertices();
        ASSERT_EQ(v.size(), 8u);
        EXPECT_FLOAT_EQ(v[0].position.x, c.firstX);
        EXPECT_FLOAT_EQ(v[1].position.y, c.lineTop - 2.0f);  // the box's top sits a tenth of the size down
        EXPECT_FLOAT_EQ(v[4].position.x, c.firstX + 20.0f);
    }
}

}  // namespace
