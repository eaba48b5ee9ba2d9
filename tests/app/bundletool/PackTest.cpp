// Packing a package and reading everything back the way the client will.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <sstream>

#include "app/bundletool/BundleNaming.h"
#include "app/bundletool/Cli.h"
#include "app/bundletool/Encoding.h"
#include "app/bundletool/PackageBuilder.h"
#include "client/core/utility/GameUtility.h"
#include "client/core/utility/StringHelper.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/AssetBundleWriter.h"
#include "engine/assets/TextAsset.h"
#include "engine/base/Debug.h"
#include "engine/render/Material.h"
#include "engine/render/ModelAsset.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "engine/render/RuntimeAssets.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Player.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneObject.h"
#include "tests/engine/mesh/GltfFixture.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using bundletool::PackageBuilder;
using bundletool::PackError;
using bundletool::PackResult;

namespace {

std::vector<std::uint8_t> FileBytes(const fs::path& p) {
    const std::string s = testsupport::ReadFile(p);
    return {s.begin(), s.end()};
}

// A line end closes a line and does not open another, so "a\nb\n" and "a\nb" both give two lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// A small game: scripts, an atlas, a material per file, a notice prefab using it, shaders in a named bundle.
PackageBuilder SampleGame() {
    // The references form a chain: the prefab names the material and the material names the
    // texture, each by its full "Assets/AssetsPackage/" path. The source suffix ".json" is not
    // part of an asset's path, so "glow.mat.json" is referred to as "glow.mat". Each Add call
    // returns the builder, and the rule calls such as Folder and PerFile decide how the paths
    // before them are grouped.
    PackageBuilder b;
    b.AddText("Lua/Common/Main.lua.bytes", "print('main')")
        .AddText("Lua/Global/CSVariable.bytes", "x = 1")
        .Folder("Lua")
        .AddTexture("UI/Atlas/Main/icon.png", 2, 2, engine::Color(1, 0, 0, 1))
        .AddMaterial("UI/Materials/glow.mat.json", R"({"shader": "UI/Glow",
            "textures": {"_MainTex": {"asset": "Assets/AssetsPackage/UI/Atlas/Main/icon.png"}}})")
        .PerFile("UI/Materials")
        .AddTemplate("UI/Prefabs/NoticeTip/UINoticeTip.prefab.json", R"({"format": 1, "root": {"name": "UINoticeTip",
            "components": [{"type": "engine.MeshRenderer",
                            "fields": {"sharedMaterials": [{"asset": "Assets/AssetsPackage/UI/Materials/glow.mat"}]}}]}})")
        .AddShader("Shaders/Glow.shader", "UI/Glow")
        .Named("Shaders", "shaders.assetbundle");
    return b;
}

// Open bundles and runtime assets are process-wide state, so every test has to give them back.
// TearDown runs before the members are destroyed, which means the bundles are unloaded while the
// temporary folder still exists.
class PackTest : public ::testing::Test {
protected:
    void TearDown() override {
        engine::AssetBundle::UnloadAllAssetBundles(true);
        engine::RuntimeAssets::Clear();
    }
    testsupport::TempDir dir;
    engine::LogCapture log;
};

}  // namespace

