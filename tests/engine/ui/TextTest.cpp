/*
 * Compares a label's measured size and mesh with numbers taken straight from the font, so the
 * expectations follow whichever default font is installed. The fixture supplies that font, a label
 * of a chosen size and helpers that sum advances and pick out quad corners. The tests cover
 * measuring, alignment, wrapping, the ink in the atlas and a new layout after the atlas grows.
 * They read the mesh as four vertices per drawn glyph: 0 is the lower left corner, 1 the upper
 * left and 2 the upper right.
 */
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Utf.h"
#include "engine/render/Font.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::Font;
using engine::HorizontalWrapMode;
using engine::Text;
using engine::TextAnchor;
using uitest::UiTest;

class TextTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        font = Font::GetDefault();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the font
        // without checking it.
        ASSERT_NE(font, nullptr) << "the default font is installed by scripts/setup.sh";
    }
    // The pen advance of a run of text at a size, from the font itself.
    float Advance(const std::string& text, int size = 20) const {
        float w = 0;
        // NextCodePoint moves pos past a whole character, which is why the loop has no increment
        // of its own and a three-byte "中" counts once.
        for (std::size_t pos = 0; pos < text.size();) w += font->GetGlyph(engine::NextCodePoint(text, pos), size)->advance;
        return w;
    }
    Text* Label(float width, float height) {
        auto* label = Node("Label")->AddComponent<Text>();
        label->GetRectTransform()->SetSizeDelta({width, height});  // centred on the pivot
        // Matches the default size of Advance; expectations that use it rely on the two being
        // equal.
        label->SetFontSize(20);
        return label;
    }
    // Quads of the mesh as (x min, y max) corners, in order.
    static std::vector<engine::Vector2> Corners(Text& label) {
        std::vector<engine::Vector2> out;
        const auto& v = label.GetMesh().GetVertices();
        // Writing the bound as i + 3 < size, not i < size - 3, keeps an empty mesh from wrapping
        // the unsigned count around.
        for (std::size_t i = 0; i + 3 < v.size(); i += 4) out.emplace_back(v[i].position.x, v[i + 1].position.y);
        return out;
    }
    Font* font = nullptr;
};

struct SizeCase {
    std::string text;
    bool richText;
    std::string widest;  // the line that sets the width, as drawn
    int lines;
};

TEST_F(TextTest, PreferredSizeIsTheLaidOutText) {
    const std::vector<SizeCase> cases = {
        {"", true, "", 0},
        {"abcd", true, "abcd", 1},
        {"中文", true, "中文", 1},
        {"ab\nabcdef", true, "abcdef", 2},  // the widest line, two lines
        {"<color=#ff0000>ab</color>", true, "ab", 1},
        {"<b>a</b><i>b</i><size=30>c</size>", true, "abc", 1},
        {"<b>a</b>", false, "<b>a</b>", 1},  // tags are text when rich text is off
        {"a<x>b", true, "a<x>b", 1},         // not a tag it knows
    };
    Text* label = Label(1000, 100);
    const float lineHeight = font->GetLineMetrics(20).lineHeight;
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.text);
        label->SetSupportRichText(c.richText);
        label->SetText(c.text);
        // Known tags add no width. In the size=30 case even the "c" is expected at the label's own
        // size of 20, and the height stays at one normal line.
        EXPECT_FLOAT_EQ(label->GetPreferredWidth(), Advance(c.widest));
        EXPECT_FLOAT_EQ(label->GetPreferredHeight(), lineHeight * static_cast<float>(c.lines));
    }
    EXPECT_GT(Advance("中"), Advance("a"));  // wide characters are wider
    label->SetLineSpacing(1.5f);
    label->SetText("a\nb");
    // The spacing factor applies to both lines, the last one included: 2 x 1.5 = 3 line heights.
    EXPECT_FLOAT_EQ(label->GetPreferredHeight(), 2 * 1.5f * lineHeight);
}

