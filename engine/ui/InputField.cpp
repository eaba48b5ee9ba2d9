/*
 * Holds the text of an entry field and puts new characters through the same per-character rules,
 * whether they are set at once or typed. Set replaces the text with what Filter lets through,
 * while TypeText appends to it one character at a time; both ask Validate, then refresh the label
 * before telling listeners. Listeners may call back into the field or destroy it, so state is
 * settled before each call, and the editing loops check that the object still exists afterwards.
 */
#include "engine/ui/InputField.h"

#include <algorithm>
#include <stdexcept>

#include "engine/base/Utf.h"

namespace engine {

namespace {

bool IsDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}
bool IsAsciiLetter(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}
char32_t AsciiUpper(char32_t c) {
    return c >= U'a' && c <= U'z' ? c - 32 : c;
}
char32_t AsciiLower(char32_t c) {
    return c >= U'A' && c <= U'Z' ? c + 32 : c;
}
bool IsLineBreak(char32_t c) {
    return c == U'\n' || c == U'\r';
}
std::size_t UnitsOf(char32_t c) {
    return c > 0xFFFF ? 2 : 1;
}
// One byte is enough for the comparisons in Validate: they are with ASCII characters, and the
// bytes of a longer UTF-8 sequence are all 0x80 or above.
char LastByte(const std::string& s) {
    return s.empty() ? '\0' : s.back();
}

}  // namespace

void InputField::SetCharacterLimit(int limit) {
    limit = std::max(limit, 0);
    if (m_characterLimit == limit) return;
    m_characterLimit = limit;
    // Runs the present text through Filter again under the new limit; listeners hear of it only if
    // something was cut.
    Set(m_text, true);
}

void InputField::SetContentType(ContentType type) {
    if (m_contentType == type) return;
    m_contentType = type;
    // Number and name fields are one line.
    if (type != ContentType::Standard && type != ContentType::Autocorrected && type != ContentType::Custom)
        m_lineType = LineType::SingleLine;
    UpdateLabel();
}

void InputField::SetLineType(LineType type) {
    m_lineType = type;
}

void InputField::SetInputType(InputType type) {
    if (m_inputType == type) return;
    m_inputType = type;
    UpdateLabel();
}

void InputField::SetAsteriskChar(std::string_view c) {
    std::size_t end = 0;
    // Decoding one character must use up the whole string: "ab" stops at 1 of 2 bytes and is
    // refused, while a single two-byte character passes.
    if (!c.empty()) NextCodePoint(c, end);
    if (c.empty() || end != c.size())
        throw std::invalid_argument("InputField.asteriskChar must be one character, got \"" + std::string(c) + "\"");
    if (m_asteriskChar == c) return;
    m_asteriskChar = std::string(c);
    UpdateLabel();
}

void InputField::SetTextComponent(Text* text) {
    m_textComponent = Ref<Text>(text);
    UpdateLabel();
}

void InputField::SetPlaceholder(Graphic* placeholder) {
    m_placeholder = Ref<Graphic>(placeholder);
    UpdateLabel();
}

bool InputField::IsPasswordField() const {
    return m_contentType == ContentType::Password || m_contentType == ContentType::Pin ||
           m_inputType == InputType::Password;
}

std::string InputField::GetDisplayText() const {
    if (!IsPasswordField()) return m_text;
    std::string out;
    // Steps by character, not by byte, so the mask does not show how many bytes a character takes.
    for (std::size_t pos = 0; pos < m_text.size();) {
        NextCodePoint(m_text, pos);
        out += m_asteriskChar;
    }
    return out;
}

char32_t InputField::Validate(const std::string& text, char32_t c) const {
    // `text` is what has been accepted so far, and the answer depends on how it ends. For names,
    // "mary  ANN" comes out as "Mary Ann", and "O'NEIL" as "O'neil", since an apostrophe does not
    // start a new word.
    const char last = LastByte(text);
    switch (m_contentType) {
        case ContentType::IntegerNumber:
            return IsDigit(c) || (c == U'-' && text.empty()) ? c : 0;
        case ContentType::DecimalNumber:
            // A minus counts only as the first character and a point only once, so "1-2.5.3" is
            // filtered to "12.53".
            return IsDigit(c) || (c == U'-' && text.empty()) || (c == U'.' && text.find('.') == std::string::npos)
                       ? c
                       : 0;
        case ContentType::Pin:
            return IsDigit(c) ? c : 0;
        case ContentType::Alphanumeric:
            return IsDigit(c) || IsAsciiLetter(c) ? c : 0;
        case ContentType::Name: {
            // Words of letters with single spaces or apostrophes between them; each word capitalised.
            const bool wordStart = text.empty() || last == ' ';
            if (c == U' ') return !text.empty() && last != ' ' && last != '\'' ? c : 0;
            if (c == U'\'') return !wordStart && last != '\'' ? c : 0;
            if (IsAsciiLetter(c)) return wordStart ? AsciiUpper(c) : AsciiLower(c);
            return c >= 0x80 && c != 0x00A0 && c != 0x3000 && c != kReplacementChar ? c : 0;
        }
        case ContentType::EmailAddress: {
            static constexpr std::u32string_view kSpecials = U"!#$%&'*+-/=?^_`{|}~";
            if (IsDigit(c) || IsAsciiLetter(c) || kSpecials.find(c) != std::u32string_view::npos) return c;
            if (c == U'@') return text.find('@') == std::string::npos ? c : 0;
            if (c == U'.') return !text.empty() && last != '.' && last != '@' ? c : 0;
            return 0;
        }
        default:
            return c;
    }
}

