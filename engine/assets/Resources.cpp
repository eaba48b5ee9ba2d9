#include "engine/assets/Resources.h"

#include "engine/render/RuntimeAssets.h"

namespace engine {

namespace {
std::int64_t g_unloadUnusedCalls = 0;  // main thread only
}

std::size_t Resources::UnloadUnusedAssets() {
    ++g_unloadUnusedCalls;
    return RuntimeAssets::Collect();
}

std::int64_t Resources::GetUnloadUnusedAssetsCount() { return g_unloadUnusedCalls; }

}  // namespace engine
