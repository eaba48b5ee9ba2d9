#pragma once
// The screen-wide input blocker "UIRoot/BlockRaycastLayer" shared by the loading screen, the notice dialog and
// the login form. Looked up on each use until found, then kept; while it is missing the blocker steps do nothing.
#include "engine/base/Object.h"

namespace engine {
class SceneObject;
}

class BlockRaycastLayer {
public:
    static constexpr const char* Path = "UIRoot/BlockRaycastLayer";

    // The blocker, or null when it is not (yet) in the scene.
    engine::SceneObject* Get();
    // Shows or hides the blocker when it exists.
    void SetActive(bool value);

private:
    engine::Ref<engine::SceneObject> m_object;
    bool m_found = false;
};
