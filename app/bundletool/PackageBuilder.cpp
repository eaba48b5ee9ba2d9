/*
 * Collects assets and bundle rules in memory and turns them into a package folder in one Build
 * call. The Add methods all end in Put and the rule shorthands in Rule, so those two hold the
 * entry checks. Build assigns each asset to a bundle, checks names and payloads, derives
 * dependencies from the asset paths inside the JSON, and makes the containers, asset map, manifest
 * and text files before it touches the disk. The files go into a staging folder inside the output
 * folder, which renames then put in place of the old package.
 */
#include "app/bundletool/PackageBuilder.h"

#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "app/bundletool/BundleNaming.h"
#include "app/bundletool/Encoding.h"
#include "client/core/utility/StringHelper.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/AssetBundleWriter.h"
#include "engine/assets/AssetPayloads.h"
#include "engine/render/ModelAsset.h"
#include "engine/render/Texture2D.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace bundletool {

namespace {

// constexpr lets the codes serve as case labels in CheckPayload, which switches over the raw byte
// because AddRaw accepts codes that no enumerator has.
constexpr std::uint8_t Code(engine::AssetType t) { return static_cast<std::uint8_t>(t); }

bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

struct Compound {
    std::string_view suffix;  // as written in the source tree
    engine::AssetType type;
};
// Each suffix must end in ".json", since StoredPath cuts exactly five characters. A plain
// "data.json" matches no row and stays a text asset under its full name.
constexpr Compound Compounds[] = {
    {".prefab.json", engine::AssetType::ObjectTemplate},
    {".mat.json", engine::AssetType::Material},
    {".shadervariants.json", engine::AssetType::ShaderVariantCollection},
    {".controller.json", engine::AssetType::AnimatorController},
    {".timeline.json", engine::AssetType::TimelineAsset},
};

// The stored path: the compound types drop their ".json".
std::string StoredPath(std::string path) {
    // "UI/Main.prefab.json" is stored as "UI/Main.prefab".
    for (const Compound& c : Compounds)
        if (EndsWith(path, c.suffix)) return path.substr(0, path.size() - 5);
    return path;
}

// Needs the name as written in the source tree: once StoredPath has cut it, "Main.prefab" would
// count as text. The comparison is case-sensitive, so "a.PNG" is text as well.
std::uint8_t TypeOf(std::string_view path) {
    for (const Compound& c : Compounds)
        if (EndsWith(path, c.suffix)) return Code(c.type);
    if (EndsWith(path, ".png")) return Code(engine::AssetType::Texture);
    if (EndsWith(path, ".shader")) return Code(engine::AssetType::ShaderReference);
    if (EndsWith(path, ".gltf") || EndsWith(path, ".glb")) return Code(engine::AssetType::Model);
    return Code(engine::AssetType::TextAsset);
}

void CheckPackagePath(const std::string& path) {
    const auto fail = [&](const std::string& why) { throw PackError("bad package path '" + path + "': " + why); };
    // This check comes first because path.back() below needs a non-empty string.
    if (!engine::IsSafeRelativeName(path)) fail("empty, absolute or with \"..\"");
    if (path.find('\\') != std::string::npos) fail("use '/' as the separator");
    if (path.back() == '/' || path.find("//") != std::string::npos) fail("empty path segment");
    // The asset map is a comma-separated line format.
    if (path.find_first_of(",\r\n") != std::string::npos) fail("commas and line breaks cannot enter the asset map");
    // Build puts the prefix in front of each path itself, so a full path would carry it twice.
    if (path.compare(0, AssetsFolderPrefix.size(), AssetsFolderPrefix) == 0)
        fail("give the path relative to \"Assets/AssetsPackage/\"");
    if (path == AssetsMapPackagePath) fail("the asset map is written by the tool");
}

// Brings a rule path to the form assets are stored in: "UI/Atlas/" becomes "UI/Atlas", and
// "UI/Main.prefab.json" becomes "UI/Main.prefab", which Covers can then match exactly. A path of
// slashes alone becomes empty and covers everything.
std::string NormalisedRulePath(std::string path) {
    while (!path.empty() && path.back() == '/') path.pop_back();
    return StoredPath(std::move(path));
}

bool Covers(const std::string& rulePath, const std::string& assetPath) {
    if (rulePath.empty() || rulePath == assetPath) return true;
    // The character after the prefix must be a slash, so rule "UI/At" does not cover
    // "UI/Atlas/a.png" while "UI/Atlas" does.
    return assetPath.size() > rulePath.size() && assetPath.compare(0, rulePath.size(), rulePath) == 0 &&
           assetPath[rulePath.size()] == '/';
}

// Turns the library's exception into a PackError that names the asset.
json ParseJson(const std::string& text, const std::string& path) {
    try {
        return json::parse(text);
    } catch (const json::exception& e) {
        throw PackError("'" + path + "' is not valid JSON: " + e.what());
    }
}

// Gathers each string held under a key "asset", at any depth and in document order of the parsed
// tree: {"a":{"asset":"X"},"b":[{"asset":"Y"}]} gives X and Y. Repeats are kept; the dependency
// set in Build merges them.
void CollectAssetRefs(const json& node, std::vector<std::string>& out) {
    if (node.is_object()) {
        auto it = node.find("asset");
        if (it != node.end() && it->is_string()) out.push_back(it->get<std::string>());
        for (const auto& [key, value] : node.items()) CollectAssetRefs(value, out);
    } else if (node.is_array()) {
        for (const json& v : node) CollectAssetRefs(v, out);
    }
}

// Checks a payload the way the engine will read it; returns the asset paths its JSON refers to.
std::vector<std::string> CheckPayload(const std::string& path, std::uint8_t type, const std::string& bytes) {
    std::vector<std::string> refs;
    const auto fail = [&](const std::string& why) { throw PackError("'" + path + "': " + why); };
    switch (type) {
        case Code(engine::AssetType::ObjectTemplate): {
            const json doc = ParseJson(bytes, path);
            if (!doc.is_object() || !((doc.contains("root") && doc["root"].is_object()) ||
                                      (doc.contains("roots") && doc["roots"].is_array())))
                fail("an object template needs a \"root\" object or a \"roots\" array");
            CollectAssetRefs(doc, refs);
            break;
        }
        case Code(engine::AssetType::Texture): {
            // The image is decoded only to prove that it can be; the bundle stores the original
            // bytes.
            engine::Texture2D probe(1, 1);
            if (!probe.LoadImage({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}))
                fail("not a decodable image: " + probe.LastError());
            break;
        }
        case Code(engine::AssetType::Material): {
            const json doc = ParseJson(bytes, path);
            if (!doc.is_object() || !doc.contains("shader") || !doc["shader"].is_string() ||
                doc["shader"].get<std::string>().empty())
                fail("a material needs a \"shader\" name");
            CollectAssetRefs(doc, refs);
            break;
        }
        case Code(engine::AssetType::ShaderReference): {
            // The payload is the shader's name, not its source, so text of nothing but white space
            // is refused.
            if (bytes.find_first_not_of(" \t\r\n") == std::string::npos) fail("a shader reference needs a shader name");
            break;
        }
        case Code(engine::AssetType::ShaderVariantCollection):
            try {
                engine::ParseShaderVariantsPayload(bytes);
            } catch (const std::exception& e) {
                fail(e.what());
            }
            break;
        case Code(engine::AssetType::Manifest):
            try {
                engine::AssetBundleManifest::Parse(bytes);
            } catch (const std::exception& e) {
                fail(e.what());
            }
            break;
        case Code(engine::AssetType::Model):
            // Loaded as the bundle will load it: from the bytes alone, so external buffers are refused here too.
            try {
                engine::ModelAsset::LoadFromMemory({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()},
                                                   path);
            } catch (const engine::GltfError& e) {
                fail(e.what());
            }
            break;
        case Code(engine::AssetType::AnimatorController): {
            // The controller is built once for its checks and dropped; the references are then
            // read from the same JSON.
            const json doc = ParseJson(bytes, path);
            try {
                engine::AnimatorController::FromJson(doc, path);
            } catch (const engine::AnimatorControllerError& e) {
                fail(e.what());
            }
            CollectAssetRefs(doc, refs);
            break;
        }
        case Code(engine::AssetType::TimelineAsset):
        case Code(engine::AssetType::GenericObject):
            // These two types only have to be valid JSON; no structure is checked.
            CollectAssetRefs(ParseJson(bytes, path), refs);
            break;
        default:
            // Text assets and unknown codes pass unchecked and refer to nothing.
            break;
    }
    return refs;
}

std::vector<std::uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

void CheckOneLine(const std::string& what, const std::string& value) {
    if (value.find_first_of("\r\n") != std::string::npos) throw PackError(what + " must be one line: " + value);
}

// A folder beside the output that is removed unless it was handed over.
class Staging {
public:
    explicit Staging(const fs::path& outDir) {
        // mkdtemp replaces the X characters in place, so the pattern must be a writable string and
        // holds the real folder name afterwards. Lying inside outDir, the folder can be renamed to
        // its final place without copying.
        std::string pattern = (outDir / ".AssetBundles.staging-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw PackError("cannot write into output folder '" + outDir.string() + "'");
        m_path = pattern;
        // mkdtemp makes the folder private; the package is ordinary data.
        std::error_code ec;
        fs::permissions(m_path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec, ec);
    }
    // Also runs while an exception unwinds, so it uses the error-code form of remove_all and
    // ignores the outcome.
    ~Staging() {
        if (m_path.empty()) return;
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    Staging(const Staging&) = delete;
    Staging& operator=(const Staging&) = delete;
    const fs::path& Path() const { return m_path; }
    void Release() { m_path.clear(); }

private:
    // Empty once the folder has been handed over; the destructor then removes nothing.
    fs::path m_path;
};

void WriteOut(const fs::path& file, std::span<const std::uint8_t> bytes) {
    std::error_code ec;
    // Bundle names may hold slashes: "ui/atlasui.assetbundle" needs its "ui" folder first.
    fs::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing before the check flushes the buffer, so a write that fails late, as on a full disk,
    // still shows in the stream state.
    out.close();
    if (ec || !out) throw PackError("cannot write '" + file.string() + "'");
}

// Puts the staged folder in place of OUT/AssetBundles; the old one is removed only after the swap.
void Swap(Staging& staging, const fs::path& target) {
    std::error_code ec;
    // Stays empty when there is no old package; the later steps test this to know whether there is
    // something to put back or delete.
    fs::path aside;
    if (fs::exists(target, ec)) {
        std::string pattern = (target.parent_path() / ".AssetBundles.old-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw PackError("cannot replace '" + target.string() + "'");
        // The fresh folder is only the parent. The old package moves to a name inside it that does
        // not exist yet.
        aside = fs::path(pattern) / "AssetBundles";
        fs::rename(target, aside, ec);
        if (ec) {
            fs::remove_all(fs::path(pattern), ec);
            throw PackError("cannot replace '" + target.string() + "': " + ec.message());
        }
    }
    fs::rename(staging.Path(), target, ec);
    if (ec) {
        // The text is saved first because the rename that puts the old package back overwrites ec.
        const std::string why = ec.message();
        if (!aside.empty()) fs::rename(aside, target, ec);
        throw PackError("cannot move the package into '" + target.string() + "': " + why);
    }
    // The folder now lives under the target name, so the guard must let go of it.
    staging.Release();
    // Deletes the temporary parent together with the old package. A failure here is ignored, as
    // the new package is already in place.
    if (!aside.empty()) fs::remove_all(aside.parent_path(), ec);
}

}  // namespace

// ------------------------------------------------------------------------------------------------------ PackResult

const BuiltBundle* PackResult::Find(std::string_view bundleName) const {
    // Names are compared exactly, case included. The asset-map bundle can be found, the manifest
    // bundle cannot, since Build never adds it to the list. The pointer refers into this result
    // and lasts no longer than its list stays unchanged.
    for (const BuiltBundle& b : bundles)
        if (b.name == bundleName) return &b;
    return nullptr;
}

// Expects the stored path, without the "Assets/AssetsPackage/" prefix and without the ".json" of a
// compound type. The result is empty for an asset that was not packed.
std::string PackResult::BundleOf(std::string_view packagePath) const {
    for (const BuiltBundle& b : bundles)
        for (const std::string& a : b.assets)
            if (a == packagePath) return b.name;
    return {};
}

// -------------------------------------------------------------------------------------------------- PackageBuilder

PackageBuilder& PackageBuilder::Put(std::string storedPath, std::uint8_t type, std::string bytes) {
    CheckPackagePath(storedPath);
    if (type == 0) throw PackError("'" + storedPath + "': type code 0");
    // Compared in stored form, so "a.mat" and "a.mat.json" given to Add collide.
    for (const Asset& a : m_assets)
        if (a.path == storedPath) throw PackError("duplicate asset path '" + storedPath + "'");
    m_assets.push_back({std::move(storedPath), type, std::move(bytes)});
    return *this;
}

PackageBuilder& PackageBuilder::Add(std::string packagePath, std::string bytes) {
    // The type is read first: the next line moves the path away and cuts the ending that tells the
    // type.
    const std::uint8_t type = TypeOf(packagePath);
    return Put(StoredPath(std::move(packagePath)), type, std::move(bytes));
}

PackageBuilder& PackageBuilder::AddText(std::string packagePath, std::string text) {
    // The path is kept as given, so "x.mat.json" added here stays a text asset with that full
    // name.
    return Put(std::move(packagePath), Code(engine::AssetType::TextAsset), std::move(text));
}
PackageBuilder& PackageBuilder::AddTemplate(std::string packagePath, std::string json) {
    return Put(StoredPath(std::move(packagePath)), Code(engine::AssetType::ObjectTemplate), std::move(json));
}
PackageBuilder& PackageBuilder::AddTexture(std::string packagePath, std::string png) {
    return Put(std::move(packagePath), Code(engine::AssetType::Texture), std::move(png));
}
PackageBuilder& PackageBuilder::AddTexture(std::string packagePath, int width, int height, engine::Color color) {
    engine::Texture2D texture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) texture.SetPixel(x, y, color);
    // Encoded as PNG so that a generated texture takes the same route and checks as one read from
    // a file.
    const std::vector<std::uint8_t> png = texture.EncodeToPNG();
    return AddTexture(std::move(packagePath), std::string(png.begin(), png.end()));
}
PackageBuilder& PackageBuilder::AddMaterial(std::string packagePath, std::string json) {
    return Put(StoredPath(std::move(packagePath)), Code(engine::AssetType::Material), std::move(json));
}
PackageBuilder& PackageBuilder::AddShader(std::string packagePath, std::string shaderName) {
    return Put(std::move(packagePath), Code(engine::AssetType::ShaderReference), std::move(shaderName));
}
// The names are stored as a JSON array of strings, such as ["A","B"].
PackageBuilder& PackageBuilder::AddShaderVariants(std::string packagePath, const std::vector<std::string>& names) {
    return Put(StoredPath(std::move(packagePath)), Code(engine::AssetType::ShaderVariantCollection),
               json(names).dump());
}
PackageBuilder& PackageBuilder::AddController(std::string packagePath, std::string json) {
    return Put(StoredPath(std::move(packagePath)), Code(engine::AssetType::AnimatorController), std::move(json));
}
PackageBuilder& PackageBuilder::AddTimeline(std::string packagePath, std::string json) {
    return Put(StoredPath(std::move(packagePath)), Code(engine::AssetType::TimelineAsset), std::move(json));
}
PackageBuilder& PackageBuilder::AddGeneric(std::string packagePath, std::string json) {
    return Put(std::move(packagePath), Code(engine::AssetType::GenericObject), std::move(json));
}
PackageBuilder& PackageBuilder::AddModel(std::string packagePath, std::string gltf) {
    return Put(std::move(packagePath), Code(engine::AssetType::Model), std::move(gltf));
}
// Takes path and code as they are. Only Put's checks apply here; Build checks the payload if the
// code is one it knows.
PackageBuilder& PackageBuilder::AddRaw(std::string packagePath, std::uint8_t typeCode, std::string bytes) {
    return Put(std::move(packagePath), typeCode, std::move(bytes));
}

PackageBuilder& PackageBuilder::Rule(BundleRule rule) {
    // Normalised before the checks below, so that "UI" and "UI/" count as the same path when
    // duplicates are sought.
    rule.path = NormalisedRulePath(std::move(rule.path));
    if (rule.mode == RuleMode::Folder && rule.path.empty())
        throw PackError("a folder rule needs a path (its bundle is named after it)");
    // File and named rules may have an empty path. Such a rule covers every asset but loses to any
    // longer rule that matches.
    if (!rule.path.empty() && !engine::IsSafeRelativeName(rule.path))
        throw PackError("bad rule path '" + rule.path + "'");
    if (rule.mode == RuleMode::Named && rule.bundle.empty())
        throw PackError("the rule for '" + rule.path + "' names no bundle");
    // Keeps Build's choice unambiguous: two different rule paths covering one asset always differ
    // in length, so only equal paths could tie.
    for (const BundleRule& r : m_rules)
        if (r.path == rule.path) throw PackError("two rules for path '" + rule.path + "'");
    m_rules.push_back(std::move(rule));
    return *this;
}

PackageBuilder& PackageBuilder::Folder(std::string path, bool scene) {
    return Rule({std::move(path), RuleMode::Folder, {}, scene, {}});
}
PackageBuilder& PackageBuilder::PerFile(std::string path) { return Rule({std::move(path), RuleMode::File, {}, false, {}}); }
PackageBuilder& PackageBuilder::Named(std::string path, std::string bundle) {
    return Rule({std::move(path), RuleMode::Named, std::move(bundle), false, {}});
}
// Applies only to assets that no rule covers.
PackageBuilder& PackageBuilder::Default(DefaultMode mode) {
    m_default = mode;
    return *this;
}
PackageBuilder& PackageBuilder::SetInfo(PackageInfo info) {
    m_info = std::move(info);
    return *this;
}

// Does not change the builder, so the asset pointers collected below stay valid for the whole
// call. Steps 1 to 5 work in memory only: a PackError from them leaves the output folder
// untouched.
PackResult PackageBuilder::Build(const fs::path& outDir) const {
    PackResult result;
    const std::string prefix(AssetsFolderPrefix);

    // 1. Bundles of the assets.
    struct Pending {
        bool scene = false;
        // Tells "no asset yet" from "not a scene", so that the first asset sets the flag and later
        // ones must agree with it.
        bool sceneSet = false;
        std::vector<const Asset*> assets;
        std::set<std::string> deps;
    };
    // Ordered by name, so the steps below visit the bundles in the same order however the assets
    // were added.
    std::map<std::string, Pending> bundles;
    std::unordered_map<std::string, std::string> bundleOfAsset;  // lower-case asset path -> bundle
    for (const Asset& a : m_assets) {
        const BundleRule* best = nullptr;
        // The longest covering rule wins, whatever order the rules were added in: with "UI" and
        // "UI/Atlas", the asset "UI/Atlas/a.png" follows the second.
        for (const BundleRule& r : m_rules)
            if (Covers(r.path, a.path) && (!best || r.path.size() > best->path.size())) best = &r;
        std::string name;
        bool scene = false;
        if (best) {
            scene = best->scene;
            switch (best->mode) {
                // The optional always holds a name, as the prefix alone makes the path non-empty.
                // Rule "UI/Atlas" gives "ui/atlasui.assetbundle"; in file mode "UI/a.png" gives
                // "ui/a_png.assetbundle".
                case RuleMode::Folder: name = *BundleNameFor(prefix + best->path, true); break;
                case RuleMode::File: name = *BundleNameFor(prefix + a.path, false); break;
                case RuleMode::Named: name = best->bundle; break;
            }
        } else if (m_default == DefaultMode::Skip) {
            result.warnings.push_back("not packed (no bundle rule covers it): " + a.path);
            continue;
        } else if (m_default == DefaultMode::File) {
            name = *BundleNameFor(prefix + a.path, false);
        } else {
            // "UI/Atlas/a.png" is named after its folder "UI/Atlas". A file at the top has no
            // folder and uses its own path: "a.png" gives "a_pnga_png.assetbundle".
            const std::size_t slash = a.path.find_last_of('/');
            name = *BundleNameFor(prefix + (slash == std::string::npos ? a.path : a.path.substr(0, slash)), true);
        }
        Pending& p = bundles[name];
        // Several rules can lead to one bundle, for instance named rules with the same bundle,
        // while a container has a single scene flag.
        if (p.sceneSet && p.scene != scene)
            throw PackError("bundle '" + name + "' mixes scene and non-scene rules");
        p.scene = scene;
        p.sceneSet = true;
        p.assets.push_back(&a);
        // These are bundle names from the rule. They are checked in step 3, once all the bundles
        // are known.
        if (best)
            for (const std::string& d : best->deps) p.deps.insert(d);
        // The key has the full prefix and lower case because references in the JSON are looked up
        // that way: "Assets/AssetsPackage/UI/a.png" is found in any casing, "UI/a.png" is not.
        bundleOfAsset[engine::AsciiLower(prefix + a.path)] = name;
    }

    // 2. Bundle names: safe, not the tool's own files, no two alike ignoring case, none a folder of another.
    const std::set<std::string> reserved = {std::string(ManifestBundleName), std::string(AssetsMapBundleName),
                                            std::string(NameListFileName),   std::string(PackageNameFileName),
                                            std::string(AppVersionFileName), std::string(ResVersionFileName),
                                            std::string(PackageRegionFileName), std::string(ServerUrlFileName)};
    std::map<std::string, std::string> folded;
    for (const auto& [name, p] : bundles) {
        // Named rules supply their bundle name verbatim, and it becomes a file path under the
        // package folder.
        if (!engine::IsSafeRelativeName(name) || name.back() == '/' || name.find("//") != std::string::npos)
            throw PackError("unsafe bundle name '" + name + "'");
        if (reserved.count(name)) throw PackError("bundle name '" + name + "' is reserved for the tool's own files");
        // Maps the lower-case form to the first name seen. "Main" and "main" would be one file on
        // a file system that ignores case.
        auto [it, fresh] = folded.emplace(engine::AsciiLower(name), name);
        if (!fresh) throw PackError("bundle names '" + it->second + "' and '" + name + "' differ only in case");
    }
    // A path cannot be both file and folder. For "a/b/c" the loop looks up "a" and then "a/b".
    for (const auto& [name, p] : bundles)
        for (std::size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/', slash + 1))
            if (bundles.count(name.substr(0, slash)))
                throw PackError("bundle '" + name.substr(0, slash) + "' is also a folder of bundle '" + name + "'");

    // 3. Payload checks and dependencies.
    for (auto& [name, p] : bundles) {
        for (const Asset* a : p.assets) {
            if (p.scene && a->type != Code(engine::AssetType::ObjectTemplate))
                throw PackError("scene bundle '" + name + "' can hold object templates only, not '" + a->path + "'");
            for (const std::string& ref : CheckPayload(a->path, a->type, a->bytes)) {
                auto it = bundleOfAsset.find(engine::AsciiLower(ref));
                // A reference to something unpacked is only a warning, whereas a rule that names
                // an unknown bundle stops the build below.
                if (it == bundleOfAsset.end()) {
                    result.warnings.push_back("'" + a->path + "' refers to '" + ref + "', which is not packed");
                    continue;
                }
                // References within the same bundle add nothing; a bundle must not come to depend
                // on itself this way.
                if (it->second != name) p.deps.insert(it->second);
            }
        }
        // Dependencies found through references always name an existing bundle, so only those from
        // rules can fail here. The asset-map bundle is allowed by name because it is made later
        // and is not in the map yet.
        for (const std::string& d : p.deps)
            if (!bundles.count(d) && d != AssetsMapBundleName)
                throw PackError("bundle '" + name + "' depends on unknown bundle '" + d + "'");
    }

    // 4. Containers.
    std::map<std::string, std::vector<std::uint8_t>> files;  // bundle folder relative name -> plain bytes
    std::vector<engine::AssetBundleManifest::BundleInfo> infos;
    for (auto& [name, p] : bundles) {
        // Sorted by path so that the container bytes, and with them the hash, do not depend on the
        // order in which assets were added.
        std::sort(p.assets.begin(), p.assets.end(), [](const Asset* x, const Asset* y) { return x->path < y->path; });
        engine::AssetBundleWriter writer;
        writer.SetSceneBundle(p.scene);
        BuiltBundle built;
        built.name = name;
        built.scene = p.scene;
        for (const Asset* a : p.assets) {
            try {
                // The container gets the full path with prefix, while built.assets keeps the
                // relative one that BundleOf compares.
                writer.AddRaw(prefix + a->path, a->type, Bytes(a->bytes));
            } catch (const std::invalid_argument& e) {
                throw PackError("bundle '" + name + "': " + e.what());
            }
            built.assets.push_back(a->path);
        }
        files[name] = writer.Build();
        // Taken from the plain container bytes. Encoding happens only when files are written, so
        // switching it on leaves the hashes in the manifest unchanged.
        built.hash = Md5Hash(files[name]);
        built.deps.assign(p.deps.begin(), p.deps.end());
        result.bundles.push_back(std::move(built));
    }

    // The asset map.
    {
        // Collected before the asset-map bundle joins the result, so the map does not list itself.
        // That is also why it is built after all the other containers.
        std::vector<std::pair<std::string, std::string>> lines;  // path, bundle
        for (const BuiltBundle& b : result.bundles)
            for (const std::string& a : b.assets) lines.emplace_back(a, b.name);
        std::sort(lines.begin(), lines.end());
        std::string text;
        // One line per asset in path order, bundle first: "ui/atlasui.assetbundle,UI/Atlas/a.png".
        // The last line has no line break after it.
        for (const auto& [path, bundle] : lines) {
            if (!text.empty()) text += '\n';
            text += bundle + "," + path;
        }
        engine::AssetBundleWriter writer;
        writer.Add(prefix + std::string(AssetsMapPackagePath), engine::AssetType::TextAsset, text);
        const std::string name(AssetsMapBundleName);
        files[name] = writer.Build();
        BuiltBundle built;
        built.name = name;
        built.hash = Md5Hash(files[name]);
        built.assets.push_back(std::string(AssetsMapPackagePath));
        result.bundles.push_back(std::move(built));
    }
    // The asset-map bundle was appended at the end; this restores name order before the manifest
    // is made from the list.
    std::sort(result.bundles.begin(), result.bundles.end(),
              [](const BuiltBundle& x, const BuiltBundle& y) { return x.name < y.name; });

    // The manifest; its load refuses cycles, so the build does too.
    for (const BuiltBundle& b : result.bundles) infos.push_back({b.name, b.hash, b.deps, false});
    try {
        // Constructed only for its checks; the object itself is not used further.
        engine::AssetBundleManifest check(infos);
    } catch (const engine::ManifestError& e) {
        throw PackError(std::string("bundle dependencies refused: ") + e.what());
    }
    {
        engine::AssetBundleWriter writer;
        // The manifest bundle goes into files but into neither infos nor result.bundles, so it
        // does not describe itself.
        writer.Add(std::string(ManifestObjectName), engine::AssetType::Manifest,
                   engine::AssetBundleManifest::Serialize(infos));
        files[std::string(ManifestBundleName)] = writer.Build();
    }

    // 5. Build text files and the bundle-name list.
    const PackageInfo& info = m_info;
    CheckOneLine("the package name", info.packageName);
    CheckOneLine("the app version", info.appVersion);
    CheckOneLine("the resource version", info.resVersion);
    CheckOneLine("the package region", info.packageRegion);
    if (info.serverUrl) CheckOneLine("the server address", *info.serverUrl);
    std::map<std::string, std::vector<std::uint8_t>> texts;
    texts[std::string(PackageNameFileName)] = Bytes(info.packageName);
    texts[std::string(AppVersionFileName)] = Bytes(info.appVersion);
    texts[std::string(ResVersionFileName)] = Bytes(info.resVersion);
    texts[std::string(PackageRegionFileName)] = Bytes(info.packageRegion);
    if (info.serverUrl) texts[std::string(ServerUrlFileName)] = Bytes(*info.serverUrl);

    std::vector<std::string> copied;
    // Lists each container, manifest and asset map included. The name list itself and the other
    // text files are left out.
    for (const auto& [name, bytes] : files) copied.push_back(name);
    copied.push_back(std::string(AppVersionFileName));  // last: the copy's completion marker
    std::string list;
    for (const std::string& name : copied) {
        std::string line;
        try {
            // Each line holds the name twice, "x,x", before encoding. Parameters may suit one name
            // and not another, so the outcome is checked line by line.
            line = StringHelper::EncodeString(name + "," + name, info.nameMapSplitCount, info.nameMapSplitStartPos);
        } catch (const std::exception& e) {
            throw PackError(std::string("bad codec parameters for the bundle-name list: ") + e.what());
        }
        if (line.empty())
            throw PackError("the bundle-name list line for '" + name + "' does not fit the codec parameters (" +
                            std::to_string(info.nameMapSplitCount) + ", " +
                            std::to_string(info.nameMapSplitStartPos) + ")");
        if (!list.empty()) list += '\n';
        list += line;
    }

    // 6. Write everything beside the output, then swap it in.
    std::error_code ec;
    // The first step that touches the disk.
    fs::create_directories(outDir, ec);
    if (ec || !fs::is_directory(outDir, ec))
        throw PackError("cannot create output folder '" + outDir.string() + "'");
    // From here a throw removes the staging folder with whatever was written so far.
    Staging staging(outDir);
    const bool encode = info.encoding == Encoding::Stategy1;
    for (const auto& [name, bytes] : files) WriteOut(staging.Path() / name, encode ? EncodeStategy1(bytes) : bytes);
    // Of the texts only the app version is encoded. Together with the containers it makes up
    // exactly the names in copied, so the two choices have to stay in step.
    for (const auto& [name, bytes] : texts)
        WriteOut(staging.Path() / name, encode && name == AppVersionFileName ? EncodeStategy1(bytes) : bytes);
    WriteOut(staging.Path() / std::string(NameListFileName), Bytes(list));
    result.bundleFolder = outDir / std::string(BundleFolderName);
    Swap(staging, result.bundleFolder);
    // Filled in after the swap, since the staged files have only now reached these paths.
    for (BuiltBundle& b : result.bundles) b.file = result.bundleFolder / b.name;
    return result;
}

}  // namespace bundletool
