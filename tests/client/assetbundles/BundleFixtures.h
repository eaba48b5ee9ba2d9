#pragma once
// Shared ground of the bundle suites: a package folder and a persistent folder in a temporary directory, a player
// to step frames, and builders for bundle files, the manifest bundle and the asset-map bundle (written with the
// engine's container writer, so no binary fixture is checked in).

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/assetbundles/AssetBundleConfig.h"
#include "client/assetbundles/AssetBundleMgr.h"
#include "client/assetbundles/AssetBundleUtility.h"
#include "client/core/logging/Logger.h"
#include "client/core/utility/Setting.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/AssetBundleWriter.h"
#include "engine/assets/BundleCache.h"
#include "engine/base/Debug.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"
#include "tests/support/TempDir.h"

namespace abtest {

// Report lines queued by Logger::LogError that contain the text.
inline int ReportCount(std::string_view text) {
    int n = 0;
    for (const std::string& line : velko::Logger::QueuedLines())
        if (line.find(text) != std::string::npos) ++n;
    return n;
}

struct Asset {
    std::string path;  // package-relative
    std::string text;
    engine::AssetType type = engine::AssetType::TextAsset;
};

inline std::vector<std::uint8_t> BundleBytes(const std::vector<Asset>& assets, bool scene = false) {
    engine::AssetBundleWriter w;
    w.SetSceneBundle(scene);
    for (const Asset& a : assets) w.Add(std::string(AssetBundles::AssetBundleConfig::AssetsFolderPrefix) + a.path, a.type, a.text);
    return w.Build();
}

struct BundleSpec {
    std::string name;
    std::vector<Asset> assets;
    std::vector<std::string> deps;
};

class BundleTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Application::Configure({m_dir / "pkg", m_dir / "persistent"});
        AssetBundles::AssetBundleUtility::ResetPersistentPath();
        engine::BundleCache::ResetCurrent();
        velko::Logger::Reset();
        velko::Setting::Reset();
        m_player = std::make_unique<engine::Player>();
    }
    void TearDown() override {
        m_player.reset();
        engine::AssetBundle::UnloadAllAssetBundles(true);
        engine::BundleCache::ResetCurrent();
        AssetBundles::AssetBundleUtility::ResetPersistentPath();
        velko::Logger::Reset();
        velko::Setting::Reset();
    }

    std::filesystem::path Packaged(const std::string& name) const { return m_dir / "pkg" / "AssetBundles" / name; }
    std::filesystem::path Persistent(const std::string& name) const {
        return m_dir / "persistent" / "AssetBundles" / name;
    }

    void WriteBundle(const std::filesystem::path& file, const std::vector<Asset>& assets) {
        const std::vector<std::uint8_t> bytes = BundleBytes(assets);
        testsupport::WriteFile(file, std::string(bytes.begin(), bytes.end()));
    }

    // Writes every bundle, the manifest bundle and the asset map into the package folder.
    void WritePackage(const std::vector<BundleSpec>& bundles) {
        std::vector<engine::AssetBundleManifest::BundleInfo> infos;
        std::string map;
        for (const BundleSpec& b : bundles) {
            WriteBundle(Packaged(b.name), b.assets);
            infos.push_back({b.name, engine::Hash128(1, 2, 3, static_cast<std::uint32_t>(infos.size() + 1)), b.deps, false});
            for (const Asset& a : b.assets) map += b.name + "," + a.path + "\n";
        }
        WriteManifest(infos);
        WriteBundle(Packaged(AssetBundles::AssetBundleConfig::AssetsMapBundleName), {{"AssetsMap.bytes", map}});
    }

    void WriteManifest(const std::vector<engine::AssetBundleManifest::BundleInfo>& infos) {
        engine::AssetBundleWriter w;
        w.Add("AssetBundleManifest", engine::AssetType::Manifest, engine::AssetBundleManifest::Serialize(infos));
        const std::vector<std::uint8_t> bytes = w.Build();
        testsupport::WriteFile(Packaged("KRVDOP"), std::string(bytes.begin(), bytes.end()));
    }

    AssetBundles::AssetBundleMgr& Mgr() { return *AssetBundles::AssetBundleMgr::Instance(); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) m_player->Step(0.02);
    }

    // Runs a start-up routine of the manager to its end (bounded, so a broken routine fails instead of hanging).
    void Run(engine::Routine routine) {
        Mgr().StartRoutine(routine);
        for (int i = 0; i < 100 && !routine.IsDone(); ++i) Step();
        ASSERT_TRUE(routine.IsDone());
    }

    void Initialize() {
        Run(Mgr().Initialize());
        Run(Mgr().InitAssetMap());
    }

    testsupport::TempDir m_dir;
    std::unique_ptr<engine::Player> m_player;
};

}  // namespace abtest
