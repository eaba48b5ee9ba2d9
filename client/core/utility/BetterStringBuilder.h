#pragma once
// A text builder with a cache of built strings. SaveToBuffer keeps a string in the builder's own list and, for
// the buffer types GlobalOnly and Both, also in one list shared by all builders (each list holds at most
// MaxBuffered); TryGetFromBuffer finds a kept string equal to the builder's text, so callers reuse one instead of
// building another. Cleanup empties the shared list. Positions and lengths are in bytes of the UTF-8 text; a
// range outside the text throws std::out_of_range. A builder is single-threaded; the shared list is locked.

#include <concepts>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/base/Format.h"

namespace CustomDataStruct {

enum class BetterStringBuilderBufferType : int { None = 0, GlobalOnly = 1, LocalOnly = 2, Both = 3 };

class BetterStringBuilder {
public:
    static constexpr std::size_t MaxBuffered = 1000;
    using Cached = std::shared_ptr<const std::string>;

    explicit BetterStringBuilder(BetterStringBuilderBufferType bufferType = BetterStringBuilderBufferType::None,
                                 std::size_t capacity = 16);

    BetterStringBuilderBufferType BufferType() const { return m_bufferType; }
    int Length() const { return static_cast<int>(m_text.size()); }
    const std::string& ToString() const { return m_text; }

    BetterStringBuilder& Append(std::string_view text);
    BetterStringBuilder& Append(char c);
    // Numbers and booleans as "{0}" prints them (5.0 -> "5", true -> "True").
    template <class T>
        requires(std::is_arithmetic_v<T> && !std::is_same_v<T, char>)
    BetterStringBuilder& Append(T value) {
        return Append(std::string_view(engine::ToText(engine::FormatValue(value))));
    }
    BetterStringBuilder& AppendLine(std::string_view text = {});
    template <class... Args>
    BetterStringBuilder& AppendFormat(std::string_view format, const Args&... args) {
        return Append(std::string_view(engine::Format(format, args...)));
    }
    BetterStringBuilder& Insert(int index, std::string_view text);
    // Every occurrence; an empty oldValue throws std::invalid_argument.
    BetterStringBuilder& Replace(std::string_view oldValue, std::string_view newValue);
    BetterStringBuilder& Remove(int startIndex, int length);
    // ASCII letters only: no locale.
    BetterStringBuilder& ToUpper();
    BetterStringBuilder& ToLower();
    BetterStringBuilder& Clear();

    bool Equals(std::string_view other) const { return m_text == other; }
    // Ordinal comparison: negative, zero or positive.
    int CompareTo(std::string_view other) const;

    void SaveToBuffer(std::string text);
    // A kept string equal to the text (own list first, then the shared one for GlobalOnly and Both), or null.
    Cached TryGetFromBuffer() const;
    std::size_t LocalBufferCount() const { return m_local.size(); }

    static void Cleanup();
    static std::size_t GlobalBufferCount();

private:
    bool UsesGlobal() const {
        return m_bufferType == BetterStringBuilderBufferType::GlobalOnly ||
               m_bufferType == BetterStringBuilderBufferType::Both;
    }

    BetterStringBuilderBufferType m_bufferType;
    std::string m_text;
    std::vector<Cached> m_local;
};

}  // namespace CustomDataStruct
