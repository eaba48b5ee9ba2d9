#include "engine/runtime/Settings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/base/JsonDepth.h"
#include "engine/base/SafeFile.h"
#include "engine/base/Debug.h"

namespace engine {

using Json = nlohmann::json;

struct Settings::Data {
    std::map<std::string, Json, std::less<>> values;  // dotted key -> leaf value
};

namespace {

enum class Kind { Int, OptionalInt, Number, String, StringList, NumberList };

const char* KindText(Kind kind) {
    switch (kind) {
        case Kind::Int:
        case Kind::OptionalInt: return "an integer";
        case Kind::Number: return "a number";
        case Kind::String: return "a string";
        case Kind::StringList: return "a list of strings";
        case Kind::NumberList: return "a list of numbers";
    }
    return "?";
}

constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kInt64Min = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();

struct Rule {
    std::string_view key;
    Kind kind;
    std::int64_t intDefault = 0;
    double numberDefault = 0.0;
    std::string_view stringDefault = {};
    std::int64_t min = kInt32Min;  // integer range; for numbers, min only
    std::int64_t max = kInt32Max;
    std::size_t listSize = 0;  // exact list length
    bool required = false;     // for regular packages
};

// libsodium's interactive limits for Argon2id, the password-hashing default cost.
constexpr std::int64_t kPwhashOpsLimitInteractive = 2;
constexpr std::int64_t kPwhashMemLimitInteractive = 67108864;

const std::array kRules = {
    Rule{.key = "screen.width", .kind = Kind::Int, .intDefault = 1280, .min = 1},
    Rule{.key = "screen.height", .kind = Kind::Int, .intDefault = 720, .min = 1},
    Rule{.key = "screen.safeArea", .kind = Kind::NumberList, .listSize = 4},
    Rule{.key = "targetFrameRate", .kind = Kind::Int, .intDefault = 30, .min = -1, .max = 1000},
    Rule{.key = "timeScale", .kind = Kind::Number, .numberDefault = 1.0, .min = 0},
    Rule{.key = "device.model", .kind = Kind::String, .stringDefault = "headless"},
    Rule{.key = "device.uniqueIdentifier", .kind = Kind::String},
    Rule{.key = "platform", .kind = Kind::String, .stringDefault = "Android"},
    Rule{.key = "random.seed", .kind = Kind::OptionalInt, .min = kInt64Min, .max = kInt64Max},
    Rule{.key = "startup.urls", .kind = Kind::StringList, .listSize = 3, .required = true},
    Rule{.key = "startup.publisherUrl", .kind = Kind::String},
    Rule{.key = "startup.apiKey", .kind = Kind::String, .required = true},
    Rule{.key = "reportServer", .kind = Kind::String},
    Rule{.key = "codec.startupSplitCount", .kind = Kind::Int, .intDefault = 3, .min = 1},
    Rule{.key = "codec.startupSplitStartPos", .kind = Kind::Int, .intDefault = 2, .min = 0},
    Rule{.key = "codec.abNameMapSplitCount", .kind = Kind::Int, .intDefault = 4, .min = 1},
    Rule{.key = "codec.abNameMapSplitStartPos", .kind = Kind::Int, .intDefault = 1, .min = 0},
    Rule{.key = "wujiangPingjiaUrl", .kind = Kind::String},
    Rule{.key = "review.defaultAccount", .kind = Kind::String},
    Rule{.key = "review.defaultPassword", .kind = Kind::String},
    Rule{.key = "review.pwhashOpsLimit", .kind = Kind::Int, .intDefault = kPwhashOpsLimitInteractive, .min = 1},
    Rule{.key = "review.pwhashMemLimit", .kind = Kind::Int, .intDefault = kPwhashMemLimitInteractive, .min = 8192,
         .max = kInt64Max},
    Rule{.key = "android.subPackageName", .kind = Kind::String},
    Rule{.key = "android.deviceId", .kind = Kind::String},
    Rule{.key = "http.caFile", .kind = Kind::String},
    Rule{.key = "luaPublicKey", .kind = Kind::String},
    Rule{.key = "physics.gravity", .kind = Kind::NumberList, .listSize = 3},
};

const Rule* FindRule(std::string_view key) {
    for (const Rule& rule : kRules) {
        if (rule.key == key) return &rule;
    }
    return nullptr;
}

std::string Quote(std::string_view text) { return "'" + std::string(text) + "'"; }

[[noreturn]] void Fail(std::string_view source, const std::string& what) {
    throw SettingsError("settings file " + Quote(source) + ": " + what);
}

// An integer value, also from an integral floating-point number; none for anything else.
std::optional<std::int64_t> AsInt(const Json& v) {
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(kInt64Max)) return std::nullopt;
        return static_cast<std::int64_t>(u);
    }
    if (v.is_number_integer()) return v.get<std::int64_t>();
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // 2^63 itself is out of range; every double below it converts exactly.
        if (!std::isfinite(d) || std::trunc(d) != d || d < -9223372036854775808.0 || d >= 9223372036854775808.0) {
            return std::nullopt;
        }
        return static_cast<std::int64_t>(d);
    }
    return std::nullopt;
}

