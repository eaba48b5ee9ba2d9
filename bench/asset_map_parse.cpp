// asset_map_parse: a 100,000-line asset map read into AssetsPathMapping (three lookup tables), against splitting
// the same text into std::string lines and their fields.

#include <string>
#include <string_view>
#include <vector>

#include "bench/Ratio.h"
#include "client/assetbundles/AssetsPathMapping.h"

namespace {

constexpr int kLines = 100'000;
constexpr int kAssetsPerBundle = 100;

// Bundles of a hundred assets each, named as the build names them, lines of one bundle together.
const std::string& MapText() {
    // Built on the first call and then shared. Both benchmarks call MapText before their timed
    // loop, so building the text is not measured.
    static const std::string text = [] {
        std::string t;
        for (int i = 0; i < kLines; ++i) {
            const int bundle = i / kAssetsPerBundle;
            // For i = 250 the line is
            // "ui/prefabs/panel_2.assetbundle,UI/Prefabs/Panel_2/Item_250.prefab" with a CRLF
            // ending.
            t += "ui/prefabs/panel_" + std::to_string(bundle) + ".assetbundle,UI/Prefabs/Panel_" + std::to_string(bundle) +
                 "/Item_" + std::to_string(i) + ".prefab\r\n";
        }
        return t;
    }();
    return text;
}

void BM_AssetsPathMappingInitialize(benchmark::State& state) {
    const std::string& text = MapText();
    for (auto _ : state) {
        // Created inside the loop, so each iteration fills an empty map and its destruction is
        // timed as well.
        AssetBundles::AssetsPathMapping map;
        map.Initialize(text);
        benchmark::DoNotOptimize(map.Count());
    }
}
BENCHMARK(BM_AssetsPathMappingInitialize)->Unit(benchmark::kMillisecond);

void BM_SplitLinesAndFields(benchmark::State& state) {
    const std::string& text = MapText();
    for (auto _ : state) {
        std::vector<std::string> lines;
        std::size_t begin = 0;
        // Takes lines that end in '\n'; text after the last one would be left out, but MapText
        // ends every line with it.
        for (std::size_t end; (end = text.find('\n', begin)) != std::string::npos; begin = end + 1) {
            std::size_t stop = end;
            // The stop > begin test keeps an empty line from looking at the character before it.
            if (stop > begin && text[stop - 1] == '\r') --stop;
            lines.emplace_back(text, begin, stop - begin);
        }
        std::vector<std::vector<std::string>> fields;
        fields.reserve(lines.size());
        for (const std::string& line : lines) {
            std::vector<std::string>& f = fields.emplace_back();
            std::size_t at = 0;
            for (std::size_t comma; (comma = line.find(',', at)) != std::string::npos; at = comma + 1)
                f.emplace_back(line, at, comma - at);
            // The rest after the last comma is the final field, so a line with one comma gives two
            // fields.
            f.emplace_back(line, at);
        }
        benchmark::DoNotOptimize(fields.data());
    }
}
BENCHMARK(BM_SplitLinesAndFields)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The two run names must match the registered benchmarks exactly, since they are used as exact
    // filters; otherwise the figure prints as n/a.
    return benchsupport::RunWithRatios(argc, argv,
                                       {{"asset_map_parse", "BM_AssetsPathMappingInitialize", "BM_SplitLinesAndFields"}});
}
