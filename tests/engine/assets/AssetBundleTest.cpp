// Opening bundles and loading their objects: names, identity, every asset type, unloading.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "AssetsFixture.h"
#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/JsonAsset.h"
#include "engine/assets/Resources.h"
#include "engine/assets/ShaderVariantCollection.h"
#include "engine/assets/TextAsset.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Player.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneObject.h"

using namespace assetstests;
using engine::AssetType;
using engine::Ref;

namespace {

// Fills a w by h texture with one colour and returns its PNG encoding. Item payloads are strings,
// and building one from two iterators keeps zero bytes that a C string would cut at.
std::string Png(int w, int h, engine::Color c) {
    engine::Texture2D t(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) t.SetPixel(x, y, c);
    const auto png = t.EncodeToPNG();
    return {png.begin(), png.end()};
}

const std::string kPrefix = "Assets/AssetsPackage/";

}  // namespace

// Adds nothing to AssetsTest. It gives these tests their own suite name and inherits the log
// capture and the teardown that closes every bundle, so tests may leave bundles open.
class AssetBundleTest : public AssetsTest {};

TEST_F(AssetBundleTest, NamesMatchIgnoringAsciiCaseAndLoadsKeepIdentity) {
    engine::AssetBundle* b = Open({{kPrefix + "Lua/Main.lua.bytes", T(AssetType::TextAsset), "print(1)"},
                                   {kPrefix + "UI/Icon.png", T(AssetType::Texture), Png(1, 1, {1, 0, 0, 1})}});
    // Names come back in the spelling they were stored with, although lookups ignore case.
    // Comparing vectors checks the order as well.
    EXPECT_EQ(b->GetAllAssetNames(),
              (std::vector<std::string>{kPrefix + "Lua/Main.lua.bytes", kPrefix + "UI/Icon.png"}));
    // The first load goes through a lower-case name, and its pointer is kept so that later loads
    // can be compared by identity rather than by content.
    engine::Object* first = b->LoadAsset("assets/assetspackage/lua/main.lua.bytes");
    ASSERT_NE(first, nullptr);
    // The same pointer must come back for other spellings and for the typed overload. A second
    // decode would give an equal but different object and break code that compares assets by
    // address.
    EXPECT_EQ(b->LoadAsset(kPrefix + "Lua/Main.lua.bytes"), first);
    EXPECT_EQ(b->LoadAsset<engine::TextAsset>("ASSETS/ASSETSPACKAGE/LUA/MAIN.LUA.BYTES"), first);
    // The object's name follows the stored entry, not the name asked for: the load used
    // "main.lua.bytes", yet the result is "Main.lua".
    EXPECT_EQ(first->GetName(), "Main.lua");
    EXPECT_TRUE(b->Contains("Assets/AssetsPackage/ui/icon.PNG"));

    // Not found, typed against the wrong type, or only case-folded outside ASCII: none.
    EXPECT_EQ(b->LoadAsset("Assets/AssetsPackage/Lua/Other.lua.bytes"), nullptr);
    // The entry exists and is already loaded as text, so a null here comes from the type check and
    // not from the lookup.
    EXPECT_EQ(b->LoadAsset<engine::Texture2D>(kPrefix + "Lua/Main.lua.bytes"), nullptr);
    // The counterpart of the line above: the same template argument succeeds on the entry that
    // really is a texture.
    EXPECT_NE(b->LoadAsset<engine::Texture2D>(kPrefix + "UI/Icon.png"), nullptr);
    // Two entries give two objects, although the text was requested under several spellings.
    EXPECT_EQ(b->LoadAllAssets().size(), 2u);
}


