// The manifest object: hashes, direct and complete dependencies, refusals.
#include <gtest/gtest.h>

#include "AssetsFixture.h"
#include "engine/assets/AssetBundleManifest.h"

using engine::AssetBundleManifest;
using engine::Hash128;
using Deps = std::vector<std::string>;

namespace {

std::string ManifestJson(const std::vector<std::pair<std::string, Deps>>& bundles) {
    std::vector<AssetBundleManifest::BundleInfo> infos;
    std::uint32_t n = 1;
    for (const auto& [name, deps] : bundles) infos.push_back({name, Hash128(0, 0, 0, n++), deps, false});
    return AssetBundleManifest::Serialize(infos);
}

}  // namespace

TEST(Manifest, CompleteDependenciesAreDepthFirstPreOrderEachOnce) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, Deps>> bundles;
        std::string query;
        Deps expected;
    };
    const Case cases[] = {
        {"chain", {{"a", {"b"}}, {"b", {"c"}}, {"c", {}}}, "a", {"b", "c"}},
        {"diamond", {{"a", {"b", "c"}}, {"b", {"d"}}, {"c", {"d"}}, {"d", {}}}, "a", {"b", "d", "c"}},
        {"pre-order", {{"a", {"b", "c"}}, {"b", {"e"}}, {"c", {"f"}}, {"e", {}}, {"f", {}}}, "a", {"b", "e", "c", "f"}},
        {"repeat in one list", {{"a", {"b", "b"}}, {"b", {}}}, "a", {"b"}},
        {"dependency not listed", {{"a", {"x"}}}, "a", {"x"}},
        {"leaf", {{"a", {"b"}}, {"b", {}}}, "b", {}},
        {"unknown name", {{"a", {"b"}}}, "zzz", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto m = AssetBundleManifest::Parse(ManifestJson(c.bundles));
        EXPECT_EQ(m->GetAllDependencies(c.query), c.expected);
    }
}

TEST(Manifest, KeepsOrderHashesAndDirectDependencies) {
    const auto m = AssetBundleManifest::Parse(R"({"bundles": [
        {"name": "ui/b.assetbundle", "hash": "000000000000000000000000000000ff", "deps": ["shared.assetbundle"]},
        {"name": "shared.assetbundle", "hash": "0123456789ABCDEF0123456789abcdef", "variant": true},
        {"name": "a.assetbundle", "hash": "00000000000000000000000000000001", "deps": []}]})");
    EXPECT_EQ(m->GetAllAssetBundles(), (Deps{"ui/b.assetbundle", "shared.assetbundle", "a.assetbundle"}));
    EXPECT_EQ(m->GetAllAssetBundlesWithVariant(), Deps{"shared.assetbundle"});
    EXPECT_EQ(m->GetAssetBundleHash("ui/b.assetbundle"), Hash128(0, 0, 0, 0xff));
    EXPECT_EQ(m->GetAssetBundleHash("shared.assetbundle").ToString(), "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(m->GetAssetBundleHash("none"), Hash128::Zero());
    EXPECT_EQ(m->GetDirectDependencies("ui/b.assetbundle"), Deps{"shared.assetbundle"});
    EXPECT_TRUE(m->GetDirectDependencies("none").empty());
    EXPECT_EQ(m->GetBundleCount(), 3u);
}

TEST(Manifest, CyclesAreRefusedNamingTheCycle) {
    struct Case {
        std::vector<std::pair<std::string, Deps>> bundles;
        const char* cycle;
    };
    const Case cases[] = {
        {{{"a", {"b"}}, {"b", {"a"}}}, "a -> b -> a"},
        {{{"a", {"a"}}}, "a -> a"},
        {{{"root", {"x"}}, {"x", {"y"}}, {"y", {"z"}}, {"z", {"x"}}}, "x -> y -> z -> x"},
    };
    for (const Case& c : cases) {
        try {
            AssetBundleManifest::Parse(ManifestJson(c.bundles));
            ADD_FAILURE() << "accepted " << c.cycle;
        } catch (const engine::ManifestError& e) {
            EXPECT_NE(std::string(e.what()).find(c.cycle), std::string::npos) << e.what();
        }
    }
}

TEST(Manifest, UnsafeNamesAreDroppedWithAnError) {
    engine::LogCapture log;
    const auto m = AssetBundleManifest::Parse(R"({"bundles": [
        {"name": "../evil.assetbundle", "hash": "00000000000000000000000000000001"},
        {"name": "/abs.assetbundle", "hash": "00000000000000000000000000000002"},
        {"name": "ok.assetbundle", "hash": "00000000000000000000000000000003",
         "deps": ["sub/../../up.assetbundle", "fine.assetbundle"]}]})");
    EXPECT_EQ(m->GetAllAssetBundles(), Deps{"ok.assetbundle"});
    EXPECT_EQ(m->GetDirectDependencies("ok.assetbundle"), Deps{"fine.assetbundle"});
    EXPECT_EQ(log.Count(engine::LogType::Error, "unsafe bundle name refused : ../evil.assetbundle"), 1u);
    EXPECT_EQ(log.Count(engine::LogType::Error, "unsafe bundle name refused : /abs.assetbundle"), 1u);
    EXPECT_EQ(log.Count(engine::LogType::Error, "unsafe bundle name refused : sub/../../up.assetbundle"), 1u);
}

TEST(Manifest, MalformedPayloadsAreRefused) {
    const char* cases[] = {
        "",
        "[]",
        R"({"bundle": []})",
        R"({"bundles": [{"hash": "00000000000000000000000000000001"}]})",
        R"({"bundles": [{"name": "a"}]})",
        R"({"bundles": [{"name": "a", "hash": "xyz"}]})",
        R"({"bundles": [{"name": "a", "hash": "00000000000000000000000000000001", "deps": "b"}]})",
        R"({"bundles": [{"name": "a", "hash": "00000000000000000000000000000001", "deps": [1]}]})",
        R"({"bundles": [{"name": "a", "hash": "00000000000000000000000000000001", "variant": "no"}]})",
        R"({"bundles": [{"name": "a", "hash": "00000000000000000000000000000001"},
                        {"name": "a", "hash": "00000000000000000000000000000002"}]})",
    };
    for (const char* json : cases) EXPECT_THROW(AssetBundleManifest::Parse(json), engine::ManifestError) << json;
}

TEST(Manifest, ACycleInABundleLoadsAsNullNamingIt) {
    engine::LogCapture log;
    engine::AssetBundle* b = engine::AssetBundle::LoadFromMemory(assetstests::MakeBundle(
        {{"AssetBundleManifest", assetstests::T(engine::AssetType::Manifest), ManifestJson({{"p", {"q"}}, {"q", {"p"}}})}}));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->LoadAsset<AssetBundleManifest>("AssetBundleManifest"), nullptr);
    EXPECT_EQ(log.Count(engine::LogType::Error, "p -> q -> p"), 1u);
    b->Unload(true);
}
