#pragma once
// The nesting bound of every reader of outside JSON. Deeper input is refused before it is parsed, so nothing that
// walks a parsed value (the parser, conversions, logging, destruction) recurses deeper than this.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

inline constexpr std::size_t kMaxJsonDepth = 512;

// The byte offset of the first '[' or '{' that opens a level deeper than `limit`, or none. Text inside strings is
// skipped; the text need not be valid JSON (the parser judges that).
std::optional<std::size_t> FindJsonTooDeep(std::string_view text, std::size_t limit = kMaxJsonDepth);

// The reader's error text for such an input: "nesting deeper than 512 levels at byte N".
std::string JsonTooDeepText(std::size_t byte, std::size_t limit = kMaxJsonDepth);

}  // namespace engine
