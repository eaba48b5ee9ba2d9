// A bundle container as a download or the package brings it, opened and every asset in it loaded.
#include <span>

#include "engine/assets/AssetBundle.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/ComponentRegistry.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::ComponentRegistry::RegisterSceneTypes();
    engine::RegisterRenderTypes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (engine::AssetBundle* bundle = engine::AssetBundle::LoadFromMemory(std::span<const std::uint8_t>(data, size))) {
        (void)bundle->LoadAllAssets();
        bundle->Unload(true);
    }
    return 0;
}