TEST_F(TextTest, MeshFollowsTheAlignment) {
    Text* label = Label(100, 100);  // -50..50 around the pivot
    label->SetText("a b");          // two quads; the space takes room but draws nothing
    const engine::Glyph& a = *font->GetGlyph(U'a', 20);
    const engine::Glyph& b = *font->GetGlyph(U'b', 20);
    const engine::LineMetrics m = font->GetLineMetrics(20);
    const float width = Advance("a b");
    struct Case {
        TextAnchor anchor;
        float lineLeft, lineTop;
    };
    // Expected left and top of the line's box. At the lower right the line ends at x 50 and rests
    // on y -50, so it starts at 50 - width and its top is one line height above the bottom.
    for (const Case& c : {Case{TextAnchor::UpperLeft, -50, 50}, Case{TextAnchor::MiddleCenter, -width / 2, m.lineHeight / 2},
                          Case{TextAnchor::LowerRight, 50 - width, -50 + m.lineHeight}}) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        label->SetAlignment(c.anchor);
        const auto corners = Corners(*label);
        ASSERT_EQ(corners.size(), 2u);
        EXPECT_FLOAT_EQ(corners[0].x, c.lineLeft + a.left);
        // The baseline lies one ascender below the line's top, and the glyph's top is measured
        // upwards from the baseline.
        EXPECT_FLOAT_EQ(corners[0].y, c.lineTop - m.ascender + a.top);
        EXPECT_FLOAT_EQ(corners[1].x, c.lineLeft + Advance("a ") + b.left);
    }
    EXPECT_EQ(label->GetMainTexture(), font->GetAtlas());
}

TEST_F(TextTest, LongLabelsWrapAtTheirWidthUnlessTheyOverflow) {
    Text* label = Label(100, 100);
    label->SetText("loading resources now");
    // The preferred width is that of the unwrapped text. If it fitted into 100, the wrapping
    // checks below would prove nothing.
    ASSERT_GT(label->GetPreferredWidth(), 100.0f);
    // Reads the mesh afresh on each call, so it can be used again after the overflow mode changes.
    const auto rows = [&] {
        std::set<float> tops;
        float right = -1e9f;
        const auto& v = label->GetMesh().GetVertices();
        for (std::size_t i = 0; i + 3 < v.size(); i += 4) {
            tops.insert(v[i + 1].position.y - font->GetLineMetrics(20).ascender);  // one value per line, roughly
            right = std::max(right, v[i + 2].position.x);
        }
        return std::make_pair(tops, right);
    };
    const auto [wrappedTops, wrappedRight] = rows();
    EXPECT_LE(wrappedRight, 50.0f);
    // Each word starts its line: "loading", "resources", "now" at the left edge.
    const auto corners = Corners(*label);
    // The 3 units allow for the gap between the pen position and a letter's ink. Just the first
    // letter of a line comes that close to the left edge.
    int atLeft = 0;
    for (const auto& corner : corners)
        if (corner.x < -50 + 3) ++atLeft;
    EXPECT_EQ(atLeft, 3);
    EXPECT_FLOAT_EQ(label->GetPreferredHeight(), 3 * font->GetLineMetrics(20).lineHeight);

    label->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    EXPECT_GT(rows().second, 50.0f);
    // Without wrapping the text is back to one line, so the preferred height falls from three line
    // heights to one.
    EXPECT_FLOAT_EQ(label->GetPreferredHeight(), font->GetLineMetrics(20).lineHeight);

    // Chinese wraps between any two characters; a centred label centres every line.
    label->SetHorizontalOverflow(HorizontalWrapMode::Wrap);
    label->SetAlignment(TextAnchor::MiddleCenter);
    label->SetText("正在加载游戏资源请稍候");
    const auto& v = label->GetMesh().GetVertices();
    ASSERT_EQ(v.size(), 11u * 4);
    std::vector<std::pair<float, float>> lineInk;  // x extent per line, keyed by top
    std::vector<float> lineTops;
    for (std::size_t i = 0; i < v.size(); i += 4) {
        const float top = v[i + 1].position.y;
        // Glyphs on one line differ slightly in where their ink begins, so tops less than 4 units
        // apart count as the same line.
        const auto it = std::find_if(lineTops.begin(), lineTops.end(), [&](float t) { return std::abs(t - top) < 4; });
        if (it == lineTops.end()) {
            lineTops.push_back(top);
            lineInk.emplace_back(v[i].position.x, v[i + 2].position.x);
        } else {
            auto& ink = lineInk[static_cast<std::size_t>(it - lineTops.begin())];
            ink.first = std::min(ink.first, v[i].position.x);
            ink.second = std::max(ink.second, v[i + 2].position.x);
        }
    }
    // With characters about as wide as the size, 20, five fit into 100, and eleven need three
    // lines.
    EXPECT_GE(lineTops.size(), 3u);
    for (const auto& [left, right] : lineInk) {
        EXPECT_GE(left, -50.0f);
        EXPECT_LE(right, 50.0f);
        // The line is centred by its advances while this measures ink, hence the tolerance of 2.
        EXPECT_NEAR((left + right) / 2, 0.0f, 2.0f);
    }
}

