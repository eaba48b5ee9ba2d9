#include "client/core/utility/StringHelper.h"

#include <stdexcept>

#include "engine/base/Debug.h"
#include "engine/base/Format.h"
#include "engine/base/Utf.h"

namespace {

// Strands may hold half of a surrogate pair, so the conversions here keep a lone surrogate as its own 3-byte
// sequence instead of replacing it; everything else converts as usual.
std::string UnitsToUtf8(std::u16string_view units) {
    std::string out;
    out.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t u = units[i];
        if (u < 0x80) {
            out += static_cast<char>(u);
        } else if (engine::IsHighSurrogate(u) && i + 1 < units.size() && engine::IsLowSurrogate(units[i + 1])) {
            engine::AppendUtf8(out, engine::CombineSurrogates(u, units[i + 1]));
            ++i;
        } else if (engine::IsSurrogate(u)) {
            out += static_cast<char>(0xE0 | (u >> 12));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            engine::AppendUtf8(out, u);
        }
    }
    return out;
}

std::u16string Utf8ToUnits(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto b0 = static_cast<unsigned char>(text[pos]);
        if (b0 < 0x80) {
            out += static_cast<char16_t>(b0);
            ++pos;
            continue;
        }
        // ED A0..BF xx: a lone surrogate as UnitsToUtf8 writes it.
        if (b0 == 0xED && pos + 2 < text.size()) {
            const auto b1 = static_cast<unsigned char>(text[pos + 1]);
            const auto b2 = static_cast<unsigned char>(text[pos + 2]);
            if (b1 >= 0xA0 && b1 <= 0xBF && (b2 & 0xC0) == 0x80) {
                out += static_cast<char16_t>(0xD000 | ((b1 & 0x3F) << 6) | (b2 & 0x3F));
                pos += 3;
                continue;
            }
        }
        engine::AppendUtf16(out, engine::NextCodePoint(text, pos));
    }
    return out;
}

void RequireStrands(int splitCount) {
    if (splitCount < 1) {
        throw std::invalid_argument("StringHelper: splitCount must be at least 1, got " + std::to_string(splitCount));
    }
}

// Length of strand j when L units are dealt into n strands.
std::size_t StrandLength(std::size_t length, std::size_t n, std::size_t j) {
    return length / n + (j < length % n ? 1 : 0);
}

void LogDecodeFailure(std::size_t length, int splitCount, int startPos) {
    engine::Debug::LogError(
        engine::Format("DecodeString failed: length {0}, splitCount {1}, startPos {2}", length, splitCount, startPos));
}

bool IsAscii(std::string_view text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

// The strands concatenated, without building them: strand j is the rotated units j, j+n, j+2n, ...
// Needs 0 <= s <= L.
template <class C>
std::basic_string<C> EncodeJoined(std::basic_string_view<C> in, std::size_t n, std::size_t s) {
    const std::size_t length = in.size();
    std::basic_string<C> out;
    out.reserve(length);
    for (std::size_t j = 0; j < n; ++j) {
        for (std::size_t i = j; i < length; i += n) {
            std::size_t at = s + i;
            if (at >= length) at -= length;
            out += in[at];
        }
    }
    return out;
}

// The inverse of EncodeJoined for the same n and s (0 <= s <= L).
template <class C>
std::basic_string<C> DecodeJoined(std::basic_string_view<C> in, std::size_t n, std::size_t s) {
    const std::size_t length = in.size();
    std::basic_string<C> out(length, C{});
    std::size_t k = 0;
    for (std::size_t j = 0; j < n; ++j) {
        for (std::size_t i = j; i < length; i += n) {
            std::size_t at = s + i;
            if (at >= length) at -= length;
            out[at] = in[k++];
        }
    }
    return out;
}

template <class C>
std::vector<std::basic_string<C>> EncodeStrands(std::basic_string_view<C> in, std::size_t n, std::size_t s) {
    const std::size_t length = in.size();
    std::vector<std::basic_string<C>> strands(n);
    for (std::size_t j = 0; j < n; ++j) {
        strands[j].reserve(StrandLength(length, n, j));
        for (std::size_t i = j; i < length; i += n) {
            std::size_t at = s + i;
            if (at >= length) at -= length;
            strands[j] += in[at];
        }
    }
    return strands;
}

// Whether strands of these lengths can come from encoding with n strands and start position s.
template <class S>
bool StrandsFit(std::span<const S> strands, int splitCount, int startPos, std::size_t& length) {
    length = 0;
    for (const auto& strand : strands) length += strand.size();
    const auto n = static_cast<std::size_t>(splitCount);
    bool fits = strands.size() == n && startPos >= 0 && static_cast<std::size_t>(startPos) <= length;
    for (std::size_t j = 0; fits && j < n; ++j) fits = strands[j].size() == StrandLength(length, n, j);
    return fits;
}

template <class S>
auto JoinStrands(std::span<const S> strands) {
    S all;
    for (const auto& strand : strands) all += strand;
    return all;
}

bool StartFits(std::size_t length, int startPos) {
    return startPos >= 0 && static_cast<std::size_t>(startPos) <= length;
}

void LogTooShortForStart(std::string_view input, int startPos) {
    engine::Debug::LogError("Input string is too short: " + std::string(input) + ", but want starts at " +
                            std::to_string(startPos));
}

}  // namespace

