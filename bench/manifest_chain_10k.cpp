// manifest_chain_10k: a manifest of 10,000 bundles in one dependency chain parsed and asked for every bundle's
// complete dependencies, against parsing the same JSON with nlohmann alone.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "bench/Ratio.h"
#include "engine/assets/AssetBundleManifest.h"

namespace {

// ChainJson builds the manifest text once, and both benchmarks parse that same string on every
// iteration. The engine side then walks all the bundle names and asks for each one's dependencies,
// while the other side stops after the parse.
constexpr int kBundles = 10'000;

const std::string& ChainJson() {
    static const std::string text = [] {
        std::vector<engine::AssetBundleManifest::BundleInfo> bundles;
        for (int i = 0; i < kBundles; ++i) {
            std::vector<std::string> deps;
            // Each bundle names just its predecessor and bundle 0 names none, so bundle 3 reaches
            // 2, 1 and 0 through the chain.
            if (i > 0) deps.push_back("chain/bundle_" + std::to_string(i - 1) + ".assetbundle");
            bundles.push_back({"chain/bundle_" + std::to_string(i) + ".assetbundle",
                               engine::Hash128(0, 0, 0, static_cast<std::uint32_t>(i + 1)), std::move(deps), false});
        }
        return engine::AssetBundleManifest::Serialize(bundles);
    }();
    return text;
}

void BM_ManifestParseAndAnswerAll(benchmark::State& state) {
    const std::string& text = ChainJson();
    for (auto _ : state) {
        const auto manifest = engine::AssetBundleManifest::Parse(text);
        std::size_t total = 0;
        for (const std::string& name : manifest->GetAllAssetBundles()) {
            const auto deps = manifest->AllDependencies(name);
            // Over the whole chain the sizes add up to 0 + 1 + ... + 9,999 = 49,995,000.
            total += deps.size();
            // The first bundle of the chain has no dependencies, and begin() of an empty result
            // must not be dereferenced.
            if (!deps.empty()) benchmark::DoNotOptimize(deps.begin()->data());
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_ManifestParseAndAnswerAll)->Unit(benchmark::kMillisecond);

void BM_NlohmannParse(benchmark::State& state) {
    const std::string& text = ChainJson();
    for (auto _ : state) {
        const nlohmann::json doc = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(doc.size());
    }
}
BENCHMARK(BM_NlohmannParse)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return benchsupport::RunWithRatios(argc, argv,
                                       {{"manifest_chain_10k", "BM_ManifestParseAndAnswerAll", "BM_NlohmannParse"}});
}
