// bundle_load: 1,000 packaged bundles of one 64 KiB text asset each, every one with two dependencies (drawn from
// 50 shared bundles of the same size), loaded through AssetBundleMgr::LoadAssetBundleAsync with frames stepped as
// fast as possible until every loader has finished and been released; against plain reads of the same files.
// Bundles come through the versioned bundle cache, as packaged bundles do; it is filled once before timing.
// The engine reads each file's header and entry table at the load and a payload when it is first used (the
// manager's asset cache makes every mapped text asset, none is read here); the baseline reads every file whole.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/Ratio.h"
#include "client/assetbundles/AssetBundleMgr.h"
#include "client/assetbundles/AssetBundleUtility.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/AssetBundleWriter.h"
#include "engine/assets/BundleCache.h"
#include "engine/base/Debug.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"

namespace {

namespace fs = std::filesystem;
using AssetBundles::AssetBundleMgr;

constexpr int kBundles = 1000;
constexpr int kShared = 50;
constexpr std::size_t kAssetSize = 64 * 1024;

std::string Name(const char* kind, int i) { return std::string(kind) + "/b" + std::to_string(i) + ".assetbundle"; }

void WriteBundle(const fs::path& file, const std::string& assetPath, char fill) {
    engine::AssetBundleWriter w;
    w.Add("Assets/AssetsPackage/" + assetPath, engine::AssetType::TextAsset, std::string(kAssetSize, fill));
    w.WriteFile(file);
}

// A package of bundles in a fresh folder, a player and an initialised manager; all removed at the end.
struct Package {
    fs::path root;
    std::vector<fs::path> files;
    std::vector<std::string> contentNames;
    std::unique_ptr<engine::Player> player;

    Package() {
        engine::Debug::SetStderrEnabled(false);
        root = fs::temp_directory_path() / ("gc-bench-bundle-load-" + std::to_string(std::random_device()()));
        const fs::path bundles = root / "pkg" / "AssetBundles";
        fs::create_directories(bundles);
        std::vector<engine::AssetBundleManifest::BundleInfo> infos;
        std::string map;
        for (int i = 0; i < kShared; ++i) {
            const std::string name = Name("shared", i);
            WriteBundle(bundles / name, "Shared/" + std::to_string(i) + ".bytes", 's');
            files.push_back(bundles / name);
            infos.push_back({name, engine::Hash128(0, 0, 1, static_cast<std::uint32_t>(i + 1)), {}, false});
            map += name + ",Shared/" + std::to_string(i) + ".bytes\n";
        }
        for (int i = 0; i < kBundles; ++i) {
            const std::string name = Name("content", i);
            WriteBundle(bundles / name, "Content/" + std::to_string(i) + ".bytes", 'c');
            files.push_back(bundles / name);
            contentNames.push_back(name);
            infos.push_back({name, engine::Hash128(0, 0, 2, static_cast<std::uint32_t>(i + 1)),
                             {Name("shared", (2 * i) % kShared), Name("shared", (2 * i + 1) % kShared)}, false});
            map += name + ",Content/" + std::to_string(i) + ".bytes\n";
        }
        engine::AssetBundleWriter manifest;
        manifest.Add("AssetBundleManifest", engine::AssetType::Manifest, engine::AssetBundleManifest::Serialize(infos));
        manifest.WriteFile(bundles / "KRVDOP");
        engine::AssetBundleWriter mapBundle;
        mapBundle.Add("Assets/AssetsPackage/AssetsMap.bytes", engine::AssetType::TextAsset, map);
        mapBundle.WriteFile(bundles / "assetsmap_bytesassetsmap_bytes.assetbundle");

        engine::Application::Configure({root / "pkg", root / "persistent"});
        AssetBundles::AssetBundleUtility::ResetPersistentPath();
        engine::BundleCache::ResetCurrent();
        player = std::make_unique<engine::Player>();
        AssetBundleMgr* mgr = AssetBundleMgr::Instance();
        for (engine::Routine r : {mgr->Initialize(), mgr->InitAssetMap()}) {
            mgr->StartRoutine(r);
            while (!r.IsDone()) player->Step(0.0);
        }
        LoadAll();  // fills the bundle cache
    }

    ~Package() {
        player.reset();
        engine::AssetBundle::UnloadAllAssetBundles(true);
        engine::BundleCache::ResetCurrent();
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    void LoadAll() {
        AssetBundleMgr& mgr = *AssetBundleMgr::Instance();
        for (const std::string& name : contentNames) mgr.LoadAssetBundleAsync(name);
        while (mgr.BundleLoaderCount() > 0 || mgr.RunningRequesterCount() > 0 || mgr.QueuedRequesterCount() > 0)
            player->Step(0.0);
        if (mgr.CachedBundleCount() != 0) std::fprintf(stderr, "bundle_load: bundles left cached\n");
        mgr.ClearAssetsCache();
    }
};

Package& Shared() {
    static Package package;
    return package;
}

void BM_LoadAssetBundleAsync(benchmark::State& state) {
    Package& p = Shared();
    for (auto _ : state) p.LoadAll();
}
BENCHMARK(BM_LoadAssetBundleAsync)->Unit(benchmark::kMillisecond);

void BM_PlainFileReads(benchmark::State& state) {
    Package& p = Shared();
    for (auto _ : state) {
        std::size_t total = 0;
        for (const fs::path& file : p.files) {
            std::ifstream in(file, std::ios::binary);
            std::string bytes(static_cast<std::size_t>(fs::file_size(file)), '\0');
            in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            total += bytes.size();
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_PlainFileReads)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return benchsupport::RunWithRatios(argc, argv,
                                       {{"bundle_load", "BM_LoadAssetBundleAsync", "BM_PlainFileReads"}});
}
