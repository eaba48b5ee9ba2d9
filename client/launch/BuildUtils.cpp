/*
 * Pulls single values out of platform Lua scripts by plain text search, and compares version
 * numbers by their first three fields. A getter builds the script path, loads the file anew, finds
 * the first occurrence of a function name and takes either the quoted text or the "return" line
 * behind it. A missing script or name travels back as an empty optional, so each getter picks its
 * own fallback, while malformed text throws BuildScriptError, which only CheckIsNewVersion catches
 * here. Nothing is kept between calls.
 */
#include "client/launch/BuildUtils.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "client/core/logging/Logger.h"
#include "client/core/utility/GameUtility.h"
#include "engine/base/Debug.h"
#include "engine/base/Exceptions.h"
#include "engine/runtime/Application.h"

namespace qirn {
namespace {

// A fixed list rather than std::isspace, so the result does not depend on the locale and bytes
// above 0x7F, possibly negative as char, need no cast.
bool IsAsciiBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The UTF-8 forms of the non-ASCII white-space characters.
constexpr std::array<std::string_view, 17> kUnicodeSpaces{
    "\xC2\x85",     "\xC2\xA0",     "\xE1\x9A\x80", "\xE2\x80\x80", "\xE2\x80\x81", "\xE2\x80\x82",
    "\xE2\x80\x83", "\xE2\x80\x84", "\xE2\x80\x85", "\xE2\x80\x86", "\xE2\x80\x87", "\xE2\x80\x88",
    "\xE2\x80\x89", "\xE2\x80\x8A", "\xE2\x80\xA8", "\xE2\x80\xA9", "\xE2\x80\xAF"};
constexpr std::array<std::string_view, 2> kMoreSpaces{"\xE2\x81\x9F", "\xE3\x80\x80"};

// Returns the length in bytes of one leading blank: 1 for ASCII, 2 or 3 for the UTF-8 forms, and 0
// when there is none, which ends the loop in Trim. The empty check must come first because front()
// needs a character.
std::size_t SpaceAtStart(std::string_view t) {
    if (t.empty()) return 0;
    if (IsAsciiBlank(t.front())) return 1;
    for (std::string_view s : kUnicodeSpaces)
        if (t.starts_with(s)) return s.size();
    for (std::string_view s : kMoreSpaces)
        if (t.starts_with(s)) return s.size();
    return 0;
}

// Each table entry starts with a UTF-8 lead byte, so in valid UTF-8 a match at the end covers one
// whole character and cannot cut another in half.
std::size_t SpaceAtEnd(std::string_view t) {
    if (t.empty()) return 0;
    if (IsAsciiBlank(t.back())) return 1;
    for (std::string_view s : kUnicodeSpaces)
        if (t.ends_with(s)) return s.size();
    for (std::string_view s : kMoreSpaces)
        if (t.ends_with(s)) return s.size();
    return 0;
}

// Keeps empty fields: "1..2" gives "1", "" and "2", and an empty text gives one empty field. The
// fields are views into text, which must outlive them.
std::vector<std::string_view> SplitDots(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = text.find('.', start);
        if (dot == std::string_view::npos) {
            out.push_back(text.substr(start));
            return out;
        }
        out.push_back(text.substr(start, dot - start));
        start = dot + 1;
    }
}

// The script text, or none when the file is missing or unreadable.
std::optional<std::string> ReadScript(const std::string& path) { return velko::GameUtility::SafeReadAllText(path); }

// Cuts at the line feed only. A carriage return before it stays, and callers that need the exact
// value trim it off.
std::string_view FirstLine(std::string_view t) {
    const std::size_t lf = t.find('\n');
    return lf == std::string_view::npos ? t : t.substr(0, lf);
}

// The text after the first occurrence of `name`, from its first double quote to the end of that line, trimmed,
// without double quotes.
std::string QuotedValue(const std::string& script, const std::string& name, std::size_t at) {
    // The search is not limited to the line of the name, so a quoted value on a later line, such
    // as the function's return line, is found.
    const std::size_t quote = script.find('"', at + name.size());
    if (quote == std::string::npos) throw BuildScriptError("no quoted value after '" + name + "'");
    // Trimming happens before the quotes go, so it removes a trailing carriage return but not
    // blanks inside the quotes: " a " keeps both of its spaces. Anything else after the closing
    // quote on that line stays in the value.
    std::string value(BuildUtils::Trim(FirstLine(std::string_view(script).substr(quote))));
    std::erase(value, '"');
    return value;
}

// The line from the first "return" after `name` on.
std::string_view ReturnLine(const std::string& script, const std::string& name, std::size_t at) {
    const std::size_t ret = script.find("return", at + name.size());
    if (ret == std::string::npos) throw BuildScriptError("no 'return' after '" + name + "'");
    return FirstLine(std::string_view(script).substr(ret));
}

// Quoted value of `name` in the script at `path`; none when the script lacks the name (or is missing).
std::optional<std::string> ReadQuoted(const std::string& path, const std::string& name) {
    const std::optional<std::string> script = ReadScript(path);
    // An empty name would match at position 0 and pick up the first quoted text of the script, so
    // it counts as not found.
    if (!script || name.empty()) return std::nullopt;
    const std::size_t at = script->find(name);
    if (at == std::string::npos) return std::nullopt;
    return QuotedValue(*script, name, at);
}

// False for a missing script or name, but a name with no "return" behind it throws from
// ReturnLine. Only the line of that "return" is searched, and the word "true" anywhere on it is
// enough.
bool ReadBool(const std::string& path, const std::string& name) {
    const std::optional<std::string> script = ReadScript(path);
    if (!script) return false;
    const std::size_t at = script->find(name);
    if (at == std::string::npos) return false;
    return ReturnLine(*script, name, at).find("true") != std::string_view::npos;
}

}  // namespace