TEST_F(AssetBundleTest, ObjectNamesAreTheLastSegmentWithoutItsLastExtension) {
    // Each pair is a path and the name expected from it. The cut is at the last dot of the last
    // segment, so "a.d/file" keeps "file" and "a/b." gives "b". A dot in first place does not
    // start an extension, so ".bytes" stays whole, while "..y" is cut at its second dot and leaves
    // ".".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Lua/Main.lua.bytes", "Main.lua"}, {"UI/.bytes", ".bytes"}, {"noext", "noext"}, {"a.d/file", "file"},
        {"a/b.", "b"}, {"a.b/c.d", "c"}, {"x/..y", "."},
    };
    std::vector<Item> entries;
    // All the paths go into one bundle under the common prefix, which also gives names such as
    // "noext" a folder to be stripped.
    for (const auto& [path, name] : cases) entries.push_back({kPrefix + path, T(AssetType::TextAsset), "t"});
    engine::AssetBundle* b = Open(entries);
    for (const auto& [path, name] : cases) {
        engine::Object* o = b->LoadAsset(kPrefix + path);
        // A null must end the test here, because the next line dereferences the object. The path
        // is streamed so that a failure tells which case it was.
        ASSERT_NE(o, nullptr) << path;
        EXPECT_EQ(o->GetName(), name) << path;
    }
}
TEST_F(AssetBundleTest, NonAsciiLettersAreNotCaseFolded) {
    engine::AssetBundle* b = Open({{"\xc3\x84pfel.txt", T(AssetType::TextAsset), "x"}});  // "Äpfel"
    // The two UTF-8 bytes of the first letter match exactly and only the ASCII tail "PFEL.TXT" is
    // folded.
    EXPECT_NE(b->LoadAsset("\xc3\x84PFEL.TXT"), nullptr);
    // The second byte is 0xA4 instead of 0x84. That difference of 0x20 is the same as between
    // ASCII upper and lower case, so a fold applied to bytes above 0x7F would wrongly match here.
    EXPECT_EQ(b->LoadAsset("\xc3\xa4pfel.txt"), nullptr);  // "äpfel": a different name
}

TEST_F(AssetBundleTest, SameBytesOpenTwiceAsSeparateBundles) {
    // The vector is const and passed by name both times, so both bundles are opened from identical
    // content.
    const auto bytes = MakeBundle({{"a.txt", T(AssetType::TextAsset), "same"}});
    engine::AssetBundle* x = engine::AssetBundle::LoadFromMemory(bytes);
    engine::AssetBundle* y = engine::AssetBundle::LoadFromMemory(bytes);
    ASSERT_TRUE(x && y);
    // Bundles are told apart by being opened, not by their content: two opens give two bundles,
    // each with its own loaded objects.
    EXPECT_NE(x, y);
    engine::Object* ax = x->LoadAsset("a.txt");
    EXPECT_NE(ax, y->LoadAsset("a.txt"));
    // Destroying the objects of y must leave those of x alone. The next line checks it by asking x
    // again and expecting the object it gave before.
    y->Unload(true);
    EXPECT_EQ(x->LoadAsset("a.txt"), ax);
    // The list is compared whole, so this also relies on earlier tests having left no bundle open,
    // which the fixture's teardown sees to.
    EXPECT_EQ(engine::AssetBundle::GetAllLoadedAssetBundles(), std::vector<engine::AssetBundle*>{x});
}

TEST_F(AssetBundleTest, TextDropsTheBomButBytesKeepIt) {
    engine::AssetBundle* b = Open({{"t.txt", T(AssetType::TextAsset), "\xEF\xBB\xBFhello"}});
    auto* t = b->LoadAsset<engine::TextAsset>("t.txt");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetText(), "hello");
    // The three bytes of the mark plus the five letters of "hello" make 8, so the raw bytes are
    // untouched while the text starts after the mark.
    EXPECT_EQ(t->GetBytes().size(), 8u);
}