void Flatten(const Json& object, const std::string& prefix, Settings::Data& out, std::string_view source,
             int depth = 0) {
    if (depth > 16) Fail(source, "objects are nested too deeply under " + Quote(prefix));
    for (const auto& [name, value] : object.items()) {
        const std::string key = prefix.empty() ? name : prefix + "." + name;
        if (value.is_object() && FindRule(key) == nullptr) {
            Flatten(value, key, out, source, depth + 1);
            continue;
        }
        if (!out.values.emplace(key, value).second) Fail(source, "key " + Quote(key) + " is given twice");
    }
}

void CheckRule(const Rule& rule, const Json& v, std::string_view source) {
    const std::string name = "key " + Quote(rule.key);
    const auto wrongType = [&] { Fail(source, name + " must be " + KindText(rule.kind)); };
    switch (rule.kind) {
        case Kind::Int:
        case Kind::OptionalInt: {
            const auto i = AsInt(v);
            if (!i) wrongType();
            if (*i < rule.min || *i > rule.max) {
                Fail(source, name + " must be between " + std::to_string(rule.min) + " and " + std::to_string(rule.max));
            }
            break;
        }
        case Kind::Number:
            if (!v.is_number()) wrongType();
            if (v.get<double>() < static_cast<double>(rule.min)) {
                Fail(source, name + " must be at least " + std::to_string(rule.min));
            }
            break;
        case Kind::String:
            if (!v.is_string()) wrongType();
            break;
        case Kind::StringList:
        case Kind::NumberList: {
            if (!v.is_array()) wrongType();
            for (const Json& item : v) {
                if (rule.kind == Kind::StringList ? !item.is_string() : !item.is_number()) wrongType();
            }
            if (rule.listSize != 0 && v.size() != rule.listSize) {
                Fail(source, name + " must have " + std::to_string(rule.listSize) + " items");
            }
            break;
        }
    }
}