// Builds one package and then reads it in the order of its dependencies: result, manifest, asset
// map, prefab, name list, text files. The later steps use bundles opened by the earlier ones, so
// the blocks can't be reordered freely.
TEST_F(PackTest, PacksBundlesManifestMapAndListThatTheClientReadsBack) {
    PackageBuilder game = SampleGame();
    // Setting the URL is what makes the build write AssetBundleServerUrl.txt; the rebuild test
    // leaves it unset and expects no such file.
    game.Info().serverUrl = "http://127.0.0.1:9/res/";
    const PackResult r = game.Build(dir.Path());
    const fs::path ab = dir / "AssetBundles";
    EXPECT_EQ(r.bundleFolder, ab);

    // The names are in sorted order, and both the build result and the manifest are compared with
    // them position by position. The asset map is a bundle like the others here, while KRVDOP,
    // which holds the manifest, is not in the list.
    const std::vector<std::string> names = {"assetsmap_bytesassetsmap_bytes.assetbundle", "lualua.assetbundle",
                                            "shaders.assetbundle", "ui/atlas/mainatlas.assetbundle",
                                            "ui/materials/glow_mat.assetbundle",
                                            "ui/prefabs/noticetipprefabs.assetbundle"};
    ASSERT_EQ(r.bundles.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(r.bundles[i].name, names[i]);
    EXPECT_EQ(r.BundleOf("UI/Prefabs/NoticeTip/UINoticeTip.prefab"), "ui/prefabs/noticetipprefabs.assetbundle");

    // The manifest: every bundle, the MD5 of its file, dependencies from the asset references.
    engine::AssetBundle* krvdop = engine::AssetBundle::LoadFromFile(ab / "KRVDOP");
    ASSERT_NE(krvdop, nullptr);
    auto* manifest = krvdop->LoadAsset<engine::AssetBundleManifest>("AssetBundleManifest");
    ASSERT_NE(manifest, nullptr);
    EXPECT_EQ(manifest->GetAllAssetBundles(), names);
    for (const std::string& n : names) {
        // The hash covers the whole bundle file as it lies on disk in this plain build, not just
        // the assets inside it.
        EXPECT_EQ(manifest->GetAssetBundleHash(n), bundletool::Md5Hash(FileBytes(ab / n))) << n;
        // The bundle is deliberately left open: the map lookup and the prefab's references below
        // search the loaded bundles.
        EXPECT_NE(engine::AssetBundle::LoadFromFile(ab / n), nullptr) << n;
    }
    // The prefab itself refers only to the material. The atlas arrives through the material's
    // texture, so this checks the complete chain and its order, nearest first. The shader is
    // referred to by its name "UI/Glow" and not as an asset, so shaders.assetbundle is absent.
    EXPECT_EQ(manifest->GetAllDependencies("ui/prefabs/noticetipprefabs.assetbundle"),
              (std::vector<std::string>{"ui/materials/glow_mat.assetbundle", "ui/atlas/mainatlas.assetbundle"}));
    EXPECT_TRUE(manifest->GetDirectDependencies("lualua.assetbundle").empty());

    // The asset map: one line per asset, package-relative paths.
    engine::AssetBundle* map = nullptr;
    // The loop above kept no pointers, so the map's bundle is found again by its name. Opening the
    // bundles earlier is a precondition for this search.
    for (engine::AssetBundle* b : engine::AssetBundle::GetAllLoadedAssetBundles())
        if (b->GetName() == "assetsmap_bytesassetsmap_bytes.assetbundle") map = b;
    ASSERT_NE(map, nullptr);
    auto* mapText = map->LoadAsset<engine::TextAsset>("Assets/AssetsPackage/AssetsMap.bytes");
    ASSERT_NE(mapText, nullptr);
    // The bundle name stands before the comma and the path, without "Assets/AssetsPackage/", after
    // it. The map does not list itself, so six assets give six lines although AssetsMap.bytes is
    // in a bundle too.
    EXPECT_EQ(Lines(std::string(mapText->GetText())),
              (std::vector<std::string>{"lualua.assetbundle,Lua/Common/Main.lua.bytes",
                                        "lualua.assetbundle,Lua/Global/CSVariable.bytes",
                                        "shaders.assetbundle,Shaders/Glow.shader",
                                        "ui/atlas/mainatlas.assetbundle,UI/Atlas/Main/icon.png",
                                        "ui/materials/glow_mat.assetbundle,UI/Materials/glow.mat",
                                        "ui/prefabs/noticetipprefabs.assetbundle,UI/Prefabs/NoticeTip/UINoticeTip.prefab"}));

    // The prefab instantiates with its material and texture resolved across the open bundles.
    engine::Player player;
    // The component types and the resolver are set up before the prefab is looked up and
    // instantiated: "engine.MeshRenderer" has to be a known type name, and the material reference
    // has to lead to an asset in another open bundle.
    engine::ComponentRegistry::RegisterSceneTypes();
    engine::RegisterRenderTypes();
    engine::AssetBundle::InstallTemplateResolver();
    auto* tmpl = engine::AssetBundle::FindLoadedAsset("Assets/AssetsPackage/UI/Prefabs/NoticeTip/UINoticeTip.prefab");
    // The cast is checked here first, so the static_cast on the next line works on an object known
    // to be a template.
    ASSERT_NE(dynamic_cast<engine::ObjectTemplate*>(tmpl), nullptr);
    engine::SceneObject* tip = static_cast<engine::ObjectTemplate*>(tmpl)->Instantiate();
    const auto mats = tip->GetComponent<engine::MeshRenderer>()->GetSharedMaterials();
    ASSERT_EQ(mats.size(), 1u);
    // A reference that could not be resolved would show as a null entry in a list of the right
    // size, so the size check alone is not enough.
    ASSERT_FALSE(mats[0].IsNull());
    EXPECT_EQ(mats[0]->GetShaderName(), "UI/Glow");
    auto* icon = dynamic_cast<engine::Texture2D*>(mats[0]->GetMainTexture());
    ASSERT_NE(icon, nullptr);
    // The colour was given as red 1.0, which is 255 in a byte. Pixel (1, 1) is the last one of the
    // 2 by 2 image, so the texture must have been filled to its end.
    EXPECT_EQ(icon->GetPixel32(1, 1).r, 255);

    // The bundle-name list: every bundle file, then app_version.bytes, each line "name,name" scrambled.
    const auto list = Lines(testsupport::ReadFile(ab / "KeyWujiangName.bytes"));
    std::vector<std::string> decoded;
    for (const std::string& line : list) {
        // The arguments 4 and 1 have to agree with the settings the list was scrambled with. A
        // line then reads, for example, "lualua.assetbundle,lualua.assetbundle".
        const std::string clear = StringHelper::DecodeString(line, 4, 1);
        const std::size_t comma = clear.find(',');
        ASSERT_NE(comma, std::string::npos) << clear;
        EXPECT_EQ(clear.substr(0, comma), clear.substr(comma + 1));
        // Names may contain slashes, as in "ui/atlas/mainatlas.assetbundle", and are resolved
        // below the bundle folder.
        EXPECT_TRUE(fs::is_regular_file(ab / clear.substr(0, comma))) << clear;
        decoded.push_back(clear.substr(0, comma));
        EXPECT_NE(line, clear);
    }
    // The sort is by byte value, so the capital K puts KRVDOP ahead of the lower-case names.
    // app_version.bytes is added only after sorting because it must stay last; sorted in, it would
    // come before the asset map's bundle.
    std::vector<std::string> expected = names;
    expected.push_back("KRVDOP");
    std::sort(expected.begin(), expected.end());
    expected.push_back("app_version.bytes");
    EXPECT_EQ(decoded, expected);

    // The build text files: one line each, no line break.
    const std::pair<const char*, const char*> texts[] = {{"package_name.bytes", "TEST"},
                                                        {"app_version.bytes", "1.0.0"},
                                                        {"res_version.bytes", "1.0.0"},
                                                        {"package_region.bytes", "default"},
                                                        {"AssetBundleServerUrl.txt", "http://127.0.0.1:9/res/"}};
    for (const auto& [file, content] : texts) EXPECT_EQ(testsupport::ReadFile(ab / file), content) << file;
}

// Two builds from equal input must match byte for byte, even in different folders. A time stamp,
// an absolute path or an unstable order in any output file would break this.
TEST_F(PackTest, RebuildsAreIdenticalAndReplaceTheWholeFolder) {
    SampleGame().Build(dir / "one");
    // This file is planted before the build, so its absence afterwards shows that old content is
    // not merged into the new folder.
    testsupport::WriteFile(dir / "two" / "AssetBundles" / "stale.assetbundle", "old");
    SampleGame().Build(dir / "two");
    EXPECT_FALSE(fs::exists(dir / "two" / "AssetBundles" / "stale.assetbundle"));
    EXPECT_FALSE(fs::exists(dir / "two" / "AssetBundles" / "AssetBundleServerUrl.txt"));  // not asked for
    std::set<std::string> seen;
    for (const auto& e : fs::recursive_directory_iterator(dir / "one")) {
        if (!e.is_regular_file()) continue;
        // Paths are taken relative to each build's own root, so the same file can be found in both
        // trees.
        const fs::path rel = e.path().lexically_relative(dir / "one");
        EXPECT_EQ(testsupport::ReadFile(e.path()), testsupport::ReadFile(dir / "two" / rel)) << rel;
        seen.insert(rel.generic_string());
    }
    EXPECT_EQ(seen.size(), 12u);  // 6 bundles, KRVDOP, the list, 4 text files
    // Nothing but the finished folder may remain in the output directory, so a leftover work
    // folder would fail here.
    for (const auto& e : fs::directory_iterator(dir / "two")) EXPECT_EQ(e.path().filename(), "AssetBundles");
}

// Builds the same game plain and encoded and compares them file by file. KRVDOP is among the
// decoded files, and it equals the plain one; the manifest's hashes are thus those of the plain
// bundles, not of the encoded bytes on disk.
TEST_F(PackTest, EncodedFilesDecodeToThePlainBuild) {
    SampleGame().Build(dir / "plain");
    PackageBuilder encoded = SampleGame();
    encoded.Info().encoding = bundletool::Encoding::Stategy1;
    encoded.Build(dir / "encoded");
    const fs::path plain = dir / "plain" / "AssetBundles", enc = dir / "encoded" / "AssetBundles";
    int listed = 0;
    // The name list is read from the encoded build with the same decoding as in a plain build, so
    // it is not itself put through this encoding.
    for (const std::string& line : Lines(testsupport::ReadFile(enc / "KeyWujiangName.bytes"))) {
        const std::string clear = StringHelper::DecodeString(line, 4, 1);
        const std::string name = clear.substr(0, clear.find(','));
        const auto stored = FileBytes(enc / name);
        EXPECT_NE(stored, FileBytes(plain / name)) << name;
        // The decoder returns an optional, and an empty one never equals the file's bytes, so a
        // failed decode fails here as well.
        EXPECT_EQ(velko::GameUtility::DecodeStategy1(stored), FileBytes(plain / name)) << name;
        ++listed;
    }
    // Six bundles, KRVDOP and app_version.bytes. The count also keeps the loop from passing on an
    // empty list.
    EXPECT_EQ(listed, 8);
    EXPECT_EQ(testsupport::ReadFile(enc / "package_name.bytes"), "TEST");  // only the copied files are encoded
}

// Each row puts one bad thing into an otherwise good package and expects a PackError whose text
// contains the given part. Matching only a part leaves the rest of the wording free to change.
TEST_F(PackTest, BadInputIsAPackErrorNamingIt) {
    struct Case {
        const char* what;
        std::function<void(PackageBuilder&)> setup;
        const char* message;
    };
    // Some rows depend on how names are derived. "UI/x.prefab.json" and "UI/x.prefab" both stand
    // for the asset "UI/x.prefab", so they collide. In the cycle row, folders A and B become
    // "aa.assetbundle" and "bb.assetbundle", and the message follows the loop back to its start. A
    // bundle named "ui" would need a file where "ui/y.assetbundle" needs a folder.
    const Case cases[] = {
        {"duplicate path", [](auto& b) { b.Add("UI/x.prefab.json", "{}").AddTemplate("UI/x.prefab", "{}"); },
         "duplicate asset path 'UI/x.prefab'"},
        {"unsafe path", [](auto& b) { b.AddText("../x.txt", ""); }, "'../x.txt'"},
        {"absolute path", [](auto& b) { b.AddText("/etc/x.txt", ""); }, "'/etc/x.txt'"},
        {"asset path given", [](auto& b) { b.AddText("Assets/AssetsPackage/x.txt", ""); }, "relative to"},
        {"comma in path", [](auto& b) { b.AddText("a,b.txt", ""); }, "commas"},
        {"map path taken", [](auto& b) { b.AddText("AssetsMap.bytes", ""); }, "asset map"},
        {"same name ignoring case in one bundle", [](auto& b) { b.AddText("L/A.txt", "").AddText("L/a.txt", ""); },
         "duplicate bundle entry name"},
        {"bad template", [](auto& b) { b.AddTemplate("P/x.prefab", "{\"root\":"); }, "'P/x.prefab' is not valid JSON"},
        {"template without root", [](auto& b) { b.AddTemplate("P/x.prefab", "{}"); }, "\"root\""},
        {"bad image", [](auto& b) { b.AddTexture("T/x.png", std::string("\x89PNG..")); }, "'T/x.png'"},
        {"bad model", [](auto& b) { b.Add("M/leg.glb", "glTF\x02\0\0\0"); }, "'M/leg.glb'"},
        {"model with external buffers",
         [](auto& b) {
             // The fixture embeds its buffer as a data URI. Everything from there up to the
             // closing quote is replaced, which leaves valid JSON pointing to a separate file.
             std::string json = gltftest::Leg().Json();
             const auto uri = json.find("data:application");
             b.AddModel("M/leg.gltf", json.replace(uri, json.find('"', uri) - uri, "leg.bin"));
         },
         "external file 'leg.bin'"},
        {"material without shader", [](auto& b) { b.AddMaterial("M/x.mat", "{}"); }, "'M/x.mat'"},
        {"controller with a state twice", [](auto& b) { b.AddController("A/x.controller", R"({"states": ["a", "a"]})"); },
         "state 'a': is listed twice"},
        {"bad variants", [](auto& b) { b.AddShaderVariants("S/x.shadervariants", {}).Add("S/y.shadervariants.json", "3"); },
         "'S/y.shadervariants'"},
        {"dependency cycle",
         [](auto& b) {
             // Each prefab refers to the other, and as they lie in different folders the loop runs
             // between two bundles.
             b.AddTemplate("A/a.prefab", R"({"root": {"name": "a", "x": {"asset": "Assets/AssetsPackage/B/b.prefab"}}})")
                 .AddTemplate("B/b.prefab", R"({"root": {"name": "b", "x": {"asset": "Assets/AssetsPackage/A/a.prefab"}}})");
         },
         "aa.assetbundle -> bb.assetbundle -> aa.assetbundle"},
        {"reserved bundle name", [](auto& b) { b.AddText("X/x.txt", "").Named("X", "KRVDOP"); }, "reserved"},
        {"unknown rule dependency",
         [](auto& b) { b.AddText("X/x.txt", "").Rule({"X", bundletool::RuleMode::Folder, {}, false, {"nope.assetbundle"}}); },
         "unknown bundle 'nope.assetbundle'"},
        {"scene bundle with text", [](auto& b) { b.AddText("Scenes/readme.txt", "").Folder("Scenes", true); },
         "object templates only"},
        {"bundle name also a folder",
         [](auto& b) { b.AddText("X/x.txt", "").Named("X", "ui").AddText("Y/y.txt", "").Named("Y", "ui/y.assetbundle"); },
         "also a folder"},
        {"codec cannot hold a line", [](auto& b) { b.Info().nameMapSplitCount = 1000; }, "codec"},
        {"two-line version", [](auto& b) { b.Info().appVersion = "1.0\n2.0"; }, "one line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The setup runs inside the try as well, so a row passes whether the error comes from an
        // Add call or from Build.
        try {
            PackageBuilder b;
            // One good asset is present in every row, so the error can't come from the package
            // being empty.
            b.AddText("Keep/k.txt", "k");
            c.setup(b);
            b.Build(dir / "out");
            ADD_FAILURE() << "packed";
        } catch (const PackError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        // All rows share this output path, so a folder left behind by one of them would make the
        // rows after it fail too.
        EXPECT_FALSE(fs::exists(dir / "out" / "AssetBundles"));
    }
}

TEST_F(PackTest, ModelsPackAndLoadWithMeshesClipsAndTheirTree) {
    const std::vector<std::uint8_t> glb = gltftest::Leg().Glb();
    PackageBuilder b;
    // The binary form contains zero bytes, so the string is built from a pair of iterators instead
    // of a C string. Both models are in the folder Models and end up in one bundle, which is why
    // the bundle of leg.glb also serves arm.gltf below.
    b.Add("Models/leg.glb", std::string(glb.begin(), glb.end())).Add("Models/arm.gltf", gltftest::Leg().Json());
    const PackResult r = b.Build(dir.Path());
    engine::AssetBundle* bundle = engine::AssetBundle::LoadFromFile(dir / "AssetBundles" / r.BundleOf("Models/leg.glb"));
    ASSERT_NE(bundle, nullptr);
    engine::Player player;
    engine::RegisterRenderTypes();
    for (const char* name : {"Assets/AssetsPackage/Models/leg.glb", "Assets/AssetsPackage/Models/arm.gltf"}) {
        SCOPED_TRACE(name);
        // The type code is asked for by name before the asset is loaded, so it comes from the
        // bundle and not from a loaded object.
        EXPECT_EQ(bundle->GetAssetTypeCode(name), static_cast<std::uint8_t>(engine::AssetType::Model));
        auto* model = bundle->LoadAsset<engine::ModelAsset>(name);
        ASSERT_NE(model, nullptr);
        ASSERT_NE(model->FindMesh("Leg"), nullptr);
        ASSERT_NE(model->FindClip("Bend"), nullptr);
        engine::SceneObject* root = model->Instantiate();
        // The path starts below the instantiated object, so "Root/Body" names a child and
        // grandchild of it. ASSERT stops the test here because the next line uses the result.
        ASSERT_NE(root->GetTransform()->Find("Root/Body"), nullptr);
        EXPECT_NE(root->GetTransform()->Find("Root/Body")->GetSceneObject()->GetComponent<engine::SkinnedMeshRenderer>(),
                  nullptr);
    }
}

// The builder refuses a broken model, as the bad model row shows, so the bundle is written
// directly with AssetBundleWriter. The bundle itself opens; only the asset inside is null, with a
// single error that names it.
TEST_F(PackTest, AMalformedModelInABundleLoadsAsNoneWithAnError) {
    engine::AssetBundleWriter writer;
    // The length 8 is needed because the text contains zero bytes: without it the string would end
    // after "glTF" and the byte 2, five bytes in all.
    writer.Add("Assets/AssetsPackage/M/cut.glb", engine::AssetType::Model, std::string("glTF\x02\0\0\0", 8));
    engine::AssetBundle* bundle = engine::AssetBundle::LoadFromMemory(writer.Build());
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(bundle->LoadAsset("Assets/AssetsPackage/M/cut.glb"), nullptr);
    EXPECT_EQ(log.Count(engine::LogType::Error, "cut.glb"), 1u);
}

// Output from an earlier good build has to survive a later build that fails, so a package is
// either replaced completely or left as it was.
TEST_F(PackTest, AFailedPackLeavesTheEarlierOutputAlone) {
    SampleGame().Build(dir.Path());
    const std::string before = testsupport::ReadFile(dir / "AssetBundles" / "KRVDOP");
    PackageBuilder broken = SampleGame();
    broken.AddTemplate("Broken/x.prefab", "{");
    EXPECT_THROW(broken.Build(dir.Path()), PackError);
    EXPECT_EQ(testsupport::ReadFile(dir / "AssetBundles" / "KRVDOP"), before);
    // This check has to come before afile is written below, since it allows no entry besides
    // AssetBundles.
    for (const auto& e : fs::directory_iterator(dir.Path())) EXPECT_EQ(e.path().filename(), "AssetBundles");

    testsupport::WriteFile(dir / "afile", "x");
    try {
        // A path below an ordinary file can't be created as a folder. The file system's failure
        // must reach the caller as a PackError like other failures.
        SampleGame().Build(dir / "afile" / "out");
        ADD_FAILURE() << "packed under a file";
    } catch (const PackError& e) {
        EXPECT_NE(std::string(e.what()).find("cannot create output folder"), std::string::npos) << e.what();
    }
}

// ------------------------------------------------------------------------------------------------- command line

namespace {

struct CliRun {
    int code;
    std::string out, err;
};

// RunCli takes its arguments and both streams as parameters, so the command runs inside the test
// process and its output can be read back as strings.
CliRun Cli(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int code = bundletool::RunCli(args, out, err);
    return {code, out.str(), err.str()};
}

}  // namespace

// Packs files from disk rather than from a builder in memory. Settings come from bundles.json in
// the source folder and from options, and the checks tell the two apart: name and server URL are
// given as options, region and version only in the file.
TEST_F(PackTest, CommandLinePacksASourceTree) {
    const fs::path src = dir / "src";
    testsupport::WriteFile(src / "Lua" / "Common" / "Main.lua.bytes", "print('hi')");
    testsupport::WriteFile(src / "UI" / "Prefabs" / "NoticeTip" / "UINoticeTip.prefab.json",
                           R"({"format": 1, "root": {"name": "UINoticeTip"}})");
    testsupport::WriteFile(src / "Shaders" / "Glow.shader", "UI/Glow\n");
    // Neither this file nor bundles.json adds a bundle: the count of four below is Lua, Shaders,
    // the prefab folder and the asset map. KRVDOP is not counted.
    testsupport::WriteFile(src / ".keep", "");
    // The Lua rule gives no mode and still yields one bundle for the whole folder, while "named"
    // takes its bundle name as written, with nothing appended.
    testsupport::WriteFile(src / "bundles.json", R"({
        "rules": [{"path": "Lua"}, {"path": "Shaders", "mode": "named", "bundle": "shadersshaders.assetbundle"}],
        "package": {"name": "FROMRULES", "region": "cn", "appVersion": "2.0.0"}})");
    const CliRun run = Cli({"pack", src.string(), (dir / "pkg").string(), "--package-name", "TESTIOS",
                            "--server-url", "http://127.0.0.1:1/"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("packed 4 bundles"), std::string::npos) << run.out;
    const fs::path ab = dir / "pkg" / "AssetBundles";
    for (const char* f : {"lualua.assetbundle", "shadersshaders.assetbundle", "ui/prefabs/noticetipprefabs.assetbundle",
                          "assetsmap_bytesassetsmap_bytes.assetbundle", "KRVDOP", "KeyWujiangName.bytes"})
        EXPECT_TRUE(fs::is_regular_file(ab / f)) << f;
    EXPECT_EQ(testsupport::ReadFile(ab / "package_name.bytes"), "TESTIOS");  // the option wins over the file
    EXPECT_EQ(testsupport::ReadFile(ab / "package_region.bytes"), "cn");
    EXPECT_EQ(testsupport::ReadFile(ab / "app_version.bytes"), "2.0.0");
    EXPECT_EQ(testsupport::ReadFile(ab / "AssetBundleServerUrl.txt"), "http://127.0.0.1:1/");
    engine::AssetBundle* lua = engine::AssetBundle::LoadFromFile(ab / "lualua.assetbundle");
    ASSERT_NE(lua, nullptr);
    EXPECT_EQ(lua->GetAllAssetNames(), std::vector<std::string>{"Assets/AssetsPackage/Lua/Common/Main.lua.bytes"});
}

// Exit code 2 stands for a command line that can't be understood, 1 for a well-formed command
// whose packing fails. Scripts can tell the two apart, so a new error has to go into the right
// group.
TEST_F(PackTest, CommandLineErrorsExitNonZero) {
    const fs::path src = dir / "src";
    // This source is valid, so the rows that use it fail because of their arguments or output path
    // and not because of the content.
    testsupport::WriteFile(src / "UI" / "a.prefab", R"({"root": {"name": "a"}})");
    const fs::path dup = dir / "dup";
    testsupport::WriteFile(dup / "UI" / "a.prefab", "{}");
    testsupport::WriteFile(dup / "UI" / "a.prefab.json", "{}");
    const fs::path typo = dir / "typo";
    // The misspelt key must be reported. If it were ignored, the rule would quietly run with the
    // default mode.
    testsupport::WriteFile(typo / "bundles.json", R"({"rules": [{"path": "UI", "mdoe": "file"}]})");
    testsupport::WriteFile(dir / "afile", "x");
    const std::string out = (dir / "out").string();

    struct Case {
        std::vector<std::string> args;
        int code;
        const char* message;
    };
    const Case cases[] = {
        {{}, 2, "usage"},
        {{"unpack"}, 2, "unknown command"},
        {{"pack", src.string()}, 2, "needs SRC and OUT"},
        {{"pack", src.string(), out, "extra"}, 2, "needs SRC and OUT"},
        {{"pack", src.string(), out, "--bogus", "1"}, 2, "unknown option"},
        {{"pack", src.string(), out, "--region"}, 2, "needs a value"},
        {{"pack", src.string(), out, "--encoding", "zip"}, 2, "--encoding"},
        {{"pack", src.string(), out, "--name-map-split", "four"}, 2, "integer"},
        {{"pack", (dir / "missing").string(), out}, 1, "does not exist"},
        {{"pack", dup.string(), out}, 1, "duplicate asset path 'UI/a.prefab'"},
        {{"pack", typo.string(), out}, 1, "unknown key \"mdoe\""},
        {{"pack", src.string(), out, "--rules", (dir / "none.json").string()}, 1, "cannot read the bundle rules"},
        {{"pack", src.string(), (dir / "afile" / "out").string()}, 1, "cannot create output folder"},
    };
    for (const Case& c : cases) {
        const CliRun run = Cli(c.args);
        // The arguments are joined only to label a failure, since the rows have no name of their
        // own.
        std::string joined;
        for (const auto& a : c.args) joined += a + " ";
        EXPECT_EQ(run.code, c.code) << joined;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << joined << "\n" << run.err;
    }
    // Not even the output folder may appear, whichever stage turned the command down.
    EXPECT_FALSE(fs::exists(dir / "out"));

    // Help that was asked for is a success and goes to the normal output, unlike the usage text in
    // the first row, which goes to the error stream with code 2.
    const CliRun help = Cli({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("bundletool pack SRC OUT"), std::string::npos);
}
