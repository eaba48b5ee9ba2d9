// Opening a bundle of 1,000 text assets of 1 KiB and loading every object by name, against reading the same file,
// walking its entry table into a hash map of the names and looking every name up in it (what finding the assets
// needs at the least).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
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
        // Entry table: magic 8, version 2, flags 2, count 4; then per entry u16 name length, name, u8, u64, u64.
        std::uint32_t count = 0;
        std::memcpy(&count, bytes.data() + 12, sizeof count);
        std::unordered_map<std::string_view, std::uint64_t> index;
        index.reserve(count);
        std::size_t at = 16;
        for (std::uint32_t i = 0; i < count; ++i) {
            std::uint16_t length = 0;
            std::memcpy(&length, bytes.data() + at, sizeof length);
            const std::string_view name(bytes.data() + at + 2, length);
            std::uint64_t size = 0;
            std::memcpy(&size, bytes.data() + at + 2 + length + 1 + 8, sizeof size);
            index.emplace(name, size);
            at += 2 + length + 1 + 8 + 8;
        }
        std::size_t total = 0;
        for (const std::string& name : f.names) total += index.find(name)->second;
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_ReadBundleFile);

}  // namespace

int main(int argc, char** argv) {
    return benchsupport::RunWithRatios(argc, argv, {{"bundle_open", "BM_BundleOpenLoadAll", "BM_ReadBundleFile"}});
}
