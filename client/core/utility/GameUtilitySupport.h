#pragma once
// What the GameUtility topic sources share: the null test, the layer check and the child look-up loop.

#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/core/logging/Logger.h"
#include "engine/base/Object.h"
#include "engine/scene/Transform.h"

namespace velko::gameutility {

// Null covers destroyed objects too.
inline bool Live(const engine::Object* o) { return o && !o->IsDestroyed(); }

inline void CheckLayer(int layer) {
    if (layer < 0 || layer > 31) throw std::out_of_range("layer " + std::to_string(layer) + " is outside 0-31");
}

// One slot per name; a missing child logs "Cannot find <name>" and leaves its slot null. pick maps a found child
// to the slot's value.
template <class Out, class Pick>
std::vector<Out*> ChildLookUp(engine::Transform* parent, std::span<const std::string> names, Pick pick) {
    if (!Live(parent)) throw std::invalid_argument("GetChild: parent is null");
    std::vector<Out*> out(names.size(), nullptr);
    for (std::size_t i = 0; i < names.size(); ++i) {
        engine::Transform* child = parent->Find(names[i]);
        if (!child) {
            Logger::LogError("Cannot find " + names[i]);
            continue;
        }
        out[i] = pick(*child);
    }
    return out;
}

}  // namespace velko::gameutility
