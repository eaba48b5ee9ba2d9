#pragma once
// Downloads two manifest bundles (an older and a newer build's) and writes to the console, one info line each,
// the bundles the newer one changed or added.

#include <string>

#include "engine/runtime/Routine.h"
#include "engine/scene/Component.h"

namespace AssetBundles {
class Manifest;
}

namespace velko {

class ManifestTest : public engine::Behaviour {
public:
    static void RegisterType();
    void OnStart() override;

    // "file://" addresses (or http ones) of the two manifest bundles, set by the test scene.
    std::string oldManifestPath = "file:///tmp/AssetBundles/old/KRVDOP";
    std::string newManifestPath = "file:///tmp/AssetBundles/new/KRVDOP";

private:
    engine::Routine Compare();
    static engine::Routine LoadManifest(const std::string& url, AssetBundles::Manifest& manifest);
};

}  // namespace velko
