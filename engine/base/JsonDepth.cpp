/*
 * Walks raw JSON text once with a counter instead of recursion, so deep input cannot exhaust the
 * stack while being measured.
 */
#include "engine/base/JsonDepth.h"

namespace engine {

std::optional<std::size_t> FindJsonTooDeep(std::string_view text, std::size_t limit) {
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Stepping over the escaped character keeps an escaped quote from ending the string.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        switch (c) {
            case '"': inString = true; break;
            case '[':
            case '{':
                if (++depth > limit) return i;
                break;
            case ']':
            case '}':
                // A stray closer at depth zero would otherwise wrap the unsigned counter.
                if (depth > 0) --depth;
                break;
            default: break;
        }
    }
    return std::nullopt;
}

std::string JsonTooDeepText(std::size_t byte, std::size_t limit) {
    return "nesting deeper than " + std::to_string(limit) + " levels at byte " + std::to_string(byte + 1);
}

}  // namespace engine
