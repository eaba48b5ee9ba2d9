#include "engine/ui/Text.h"

#include <algorithm>
#include <vector>

#include "engine/base/Utf.h"

namespace engine {

namespace {

// Tag names that rich text swallows: "<b>", "</b>", "<color=#ff0000>", "</size>" ...
bool IsRichTag(std::string_view tag) {
    if (!tag.empty() && tag.front() == '/') tag.remove_prefix(1);
    const std::size_t eq = tag.find('=');
    const std::string_view name = tag.substr(0, eq);
    if (eq == std::string_view::npos) return name == "b" || name == "i" || name == "color" || name == "size" ||
                                              name == "material";
    return name == "color" || name == "size" || name == "material";
}

std::vector<std::string> SplitLines(const std::string& text) {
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

float LineWidth(std::string_view line, int fontSize) {
    float w = 0.0f;
    for (std::size_t pos = 0; pos < line.size();) w += Text::EstimateAdvance(NextCodePoint(line, pos), fontSize);
    return w;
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

float Text::GetPreferredWidth() const {
    float w = 0.0f;
    for (const std::string& line : SplitLines(GetVisibleText())) w = std::max(w, LineWidth(line, m_fontSize));
    return w;
}

float Text::GetPreferredHeight() const {
    if (m_text.empty()) return 0.0f;
    const auto lines = static_cast<float>(SplitLines(GetVisibleText()).size());
    return lines * static_cast<float>(m_fontSize) * m_lineSpacing;
}

void Text::OnPopulateMesh(VertexHelper& vh) {
    vh.Clear();
    if (m_text.empty() || m_fontSize == 0) return;
    const Rect r = GetPixelAdjustedRect();
    const std::vector<std::string> lines = SplitLines(GetVisibleText());
    const float size = static_cast<float>(m_fontSize);
    const float lineHeight = size * m_lineSpacing;
    const float block = lineHeight * static_cast<float>(lines.size());
    const int column = static_cast<int>(m_alignment) % 3;  // left, centre, right
    const int row = static_cast<int>(m_alignment) / 3;     // upper, middle, lower
    const float top = row == 0 ? r.yMax() : (row == 1 ? r.center().y + block * 0.5f : r.yMin() + block);
    const Color c = GetColor();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        const float width = LineWidth(line, m_fontSize);
        float x = column == 0 ? r.xMin() : (column == 1 ? r.center().x - width * 0.5f : r.xMax() - width);
        const float lineTop = top - lineHeight * static_cast<float>(i);
        const float y0 = lineTop - size * 0.9f;
        const float y1 = lineTop - size * 0.1f;
        for (std::size_t pos = 0; pos < line.size();) {
            const char32_t ch = NextCodePoint(line, pos);
            const float advance = EstimateAdvance(ch, m_fontSize);
            if (advance > 0.0f && !IsBlank(ch)) {
                const float x1 = x + advance * 0.9f;
                vh.AddUIVertexQuad({UIVertex::At({x, y0}, c, {0, 0}), UIVertex::At({x, y1}, c, {0, 1}),
                                    UIVertex::At({x1, y1}, c, {1, 1}), UIVertex::At({x1, y0}, c, {1, 0})});
            }
            x += advance;
        }
    }
}

}  // namespace engine