TEST_F(AssetBundleTest, UnloadKeepingObjectsLeavesThemAliveWithTheirIdentity) {
    engine::AssetBundle* b = Open({{"t.txt", T(AssetType::TextAsset), "kept text"},
                                   {"m.mat", T(AssetType::Material), R"({"shader": "Kept/Shader"})"}});
    // Handles are taken before the unload because they can report that their target is gone. The
    // raw pointer b must not be used once Unload has run.
    Ref<engine::AssetBundle> bundle(b);
    Ref<engine::TextAsset> text(b->LoadAsset<engine::TextAsset>("t.txt"));
    Ref<engine::Material> mat(b->LoadAsset<engine::Material>("m.mat"));
    // Read before the unload, to be compared with the value afterwards.
    const auto id = text->GetInstanceID();
    // With false, the bundle itself goes away and leaves the list of loaded bundles, but objects
    // held by a handle stay usable.
    b->Unload(false);
    EXPECT_TRUE(bundle.IsNull());
    EXPECT_TRUE(engine::AssetBundle::GetAllLoadedAssetBundles().empty());
    ASSERT_FALSE(text.IsNull());
    EXPECT_EQ(text->GetInstanceID(), id);
    EXPECT_EQ(text->GetText(), "kept text");  // the bundle's buffer outlives the bundle
    ASSERT_FALSE(mat.IsNull());
    // The material still answers from its own data, with no open bundle behind it.
    EXPECT_EQ(mat->GetShaderName(), "Kept/Shader");
}

// Loading and unloading bundles over and over must not pile up their objects and bytes: what an unload leaves
// behind lives while something holds it, no longer.
TEST_F(AssetBundleTest, UnloadKeepingObjectsLetsGoOfWhatNothingHolds) {
    // The count is shared by the whole process, so the test compares with a starting value instead
    // of assuming zero.
    const std::size_t liveBefore = engine::RuntimeAssets::LiveCount();
    auto bytes = std::make_shared<const engine::AssetBundle::Buffer>(
        MakeBundle({{"held.txt", T(AssetType::TextAsset), "held"},
                    {"loose.txt", T(AssetType::TextAsset), "loose"},
                    {"loose.json", T(AssetType::GenericObject), R"({"a": 1})"}}));
    // The weak pointer must be taken before bytes is moved from. After the move the test owns no
    // strong reference, so expired() tells exactly whether the engine still keeps the buffer.
    const std::weak_ptr<const engine::AssetBundle::Buffer> watch = bytes;
    engine::AssetBundle* b = engine::AssetBundle::LoadFromMemory(std::move(bytes));
    ASSERT_NE(b, nullptr);
    // Of the three objects only this one gets a handle. The two loads below drop their result at
    // once, so nothing in the test holds them when the bundle goes.
    Ref<engine::TextAsset> held(b->LoadAsset<engine::TextAsset>("held.txt"));
    ASSERT_NE(b->LoadAsset("loose.txt"), nullptr);
    ASSERT_NE(b->LoadAsset("loose.json"), nullptr);
    b->Unload(false);
    // Three objects were loaded and one is held, so one more than before remains. The loose two
    // are released by the unload itself, with no sweep in between.
    EXPECT_EQ(engine::RuntimeAssets::LiveCount(), liveBefore + 1);
    ASSERT_FALSE(held.IsNull());
    EXPECT_EQ(held->GetText(), "held");
    // One surviving object is enough to keep the buffer of the whole bundle alive, including the
    // bytes of the entries that were let go.
    EXPECT_FALSE(watch.expired());

    // Once the last handle goes, the next sweep frees the object and with it the bundle's bytes.
    const std::int64_t id = held->GetInstanceID();
    // The id was read first because the object can no longer be reached through the handle after
    // this line, and the failure message below needs it.
    held = nullptr;
    engine::Resources::UnloadUnusedAssets();
    // The count is back at its starting value, so neither the text nor anything loaded with it
    // remains after the sweep.
    EXPECT_EQ(engine::RuntimeAssets::LiveCount(), liveBefore);
    EXPECT_TRUE(watch.expired()) << "object " << id << " still keeps the bytes";
}

TEST_F(AssetBundleTest, UnloadDestroyingObjectsMakesEveryRefReadNone) {
    engine::AssetBundle* b =
        Open({{"t.txt", T(AssetType::TextAsset), "x"},
              {"p.prefab", T(AssetType::ObjectTemplate), R"({"format": 1, "root": {"name": "P"}})"},
              {"i.png", T(AssetType::Texture), Png(2, 2, {0, 1, 0, 1})}});
    // Handles to the base type let one vector hold the text, the template and the texture.
    std::vector<Ref<engine::Object>> refs;
    for (engine::Object* o : b->LoadAllAssets()) refs.emplace_back(o);
    // Without this count an empty result would let the loop over refs pass without checking
    // anything.
    ASSERT_EQ(refs.size(), 3u);
    // A second handle to an object that refs already covers. Both must read null after the unload,
    // since the state belongs to the object and not to one handle.
    Ref<engine::Object> again(b->LoadAsset("t.txt"));
    b->Unload(true);
    for (const auto& r : refs) EXPECT_TRUE(r.IsNull());
    EXPECT_TRUE(again.IsNull());
}

