#pragma once
// The startup reply's parameters and the values the launcher adds, kept for the whole process so the scripts can
// read them. Later replies add to it and replace values; nothing empties it. The scripts may replace the whole
// table, also by nothing, after which GetParam answers "" (and the next write starts a new table).
//
//   qirn::StartupParam::CacheParams(reply["data"]);
//   qirn::StartupParam::GetParam("lua_ab_url");      // a value's text: "True"/"False", integers in decimal
//
// Main thread only.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace qirn {

class StartupParam {
public:
    using Table = std::map<std::string, nlohmann::json, std::less<>>;

    StartupParam() = delete;

    static inline std::optional<Table> paramCaches = Table{};

    // Copies every member of a JSON object, replacing values of keys already there; anything else is ignored.
    static void CacheParams(const nlohmann::json& dic);
    static void CacheParams(const Table& dic);
    // The value's text when present, not null and not empty; else "".
    static std::string GetParam(std::string_view k);
    static void RemoveParam(std::string_view k);
    static void AddParam(const std::string& k, const std::string& v);

    // ---- native only ----
    // An empty table again (a fresh process, and tests).
    static void Reset() { paramCaches = Table{}; }
};

}  // namespace qirn
