/*
 * Feeds text into an input field in two ways and checks what comes out. The first test writes
 * whole strings and compares the filtered result for each content type and limit. The second keeps
 * one field alive, types into it and records both events, so its steps build on each other and
 * their order matters.
 */
#include <string>
#include <vector>

#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::InputField;
using engine::Text;
using uitest::UiTest;
using Content = InputField::ContentType;

struct FilterCase {
    Content content;
    int limit;
    std::string input;
    std::string expected;
};

TEST_F(UiTest, InputFieldKeepsToItsContentTypeAndLimit) {
    const std::vector<FilterCase> cases = {
        {Content::Standard, 5, "abcdefg", "abcde"},
        {Content::Standard, 2, "中文字", "中文"},                 // one unit each
        {Content::Standard, 3, "a\xF0\x9F\x98\x80" "b", "a\xF0\x9F\x98\x80"},  // the emoji is two units
        {Content::Standard, 2, "a\xF0\x9F\x98\x80" "b", "a"},     // never half a pair
        {Content::Standard, 0, std::string("a\0b\nc", 5), "abc"},  // no NULs, one line
        {Content::Password, 4, "secret", "secr"},
        {Content::IntegerNumber, 0, "-12-3a4", "-1234"},
        {Content::DecimalNumber, 0, "1.2.3", "1.23"},
        {Content::Pin, 0, "12ab34", "1234"},
        {Content::Alphanumeric, 0, "a-b_c9", "abc9"},
        {Content::Name, 0, "  jOHN  smith", "John Smith"},
        {Content::EmailAddress, 0, "a..b@@c.d", "a.b@c.d"},
    };
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.input);
        auto* field = Node("F")->AddComponent<InputField>();
        // The content type and limit go in before the text, so SetText itself has to filter and
        // cut.
        field->SetContentType(c.content);
        field->SetCharacterLimit(c.limit);
        field->SetText(c.input);
        EXPECT_EQ(field->GetText(), c.expected);
    }
}

TEST_F(UiTest, InputFieldTypingReportsEachKeyAndEndsOnEnter) {
    engine::SceneObject* root = Node("Field");
    auto* field = root->AddComponent<InputField>();
    auto* label = Node("Text", root)->AddComponent<Text>();
    auto* placeholder = Node("Placeholder", root)->AddComponent<Text>();
    field->SetTextComponent(label);
    field->SetPlaceholder(placeholder);
    field->SetContentType(Content::Password);
    field->SetCharacterLimit(3);
    EXPECT_TRUE(placeholder->IsEnabled());

    std::vector<std::string> changes, ends;
    field->onValueChanged.AddListener([&](const std::string& t) { changes.push_back(t); });
    field->onEndEdit.AddListener([&](const std::string& t) { ends.push_back(t); });
    // With a limit of three, "p", the two-byte "ä" and one "s" fit. The second "s" is refused
    // without a change event, and the newline ends the edit once.
    field->TypeText("p\xC3\xA4" "ss\nignored");
    EXPECT_EQ(changes, (std::vector<std::string>{"p", "p\xC3\xA4", "p\xC3\xA4s"}));
    EXPECT_EQ(ends, (std::vector<std::string>{"p\xC3\xA4s"}));
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(label->GetText(), "***");  // one mask per character, not per byte
    EXPECT_FALSE(placeholder->IsEnabled());

    // Deletion counts characters, so the "s" and both bytes of "ä" go and "p" stays.
    field->Backspace(2);
    EXPECT_EQ(field->GetText(), "p");
    EXPECT_EQ(changes.back(), "p");
    // Zero means no limit, so all eleven characters are kept until the limit of 4 cuts them.
    field->SetCharacterLimit(0);
    field->SetText("longer text");
    field->SetCharacterLimit(4);  // a lower limit cuts, and says so
    EXPECT_EQ(changes.back(), "long");

    changes.clear();
    field->SetInteractable(false);
    field->TypeText("x");
    // Interactable is restored before read-only is set, so each setting has to block typing alone.
    field->SetInteractable(true);
    field->SetReadOnly(true);
    field->TypeText("x");
    EXPECT_TRUE(changes.empty());
    EXPECT_THROW(field->SetAsteriskChar("**"), std::invalid_argument);
}

}  // namespace