TEST_F(AssetBundleTest, DecodesEachAssetType) {
    // The shader registry is reached through static calls and outlives a test, so it is emptied
    // here and again at the end. Otherwise shaders of other tests could change what Find and
    // WarmUp see.
    engine::Shader::UnregisterAll();
    engine::Shader* registered = engine::Shader::Register(std::make_shared<engine::Shader>("Custom/Registered"));
    // One bundle with an entry for each decoder. The last entry passes a bare number as its type
    // code, to show what happens to a payload that no typed decoder takes.
    engine::AssetBundle* b = Open({
        {"tex.png", T(AssetType::Texture), Png(3, 2, {0, 0, 1, 1})},
        {"reg.shader", T(AssetType::ShaderReference), "Custom/Registered\n"},
        {"free.shader", T(AssetType::ShaderReference), "Custom/Unregistered"},
        {"warm.shadervariants", T(AssetType::ShaderVariantCollection), R"(["Custom/Registered", "Custom/None"])"},
        {"m.manifest", T(AssetType::Manifest),
         R"({"bundles": [{"name": "a", "hash": "0123456789abcdef0123456789abcdef", "deps": []}]})"},
        {"c.controller", T(AssetType::AnimatorController), R"({"states": ["Idle"]})"},
        {"t.timeline", T(AssetType::TimelineAsset), R"({"tracks": []})"},
        {"g.asset", T(AssetType::GenericObject), R"({"k": 1})"},
        {"future.bin", 42, "opaque"},
    });

    auto* tex = b->LoadAsset<engine::Texture2D>("tex.png");
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->GetWidth(), 3);
    EXPECT_EQ(tex->GetHeight(), 2);
    // Pixel (2, 1) is the far corner of the 3 by 2 image. Its blue of 1.0 reads back as 255 in
    // eight bits, so the colour survived both the PNG and the bundle.
    EXPECT_EQ(tex->GetPixel32(2, 1).b, 255);

    // The payload ends in a newline, so surrounding white space is dropped before the lookup. The
    // result is the registered shader itself, not a copy with the same name.
    EXPECT_EQ(b->LoadAsset<engine::Shader>("reg.shader"), registered);
    // An unknown name still gives a usable shader object that carries the name, so the load does
    // not fail for lack of a registration.
    auto* freeShader = b->LoadAsset<engine::Shader>("free.shader");
    ASSERT_NE(freeShader, nullptr);
    EXPECT_EQ(freeShader->GetName(), "Custom/Unregistered");
    EXPECT_EQ(engine::Shader::Find("Custom/Unregistered"), nullptr);  // a bundle does not register shaders

    auto* svc = b->LoadAsset<engine::ShaderVariantCollection>("warm.shadervariants");
    ASSERT_NE(svc, nullptr);
    // The total is static and grows over the whole run, so it is read before WarmUp and only the
    // difference is checked.
    const auto total = engine::ShaderVariantCollection::GetTotalWarmUpCount();
    EXPECT_FALSE(svc->IsWarmedUp());
    EXPECT_EQ(svc->WarmUp(), 1);  // one of its two shaders is registered
    EXPECT_EQ(svc->GetWarmUpCount(), 1);
    // One WarmUp call that warmed one shader adds exactly 1 to the total.
    EXPECT_EQ(engine::ShaderVariantCollection::GetTotalWarmUpCount(), total + 1);

    auto* manifest = b->LoadAsset<engine::AssetBundleManifest>("m.manifest");
    ASSERT_NE(manifest, nullptr);
    EXPECT_EQ(manifest->GetAllAssetBundles(), std::vector<std::string>{"a"});

    auto* controller = b->LoadAsset<engine::AnimatorControllerAsset>("c.controller");
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->GetJson()["states"][0], "Idle");
    EXPECT_NE(b->LoadAsset<engine::TimelineAssetData>("t.timeline"), nullptr);
    // Both entries hold JSON, but the type code stored with the entry decides which class it loads
    // as, so the typed load refuses the controller.
    EXPECT_EQ(b->LoadAsset<engine::TimelineAssetData>("c.controller"), nullptr);
    auto* generic = b->LoadAsset<engine::JsonAsset>("g.asset");
    ASSERT_NE(generic, nullptr);
    EXPECT_EQ(generic->GetJson()["k"], 1);
    EXPECT_EQ(generic->GetName(), "g");
    // The payload is not JSON, yet the load succeeds: the code and the text are kept and the JSON
    // value stays null. A controller with a broken payload, by contrast, fails to load.
    auto* future = b->LoadAsset<engine::JsonAsset>("future.bin");
    ASSERT_NE(future, nullptr);
    EXPECT_EQ(future->GetTypeCode(), 42);
    EXPECT_EQ(future->GetText(), "opaque");
    EXPECT_TRUE(future->GetJson().is_null());

    // Destroying the bundle's objects never reaches the shader registry.
    b->Unload(true);
    // The bundle handed out the registered shader as one of its assets, so destroying its objects
    // could have taken the shader along. It must still be found and still be alive.
    EXPECT_EQ(engine::Shader::Find("Custom/Registered"), registered);
    EXPECT_FALSE(registered->IsDestroyed());
    engine::Shader::UnregisterAll();
}