// Strips one blank per round, so mixed runs of ASCII and Unicode blanks go as well, and a text of
// blanks only becomes empty. The result is a view into the caller's text and must not outlive it.
std::string_view BuildUtils::Trim(std::string_view text) {
    while (const std::size_t n = SpaceAtStart(text)) text.remove_prefix(n);
    while (const std::size_t n = SpaceAtEnd(text)) text.remove_suffix(n);
    return text;
}

int BuildUtils::ParseInt32(std::string_view text) {
    std::string_view t = text;
    while (!t.empty() && IsAsciiBlank(t.front())) t.remove_prefix(1);
    while (!t.empty() && IsAsciiBlank(t.back())) t.remove_suffix(1);
    bool negative = false;
    // Takes at most one sign. In "--5" the second dash then fails the digit check.
    if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
        negative = t.front() == '-';
        t.remove_prefix(1);
    }
    // Catches an empty text, blanks alone and a sign with no digits.
    if (t.empty()) throw BuildScriptError("'" + std::string(text) + "' is not a number");
    std::int64_t value = 0;
    for (const char c : t) {
        if (c < '0' || c > '9') throw BuildScriptError("'" + std::string(text) + "' is not a number");
        value = value * 10 + (c - '0');
        // Stopping here keeps the 64-bit value from overflowing on long input; the range check
        // below then throws. 2147483648 itself must pass, since it is valid with a minus sign.
        if (value > std::int64_t{2147483648}) break;
    }
    if (negative) value = -value;
    // "-2147483648" is accepted, while "2147483648" without the sign is one too large and throws.
    if (value < INT32_MIN || value > INT32_MAX) {
        throw BuildScriptError("'" + std::string(text) + "' is outside the 32-bit range");
    }
    return static_cast<int>(value);
}

bool BuildUtils::CheckIsNewVersion(std::string_view sourceVersion, std::string_view targetVersion) {
    const std::vector<std::string_view> source = SplitDots(sourceVersion);
    const std::vector<std::string_view> target = SplitDots(targetVersion);
    if (source.size() < 3 || target.size() < 3) return false;
    // The source fields go to places 0 to 2 and the target fields to 3 to 5, so i and i + 3 are
    // the same field of both.
    std::array<int, 6> v{};
    try {
        // Every field is read before anything is compared, so a bad field is always reported.
        for (std::size_t i = 0; i < 3; ++i) {
            v[i] = ParseInt32(source[i]);
            v[i + 3] = ParseInt32(target[i]);
        }
    } catch (const BuildScriptError& e) {
        velko::Logger::LogError("parse version error. clientversion: {0} serverversion: {1}\n {2}\n{3}",
                                std::string(sourceVersion), std::string(targetVersion), std::string(e.what()),
                                engine::CaptureStackTrace());
        return false;
    }
    for (std::size_t i = 0; i < 3; ++i) {
        // The first field that differs decides. For "1.9.9" and "1.10.0" the majors are equal and
        // 10 > 9 gives true; the last fields are not compared.
        if (v[i + 3] != v[i]) return v[i + 3] > v[i];
    }
    return false;
}

