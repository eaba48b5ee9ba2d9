// The manifest object: hashes, direct and complete dependencies, refusals.
#include <gtest/gtest.h>
#include <malloc.h>

#include <string>

#include "AssetsFixture.h"
#include "engine/assets/AssetBundleManifest.h"

using engine::AssetBundleManifest;
using engine::Hash128;
using Deps = std::vector<std::string>;

namespace {

// Builds manifest text from names and dependencies alone. Bundles get the hashes 1, 2, 3 and so
// on, distinct and nonzero, and none is marked as a variant.
std::string ManifestJson(const std::vector<std::pair<std::string, Deps>>& bundles) {
    std::vector<AssetBundleManifest::BundleInfo> infos;
    std::uint32_t n = 1;
    for (const auto& [name, deps] : bundles) infos.push_back({name, Hash128(0, 0, 0, n++), deps, false});
    return AssetBundleManifest::Serialize(infos);
}

}  // namespace

// A bundle comes before its own dependencies, and a name is listed where it is first met. In
// "diamond", a leads to b, b to d, then c; c's d is already listed, giving b, d, c.
TEST(Manifest, CompleteDependenciesAreDepthFirstPreOrderEachOnce) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, Deps>> bundles;
        std::string query;
        Deps expected;
    };
    // A dependency with no entry of its own still appears in the list, while asking for an unknown
    // bundle gives an empty list. The three "last" cases vary how the final dependency's list
    // meets the names gathered so far: sharing some, sharing none, or being listed already.
    const Case cases[] = {
        {"chain", {{"a", {"b"}}, {"b", {"c"}}, {"c", {}}}, "a", {"b", "c"}},
        {"diamond", {{"a", {"b", "c"}}, {"b", {"d"}}, {"c", {"d"}}, {"d", {}}}, "a", {"b", "d", "c"}},
        {"pre-order", {{"a", {"b", "c"}}, {"b", {"e"}}, {"c", {"f"}}, {"e", {}}, {"f", {}}}, "a", {"b", "e", "c", "f"}},
        {"repeat in one list", {{"a", {"b", "b"}}, {"b", {}}}, "a", {"b"}},
        {"dependency not listed", {{"a", {"x"}}}, "a", {"x"}},
        {"leaf", {{"a", {"b"}}, {"b", {}}}, "b", {}},
        {"unknown name", {{"a", {"b"}}}, "zzz", {}},
        {"last list overlaps", {{"a", {"b", "c"}}, {"b", {"x"}}, {"c", {"x", "y"}}, {"x", {}}, {"y", {}}}, "a",
         {"b", "x", "c", "y"}},
        {"last list disjoint", {{"a", {"b", "c"}}, {"b", {}}, {"c", {"d"}}, {"d", {}}}, "a", {"b", "c", "d"}},
        {"last already listed", {{"a", {"b", "c", "b"}}, {"b", {"d"}}, {"c", {}}, {"d", {}}}, "a", {"b", "d", "c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases pass through Serialize and Parse, so the order of dependencies must survive
        // the JSON as well.
        const auto m = AssetBundleManifest::Parse(ManifestJson(c.bundles));
        EXPECT_EQ(m->GetAllDependencies(c.query), c.expected);
    }
}

TEST(Manifest, KeepsOrderHashesAndDirectDependencies) {
    // "deps" and "variant" may be left out: the second entry has no "deps", and the others have no
    // "variant".
    const auto m = AssetBundleManifest::Parse(R"({"bundles": [
        {"name": "ui/b.assetbundle", "hash": "000000000000000000000000000000ff", "deps": ["shared.assetbundle"]},
        {"name": "shared.assetbundle", "hash": "0123456789ABCDEF0123456789abcdef", "variant": true},
        {"name": "a.assetbundle", "hash": "00000000000000000000000000000001", "deps": []}]})");
    EXPECT_EQ(m->GetAllAssetBundles(), (Deps{"ui/b.assetbundle", "shared.assetbundle", "a.assetbundle"}));
    EXPECT_EQ(m->GetAllAssetBundlesWithVariant(), Deps{"shared.assetbundle"});
    EXPECT_EQ(m->GetAssetBundleHash("ui/b.assetbundle"), Hash128(0, 0, 0, 0xff));
    EXPECT_EQ(m->GetAssetBundleHash("shared.assetbundle").ToString(), "0123456789abcdef0123456789abcdef");
    // An unknown name gives the zero hash, which is not valid, instead of throwing.
    EXPECT_EQ(m->GetAssetBundleHash("none"), Hash128::Zero());
    EXPECT_EQ(m->GetDirectDependencies("ui/b.assetbundle"), Deps{"shared.assetbundle"});
    EXPECT_TRUE(m->GetDirectDependencies("none").empty());
    EXPECT_EQ(m->GetBundleCount(), 3u);
}

// Parse itself throws, before any dependency list is asked for, so a manifest that was parsed has
// no cycle to loop on. The message spells out the path back to the repeated name, including a
// bundle that depends on itself.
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
            // Reached when Parse accepted the cycle.
            ADD_FAILURE() << "accepted " << c.cycle;
        } catch (const engine::ManifestError& e) {
            EXPECT_NE(std::string(e.what()).find(c.cycle), std::string::npos) << e.what();
        }
    }
}

