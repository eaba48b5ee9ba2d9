// The asset map text (bundle name, asset path per line) from the downloaded asset-map bundle.
#include "client/assetbundles/AssetsPathMapping.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    AssetBundles::AssetsPathMapping map;
    try {
        map.Initialize(fuzz::Text(data, size));
    } catch (const AssetBundles::DuplicateAssetPathError&) {
        // Documented: the lines before the repeat stay usable.
    }
    (void)map.GetAllAssetNames("lualua.assetbundle");
    (void)map.GetAssetBundleName("Lua/Common/Main.lua.bytes");
    return 0;
}
