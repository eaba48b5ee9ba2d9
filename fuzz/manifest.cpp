// The manifest payload, parsed and asked for every bundle's complete dependencies.
#include "engine/assets/AssetBundleManifest.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const auto manifest = engine::AssetBundleManifest::Parse(fuzz::Text(data, size));
        for (const std::string& name : manifest->GetAllAssetBundles()) (void)manifest->GetAllDependencies(name);
    } catch (const engine::ManifestError&) {
    }
    return 0;
}
