/*
 * On start, one routine loads the old and then the new manifest into two local objects and logs
 * the names the comparison returns. The objects live in that routine's frame, so the loader can
 * fill them by reference across its own suspension.
 */
#include "client/devtools/ManifestTest.h"

#include <span>

#include "client/assetbundles/Manifest.h"
#include "engine/assets/AssetBundle.h"
#include "engine/base/Debug.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/web/Download.h"

namespace velko {

void ManifestTest::RegisterType() {
    engine::ComponentRegistry::Register<ManifestTest>("velko.ManifestTest")
        .TemplateOnly()
        .Field("oldManifestPath", &ManifestTest::oldManifestPath)
        .Field("newManifestPath", &ManifestTest::newManifestPath);
}

void ManifestTest::OnStart() { StartRoutine(Compare()); }

engine::Routine ManifestTest::LoadManifest(const std::string& url, AssetBundles::Manifest& manifest) {
    auto download = std::make_unique<engine::Download>(url);
    co_await *download;
    // Stays null when the download fails, so the manifest is still handed a result and Compare
    // carries on.
    engine::AssetBundle* bundle = nullptr;
    if (!download->Error().empty()) {
        engine::Debug::LogError("ManifestTest: " + url + ": " + download->Error());
    } else {
        // The span is a view of the download's own bytes, which is why the download is let go
        // after the bundle is unloaded.
        const std::string& bytes = download->Bytes();
        bundle = engine::AssetBundle::LoadFromMemory(
            std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    }
    // A null bundle is reported by the manifest itself.
    manifest.LoadFromAssetbundle(bundle);
    if (bundle) bundle->Unload(false);
    download.reset();
}

engine::Routine ManifestTest::Compare() {
    AssetBundles::Manifest oldManifest, newManifest;
    co_await LoadManifest(oldManifestPath, oldManifest);
    co_await LoadManifest(newManifestPath, newManifest);
    for (const std::string& name : oldManifest.CompareTo(&newManifest)) engine::Debug::Log(name);
}

}  // namespace velko
