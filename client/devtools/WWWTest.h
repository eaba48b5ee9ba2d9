#pragma once
// Times three one-shot downloads by frame number: "LoadAB" (a debug GUI button, or `isLoadStart` set from the
// scene) starts them and logs its frame; every frame after, each download that has ended logs the frame again.

#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/web/Download.h"

namespace velko {

class WWWTest : public engine::Behaviour {
public:
    static constexpr int TargetFrameRate = 30;
    static void RegisterType();
    void OnCreate() override;
    void OnStart() override;
    void Update() override;
    void LateUpdate() override;

    void LoadAB();

    std::string luaUrl = "file:///tmp/AssetBundles/lualua.assetbundle";
    std::string shaderUrl = "file:///tmp/AssetBundles/shadersshaders.assetbundle";
    std::string assetsmapUrl = "file:///tmp/AssetBundles/assetsmap_bytesassetsmap_bytes.assetbundle";
    // Replacing one releases the download it held.
    std::unique_ptr<engine::Download> luawww, shaderwww, assetsmapwww;
    bool isLoadStart = false;

private:
    void OnGUI();
};

}  // namespace velko
