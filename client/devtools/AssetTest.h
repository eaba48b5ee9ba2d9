#pragma once
// Two debug GUI buttons that list, as console errors, the loaded textures ("All Texture") and scene objects
// ("All GameObject") whose names contain "1002", "1003" or "1004".

#include <string_view>

#include "engine/scene/Component.h"

namespace velko {

class AssetTest : public engine::Behaviour {
public:
    static void RegisterType();
    void OnCreate() override;

    // What the buttons run.
    static void LogTextures();
    static void LogSceneObjects();
    static bool IsWatched(std::string_view name);

private:
    void OnGUI();
};

}  // namespace velko
