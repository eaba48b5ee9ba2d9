#pragma once
// Keeps a name typed into an input field within CHARACTER_LIMIT weight units: characters of the basic Latin
// range weigh 1, others 2, characters outside the basic multilingual plane 4 (their two UTF-16 units 2 each,
// kept or dropped together), as GameUtility::GetNameLength counts. The template binds Check to the field's
// events. Main thread only.
#include <string>
#include <string_view>

#include "engine/base/Object.h"
#include "engine/scene/Component.h"

namespace engine {
class InputField;
}

class CheckNameLength : public engine::Behaviour {
public:
    // Registers "CheckNameLength" (fields "input", "CHARACTER_LIMIT"; method "Check"); idempotent.
    static void RegisterType();

    // Sets the field's text to GetSplitName(); nothing without a field.
    void Check();
    // The field's text cut to its first CHARACTER_LIMIT + 1 UTF-16 units, then limited by SplitNameByUTF8; empty
    // without a field.
    std::string GetSplitName() const;
    // The longest start of temp whose weight stays within CHARACTER_LIMIT.
    std::string SplitNameByUTF8(std::string_view temp) const;

    engine::Ref<engine::InputField> input;
    int CHARACTER_LIMIT = 10;
};
