// The boot of an internal test package with 200 packaged bundles of 256 KiB, from the first scene to
// GameMain.StartUpdater: the first-run copy of every bundle, the two file:// downloads and the hand-over, frames
// stepped as fast as they run with the fixed waits on a virtual clock. The baseline copies the same files with
// plain reads and writes, each written the way the boot writes (temporary file, flushed to the disk, rename).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "bench/Ratio.h"
#include "client/assetbundles/AssetBundleUtility.h"
#include "client/core/logging/Logger.h"
#include "client/core/utility/GameUtility.h"
#include "client/core/utility/Setting.h"
#include "client/core/utility/StringHelper.h"
#include "client/launch/ClientSetup.h"
#include "client/launch/GameLaunch.h"
#include "client/launch/StartupParam.h"
#include "client/luahost/LuaManager.h"
#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/AssetBundleWriter.h"
#include "engine/assets/BundleCache.h"
#include "engine/assets/Hash128.h"
#include "engine/base/Debug.h"
#include "engine/render/RenderTypes.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UITypes.h"

namespace {

namespace fs = std::filesystem;

constexpr int kBundles = 200;
constexpr std::size_t kBundleSize = 256 * 1024;
// Entries inside a bundle are stored under the full path with this prefix, while the asset map
// lists the same asset without it: "Assets/AssetsPackage/Data/b7.bytes" in the bundle is
// "Data/b7.bytes" in the map.
const std::string kPrefix = "Assets/AssetsPackage/";

void WriteBytes(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void WriteText(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary);
    out << text;
}

// A package folder laid out as the bundle tool lays it out: the bundles, the asset map, the manifest, the
// bundle-name list and the build files. Its own AssetBundles folder is its download server.
struct Package {
    // The process id keeps two runs at the same time out of each other's folder. The constructor
    // still removes the folder first, because an id can come round again after a run that left its
    // files behind.
    fs::path root = fs::temp_directory_path() / ("gc_boot_200_" + std::to_string(::getpid()));
    // Paths relative to Packaged(), which the baseline copies one by one. They are the 203 bundle
    // files and app_version.bytes, 204 in all.
    std::vector<std::string> copied;  // in list order