TEST_F(AssetBundleTest, MaterialReadsItsPayloadAndFindsTexturesInOpenBundles) {
    // The texture sits in a bundle of its own, so the material has to find it across bundles by
    // its full asset path.
    Open({{kPrefix + "Atlas/Main.png", T(AssetType::Texture), Png(1, 1, {1, 1, 0, 1})}});
    // The payload covers the full and the short forms: colours with three and four numbers, a
    // vector with two, and textures that are present, missing and null.
    engine::AssetBundle* mats = Open({{kPrefix + "Mat/Glow.mat", T(AssetType::Material), R"({
        "shader": "Custom/Glow", "renderQueue": 3000,
        "floats": {"_Alpha": 0.5}, "colors": {"_Color": [1, 0, 0], "_Rim": [0, 1, 0, 0.25]},
        "vectors": {"_Dir": [0, 1]},
        "textures": {"_MainTex": {"asset": "assets/assetspackage/atlas/main.png", "offset": [0.5, 0], "scale": [2, 2]},
                     "_Mask": {"asset": "Assets/AssetsPackage/Atlas/Missing.png"}, "_Empty": null},
        "keywords": ["GLOW_ON"], "tags": {"RenderType": "Transparent"}})"}});
    auto* m = mats->LoadAsset<engine::Material>(kPrefix + "Mat/Glow.mat");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetName(), "Glow");
    EXPECT_EQ(m->GetShaderName(), "Custom/Glow");
    EXPECT_EQ(m->GetRenderQueue(), 3000);
    EXPECT_FLOAT_EQ(m->GetFloat("_Alpha"), 0.5f);
    // Three numbers give a colour with alpha 1, while "_Rim" names its alpha of 0.25 itself.
    EXPECT_EQ(m->GetColor("_Color"), engine::Color(1, 0, 0, 1));
    EXPECT_EQ(m->GetColor("_Rim"), engine::Color(0, 1, 0, 0.25f));
    // Components left out of a vector become 0, so [0, 1] reads as (0, 1, 0, 0).
    EXPECT_EQ(m->GetVector("_Dir"), engine::Vector4(0, 1, 0, 0));
    auto* atlas = engine::AssetBundle::FindLoadedAsset(kPrefix + "Atlas/Main.png");
    // Needed before the comparison below, which would also hold if the lookup and the material
    // both gave null.
    ASSERT_NE(atlas, nullptr);
    // The payload spells the path in lower case, so references inside a material follow the same
    // case rule as LoadAsset.
    EXPECT_EQ(m->GetTexture("_MainTex"), atlas);
    EXPECT_EQ(m->GetTextureOffset("_MainTex"), engine::Vector2(0.5f, 0));
    EXPECT_EQ(m->GetTextureScale("_MainTex"), engine::Vector2(2, 2));
    // A texture that cannot be found leaves its slot null and logs one warning. The material
    // itself still loads, so one missing asset does not take down the rest.
    EXPECT_EQ(m->GetTexture("_Mask"), nullptr);
    EXPECT_EQ(log.Count(engine::LogType::Warning, "Atlas/Missing.png"), 1u);
    EXPECT_TRUE(m->IsKeywordEnabled("GLOW_ON"));
    EXPECT_EQ(m->GetTag("RenderType", false), "Transparent");
}

