#pragma once
// The engine-wide asset sweep. Assets stay alive while a bundle or the runtime store holds them, so the sweep
// only frees destroyed runtime assets; its calls are counted so callers can be observed. Main thread only.

#include <cstddef>
#include <cstdint>

namespace engine {

class Resources {
public:
    // Frees destroyed runtime assets nobody shares any more; returns how many were dropped.
    static std::size_t UnloadUnusedAssets();
    // UnloadUnusedAssets calls so far in this process.
    static std::int64_t GetUnloadUnusedAssetsCount();
};

}  // namespace engine