TEST_F(TextTest, ChineseGlyphsAreInkedInTheAtlas) {
    Text* label = Label(400, 100);
    label->SetText("加载中 Loading");
    const auto& v = label->GetMesh().GetVertices();
    ASSERT_EQ(v.size(), 10u * 4);  // the blank draws nothing
    const engine::Texture2D& atlas = *font->GetAtlas();
    for (std::size_t i = 0; i < v.size(); i += 4) {
        SCOPED_TRACE(i / 4);
        // The alpha under the quad's uv rectangle: glyphs have ink, the space between them none.
        const auto texel = [](float uv, int size) { return static_cast<int>(std::lround(uv * static_cast<float>(size))); };
        // Rounding matters because uv times size may fall just short of a whole texel, and
        // truncation would then shift the rectangle by one.
        const int x0 = texel(v[i].uv0.x, atlas.GetWidth()), x1 = texel(v[i + 2].uv0.x, atlas.GetWidth());
        const int y0 = texel(v[i].uv0.y, atlas.GetHeight()), y1 = texel(v[i + 2].uv0.y, atlas.GetHeight());
        int inked = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) inked += atlas.GetPixel32(x, y).a > 128 ? 1 : 0;
        EXPECT_GT(inked, 4);
        EXPECT_EQ(atlas.GetPixel32(x0 - 1, y0).a, 0);  // padding around every glyph
    }
}

TEST_F(TextTest, AtlasGrowsAndLabelsLayOutAgain) {
    Text* label = Label(400, 100);
    label->SetText("字");
    // Building the mesh first clears its dirty state, so the later dirty check can be put down to
    // the atlas change.
    label->GetMesh();
    const int before = font->GetAtlas()->GetHeight();
    const auto generation = font->GetAtlasGeneration();
    // Large sizes fill the atlas quickly.
    for (int size = 100; size < 256 && font->GetAtlasGeneration() == generation; size += 2) font->GetGlyph(U'字', size);
    ASSERT_NE(font->GetAtlasGeneration(), generation);
    EXPECT_TRUE(label->IsVerticesDirty());
    EXPECT_GE(font->GetAtlas()->GetHeight(), before);
    const auto& v = label->GetMesh().GetVertices();
    ASSERT_EQ(v.size(), 4u);
    // The glyph is looked up again because its uv may differ in the changed atlas; the rebuilt
    // mesh has to carry the current values.
    EXPECT_EQ(v[0].uv0, engine::Vector2(font->GetGlyph(U'字', 20)->uv.xMin(), font->GetGlyph(U'字', 20)->uv.yMin()));
}

TEST(FontTest, MissingOrBadFontFilesAreClearErrors) {
    try {
        Font font("/nonexistent/font.ttf");
        // Reached only if the constructor did not throw.
        ADD_FAILURE() << "loaded";
    } catch (const engine::FontError& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/font.ttf"), std::string::npos);
    }
    // This file exists but is not a font, so the error has to come from its content and not from a
    // failed open.
    EXPECT_THROW(Font(GC_SOURCE_DIR "/CMakeLists.txt"), engine::FontError);
}

}  // namespace