TEST_F(AssetBundleTest, PayloadsThatDoNotDecodeLoadAsNullWithOneErrorEach) {
    // reason is a piece of text that the logged error must contain: the asset's name, or the key
    // or rule that was broken.
    struct Case {
        Item item;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {{"bad.png", T(AssetType::Texture), "\x89PNG not really"}, "bad.png"},
        {{"bad.prefab", T(AssetType::ObjectTemplate), "{\"format\": 1"}, "bad.prefab"},
        {{"noroot.prefab", T(AssetType::ObjectTemplate), "{\"format\": 1}"}, "noroot.prefab"},
        {{"bad.mat", T(AssetType::Material), "[1]"}, "bad.mat"},
        {{"noshader.mat", T(AssetType::Material), R"({"floats": {}})"}, "\"shader\""},
        {{"badcolor.mat", T(AssetType::Material), R"({"shader": "S", "colors": {"_C": [1]}})"}, "colors._C"},
        {{"empty.shader", T(AssetType::ShaderReference), " \n"}, "empty shader name"},
        {{"bad.shadervariants", T(AssetType::ShaderVariantCollection), R"({"a": 1})"}, "JSON array"},
        {{"bad.manifest", T(AssetType::Manifest), R"({"bundles": 3})"}, "bad.manifest"},
        {{"bad.controller", T(AssetType::AnimatorController), "not json"}, "bad.controller"},
    };
    std::vector<Item> items;
    for (const Case& c : cases) items.push_back(c.item);
    // The bundle opens although each payload in it is broken. The errors are expected from
    // LoadAsset, after the log has been cleared.
    engine::AssetBundle* b = Open(items);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item.name);
        // Cleared for each case, so the counts below belong to this payload alone.
        log.Clear();
        EXPECT_EQ(b->LoadAsset(c.item.name), nullptr);
        // The two counts work together: exactly one error in total, and that one names the reason.
        // A decoder that reported the same failure twice would fail here.
        EXPECT_EQ(log.Count(engine::LogType::Error), 1u);
        EXPECT_EQ(log.Count(engine::LogType::Error, c.reason), 1u);
    }
}