// A bad name costs its own entry or dependency, not the whole manifest. "sub/../../up.assetbundle"
// starts inside the folder, but its second ".." climbs above it, so looking at the start of a name
// is not enough. "fine.assetbundle" is kept although it has no entry.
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

// In contrast to the dropped names above, faults of structure refuse the whole manifest: wrong
// root, missing or misspelt keys, a malformed hash, values of the wrong type, and two entries with
// one name.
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
    // The bundle opens, since its container is well formed. The cycle comes to light when the
    // manifest is loaded, and there it becomes null and a logged error instead of an exception.
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->LoadAsset<AssetBundleManifest>("AssetBundleManifest"), nullptr);
    EXPECT_EQ(log.Count(engine::LogType::Error, "p -> q -> p"), 1u);
    b->Unload(true);
}

TEST(Manifest, ListsAgreeWhicheverBundleIsAskedFirst) {
    // b's list is kept once computed; a's list is built from it and must not change it.
    const auto m = AssetBundleManifest::Parse(
        ManifestJson({{"a", {"c", "b"}}, {"b", {"c", "d"}}, {"c", {"e"}}, {"d", {}}, {"e", {}}}));
    EXPECT_EQ(m->GetAllDependencies("b"), (Deps{"c", "e", "d"}));
    // c brings e, then b is added; b's own list c, e, d adds just d. Asking for b again must still
    // give c, e, d.
    EXPECT_EQ(m->GetAllDependencies("a"), (Deps{"c", "e", "b", "d"}));
    EXPECT_EQ(m->GetAllDependencies("b"), (Deps{"c", "e", "d"}));
    // AllDependencies offers the same names with size() and iteration, without copying them into a
    // vector first.
    EXPECT_EQ(m->AllDependencies("a").size(), 4u);
}

TEST(Manifest, LongChainAnswersEveryBundleInLinearMemory) {
    // b<i> depends on b<i-1>: the complete lists hold n(n-1)/2 names in all (50 million here), which must not be
    // stored one by one.
    constexpr std::size_t n = 10000;
    // Each bundle depends on the one before it, so b<i> has exactly i complete dependencies, from
    // b<i-1> down to b0.
    std::vector<std::pair<std::string, Deps>> chain;
    for (std::size_t i = 0; i < n; ++i)
        chain.push_back({"b" + std::to_string(i), i == 0 ? Deps{} : Deps{"b" + std::to_string(i - 1)}});
    const std::string json = ManifestJson(chain);

    const auto heapInUse = [] {
        const struct mallinfo2 info = ::mallinfo2();
        // Bytes in use from the heap plus bytes in blocks mapped on their own; large allocations
        // would be missed if only the first were counted.
        return info.uordblks + info.hblkhd;
    };
    // Measured once the JSON and the chain exist, so they don't count towards the growth.
    const std::size_t before = heapInUse();
    const auto m = AssetBundleManifest::Parse(json);
    std::size_t total = 0;
    // Counts down from n - 1 to 0; the test comes before the decrement, so the unsigned index
    // doesn't wrap inside the loop. The longest list is asked for first, when no shorter one has
    // been requested yet.
    for (std::size_t i = n; i-- > 0;) {
        const auto deps = m->AllDependencies("b" + std::to_string(i));
        ASSERT_EQ(deps.size(), i);
        // b0 has no dependencies, so there is no first element to read.
        if (i > 0) {
            EXPECT_EQ(*deps.begin(), "b" + std::to_string(i - 1));
        }
        total += deps.size();
    }
    // Read while the manifest is still alive, so whatever it kept for the 10000 answers is
    // included.
    const std::size_t grown = heapInUse() - before;
    // 10000 * 9999 / 2 = 49,995,000 names counted in all.
    EXPECT_EQ(total, n * (n - 1) / 2);
    EXPECT_EQ(m->GetAllDependencies("b3"), (Deps{"b2", "b1", "b0"}));
    // A few hundred bytes per bundle; one stored name per list entry would be over a gigabyte.
    EXPECT_LT(grown, 16 * json.size()) << "the manifest holds " << grown << " bytes";
}

TEST(Manifest, DeepOrOverflowingJsonIsAManifestError) {
    const std::string hash = "00000000000000000000000000000001";
    // The brackets balance, so depth is the one thing wrong with this text. It sits under "x", a
    // key the manifest has no use for, and must still end in a ManifestError, not an exhausted
    // stack.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const std::string cases[] = {
        R"({"bundles": [{"name": "a", "hash": ")" + hash + R"(", "x": )" + deep + "}]}",
        R"({"bundles": [{"name": "a", "hash": ")" + hash + R"(", "x": 1e999}]})",
    };
    // Prints just the first 80 characters on failure, as the deep text is over 200,000 long.
    for (const std::string& json : cases)
        EXPECT_THROW(AssetBundleManifest::Parse(json), engine::ManifestError) << json.substr(0, 80);
}
