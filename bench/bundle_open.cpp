// Opening a bundle of 1,000 text assets of 1 KiB and loading every object, against reading the same file.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench/Ratio.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleWriter.h"
#include "engine/assets/TextAsset.h"
#include "engine/base/Debug.h"

namespace {

struct Fixture {
    std::filesystem::path file;
    std::vector<std::string> names;

    Fixture() {
        file = std::filesystem::temp_directory_path() / ("bundle_open_" + std::to_string(::getpid()) + ".assetbundle");
        engine::AssetBundleWriter writer;
        const std::string payload(1024, 'x');
        for (int i = 0; i < 1000; ++i) {
            names.push_back("Assets/AssetsPackage/Lua/Module" + std::to_string(i) + "/Script.lua.bytes");
            writer.Add(names.back(), engine::AssetType::TextAsset, payload);
        }
        writer.WriteFile(file);
    }
    ~Fixture() {
        std::error_code ec;
        std::filesystem::remove(file, ec);
    }
};

Fixture& Data() {
    static Fixture f;
    return f;
}

void BM_BundleOpenLoadAll(benchmark::State& state) {
    const Fixture& f = Data();
    for (auto _ : state) {
        engine::AssetBundle* b = engine::AssetBundle::LoadFromFile(f.file);
        std::size_t total = 0;
        for (const std::string& name : f.names) total += b->LoadAsset<engine::TextAsset>(name)->GetSize();
        benchmark::DoNotOptimize(total);
        b->Unload(true);
    }
}
BENCHMARK(BM_BundleOpenLoadAll);

void BM_ReadBundleFile(benchmark::State& state) {
    const Fixture& f = Data();
    for (auto _ : state) {
        std::ifstream in(f.file, std::ios::binary);
        std::vector<char> bytes(std::filesystem::file_size(f.file));
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_ReadBundleFile);

}  // namespace

int main(int argc, char** argv) {
    return benchsupport::RunWithRatios(argc, argv, {{"bundle_open", "BM_BundleOpenLoadAll", "BM_ReadBundleFile"}});
}