TEST_F(AssetBundleTest, TemplatesResolveAssetsThroughOpenBundles) {
    engine::Player player;
    // The component types must be known before Instantiate, because the prefab names its component
    // by the string "engine.MeshRenderer". The resolver installed below turns the asset paths in
    // its fields into objects.
    engine::ComponentRegistry::RegisterSceneTypes();
    engine::RegisterRenderTypes();
    engine::AssetBundle::InstallTemplateResolver();
    // Three bundles form a chain: the prefab refers to the material, and the material to the
    // texture. Each is opened before the one that needs it.
    Open({{kPrefix + "Tex/Stone.png", T(AssetType::Texture), Png(1, 1, {0.5f, 0.5f, 0.5f, 1})}});
    Open({{kPrefix + "Mat/Stone.mat", T(AssetType::Material),
           R"({"shader": "S", "textures": {"_MainTex": {"asset": "Assets/AssetsPackage/Tex/Stone.png"}}})"}});
    engine::AssetBundle* prefabs = Open({{kPrefix + "Prefabs/Rock.prefab", T(AssetType::ObjectTemplate), R"({
        "format": 1, "root": {"name": "Rock", "components": [
            {"type": "engine.MeshRenderer",
             "fields": {"sharedMaterials": [{"asset": "Assets/AssetsPackage/Mat/Stone.mat"}]}}]}})"}});
    auto* tmpl = prefabs->LoadAsset<engine::ObjectTemplate>(kPrefix + "Prefabs/Rock.prefab");
    ASSERT_NE(tmpl, nullptr);
    engine::SceneObject* rock = tmpl->Instantiate();
    ASSERT_NE(rock, nullptr);
    auto* renderer = rock->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    const auto mats = renderer->GetSharedMaterials();
    ASSERT_EQ(mats.size(), 1u);
    // Identity matters here: the renderer must hold the very material its bundle serves, not one
    // decoded a second time.
    EXPECT_EQ(mats[0].Get(), engine::AssetBundle::FindLoadedAsset(kPrefix + "Mat/Stone.mat"));
    // Guards the dereference below, and rules out that the comparison above held only because both
    // sides were null.
    ASSERT_FALSE(mats[0].IsNull());
    EXPECT_EQ(mats[0]->GetMainTexture(), engine::AssetBundle::FindLoadedAsset(kPrefix + "Tex/Stone.png"));
}

TEST_F(AssetBundleTest, SceneBundlesAreFlaggedAndFoundByName) {
    engine::AssetBundle* plain = Open({{"a.prefab", T(AssetType::ObjectTemplate), R"({"format": 1, "root": {"name": "A"}})"}});
    engine::AssetBundle* scenes =
        Open({{kPrefix + "Scenes/Battle.scene", T(AssetType::ObjectTemplate), R"({"format": 1, "root": {"name": "Arena"}})"}},
             true);
    EXPECT_FALSE(plain->IsStreamedSceneAssetBundle());
    EXPECT_TRUE(plain->GetAllScenePaths().empty());
    EXPECT_TRUE(scenes->IsStreamedSceneAssetBundle());
    EXPECT_EQ(scenes->GetAllScenePaths(), std::vector<std::string>{kPrefix + "Scenes/Battle.scene"});
    // The scene is found by the last segment of its path without the extension and without regard
    // to case, so "battle" matches "Scenes/Battle.scene".
    auto found = engine::AssetBundle::FindScene("battle");
    ASSERT_NE(found, nullptr);
    // The root is called "Arena" and not "Battle", which shows that the search went by the path
    // and not by the root's name.
    EXPECT_EQ(found->GetRootName(), "Arena");
    // SceneFinder returns a callable that must give the same template as a direct FindScene.
    EXPECT_EQ(engine::AssetBundle::SceneFinder()("Battle"), found);
    EXPECT_EQ(engine::AssetBundle::FindScene("a"), nullptr);  // not a scene bundle
}

TEST_F(AssetBundleTest, AsyncOpenIsDoneAtOnce) {
    const auto good = engine::AssetBundle::LoadFromMemoryAsync(MakeBundle({{"x", 1, "y"}}));
    EXPECT_TRUE(good->IsDone());
    EXPECT_FLOAT_EQ(good->GetProgress(), 1.0f);
    ASSERT_NE(good->GetAssetBundle(), nullptr);
    good->GetAssetBundle()->Unload(true);
    // The finished operation follows its bundle: once that is unloaded it answers null instead of
    // a dangling pointer.
    EXPECT_EQ(good->GetAssetBundle(), nullptr);
    const std::vector<std::uint8_t> junk{1, 2, 3};
    const auto bad = engine::AssetBundle::LoadFromMemoryAsync(junk);
    // A failed open also counts as done, so a caller that waits for IsDone does not wait forever
    // and has to check the bundle for null.
    EXPECT_TRUE(bad->IsDone());
    EXPECT_EQ(bad->GetAssetBundle(), nullptr);
}

TEST_F(AssetBundleTest, UnloadUnusedAssetsCallsAreCounted) {
    // The counter is static and other tests sweep too, so only the growth by two calls is checked.
    const auto before = engine::Resources::GetUnloadUnusedAssetsCount();
    engine::Resources::UnloadUnusedAssets();
    engine::Resources::UnloadUnusedAssets();
    EXPECT_EQ(engine::Resources::GetUnloadUnusedAssetsCount(), before + 2);
}
