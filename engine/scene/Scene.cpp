/*
 * Collects a scene's live roots into a separate list, which callers can walk while the scene's own
 * list changes.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace engine {

std::vector<SceneObject*> Scene::GetRootGameObjects() const {
    std::vector<SceneObject*> out;
    out.reserve(m_roots.size());
    for (Transform* t : m_roots)
        if (!t->GetSceneObject()->IsPendingDestroy()) out.push_back(t->GetSceneObject());
    return out;
}

}  // namespace engine