std::string BuildUtils::PlatformScriptPath(const std::string& platformName) {
    // Plain concatenation: the path appears in log lines as written.
    return engine::Application::DataPath() + "/LuaScripts/GameLogic/SDK/impl/" + platformName + "Platform.lua";
}

std::string BuildUtils::PlatformBaseScriptPath() {
    return engine::Application::DataPath() + "/LuaScripts/GameLogic/SDK/PlatformBase.lua";
}

// The log line appears only when the script or the name is missing. A quoted but empty name is
// returned as "" without it.
std::string BuildUtils::GetProductName(const std::string& platformName) {
    const std::string path = PlatformScriptPath(platformName);
    if (auto v = ReadQuoted(path, "GetProductName")) return *v;
    engine::Debug::Log("需要在" + path + "中实现GetProductName方法");
    return "";
}

std::string BuildUtils::GetPackageName(const std::string& platformName) {
    const std::string path = PlatformScriptPath(platformName);
    if (auto v = ReadQuoted(path, "GetPackageName")) return *v;
    engine::Debug::Log("需要在" + path + "中实现GetPackageName方法");
    return "";
}

std::string BuildUtils::GetResourceFolderName(const std::string& platformName) {
    const auto v = ReadQuoted(PlatformScriptPath(platformName), "GetResourceFolderName");
    // An empty quoted value counts as missing, so the folder falls back to the platform's own name
    // in both cases.
    return v && !v->empty() ? *v : platformName;
}

std::string BuildUtils::GetLoginBackground(const std::string& platformName) {
    return ReadQuoted(PlatformScriptPath(platformName), "GetLoginBackground").value_or("");
}

std::string BuildUtils::GetPackageRegion(const std::string& platformName) {
    const auto v = ReadQuoted(PlatformScriptPath(platformName), "GetPackageRegion");
    return v && !v->empty() ? *v : "china";
}

std::string BuildUtils::GetStrartupUrl(const std::string& platformName, const std::string& luaFunctionName) {
    const std::string path = PlatformScriptPath(platformName);
    const auto v = ReadQuoted(path, luaFunctionName);
    // The base script is asked only when the platform script lacks the name. A name that is there
    // with an empty value is logged and returned as "", without that second lookup.
    if (!v) return GetDefaultStrartupUrl(luaFunctionName);
    if (v->empty()) engine::Debug::Log(path + " , Lua scripts error, donot find function :" + luaFunctionName);
    return *v;
}

std::string BuildUtils::GetDefaultStrartupUrl(const std::string& luaFunctionName) {
    const std::string path = PlatformBaseScriptPath();
    const auto v = ReadQuoted(path, luaFunctionName);
    // Last step of the lookup started by GetStrartupUrl: a name missing here gives "" with no log
    // line.
    if (!v) return "";
    if (v->empty()) engine::Debug::Log(path + " ,Lua scripts error, donot find function :" + luaFunctionName);
    return *v;
}

bool BuildUtils::IsGooglePlay(const std::string& platformName) {
    return ReadBool(PlatformScriptPath(platformName), "IsGooglePlay");
}

bool BuildUtils::IsFullPackage(const std::string& platformName) {
    return ReadBool(PlatformScriptPath(platformName), "IsFullPackage");
}

int BuildUtils::GetCodeObfuscatorType(const std::string& platformName) {
    const std::string name = "GetCodeObfuscatorType";
    const std::optional<std::string> script = ReadScript(PlatformScriptPath(platformName));
    if (!script) return 0;
    const std::size_t at = script->find(name);
    if (at == std::string::npos) return 0;
    std::string line(ReturnLine(*script, name, at));
    // Removes every "return" on the line, six characters each, so "return 2" leaves " 2", which
    // trims and parses to 2.
    for (std::size_t p; (p = line.find("return")) != std::string::npos;) line.erase(p, 6);
    const std::string_view value = Trim(line);
    // A bare "return" gives 0. Anything left besides a decimal number, such as the semicolon in
    // "2;", makes ParseInt32 throw.
    return value.empty() ? 0 : ParseInt32(value);
}

}  // namespace qirn