// Value rules beyond the type.
void CheckValues(const Settings::Data& data, std::string_view source) {
    if (auto it = data.values.find("startup.apiKey"); it != data.values.end()) {
        // An empty key reads as not given: test packages may leave it blank.
        const auto& key = it->second.get_ref<const std::string&>();
        const bool printable = std::all_of(key.begin(), key.end(), [](char c) { return c >= 0x20 && c <= 0x7e; });
        if (!key.empty() && (key.size() != 22 || !printable)) {
            Fail(source, "key 'startup.apiKey' must be 22 printable ASCII characters");
        }
    }
    if (auto it = data.values.find("platform"); it != data.values.end()) {
        const auto& p = it->second.get_ref<const std::string&>();
        if (p != "Android" && p != "iPhone" && p != "Linux") {
            Fail(source, "key 'platform' must be one of Android, iPhone, Linux");
        }
    }
    // Layer names: "layers": {"8": "Ground"} names layer 8 (an empty name leaves it unnamed).
    constexpr std::string_view layerPrefix = "layers.";
    for (auto it = data.values.lower_bound(layerPrefix);
         it != data.values.end() && it->first.compare(0, layerPrefix.size(), layerPrefix) == 0; ++it) {
        const std::string index = it->first.substr(layerPrefix.size());
        const bool digits = !index.empty() && index.size() <= 2 &&
                            std::all_of(index.begin(), index.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (!digits || std::stoi(index) > 31) Fail(source, "key " + Quote(it->first) + " must name a layer 0 to 31");
        if (!it->second.is_string()) Fail(source, "key " + Quote(it->first) + " must be a string");
    }
    if (auto it = data.values.find("screen.safeArea"); it != data.values.end()) {
        const Json& r = it->second;
        if (r[2].get<double>() < 0 || r[3].get<double>() < 0) {
            Fail(source, "key 'screen.safeArea' must have a width and height of at least 0");
        }
    }
}

// Line and column of a byte offset, for parse errors (the offending text itself may be a secret).
std::string Position(std::string_view text, std::size_t byte) {
    byte = std::min(byte, text.size());
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i + 1 < byte; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The dotted key whose value the parser could not hold (a number beyond a double), found by a second pass that
// follows the keys; only an error takes this path.
std::string KeyOfUnreadableNumber(std::string_view json) {
    struct KeyTracker : nlohmann::json_sax<Json> {
        std::vector<std::string> path{""};  // one entry per open container: its current key
        std::string found;
        bool null() override { return true; }
        bool boolean(bool) override { return true; }
        bool number_integer(number_integer_t) override { return true; }
        bool number_unsigned(number_unsigned_t) override { return true; }
        bool number_float(number_float_t, const string_t&) override { return true; }
        bool string(string_t&) override { return true; }
        bool binary(binary_t&) override { return true; }
        bool start_object(std::size_t) override { return Open(); }
        bool key(string_t& k) override {
            path.back() = k;
            return true;
        }
        bool end_object() override { return Close(); }
        bool start_array(std::size_t) override { return Open(); }
        bool end_array() override { return Close(); }
        bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
            for (std::size_t i = 1; i < path.size(); ++i) {
                if (path[i].empty()) continue;
                if (!found.empty()) found += '.';
                found += path[i];
            }
            return false;
        }
        bool Open() {
            path.emplace_back();
            return true;
        }
        bool Close() {
            path.pop_back();
            return true;
        }
    } tracker;
    Json::sax_parse(json.begin(), json.end(), &tracker);
    return tracker.found;
}

const Json* Find(const Settings::Data& data, std::string_view key) {
    auto it = data.values.find(key);
    return it == data.values.end() ? nullptr : &it->second;
}

const Rule& RequireRule(std::string_view key, std::initializer_list<Kind> kinds) {
    const Rule* rule = FindRule(key);
    if (!rule) throw std::logic_error("unknown settings key " + Quote(key));
    if (std::find(kinds.begin(), kinds.end(), rule->kind) == kinds.end()) {
        throw std::logic_error("settings key " + Quote(key) + " is " + KindText(rule->kind));
    }
    return *rule;
}

}  // namespace

Settings::Settings() : m_data(std::make_shared<Data>()), m_source("defaults") {}

Settings::Settings(std::shared_ptr<const Data> data, std::string source)
    : m_data(std::move(data)), m_source(std::move(source)) {}

Settings Settings::Load(const std::filesystem::path& file, PackageKind kind) {
    const std::string source = file.string();
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) Fail(source, "is a folder, not a file");
    std::string error;
    const std::optional<std::vector<std::uint8_t>> bytes = ReadWholeFile(file, error);
    if (!bytes) {
        const std::error_code why(errno, std::generic_category());
        Fail(source, "cannot be read (" + why.message() + ")");
    }
    return Parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), source, kind);
}

Settings Settings::Parse(std::string_view json, std::string_view sourceName, PackageKind kind) {
    if (const auto deep = FindJsonTooDeep(json)) {
        Fail(sourceName, "invalid JSON at " + Position(json, *deep + 1) + ": nesting deeper than " +
                             std::to_string(kMaxJsonDepth) + " levels");
    }
    Json root;
    try {
        root = Json::parse(json.begin(), json.end());
    } catch (const Json::parse_error& e) {
        Fail(sourceName, "invalid JSON at " + Position(json, e.byte));
    } catch (const Json::out_of_range&) {
        Fail(sourceName, "key " + Quote(KeyOfUnreadableNumber(json)) + " holds a number beyond the range of a double");
    }
    if (!root.is_object()) Fail(sourceName, "the top level must be a JSON object");

    auto data = std::make_shared<Data>();
    Flatten(root, "", *data, sourceName);
    for (const Rule& rule : kRules) {
        if (auto it = data->values.find(rule.key); it != data->values.end()) CheckRule(rule, it->second, sourceName);
    }
    CheckValues(*data, sourceName);
    // Most likely a misspelt key, whose default then applies silently: said once per key.
    for (const auto& entry : data->values) {
        if (!FindRule(entry.first)) {
            Debug::LogWarning("settings file " + Quote(sourceName) + ": unknown key " + Quote(entry.first) +
                              " is ignored");
        }
    }

    Settings settings(std::move(data), std::string(sourceName));
    if (kind == PackageKind::Regular) settings.RequireStartupKeys();
    return settings;
}

