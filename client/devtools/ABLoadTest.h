#pragma once
// The bundle load test scene: brings the bundle manager up without the boot (version file, package name,
// manifest, each step timed in the log) and offers debug GUI buttons that load five characters through the asset
// map ("Create1001") or straight from their bundles ("ModelTest"), load the shader bundle into the manager's
// caches ("LoadShader"), and load a UI template after loading, releasing and loading again a sprite bundle
// ("UITest"). Characters stand side by side under "WujiangRoot" at the x positions 2, 1, 0, -1, -2, taken in the
// order the placements happen; a placement with no position left, or a load that yielded no template, logs one
// error and places nothing.

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace engine {
class ObjectTemplate;
}

namespace AssetBundles {
class BaseAssetAsyncLoader;
}

namespace velko {

class ABLoadTest : public engine::Behaviour {
public:
    static constexpr int TargetFrameRate = 30;
    static constexpr int ModelIds[] = {1001, 1003, 1004, 1042, 1048};
    static constexpr float ButtonWidth = 150.0f;
    static constexpr float ButtonHeight = 60.0f;
    static constexpr float ButtonSpace = 100.0f;

    static void RegisterType();
    void OnCreate() override;
    void OnStart() override;
    void Update() override;

    // The five positions, for tests: what the next placements will take.
    const std::deque<int>& Positions() const { return posQueue; }

    engine::Ref<engine::SceneObject> m_wujiangRoot;
    struct PendingLoad {
        AssetBundles::BaseAssetAsyncLoader* loader;
        std::uint32_t generation;  // the loader's use this entry belongs to
    };
    std::vector<PendingLoad> m_loadList;
    std::deque<int> posQueue;

    // What the buttons run.
    void CreateFromAssetMap();
    void LoadModelsDirect();
    void LoadShaders();
    void LoadUITest();

private:
    void OnGUI();
    engine::Routine Init();
    engine::Routine InitAppVersion();
    engine::Routine InitPackageName();
    engine::Routine LoadModelDirect(int id);
    engine::Routine LoadShaderBody();
    engine::Routine LoadUITestBody();
    void Place(const engine::ObjectTemplate* prefab, const std::string& what);
};

}  // namespace velko
