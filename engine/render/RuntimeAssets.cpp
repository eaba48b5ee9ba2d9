#include "engine/render/RuntimeAssets.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {
struct Store {
    std::vector<std::shared_ptr<Object>> assets;
    std::size_t sweepAt = 64;
};
Store& TheStore() {
    static Store store;
    return store;
}
}  // namespace

void RuntimeAssets::AdoptObject(std::shared_ptr<Object> asset) {
    Store& s = TheStore();
    if (s.assets.size() >= s.sweepAt) {
        Collect();
        s.sweepAt = std::max<std::size_t>(64, s.assets.size() * 2);
    }
    s.assets.push_back(std::move(asset));
}

std::size_t RuntimeAssets::Collect() {
    auto& assets = TheStore().assets;
    const std::size_t before = assets.size();
    std::erase_if(assets, [](const std::shared_ptr<Object>& a) { return a->IsDestroyed(); });
    return before - assets.size();
}

std::size_t RuntimeAssets::LiveCount() {
    const auto& assets = TheStore().assets;
    return static_cast<std::size_t>(
        std::count_if(assets.begin(), assets.end(), [](const std::shared_ptr<Object>& a) { return !a->IsDestroyed(); }));
}

void RuntimeAssets::Clear() {
    auto assets = std::move(TheStore().assets);
    TheStore().assets.clear();
    for (auto& a : assets) a->MarkDestroyed();
}

}  // namespace engine