std::optional<std::vector<std::u16string>> StringHelper::EncodeUnits(std::u16string_view input, int splitCount,
                                                                     int startPos) {
    RequireStrands(splitCount);
    if (!StartFits(input.size(), startPos)) {
        LogTooShortForStart(UnitsToUtf8(input), startPos);
        return std::nullopt;
    }
    return EncodeStrands(input, static_cast<std::size_t>(splitCount), static_cast<std::size_t>(startPos));
}

std::optional<std::u16string> StringHelper::DecodeUnits(std::span<const std::u16string> strands, int splitCount,
                                                        int startPos) {
    RequireStrands(splitCount);
    std::size_t length = 0;
    if (!StrandsFit(strands, splitCount, startPos, length)) {
        LogDecodeFailure(length, splitCount, startPos);
        return std::nullopt;
    }
    return DecodeJoined(std::u16string_view(JoinStrands(strands)), static_cast<std::size_t>(splitCount),
                        static_cast<std::size_t>(startPos));
}

std::optional<std::vector<std::string>> StringHelper::EncodeStringToArray(std::string_view input, int splitCount,
                                                                          int startPos) {
    RequireStrands(splitCount);
    if (IsAscii(input)) {  // one byte per code unit
        if (!StartFits(input.size(), startPos)) {
            LogTooShortForStart(input, startPos);
            return std::nullopt;
        }
        return EncodeStrands(input, static_cast<std::size_t>(splitCount), static_cast<std::size_t>(startPos));
    }
    const auto strands = EncodeUnits(Utf8ToUnits(input), splitCount, startPos);
    if (!strands) return std::nullopt;
    std::vector<std::string> out;
    out.reserve(strands->size());
    for (const auto& s : *strands) out.push_back(UnitsToUtf8(s));
    return out;
}

std::string StringHelper::EncodeString(std::string_view input, int splitCount, int startPos) {
    RequireStrands(splitCount);
    const bool ascii = IsAscii(input);
    const std::u16string units = ascii ? std::u16string() : Utf8ToUnits(input);
    const std::size_t length = ascii ? input.size() : units.size();
    if (static_cast<std::size_t>(splitCount) >= length) {
        engine::Debug::LogError("Input string is too short, " + std::string(input));
        return {};
    }
    if (!StartFits(length, startPos)) {
        LogTooShortForStart(input, startPos);
        return {};
    }
    const auto n = static_cast<std::size_t>(splitCount);
    const auto s = static_cast<std::size_t>(startPos);
    return ascii ? EncodeJoined(input, n, s) : UnitsToUtf8(EncodeJoined(std::u16string_view(units), n, s));
}

std::string StringHelper::DecodeString(const std::vector<std::string>& inputArray, int splitCount, int startPos) {
    RequireStrands(splitCount);
    bool ascii = true;
    for (const auto& s : inputArray) ascii = ascii && IsAscii(s);
    if (ascii) {
        std::size_t length = 0;
        const std::span<const std::string> strands(inputArray);
        if (!StrandsFit(strands, splitCount, startPos, length)) {
            LogDecodeFailure(length, splitCount, startPos);
            return {};
        }
        return DecodeJoined(std::string_view(JoinStrands(strands)), static_cast<std::size_t>(splitCount),
                            static_cast<std::size_t>(startPos));
    }
    std::vector<std::u16string> strands;
    strands.reserve(inputArray.size());
    for (const auto& s : inputArray) strands.push_back(Utf8ToUnits(s));
    const auto text = DecodeUnits(strands, splitCount, startPos);
    return text ? UnitsToUtf8(*text) : std::string();
}

std::string StringHelper::DecodeString(std::string_view input, int splitCount, int startPos) {
    RequireStrands(splitCount);
    const bool ascii = IsAscii(input);
    const std::u16string units = ascii ? std::u16string() : Utf8ToUnits(input);
    const std::size_t length = ascii ? input.size() : units.size();
    // Cut into the strand lengths that encoding produced, so only the start position can be wrong.
    if (!StartFits(length, startPos)) {
        LogDecodeFailure(length, splitCount, startPos);
        return {};
    }
    const auto n = static_cast<std::size_t>(splitCount);
    const auto s = static_cast<std::size_t>(startPos);
    return ascii ? DecodeJoined(input, n, s) : UnitsToUtf8(DecodeJoined(std::u16string_view(units), n, s));
}
