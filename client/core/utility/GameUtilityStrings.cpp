// String measures and the regular-expression test.

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <limits>
#include <memory>
#include <stdexcept>
#include <string>

#include "client/core/utility/GameUtility.h"
#include "engine/base/Utf.h"

namespace velko {

namespace {

// Deep backtracking on long inputs ends in an error rather than a hang.
constexpr std::uint32_t kMatchLimit = 10'000'000;

std::string Pcre2Message(int code) {
    PCRE2_UCHAR buffer[256];
    const int n = pcre2_get_error_message(code, buffer, sizeof buffer);
    if (n < 0) return "regular expression error " + std::to_string(code);
    return std::string(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(n));
}

struct CodeFree {
    void operator()(pcre2_code* c) const { pcre2_code_free(c); }
};
struct ContextFree {
    void operator()(pcre2_compile_context* c) const { pcre2_compile_context_free(c); }
};
struct MatchContextFree {
    void operator()(pcre2_match_context* c) const { pcre2_match_context_free(c); }
};
struct MatchDataFree {
    void operator()(pcre2_match_data* d) const { pcre2_match_data_free(d); }
};

int ToInt(std::size_t n) {
    if (n > static_cast<std::size_t>(std::numeric_limits<int>::max())) throw std::length_error("text too long");
    return static_cast<int>(n);
}

}  // namespace

int GameUtility::GetStringLength(std::string_view str) { return ToInt(engine::Utf16Length(str)); }

int GameUtility::GetNameLength(std::string_view temp) {
    std::size_t n = 0;
    std::size_t pos = 0;
    while (pos < temp.size()) {
        const char32_t c = engine::NextCodePoint(temp, pos);
        n += c < 0x80 ? 1 : c < 0x10000 ? 2 : 4;  // a pair's two units count 2 each
    }
    return ToInt(n);
}

bool GameUtility::RegulateTest(std::string_view str, std::string_view pattern, bool ingoreCase) {
    std::unique_ptr<pcre2_compile_context, ContextFree> context(pcre2_compile_context_create(nullptr));
    if (!context) throw std::bad_alloc();
    // \uHHHH in patterns, as the scripts write character ranges.
    pcre2_set_compile_extra_options(context.get(), PCRE2_EXTRA_ALT_BSUX);
    std::uint32_t options = PCRE2_UTF | PCRE2_UCP | PCRE2_ALT_BSUX | PCRE2_MATCH_INVALID_UTF;
    if (ingoreCase) options |= PCRE2_CASELESS;
    int error = 0;
    PCRE2_SIZE offset = 0;
    std::unique_ptr<pcre2_code, CodeFree> code(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()),
                                                             pattern.size(), options, &error, &offset, context.get()));
    if (!code)
        throw std::invalid_argument(Pcre2Message(error) + " at offset " + std::to_string(offset) + " of pattern \"" +
                                    std::string(pattern) + "\"");
    std::unique_ptr<pcre2_match_context, MatchContextFree> matchContext(pcre2_match_context_create(nullptr));
    std::unique_ptr<pcre2_match_data, MatchDataFree> data(pcre2_match_data_create_from_pattern(code.get(), nullptr));
    if (!matchContext || !data) throw std::bad_alloc();
    pcre2_set_match_limit(matchContext.get(), kMatchLimit);
    const int rc = pcre2_match(code.get(), reinterpret_cast<PCRE2_SPTR>(str.data()), str.size(), 0, 0, data.get(),
                               matchContext.get());
    if (rc >= 0) return true;
    if (rc == PCRE2_ERROR_NOMATCH) return false;
    throw std::invalid_argument(Pcre2Message(rc) + " matching pattern \"" + std::string(pattern) + "\"");
}

}  // namespace velko
