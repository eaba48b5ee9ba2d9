#pragma once
// What a VM offers scripts, read back from the binder's own class tables: one entry per reachable name, with
// its kind. A guard compares it with a checked-in list; the README's Lua reference is printed from it.
//
//   for (const auto& e : engine::lua::Catalog(env, {"rapidjson"})) std::cout << e.Line() << "\n";
//   // velko.CoroutineRunner class engine.Behaviour
//   // velko.CoroutineRunner.YieldAndCallback method
//   // AssetBundles.Manifest.Length property r
//   // Networks.SOCKSTAT.CONNECTED value 2
//   // rapidjson.decode function

#include <string>
#include <vector>

namespace engine {
class LuaEnv;
}

namespace engine::lua {

struct CatalogEntry {
    std::string path;    // "velko.Logger.Log"
    std::string kind;    // class, ctor, method, static, property, static-property, meta, const, enum, value,
                         // function, module
    std::string detail;  // a class's base, a property's access (r, w, rw), an enum value
    std::string Line() const { return path + " " + kind + (detail.empty() ? "" : " " + detail); }
};

// Every bound class and what it registered (own members only: a class names its base), the enums and
// constants in the class and namespace tables, the plain functions of the namespaces that hold bound classes,
// and the tables the given modules return from require. Sorted by path, then kind.
std::vector<CatalogEntry> Catalog(LuaEnv& env, const std::vector<std::string>& modules = {});

}  // namespace engine::lua
