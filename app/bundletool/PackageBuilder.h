#pragma once
// Packs assets into a package folder the client reads: OUT/AssetBundles/ holds
//   - the content bundles, named by the naming rule from their bundle rules;
//   - the asset-map bundle "assetsmap_bytesassetsmap_bytes.assetbundle" with "Assets/AssetsPackage/AssetsMap.bytes"
//     (one line "bundle,path" per packed asset, package-relative paths);
//   - the manifest bundle KRVDOP with the object "AssetBundleManifest" (every bundle, its MD5 and its direct
//     dependencies, which come from the {"asset": path} references in the JSON payloads plus the rules' extra
//     dependencies);
//   - the bundle-name list "KeyWujiangName.bytes": one codec-scrambled "source,destination" line per packaged
//     file the first start copies (every bundle, then "app_version.bytes" last, the copy's completion marker);
//   - the build text files package_name.bytes, app_version.bytes, res_version.bytes, package_region.bytes and,
//     when a server address is given, AssetBundleServerUrl.txt (one line each, no line break);
//   - with the strategy-1 encoding, every listed file stored encoded (the first-start copy decodes them).
// OUT/AssetBundles is replaced whole, and only once everything has been written.
//
// Fixtures in a few lines:
//   bundletool::PackageBuilder b;
//   b.AddText("Lua/Common/Main.lua.bytes", "print('hi')").Folder("Lua");
//   b.AddTemplate("UI/Prefabs/NoticeTip/UINoticeTip.prefab", json);   // default: one bundle per folder
//   bundletool::PackResult r = b.Build(dir);                          // throws PackError
//
// Package paths are relative to "Assets/AssetsPackage/" ("UI/x.prefab"); bundle entries carry the full asset
// path. Bad input (a repeated or unsafe path, an undecodable payload, a dependency cycle, an unwritable output)
// throws PackError naming it.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetBundleFormat.h"
#include "engine/assets/Hash128.h"
#include "engine/base/Color.h"

namespace bundletool {

inline constexpr std::string_view ManifestBundleName = "KRVDOP";
inline constexpr std::string_view ManifestObjectName = "AssetBundleManifest";
inline constexpr std::string_view AssetsMapPackagePath = "AssetsMap.bytes";
inline constexpr std::string_view AssetsMapBundleName = "assetsmap_bytesassetsmap_bytes.assetbundle";
inline constexpr std::string_view NameListFileName = "KeyWujiangName.bytes";
inline constexpr std::string_view PackageNameFileName = "package_name.bytes";
inline constexpr std::string_view AppVersionFileName = "app_version.bytes";
inline constexpr std::string_view ResVersionFileName = "res_version.bytes";
inline constexpr std::string_view PackageRegionFileName = "package_region.bytes";
inline constexpr std::string_view ServerUrlFileName = "AssetBundleServerUrl.txt";
inline constexpr std::string_view BundleFolderName = "AssetBundles";

class PackError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class Encoding { None, Stategy1 };

struct PackageInfo {
    std::string packageName = "TEST";
    std::string appVersion = "1.0.0";
    std::string resVersion = "1.0.0";
    std::string packageRegion = "default";
    std::optional<std::string> serverUrl;  // AssetBundleServerUrl.txt (test packages), written as given
    int nameMapSplitCount = 4;             // the codec parameters of the bundle-name list
    int nameMapSplitStartPos = 1;
    Encoding encoding = Encoding::None;
};

enum class RuleMode {
    Folder,  // everything under the path in one bundle named by the rule's path with the fix
    File,    // each file its own bundle, named by its path without the fix
    Named,   // everything under the path in the bundle `bundle`
};

struct BundleRule {
    std::string path;  // package-relative folder or file
    RuleMode mode = RuleMode::Folder;
    std::string bundle;               // Named only
    bool scene = false;               // a scene bundle: object templates only
    std::vector<std::string> deps;    // extra direct dependencies (bundle names)
};

// For files no rule covers.
enum class DefaultMode { Folder, File, Skip };

struct BuiltBundle {
    std::string name;
    std::filesystem::path file;
    engine::Hash128 hash;  // MD5 of the plain container bytes
    std::vector<std::string> deps;
    std::vector<std::string> assets;  // package-relative paths
    bool scene = false;
};

struct PackResult {
    std::filesystem::path bundleFolder;  // OUT/AssetBundles
    std::vector<BuiltBundle> bundles;    // every bundle the manifest lists (the map bundle too), by name
    std::vector<std::string> warnings;

    const BuiltBundle* Find(std::string_view bundleName) const;
    // The bundle an asset went into; "" when it was not packed.
    std::string BundleOf(std::string_view packagePath) const;
};

class PackageBuilder {
public:
    // The type from the file name: .bytes .lua .txt text; .prefab.json template; .png texture; .mat.json material;
    // .shader shader reference (the file holds the shader's name); .shadervariants.json; .controller.json;
    // .timeline.json; .gltf and .glb models; anything else text. The compound ".json" is not part of the stored path.
    PackageBuilder& Add(std::string packagePath, std::string bytes);
    PackageBuilder& AddText(std::string packagePath, std::string text);
    PackageBuilder& AddTemplate(std::string packagePath, std::string json);
    PackageBuilder& AddTexture(std::string packagePath, std::string png);
    // A PNG of one colour.
    PackageBuilder& AddTexture(std::string packagePath, int width, int height, engine::Color color);
    PackageBuilder& AddMaterial(std::string packagePath, std::string json);
    PackageBuilder& AddShader(std::string packagePath, std::string shaderName);
    PackageBuilder& AddShaderVariants(std::string packagePath, const std::vector<std::string>& shaderNames);
    PackageBuilder& AddController(std::string packagePath, std::string json);
    PackageBuilder& AddTimeline(std::string packagePath, std::string json);
    PackageBuilder& AddGeneric(std::string packagePath, std::string json);
    // A glTF 2.0 model (.gltf with embedded buffers, or .glb), checked by loading it.
    PackageBuilder& AddModel(std::string packagePath, std::string gltf);
    PackageBuilder& AddRaw(std::string packagePath, std::uint8_t typeCode, std::string bytes);

    PackageBuilder& Rule(BundleRule rule);
    PackageBuilder& Folder(std::string path, bool scene = false);
    PackageBuilder& PerFile(std::string path);
    PackageBuilder& Named(std::string path, std::string bundle);
    PackageBuilder& Default(DefaultMode mode);

    PackageInfo& Info() { return m_info; }
    const PackageInfo& Info() const { return m_info; }
    PackageBuilder& SetInfo(PackageInfo info);

    // Reads a source tree mirroring "Assets/AssetsPackage/": every file but dot files and a top-level
    // bundles.json, which gives the rules and package facts (see SourceTree.cpp). `rulesFile` overrides it.
    static PackageBuilder FromSourceTree(const std::filesystem::path& src,
                                         const std::optional<std::filesystem::path>& rulesFile = std::nullopt);
    // Reads bundles.json text into this builder.
    PackageBuilder& ApplyRules(std::string_view json, const std::string& sourceName);

    PackResult Build(const std::filesystem::path& outDir) const;

private:
    struct Asset {
        std::string path;  // stored, package-relative
        std::uint8_t type;
        std::string bytes;
    };
    PackageBuilder& Put(std::string storedPath, std::uint8_t type, std::string bytes);

    std::vector<Asset> m_assets;
    std::vector<BundleRule> m_rules;
    DefaultMode m_default = DefaultMode::Folder;
    PackageInfo m_info;
};

}  // namespace bundletool
