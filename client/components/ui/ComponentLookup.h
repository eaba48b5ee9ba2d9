#pragma once
// The get-or-add and remove-at-once pair behind the Lua-facing UI components' static Get and Remove.
#include <stdexcept>
#include <string>

#include "engine/scene/SceneObject.h"

namespace qirn {

// The live component of type T on go (one pending destruction counts as none), added when missing. A null or
// destroyed object throws std::invalid_argument naming the caller.
template <class T>
T* GetOrAddComponent(engine::SceneObject* go, const char* what) {
    if (!go || go->IsDestroyed()) throw std::invalid_argument(std::string(what) + ": the scene object is null");
    if (T* existing = go->GetComponent<T>()) return existing;
    return go->AddComponent<T>();
}

// The live component of type T on go, or null; a null or destroyed object throws as above.
template <class T>
T* FindComponent(engine::SceneObject* go, const char* what) {
    if (!go || go->IsDestroyed()) throw std::invalid_argument(std::string(what) + ": the scene object is null");
    return go->GetComponent<T>();
}

}  // namespace qirn