    Package() {
        fs::remove_all(root);
        const fs::path folder = root / "pkg" / "AssetBundles";
        fs::create_directories(folder);
        // Sorted by name, so the manifest entries, the files written and the name list all come
        // out in the same order on each run.
        std::map<std::string, std::vector<std::uint8_t>> files;
        std::vector<std::pair<std::string, std::string>> map;  // bundle, asset
        const std::string filler(kBundleSize, 'x');
        for (int i = 0; i < kBundles; ++i) {
            char name[32];
            // The bundle number is padded to three digits and the asset number is not: i = 7 gives
            // bundle "data/b007.assetbundle" with asset "Data/b7.bytes". The pair in the map ties
            // the two together.
            std::snprintf(name, sizeof name, "data/b%03d.assetbundle", i);
            const std::string asset = "Data/b" + std::to_string(i) + ".bytes";
            engine::AssetBundleWriter w;
            w.Add(kPrefix + asset, engine::AssetType::TextAsset, filler);
            files[name] = w.Build();
            map.emplace_back(name, asset);
        }
        {
            engine::AssetBundleWriter w;
            // The smallest scripts that define the functions named here. Their bodies are empty,
            // so next to none of the measured time is spent running Lua code of the package
            // itself.
            const std::pair<const char*, const char*> scripts[] = {
                {"Lua/Common/Main.lua.bytes", "function Update(dt, u) end"},
                {"Lua/LuaSupport/HotfixMain.lua.bytes", "HotfixMain = {}\nfunction HotfixMain.Start() end"},
                {"Lua/GameMain.lua.bytes", "GameMain = {}\nfunction GameMain.StartUpdater() end\n"
                                           "function GameMain.OnApplicationQuit() end"},
            };
            for (const auto& [path, text] : scripts) {
                w.Add(kPrefix + path, engine::AssetType::TextAsset, std::string(text));
                map.emplace_back("lualua.assetbundle", path);
            }
            files["lualua.assetbundle"] = w.Build();
        }
        {
            std::string text;
            // One "bundle,asset" line per asset, such as "data/b000.assetbundle,Data/b0.bytes".
            // The newline goes in front of each line but the first, so the text has no empty last
            // line.
            for (const auto& [bundle, asset] : map) text += (text.empty() ? "" : "\n") + bundle + "," + asset;
            engine::AssetBundleWriter w;
            w.Add(kPrefix + "AssetsMap.bytes", engine::AssetType::TextAsset, text);
            files["assetsmap_bytesassetsmap_bytes.assetbundle"] = w.Build();
        }
        std::vector<engine::AssetBundleManifest::BundleInfo> infos;
        // Runs before the manifest bundle is added to the map of files, so the manifest does not
        // list itself. Each hash comes from the bundle's name, not its bytes, so it stays the same
        // when the contents change. The empty list means no dependencies.
        for (const auto& [name, bytes] : files)
            infos.push_back({name, engine::Hash128::Parse(velko::GameUtility::GetMD5(name)), {}, false});
        {
            engine::AssetBundleWriter w;
            w.Add("AssetBundleManifest", engine::AssetType::Manifest, engine::AssetBundleManifest::Serialize(infos));
            files["KRVDOP"] = w.Build();
        }
        std::string list;
        // By now the map holds 200 data bundles, the Lua bundle, the asset map and the manifest.
        // Names such as "data/b000.assetbundle" contain a folder, which has to exist before the
        // file can be opened.
        for (const auto& [name, bytes] : files) {
            fs::create_directories((folder / name).parent_path());
            WriteBytes(folder / name, bytes);
            copied.push_back(name);
        }
        // This file is not a bundle, so it is added by hand. It is written a few lines below,
        // still inside the constructor and so before any benchmark can read it.
        copied.push_back("app_version.bytes");
        // Each line of the list is the encoded form of "name,name", and the lines are joined by
        // newlines with none at the end. The list names exactly the files in copied, which keeps
        // the baseline's work tied to what the boot is told to copy.
        for (const std::string& name : copied)
            list += (list.empty() ? "" : "\n") + StringHelper::EncodeString(name + "," + name, 4, 1);
        WriteText(folder / "KeyWujiangName.bytes", list);
        WriteText(folder / "package_name.bytes", "TEST");
        WriteText(folder / "app_version.bytes", "1.0.0");
        WriteText(folder / "res_version.bytes", "1.0.0");
        WriteText(folder / "package_region.bytes", "default");
        WriteText(folder / "AssetBundleServerUrl.txt", "file://" + folder.string() + "/");
    }
    ~Package() { fs::remove_all(root); }
    fs::path Packaged() const { return root / "pkg" / "AssetBundles"; }
    fs::path Persistent() const { return root / "persistent"; }
};

// Built on the first call, outside the timed loops, and shared by both benchmarks. The folder is
// removed when the static is destroyed at normal process exit.
const Package& ThePackage() {
    static const Package package;
    return package;
}

// Builds UIRoot / LuanchLayer / UILoading first and adds the GameLaunch component last, so the
// objects are in place before the component exists. The caller makes the Player beforehand.
void MakeScene() {
    engine::SceneObject* ui = engine::SceneObject::CreateUI("UIRoot");
    engine::SceneObject* layer = engine::SceneObject::CreateUI("LuanchLayer");
    layer->GetTransform()->SetParent(ui->GetTransform(), false);
    engine::SceneObject* panel = engine::SceneObject::CreateUI("UILoading");
    panel->GetTransform()->SetParent(layer->GetTransform(), false);
    engine::SceneObject::Create("GameLaunch")->AddComponent<qirn::GameLaunch>();
}

// Drops the process-wide state that one boot leaves behind, so that the next iteration does not
// start from the paths, cache or settings of the last. A new static in the client that survives a
// boot needs its reset here too.
void ResetClient() {
    AssetBundles::AssetBundleUtility::ResetPersistentPath();
    engine::BundleCache::ResetCurrent();
    velko::Logger::Reset();
    velko::Setting::Reset();
    qirn::StartupParam::Reset();
}

// Only the frame loop is timed. Deleting old files, building the player and scene, and tearing
// them down happen while the timer is paused.
void BM_Boot200(benchmark::State& state) {
    const Package& package = ThePackage();
    engine::LogCapture quiet;
    engine::ComponentRegistry::RegisterSceneTypes();
    engine::RegisterRenderTypes();
    engine::RegisterUITypes();
    qirn::RegisterClientTypes();
    for (auto _ : state) {
        state.PauseTiming();
        // An empty persistent folder makes every iteration a first run. Without this, later
        // iterations would find the bundles that the first one copied.
        fs::remove_all(package.Persistent());
        // The first path is the parent of AssetBundles, not Packaged() itself. The paths are set
        // before ResetClient, so whatever is looked up again afterwards sees them.
        engine::Application::Configure({package.root / "pkg", package.Persistent()});
        ResetClient();
        quiet.Clear();
        auto player = std::make_unique<engine::Player>();
        MakeScene();
        state.ResumeTiming();
        int frames = 0;
        // The frame limit ends a boot that never gets there: 100000 steps of 0.1 s are 10,000
        // seconds on the virtual clock. Live() is tested first because there may be no manager yet
        // in the early frames.
        while (!(qirn::LuaManager::Live() && qirn::LuaManager::Live()->HasGameStart()) && frames < 100000) {
            player->Step(0.1);
            ++frames;
        }
        state.PauseTiming();
        // The loop can also end at the frame limit, so the condition is checked again to keep a
        // failed boot from being reported as a time.
        if (!qirn::LuaManager::Live() || !qirn::LuaManager::Live()->HasGameStart())
            state.SkipWithError("the boot did not reach GameMain.StartUpdater");
        player.reset();
        state.ResumeTiming();
    }
    ResetClient();
}

void BM_CopyBaseline(benchmark::State& state) {
    const Package& package = ThePackage();
    // Lies under the package's root, so it is removed together with the package at exit.
    const fs::path dest = package.root / "baseline";
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(dest);
        state.ResumeTiming();
        for (const std::string& name : package.copied) {
            // Opening at the end makes tellg return the file's size, which sizes the buffer. The
            // seek back to 0 has to come before the read.
            std::ifstream in(package.Packaged() / name, std::ios::binary | std::ios::ate);
            std::string bytes(static_cast<std::size_t>(in.tellg()), '\0');
            in.seekg(0);
            in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            const fs::path target = dest / name;
            fs::create_directories(target.parent_path());
            // Flushed to the disk before the rename, as the boot's writes are.
            const fs::path temp = target.string() + ".tmp";
            // The temporary file sits beside its target, so the rename stays within one file
            // system and the final name only appears once the file is complete.
            const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            // A short write counts as a failure too, and fsync only runs after a full write.
            if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
                ::fsync(fd) != 0) {
                state.SkipWithError("the baseline cannot write");
            }
            if (fd >= 0) ::close(fd);
            fs::rename(temp, target);
        }
    }
}

BENCHMARK(BM_Boot200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyBaseline)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return benchsupport::RunWithRatios(argc, argv, {{"boot_200", "BM_Boot200", "BM_CopyBaseline"}});
}
