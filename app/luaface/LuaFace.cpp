#include "app/luaface/LuaFace.h"

#include <map>
#include <stdexcept>

#include "client/launch/ClientSetup.h"
#include "client/luahost/LuaManager.h"
#include "engine/lua/LuaEnv.h"

namespace luaface {

using engine::lua::CatalogEntry;

void PreparePlayerVm(engine::LuaEnv& env) {
    qirn::RegisterPlayerTypes();
    qirn::LuaManager::PrepareLuaEnv(env);
}

std::vector<CatalogEntry> PlayerCatalog() {
    engine::LuaEnv env;
    PreparePlayerVm(env);
    return engine::lua::Catalog(env, kNativeModules);
}

namespace {

// One row of a reference table: a class, an enum, a module or a plain name, with its members by column.
struct Row {
    std::string kind;
    std::string base;
    std::vector<std::string> properties;
    std::vector<std::string> methods;
    std::vector<std::string> statics;
};

std::string Join(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& i : items) out += (out.empty() ? "" : ", ") + i;
    return out;
}

std::string Parent(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    return dot == std::string::npos ? std::string() : path.substr(0, dot);
}

std::string Leaf(const std::string& path) { return path.substr(path.rfind('.') + 1); }

std::string Root(const std::string& path) { return path.substr(0, path.find('.')); }

std::string Access(const std::string& access) { return access == "rw" ? "" : " (" + access + ")"; }

}  // namespace

std::string ReferenceMarkdown(const std::vector<CatalogEntry>& catalog) {
    std::map<std::string, Row> rows;  // by path
    for (const CatalogEntry& e : catalog) {
        if (e.kind == "class" || e.kind == "enum" || e.kind == "module") {
            rows[e.path].kind = e.kind;
            rows[e.path].base = e.detail;
        }
    }
    for (const CatalogEntry& e : catalog) {
        const std::string parent = Parent(e.path);
        const auto owner = rows.find(parent);
        const std::string leaf = Leaf(e.path);
        if (e.kind == "class" || e.kind == "enum" || e.kind == "module" || e.kind == "meta" || e.kind == "alias") {
            continue;
        }
        if (owner == rows.end()) {
            // A plain function or constant of a namespace table.
            Row& row = rows[e.path];
            row.kind = e.kind;
            if (e.kind == "const") row.statics.push_back(e.detail);
            continue;
        }
        Row& row = owner->second;
        if (e.kind == "value") row.statics.push_back(leaf + " = " + e.detail);
        if (e.kind == "ctor") row.statics.insert(row.statics.begin(), "(constructor)");
        if (e.kind == "method") row.methods.push_back(leaf);
        if (e.kind == "static" || e.kind == "function") row.statics.push_back(leaf + "()");
        if (e.kind == "property") row.properties.push_back(leaf + Access(e.detail));
        if (e.kind == "static-property") row.statics.push_back(leaf + Access(e.detail));
        if (e.kind == "const") row.statics.push_back(leaf + " = " + e.detail);
    }

    // Sections in order: the client's tables by name, then the native modules.
    std::map<std::pair<bool, std::string>, std::string> sections;
    for (const auto& [path, row] : rows) {
        const std::string root = Root(path);
        if (root == "engine") continue;
        const bool module = rows.count(root) && rows.at(root).kind == "module";
        std::string& text = sections[{module, module ? std::string() : root}];
        if (text.empty()) {
            text = "\n#### " + (module ? std::string("native modules") : "`" + root + "`") + "\n\n" +
                   "| name | kind | properties | methods (`:`) | statics (`.`), values |\n|---|---|---|---|---|\n";
        }
        std::string kind = row.kind;
        if (!row.base.empty()) kind += " : " + row.base;
        text += "| " + path + " | " + kind + " | " + Join(row.properties) + " | " + Join(row.methods) + " | " +
                Join(row.statics) + " |\n";
    }
    std::string out;
    for (const auto& [key, text] : sections) out += text;
    return out;
}

std::string ReplaceReference(const std::string& readme, const std::string& reference) {
    const std::size_t begin = readme.find(kBeginMarker);
    const std::size_t end = readme.find(kEndMarker);
    if (begin == std::string::npos || end == std::string::npos || end < begin) {
        throw std::runtime_error("the README lacks the Lua reference markers");
    }
    const std::size_t from = begin + std::string(kBeginMarker).size();
    return readme.substr(0, from) + "\n" + reference + "\n" + readme.substr(end);
}

}  // namespace luaface
