/*
 * Lays text out into lines of placed glyphs and turns them into quads. GetVisibleText strips the
 * tags, LayOut splits and wraps the result, and both the preferred sizes and OnPopulateMesh build
 * on LayOut, so measuring and drawing agree. Setters skip unchanged values and mark dirty what the
 * change affects. While enabled, a label listens for atlas changes, because its vertices carry uv
 * coordinates into that atlas. Without a font the same path runs on estimated advances.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/base/Utf.h"
#include "engine/render/Font.h"

namespace engine {

namespace {

// Tag names that rich text swallows: "<b>", "</b>", "<color=#ff0000>", "</size>" ...
bool IsRichTag(std::string_view tag) {
    if (!tag.empty() && tag.front() == '/') tag.remove_prefix(1);
    const std::size_t eq = tag.find('=');
    const std::string_view name = tag.substr(0, eq);
    // Without '=', substr takes the whole tag. With it, just the names that carry a value count,
    // so "<b=1>" stays visible.
    if (eq == std::string_view::npos) return name == "b" || name == "i" || name == "color" || name == "size" ||
                                              name == "material";
    return name == "color" || name == "size" || name == "material";
}

std::vector<std::string> SplitLines(const std::string& text) {
    // Starting with one line means empty text still yields a line, and a trailing newline yields
    // an empty last one. Dropping '\r' makes "\r\n" the same as "\n".
    std::vector<std::string> lines(1);
    for (char ch : text) {
        if (ch == '\n')
            lines.emplace_back();
        else if (ch != '\r')
            lines.back() += ch;
    }
    return lines;
}

bool IsBlank(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x00A0 || c == 0x3000;
}

bool IsWide(char32_t c) {
    // The same limit as in EstimateAdvance. Lines may break on either side of such a character
    // without a blank.
    return c >= 0x1100;
}

}  // namespace

float Text::EstimateAdvance(char32_t c, int fontSize) {
    if (c < 0x20) return 0.0f;
    const float size = static_cast<float>(fontSize);
    return c < 0x1100 ? size * 0.5f : size;
}

void Text::Changed() {
    SetLayoutDirty();
    SetVerticesDirty();
}

void Text::SetText(std::string text) {
    if (m_text == text) return;
    m_text = std::move(text);
    Changed();
}

void Text::SetFontSize(int size) {
    // Clamped before the comparison, so -5 on a label of size 0 is no change.
    size = std::max(size, 0);
    if (m_fontSize == size) return;
    m_fontSize = size;
    Changed();
}

void Text::SetFontStyle(FontStyle style) {
    if (m_fontStyle == style) return;
    m_fontStyle = style;
    Changed();
}

void Text::SetAlignment(TextAnchor alignment) {
    if (m_alignment == alignment) return;
    m_alignment = alignment;
    // Alignment moves the lines but leaves the preferred size as it was, so the layout is not
    // marked dirty.
    SetVerticesDirty();
}

void Text::SetLineSpacing(float spacing) {
    if (m_lineSpacing == spacing) return;
    m_lineSpacing = spacing;
    Changed();
}

void Text::SetSupportRichText(bool support) {
    if (m_supportRichText == support) return;
    m_supportRichText = support;
    Changed();
}

std::string Text::GetVisibleText() const {
    if (!m_supportRichText) return m_text;
    std::string out;
    out.reserve(m_text.size());
    // A '<' that opens no known tag is copied as text and the scan goes on one byte later. "a<b>c"
    // gives "ac", "1 < 2" stays whole, and "<<b>" gives "<".
    for (std::size_t i = 0; i < m_text.size();) {
        if (m_text[i] == '<') {
            const std::size_t close = m_text.find('>', i + 1);
            if (close != std::string::npos && IsRichTag(std::string_view(m_text).substr(i + 1, close - i - 1))) {
                i = close + 1;
                continue;
            }
        }
        out += m_text[i++];
    }
    return out;
}

void Text::SetHorizontalOverflow(HorizontalWrapMode mode) {
    if (m_horizontalOverflow == mode) return;
    m_horizontalOverflow = mode;
    Changed();
}

Texture* Text::GetMainTexture() const {
    Font* font = Font::GetDefault();
    return font ? font->GetAtlas() : nullptr;
}

void Text::OnEnable() {
    MaskableGraphic::OnEnable();
    // Id 0 means not registered, which keeps a repeated OnEnable from adding a second listener.
    if (Font* font = Font::GetDefault(); font && m_atlasListener == 0)
        m_atlasListener = font->AddAtlasChangedListener([self = Ref<Text>(this)] {
            // A label freed without being disabled (its player went first) is dropped here.
            Text* text = self.Get();
            if (text) text->SetVerticesDirty();
            return text != nullptr;
        });
}

void Text::OnDisable() {
    if (Font* font = Font::GetDefault(); font && m_atlasListener != 0) font->RemoveAtlasChangedListener(m_atlasListener);
    m_atlasListener = 0;
    MaskableGraphic::OnDisable();
}

float Text::LineHeight(Font* font) const {
    const float base = font ? font->GetLineMetrics(m_fontSize).lineHeight : static_cast<float>(m_fontSize);
    return base * m_lineSpacing;
}

std::vector<Text::Line> Text::LayOut(Font* font, float wrapWidth) const {
    // An infinite width fails isfinite, which is how callers ask for unwrapped lines.
    const bool wrap = std::isfinite(wrapWidth) && wrapWidth > 0.0f;
    std::vector<Line> lines;
    const auto finish = [](Line& line) {
        line.width = 0.0f;
        // The last glyph that is not blank sets the width, so trailing blanks do not shift centred
        // or right-aligned text. A line of blanks has width 0.
        for (const PlacedGlyph& g : line.glyphs)
            if (!IsBlank(g.codePoint)) line.width = g.x + g.advance;
    };
    for (const std::string& paragraph : SplitLines(GetVisibleText())) {
        lines.emplace_back();
        float pen = 0.0f;
        for (std::size_t pos = 0; pos < paragraph.size();) {
            const char32_t c = NextCodePoint(paragraph, pos);
            const Glyph* glyph = font ? font->GetGlyph(c, m_fontSize) : nullptr;
            const float advance = c < 0x20 ? 0.0f : (glyph ? glyph->advance : EstimateAdvance(c, m_fontSize));
            Line* line = &lines.back();
            // Blanks do not trigger a break and may hang past the edge. The check for an empty
            // line lets a character wider than the whole width stand on it, instead of leaving an
            // empty line above.
            if (wrap && !IsBlank(c) && pen + advance > wrapWidth && !line->glyphs.empty()) {
                // Break after the last blank, or before this character when it or the one before is wide (or
                // the word alone is longer than the line).
                auto& glyphs = line->glyphs;
                // By default nothing moves down and the break falls right before c. In "aa bbb"
                // with advances of 10 and a width of 50, the third b would reach 60; the search
                // finds the blank at index 2, cut becomes 3, and the two placed b's move to the
                // next line ahead of the third.
                std::size_t cut = glyphs.size();
                if (!IsWide(c) && !IsWide(glyphs.back().codePoint)) {
                    for (std::size_t i = glyphs.size(); i-- > 0;) {
                        if (IsBlank(glyphs[i].codePoint) || IsWide(glyphs[i].codePoint)) {
                            cut = i + 1;
                            break;
                        }
                    }
                }
                std::vector<PlacedGlyph> moved(glyphs.begin() + static_cast<std::ptrdiff_t>(cut), glyphs.end());
                glyphs.erase(glyphs.begin() + static_cast<std::ptrdiff_t>(cut), glyphs.end());
                finish(*line);
                lines.emplace_back();
                // Fetched again because emplace_back may reallocate the vector, which leaves the
                // old pointer and the glyphs reference dangling.
                line = &lines.back();
                pen = 0.0f;
                for (PlacedGlyph g : moved) {
                    g.x = pen;
                    pen += g.advance;
                    line->glyphs.push_back(g);
                }
            }
            line->glyphs.push_back({c, pen, advance, glyph});
            pen += advance;
        }
        finish(lines.back());
    }
    return lines;
}

float Text::GetPreferredWidth() const {
    float w = 0.0f;
    for (const Line& line : LayOut(Font::GetDefault(), std::numeric_limits<float>::infinity()))
        w = std::max(w, line.width);
    return w;
}

float Text::GetPreferredHeight() const {
    // LayOut returns one line even for empty text, so zero height needs its own case. Text made up
    // of tags alone still counts as one line.
    if (m_text.empty()) return 0.0f;
    Font* font = Font::GetDefault();
    const float wrapWidth = m_horizontalOverflow == HorizontalWrapMode::Wrap ? GetPixelAdjustedRect().width
                                                                              : std::numeric_limits<float>::infinity();
    return static_cast<float>(LayOut(font, wrapWidth).size()) * LineHeight(font);
}

void Text::OnPopulateMesh(VertexHelper& vh) {
    vh.Clear();
    if (m_text.empty() || m_fontSize == 0) return;
    Font* font = Font::GetDefault();
    const Rect r = GetPixelAdjustedRect();
    const float wrapWidth =
        m_horizontalOverflow == HorizontalWrapMode::Wrap ? r.width : std::numeric_limits<float>::infinity();
    // Glyphs added while laying out may grow the atlas, which moves every uv: lay out again until it holds.
    std::vector<Line> lines;
    for (int attempt = 0; attempt < 4; ++attempt) {
        // Read before the layout, so growth caused by this very pass is noticed. The loop gives up
        // after four passes.
        const std::uint64_t generation = font ? font->GetAtlasGeneration() : 0;
        lines = LayOut(font, wrapWidth);
        if (!font || font->GetAtlasGeneration() == generation) break;
    }
    const float size = static_cast<float>(m_fontSize);
    const float lineHeight = LineHeight(font);
    const float ascender = font ? font->GetLineMetrics(m_fontSize).ascender : 0.0f;
    const float block = lineHeight * static_cast<float>(lines.size());
    // The enum runs row by row: MiddleRight is 5, so 5 % 3 = 2 is right and 5 / 3 = 1 is middle.
    const int column = static_cast<int>(m_alignment) % 3;  // left, centre, right
    const int row = static_cast<int>(m_alignment) / 3;     // upper, middle, lower
    // The y axis points up and top is the upper edge of the block. For a rectangle from 0 to 100
    // and two lines of 20, upper gives 100, middle 50 + 20 = 70 and lower 40.
    const float top = row == 0 ? r.yMax() : (row == 1 ? r.center().y + block * 0.5f : r.yMin() + block);
    const Color c = GetColor();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        const float x0 = column == 0 ? r.xMin() : (column == 1 ? r.center().x - line.width * 0.5f : r.xMax() - line.width);
        const float lineTop = top - lineHeight * static_cast<float>(i);
        for (const PlacedGlyph& g : line.glyphs) {
            if (g.advance <= 0.0f && !g.glyph) continue;
            if (!font) {
                // The estimate: a box per visible character.
                if (IsBlank(g.codePoint)) continue;
                const float x = x0 + g.x, x1 = x + g.advance * 0.9f;
                // At size 20 the box runs from 18 to 2 below the line's top; with the 0.9 in its
                // width this leaves gaps between neighbours.
                const float y0 = lineTop - size * 0.9f, y1 = lineTop - size * 0.1f;
                vh.AddUIVertexQuad({UIVertex::At({x, y0}, c, {0, 0}), UIVertex::At({x, y1}, c, {0, 1}),
                                    UIVertex::At({x1, y1}, c, {1, 1}), UIVertex::At({x1, y0}, c, {1, 0})});
                continue;
            }
            const Glyph& glyph = *g.glyph;
            // A glyph without ink, such as a space, has already moved the pen in LayOut and needs
            // no quad.
            if (glyph.width <= 0.0f || glyph.height <= 0.0f) continue;
            const float baseline = lineTop - ascender;
            const float gx0 = x0 + g.x + glyph.left, gx1 = gx0 + glyph.width;
            // The glyph's top is measured up from the baseline. With lineTop 100, ascender 16, top
            // 12 and height 15, the baseline is 84 and the quad spans 81 to 96, reaching 3 below
            // the baseline.
            const float gy1 = baseline + glyph.top, gy0 = gy1 - glyph.height;
            const Rect& uv = glyph.uv;
            vh.AddUIVertexQuad({UIVertex::At({gx0, gy0}, c, {uv.xMin(), uv.yMin()}),
                                UIVertex::At({gx0, gy1}, c, {uv.xMin(), uv.yMax()}),
                                UIVertex::At({gx1, gy1}, c, {uv.xMax(), uv.yMax()}),
                                UIVertex::At({gx1, gy0}, c, {uv.xMax(), uv.yMin()})});
        }
    }
}

}  // namespace engine
