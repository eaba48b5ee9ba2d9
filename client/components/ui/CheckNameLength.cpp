#include "client/components/ui/CheckNameLength.h"

#include <cstddef>

#include "engine/base/Utf.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/InputField.h"

namespace {

int Utf16Units(char32_t c) { return c < 0x10000 ? 1 : 2; }
int NameWeight(char32_t c) { return c < 0x80 ? 1 : c < 0x10000 ? 2 : 4; }

// The longest start of text whose code points' costs add up to at most limit (ill-formed bytes read as U+FFFD).
std::string LongestStart(std::string_view text, long long limit, int (*cost)(char32_t)) {
    std::string out;
    long long total = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char32_t c = engine::NextCodePoint(text, pos);
        total += cost(c);
        if (total > limit) break;
        engine::AppendUtf8(out, c);
    }
    return out;
}

}  // namespace

void CheckNameLength::RegisterType() {
    static const bool registered = [] {
        engine::ComponentRegistry::Register<CheckNameLength>("CheckNameLength")
            .Inherits<engine::Behaviour>()
            .Field("input", &CheckNameLength::input)
            .Field("CHARACTER_LIMIT", &CheckNameLength::CHARACTER_LIMIT)
            .Method("Check", &CheckNameLength::Check);
        return true;
    }();
    (void)registered;
}

void CheckNameLength::Check() {
    if (engine::InputField* field = input.Get()) field->SetText(GetSplitName());
}

std::string CheckNameLength::GetSplitName() const {
    const engine::InputField* field = input.Get();
    if (!field) return {};
    // A pair the cut would split is left out whole: its lone first half could never be taken.
    return SplitNameByUTF8(LongestStart(field->GetText(), static_cast<long long>(CHARACTER_LIMIT) + 1, &Utf16Units));
}

std::string CheckNameLength::SplitNameByUTF8(std::string_view temp) const {
    return LongestStart(temp, CHARACTER_LIMIT, &NameWeight);
}
