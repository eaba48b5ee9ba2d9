// Reading a source tree and its bundles.json:
//
//   { "default": "folder",                       // files no rule covers: "folder" (one bundle per folder),
//                                                 // "file" (one per file) or "skip"
//     "rules": [ { "path": "Lua", "mode": "folder" },
//                { "path": "UI/Prefabs", "mode": "file" },
//                { "path": "Shaders", "mode": "named", "bundle": "shaders.assetbundle" },
//                { "path": "Scenes", "mode": "folder", "scene": true, "deps": ["shaders.assetbundle"] } ],
//     "package": { "name": "TEST", "appVersion": "1.0.0", "resVersion": "1.0.0", "region": "default",
//                  "serverUrl": "http://127.0.0.1:8000/", "encoding": "none",
//                  "nameMapSplitCount": 4, "nameMapSplitStartPos": 1 } }
//
// Every key is optional; an unknown key is an error (it is most likely a typo).
#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "app/bundletool/PackageBuilder.h"
#include "engine/assets/SharedFileBytes.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace bundletool {

namespace {

void OnlyKeys(const json& object, const std::set<std::string>& allowed, const std::string& where) {
    for (const auto& [key, value] : object.items())
        if (!allowed.count(key)) throw PackError(where + ": unknown key \"" + key + "\"");
}

std::string Text(const json& object, const char* key, const std::string& where) {
    const json& v = object.at(key);
    if (!v.is_string()) throw PackError(where + ": \"" + key + "\" must be text");
    return v.get<std::string>();
}

}  // namespace

PackageBuilder& PackageBuilder::ApplyRules(std::string_view text, const std::string& sourceName) {
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::exception& e) {
        throw PackError(sourceName + " is not valid JSON: " + e.what());
    }
    if (!doc.is_object()) throw PackError(sourceName + " must hold a JSON object");
    OnlyKeys(doc, {"default", "rules", "package"}, sourceName);

    if (doc.contains("default")) {
        const std::string mode = Text(doc, "default", sourceName);
        if (mode == "folder") m_default = DefaultMode::Folder;
        else if (mode == "file") m_default = DefaultMode::File;
        else if (mode == "skip") m_default = DefaultMode::Skip;
        else throw PackError(sourceName + ": \"default\" must be \"folder\", \"file\" or \"skip\"");
    }
    if (doc.contains("rules")) {
        if (!doc["rules"].is_array()) throw PackError(sourceName + ": \"rules\" must be an array");
        std::size_t index = 0;
        for (const json& r : doc["rules"]) {
            const std::string where = sourceName + " rules[" + std::to_string(index++) + "]";
            if (!r.is_object()) throw PackError(where + " must be an object");
            OnlyKeys(r, {"path", "mode", "bundle", "scene", "deps"}, where);
            BundleRule rule;
            if (!r.contains("path")) throw PackError(where + ": \"path\" is missing");
            rule.path = Text(r, "path", where);
            const std::string mode = r.contains("mode") ? Text(r, "mode", where) : "folder";
            if (mode == "folder") rule.mode = RuleMode::Folder;
            else if (mode == "file") rule.mode = RuleMode::File;
            else if (mode == "named") rule.mode = RuleMode::Named;
            else throw PackError(where + ": \"mode\" must be \"folder\", \"file\" or \"named\"");
            if (r.contains("bundle")) rule.bundle = Text(r, "bundle", where);
            if (r.contains("scene")) {
                if (!r["scene"].is_boolean()) throw PackError(where + ": \"scene\" must be true or false");
                rule.scene = r["scene"].get<bool>();
            }
            if (r.contains("deps")) {
                if (!r["deps"].is_array()) throw PackError(where + ": \"deps\" must be an array");
                for (const json& d : r["deps"]) {
                    if (!d.is_string()) throw PackError(where + ": \"deps\" must hold bundle names");
                    rule.deps.push_back(d.get<std::string>());
                }
            }
            try {
                Rule(std::move(rule));
            } catch (const PackError& e) {
                throw PackError(where + ": " + e.what());
            }
        }
    }
    if (doc.contains("package")) {
        const json& p = doc["package"];
        const std::string where = sourceName + " package";
        if (!p.is_object()) throw PackError(where + " must be an object");
        OnlyKeys(p, {"name", "appVersion", "resVersion", "region", "serverUrl", "encoding", "nameMapSplitCount",
                     "nameMapSplitStartPos"},
                 where);
        if (p.contains("name")) m_info.packageName = Text(p, "name", where);
        if (p.contains("appVersion")) m_info.appVersion = Text(p, "appVersion", where);
        if (p.contains("resVersion")) m_info.resVersion = Text(p, "resVersion", where);
        if (p.contains("region")) m_info.packageRegion = Text(p, "region", where);
        if (p.contains("serverUrl")) m_info.serverUrl = Text(p, "serverUrl", where);
        if (p.contains("encoding")) {
            const std::string e = Text(p, "encoding", where);
            if (e == "none") m_info.encoding = Encoding::None;
            else if (e == "strategy1") m_info.encoding = Encoding::Stategy1;
            else throw PackError(where + ": \"encoding\" must be \"none\" or \"strategy1\"");
        }
        for (const char* key : {"nameMapSplitCount", "nameMapSplitStartPos"}) {
            if (!p.contains(key)) continue;
            if (!p[key].is_number_integer()) throw PackError(where + ": \"" + key + "\" must be an integer");
            (std::string_view(key) == "nameMapSplitCount" ? m_info.nameMapSplitCount : m_info.nameMapSplitStartPos) =
                p[key].get<int>();
        }
    }
    return *this;
}

PackageBuilder PackageBuilder::FromSourceTree(const fs::path& src, const std::optional<fs::path>& rulesFile) {
    std::error_code ec;
    if (!fs::is_directory(src, ec)) throw PackError("source folder '" + src.string() + "' does not exist");
    PackageBuilder builder;
    const fs::path defaultRules = src / "bundles.json";
    const fs::path rules = rulesFile ? *rulesFile : defaultRules;
    if (rulesFile || fs::exists(defaultRules, ec)) {
        std::string error;
        auto bytes = engine::ReadWholeFile(rules, error);
        if (!bytes) throw PackError("cannot read the bundle rules: " + error);
        builder.ApplyRules(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()),
                           rules.string());
    }

    std::vector<fs::path> files;
    auto it = fs::recursive_directory_iterator(src, ec);
    if (ec) throw PackError("cannot read source folder '" + src.string() + "': " + ec.message());
    for (; it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) throw PackError("cannot read source folder '" + src.string() + "': " + ec.message());
        const std::string leaf = it->path().filename().string();
        if (!leaf.empty() && leaf.front() == '.') {
            if (it->is_directory(ec)) it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file(ec)) continue;
        if (it->path() == defaultRules) continue;
        files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        std::string error;
        auto bytes = engine::ReadWholeFile(file, error);
        if (!bytes) throw PackError("cannot read '" + file.string() + "': " + error);
        builder.Add(file.lexically_relative(src).generic_string(), std::string(bytes->begin(), bytes->end()));
    }
    return builder;
}

}  // namespace bundletool
