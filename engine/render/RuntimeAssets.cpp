#include "engine/render/RuntimeAssets.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {
struct Held {
    std::shared_ptr<Object> asset;
    bool leftBehind = false;  // kept only while a handle reaches it
};
struct Store {
    std::vector<Held> assets;
    std::size_t sweepAt = 64;
};
Store& TheStore() {
    static Store store;
    return store;
}

// The object's own reference to its control is the only one: no Ref and no Lua value reaches it.
bool Unreached(const Object& o) { return o.Control().use_count() == 1; }
}  // namespace

void RuntimeAssets::AdoptObject(std::shared_ptr<Object> asset, bool leftBehind) {
    Store& s = TheStore();
    if (s.assets.size() >= s.sweepAt) {
        Collect();
        s.sweepAt = std::max<std::size_t>(64, s.assets.size() * 2);
    }
    s.assets.push_back(Held{std::move(asset), leftBehind});
}

void RuntimeAssets::AdoptLeftBehind(std::shared_ptr<Object> asset) {
    if (asset && !Unreached(*asset)) AdoptObject(std::move(asset), true);
}

std::size_t RuntimeAssets::Collect() {
    auto& assets = TheStore().assets;
    // The dropped ones are released after the store is whole again, so a destructor may adopt safely.
    std::vector<Held> dropped;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < assets.size(); ++i) {
        Held& h = assets[i];
        if (h.asset->IsDestroyed() || (h.leftBehind && Unreached(*h.asset)))
            dropped.push_back(std::move(h));
        else if (kept++ != i)
            assets[kept - 1] = std::move(h);
    }
    assets.resize(kept);
    return dropped.size();
}

std::size_t RuntimeAssets::LiveCount() {
    const auto& assets = TheStore().assets;
    return static_cast<std::size_t>(
        std::count_if(assets.begin(), assets.end(), [](const Held& h) { return !h.asset->IsDestroyed(); }));
}

void RuntimeAssets::Clear() {
    auto assets = std::move(TheStore().assets);
    TheStore().assets.clear();
    for (Held& h : assets) h.asset->MarkDestroyed();
}

}  // namespace engine