std::string InputField::Filter(std::string_view text) const {
    std::string out;
    std::size_t units = 0;
    const std::size_t limit = static_cast<std::size_t>(m_characterLimit);
    for (std::size_t pos = 0; pos < text.size();) {
        char32_t c = NextCodePoint(text, pos);
        if (c == 0) continue;
        if (IsLineBreak(c) && m_lineType == LineType::SingleLine) continue;
        // Checked against the output, not the input, so refused characters do not affect the ones
        // after them.
        c = Validate(out, c);
        if (c == 0) continue;
        // The limit ends the text: later characters would read out of order.
        if (limit > 0 && units + UnitsOf(c) > limit) break;
        units += UnitsOf(c);
        AppendUtf8(out, c);
    }
    return out;
}

void InputField::Set(std::string_view text, bool notify) {
    std::string filtered = Filter(text);
    // Compares after filtering, so input that differs only in refused characters changes nothing
    // and notifies nobody.
    if (filtered == m_text) return;
    m_text = std::move(filtered);
    UpdateLabel();
    // Listeners get their own copy: one may set the text again while the others run.
    if (notify) onValueChanged.Invoke(std::string(m_text));
}

void InputField::ActivateInputField() {
    if (IsInteractable()) m_focused = true;
}

void InputField::DeactivateInputField() {
    if (!m_focused) return;
    // Cleared before the call, so a listener that deactivates the field again does not set off a
    // second onEndEdit.
    m_focused = false;
    onEndEdit.Invoke(std::string(m_text));
}

void InputField::TypeText(std::string_view typed) {
    if (!IsInteractable() || m_readOnly) return;
    ActivateInputField();
    const Ref<InputField> self(this);
    const std::size_t limit = static_cast<std::size_t>(m_characterLimit);
    for (std::size_t pos = 0; pos < typed.size();) {
        char32_t c = NextCodePoint(typed, pos);
        if (c == 0) continue;
        if (IsLineBreak(c) && m_lineType != LineType::MultiLineNewline) {
            DeactivateInputField();
            return;
        }
        // Reads m_text afresh each time, so a listener that replaced the text decides what the
        // next character follows.
        c = Validate(m_text, c);
        if (c == 0) continue;
        // Skips the character where Filter would stop: with a limit of 3 and "ab" entered, a
        // two-unit character is refused but a "c" after it still fits.
        if (limit > 0 && Utf16Length(m_text) + UnitsOf(c) > limit) continue;
        AppendUtf8(m_text, c);
        UpdateLabel();
        onValueChanged.Invoke(std::string(m_text));
        // A listener may have disabled or destroyed the field.
        if (!self || !m_focused) return;
    }
}

void InputField::Backspace(int count) {
    if (!IsInteractable() || m_readOnly) return;
    const Ref<InputField> self(this);
    for (int i = 0; i < count && !m_text.empty(); ++i) {
        // Walks back over UTF-8 continuation bytes (10xxxxxx) to the lead byte, so a whole
        // character goes: for C3 A9 both bytes are erased. A count beyond the text stops once it
        // is empty.
        std::size_t end = m_text.size() - 1;
        while (end > 0 && (static_cast<unsigned char>(m_text[end]) & 0xC0) == 0x80) --end;
        m_text.erase(end);
        UpdateLabel();
        onValueChanged.Invoke(std::string(m_text));
        if (!self) return;
    }
}

void InputField::UpdateLabel() {
    if (Text* label = m_textComponent.Get()) label->SetText(GetDisplayText());
    if (Graphic* placeholder = m_placeholder.Get()) placeholder->SetEnabled(m_text.empty());
}

void InputField::OnEnable() {
    UpdateLabel();
}

void InputField::OnDisable() {
    // A focused field that is disabled ends its edit as usual, so onEndEdit runs here too.
    DeactivateInputField();
}

}  // namespace engine