bool Settings::Has(std::string_view key) const { return Find(*m_data, key) != nullptr; }

void Settings::RequireStartupKeys() const {
    for (const Rule& rule : kRules) {
        if (!rule.required) continue;
        const Json* v = Find(*m_data, rule.key);
        if (!v || v->empty() || (v->is_string() && v->get_ref<const std::string&>().empty())) {
            Fail(m_source, "required key " + Quote(rule.key) + " is missing");
        }
    }
}

std::int64_t Settings::GetInt(std::string_view key) const {
    const Rule& rule = RequireRule(key, {Kind::Int});
    const auto* v = Find(*m_data, key);
    return v ? *AsInt(*v) : rule.intDefault;
}

std::optional<std::int64_t> Settings::FindInt(std::string_view key) const {
    RequireRule(key, {Kind::Int, Kind::OptionalInt});
    const auto* v = Find(*m_data, key);
    if (v) return AsInt(*v);
    const Rule& rule = *FindRule(key);
    if (rule.kind == Kind::Int) return rule.intDefault;
    return std::nullopt;
}

double Settings::GetNumber(std::string_view key) const {
    const Rule& rule = RequireRule(key, {Kind::Number, Kind::Int});
    const auto* v = Find(*m_data, key);
    if (v) return v->get<double>();
    return rule.kind == Kind::Int ? static_cast<double>(rule.intDefault) : rule.numberDefault;
}

std::string Settings::GetString(std::string_view key) const {
    const Rule& rule = RequireRule(key, {Kind::String});
    const auto* v = Find(*m_data, key);
    return v ? v->get<std::string>() : std::string(rule.stringDefault);
}

std::vector<std::string> Settings::GetStringList(std::string_view key) const {
    RequireRule(key, {Kind::StringList});
    const auto* v = Find(*m_data, key);
    return v ? v->get<std::vector<std::string>>() : std::vector<std::string>{};
}

std::vector<double> Settings::GetNumberList(std::string_view key) const {
    RequireRule(key, {Kind::NumberList});
    const auto* v = Find(*m_data, key);
    return v ? v->get<std::vector<double>>() : std::vector<double>{};
}

std::int64_t Settings::GetInt(std::string_view key, std::int64_t fallback) const {
    const auto* v = Find(*m_data, key);
    if (!v) return fallback;
    const auto i = AsInt(*v);
    if (!i) Fail(m_source, "key " + Quote(key) + " must be an integer");
    return *i;
}

double Settings::GetNumber(std::string_view key, double fallback) const {
    const auto* v = Find(*m_data, key);
    if (!v) return fallback;
    if (!v->is_number()) Fail(m_source, "key " + Quote(key) + " must be a number");
    return v->get<double>();
}

std::string Settings::GetString(std::string_view key, std::string_view fallback) const {
    const auto* v = Find(*m_data, key);
    if (!v) return std::string(fallback);
    if (!v->is_string()) Fail(m_source, "key " + Quote(key) + " must be a string");
    return v->get<std::string>();
}

bool Settings::GetBool(std::string_view key, bool fallback) const {
    const auto* v = Find(*m_data, key);
    if (!v) return fallback;
    if (!v->is_boolean()) Fail(m_source, "key " + Quote(key) + " must be true or false");
    return v->get<bool>();
}

namespace {
Settings& CurrentSlot() {
    static Settings current;
    return current;
}
}  // namespace

const Settings& Settings::Current() { return CurrentSlot(); }

void Settings::SetCurrent(Settings settings) { CurrentSlot() = std::move(settings); }

}  // namespace engine
