#pragma once
// A text label drawn from the default font's glyph atlas (engine::Font): one quad per inked glyph, placed by the
// face's advances and line metrics at the font size, aligned in the rectangle by the alignment, wrapped at the
// rectangle's width when the horizontal overflow is Wrap (at blanks, and between wide characters such as
// Chinese, a word longer than the line breaks where it must), lines fontSize's line height x lineSpacing apart.
// Rich-text tags (<b>, <i>, <color=...>, <size=...>, <material=...>) take no space when rich text is on; their
// styles are not drawn. The preferred size is the laid-out size: the widest line unwrapped, and the height of
// the lines wrapped at the current width. The mesh samples GetMainTexture (the atlas; uv in it), which grows as
// glyphs are added - labels lay out again when it does.
//
// Without the font file (one error line says so) the layout falls back to an estimate: a character below U+1100
// advances half the font size, a wider one the full size, lines fontSize x lineSpacing apart, one box per
// character. Main thread only.

#include <string>
#include <vector>
#include <string_view>

#include "engine/ui/MaskableGraphic.h"

namespace engine {

enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };
enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };

class Font;
struct Glyph;

class Text : public MaskableGraphic {
public:
    const std::string& GetText() const { return m_text; }
    // The same text again changes nothing (no dirty callbacks).
    void SetText(std::string text);
    int GetFontSize() const { return m_fontSize; }
    // Negative sizes read as 0.
    void SetFontSize(int size);
    FontStyle GetFontStyle() const { return m_fontStyle; }
    void SetFontStyle(FontStyle style);
    TextAnchor GetAlignment() const { return m_alignment; }
    void SetAlignment(TextAnchor alignment);
    float GetLineSpacing() const { return m_lineSpacing; }
    void SetLineSpacing(float spacing);
    bool GetSupportRichText() const { return m_supportRichText; }
    void SetSupportRichText(bool support);
    HorizontalWrapMode GetHorizontalOverflow() const { return m_horizontalOverflow; }
    void SetHorizontalOverflow(HorizontalWrapMode mode);

    // Size of the laid-out text in canvas units: the widest line without wrapping; the height of the lines as
    // wrapped at the rectangle's width.
    float GetPreferredWidth() const;
    float GetPreferredHeight() const;
    // The glyph atlas; none when there is no font.
    Texture* GetMainTexture() const override;
    // The text as drawn: rich-text tags removed when rich text is on.
    std::string GetVisibleText() const;

    // The estimated advance of one character at a font size.
    static float EstimateAdvance(char32_t c, int fontSize);

    void OnEnable() override;
    void OnDisable() override;

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    struct PlacedGlyph {
        char32_t codePoint;
        float x;        // pen position on the line
        float advance;
        const Glyph* glyph;  // null without a font
    };
    struct Line {
        std::vector<PlacedGlyph> glyphs;
        float width = 0;  // without trailing blanks
    };
    // Lines of the visible text; wrapWidth <= 0 or infinite: no wrapping.
    std::vector<Line> LayOut(Font* font, float wrapWidth) const;
    float LineHeight(Font* font) const;
    void Changed();

    std::string m_text;
    int m_fontSize = 14;
    FontStyle m_fontStyle = FontStyle::Normal;
    TextAnchor m_alignment = TextAnchor::UpperLeft;
    float m_lineSpacing = 1.0f;
    bool m_supportRichText = true;
    HorizontalWrapMode m_horizontalOverflow = HorizontalWrapMode::Wrap;
    int m_atlasListener = 0;
};

}  // namespace engine
