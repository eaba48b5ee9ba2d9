#pragma once
// Owner of the assets made at run time (material copies, new textures): code keeps engine::Ref<T> to them, as to
// every engine object, and engine::Destroy marks them destroyed. Destroyed ones are freed on the next Collect,
// which Adopt also runs once the store has doubled since the last sweep, so re-applied effects do not pile up
// dead copies. Assets loaded from bundles are owned by their bundles, not here, until a bundle unloaded without
// its objects leaves them behind: those stay while a handle (a Ref or a Lua value) reaches them and a sweep frees
// them once none does, since nothing can find them again. Main thread only.

#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/base/Object.h"

namespace engine {

class RuntimeAssets {
public:
    // Takes shared ownership and returns the object. Null in, null out.
    template <class T>
        requires std::is_base_of_v<Object, T>
    static T* Adopt(std::shared_ptr<T> asset) {
        T* raw = asset.get();
        if (raw) AdoptObject(std::move(asset));
        return raw;
    }
    template <class T, class... Args>
        requires std::is_base_of_v<Object, T>
    static T* Make(Args&&... args) {
        return Adopt(std::make_shared<T>(std::forward<Args>(args)...));
    }

    // An object of a bundle being unloaded: it stays alive while something holds a handle to it (one that
    // nothing holds is let go at once).
    static void AdoptLeftBehind(std::shared_ptr<Object> asset);
    // Drops the destroyed assets and the left-behind ones no handle reaches; returns how many entries went.
    static std::size_t Collect();
    // Live (not destroyed) assets held.
    static std::size_t LiveCount();
    // Marks every held asset destroyed and drops them (player shutdown, tests).
    static void Clear();

private:
    static void AdoptObject(std::shared_ptr<Object> asset, bool leftBehind = false);
};

}  // namespace engine
