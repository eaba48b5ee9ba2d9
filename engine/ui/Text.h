#pragma once
// A text label. There are no font files headless, so the layout is an estimate: a character below U+1100
// advances half the font size, a wider one (CJK, kana, hangul, symbols above) the full size; lines advance
// fontSize x lineSpacing; rich-text tags (<b>, <i>, <color=...>, <size=...>, <material=...>) take no space when
// rich text is on. The mesh is one box per visible character at its estimated place, aligned in the rectangle,
// so a rendered label shows where its text sits. Main thread only.

#include <string>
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

    // Estimated size of the text laid out without wrapping, in canvas units.
    float GetPreferredWidth() const;
    float GetPreferredHeight() const;
    // The text as drawn: rich-text tags removed when rich text is on.
    std::string GetVisibleText() const;

    // The estimated advance of one character at a font size.
    static float EstimateAdvance(char32_t c, int fontSize);

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    void Changed();

    std::string m_text;
    int m_fontSize = 14;
    FontStyle m_fontStyle = FontStyle::Normal;
    TextAnchor m_alignment = TextAnchor::UpperLeft;
    float m_lineSpacing = 1.0f;
    bool m_supportRichText = true;
};

}  // namespace engine
