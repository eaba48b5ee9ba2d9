#include "client/launch/BlockRaycastLayer.h"

#include "engine/scene/SceneObject.h"

engine::SceneObject* BlockRaycastLayer::Get() {
    // Once found it is kept, so hiding it does not lose it (Find sees active objects only).
    if (!m_found) {
        if (engine::SceneObject* found = engine::SceneObject::Find(Path)) {
            m_object = found;
            m_found = true;
        }
    }
    return m_object.Get();
}

void BlockRaycastLayer::SetActive(bool value) {
    if (engine::SceneObject* go = Get()) go->SetActive(value);
}
