#pragma once
// A one-line (or multi-line) text entry. Its text is kept to the content type's characters and to
// characterLimit UTF-16 units (a character outside the basic plane counts 2 and is never split); the label
// shows it, masked for passwords, and the placeholder shows while it is empty.
//
//   field->onValueChanged.AddListener([](const std::string& t) { ... });   // each change
//   field->onEndEdit.AddListener([](const std::string& t) { ... });        // when editing ends
//   field->SetText("pirlemo");                 // filtered like typing; onValueChanged when it changed
//   field->TypeText("abc\n");                  // typing for tests: focus, keys one by one, Enter ends the edit
//
// Typing appends at the end (there is no caret headless). Main thread only.

#include <string>
#include <string_view>

#include "engine/base/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"

namespace engine {

void RegisterUITypes();

class InputField : public Selectable {
public:
    enum class ContentType {
        Standard = 0,
        Autocorrected = 1,
        IntegerNumber = 2,
        DecimalNumber = 3,
        Alphanumeric = 4,
        Name = 5,
        EmailAddress = 6,
        Password = 7,
        Pin = 8,
        Custom = 9,
    };
    enum class LineType { SingleLine = 0, MultiLineSubmit = 1, MultiLineNewline = 2 };
    enum class InputType { Standard = 0, AutoCorrect = 1, Password = 2 };

    UIEvent<std::string> onValueChanged;
    UIEvent<std::string> onEndEdit;

    const std::string& GetText() const { return m_text; }
    // Filtered as typing would be (NULs dropped, line breaks dropped on one line, the content type's
    // characters, the limit); onValueChanged when the result differs.
    void SetText(std::string_view text) { Set(text, true); }
    void SetTextWithoutNotify(std::string_view text) { Set(text, false); }

    // 0: no limit (negative reads as 0). A lower limit cuts the text.
    int GetCharacterLimit() const { return m_characterLimit; }
    void SetCharacterLimit(int limit);
    ContentType GetContentType() const { return m_contentType; }
    void SetContentType(ContentType type);
    LineType GetLineType() const { return m_lineType; }
    void SetLineType(LineType type);
    InputType GetInputType() const { return m_inputType; }
    void SetInputType(InputType type);
    bool GetReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
    // One character; anything else throws std::invalid_argument.
    const std::string& GetAsteriskChar() const { return m_asteriskChar; }
    void SetAsteriskChar(std::string_view c);

    Text* GetTextComponent() const { return m_textComponent.Get(); }
    void SetTextComponent(Text* text);
    Graphic* GetPlaceholder() const { return m_placeholder.Get(); }
    void SetPlaceholder(Graphic* placeholder);

    // Password or pin content, or the password input type.
    bool IsPasswordField() const;
    // What the label shows: the text, or one asterisk per character for a password field.
    std::string GetDisplayText() const;

    // Editing, as the event system (a tap) and a keyboard drive it.
    bool IsFocused() const { return m_focused; }
    // Takes focus when interactable.
    void ActivateInputField();
    // Ends the edit: onEndEdit with the text, when it had focus.
    void DeactivateInputField();
    // Types the characters one by one (taking focus first): each accepted character runs onValueChanged; a
    // line break ends the edit unless the field takes new lines; nothing when not interactable or read-only.
    void TypeText(std::string_view typed);
    // Deletes the last characters, each deletion running onValueChanged.
    void Backspace(int count = 1);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend void RegisterUITypes();  // templates set the text as written
    void Set(std::string_view text, bool notify);
    std::string Filter(std::string_view text) const;
    // The character as this content type takes it after `text` (0: refused).
    char32_t Validate(const std::string& text, char32_t c) const;
    void UpdateLabel();

    std::string m_text;
    int m_characterLimit = 0;
    ContentType m_contentType = ContentType::Standard;
    LineType m_lineType = LineType::SingleLine;
    InputType m_inputType = InputType::Standard;
    bool m_readOnly = false;
    std::string m_asteriskChar = "*";
    Ref<Text> m_textComponent;
    Ref<Graphic> m_placeholder;
    bool m_focused = false;
};

}  // namespace engine
