#pragma once
// Scenes built from object templates: the player's first scene (a file in the package folder) and scene loads
// by name, which take their template from a finder (the package folder, or scene bundles once the asset layer
// supplies them). Main thread only.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/runtime/Player.h"
#include "engine/scene/ObjectTemplate.h"

namespace engine {

class ObjectTemplateLoader {
public:
    // The template of a scene name, or null when there is none.
    using Finder = std::function<std::shared_ptr<const ObjectTemplate>(const std::string& sceneName)>;

    // Parses the file first (TemplateError for an unreadable or malformed file, nothing loaded), then loads it
    // now as the active scene, named after the file without its extension. Returns that name.
    static std::string LoadFirstScene(Player& player, const std::filesystem::path& file);

    // A scene loader for Player::SetSceneLoader: builds the found template's roots into the new scene; a name the
    // finder does not know logs one error line and leaves the scene empty.
    static Player::SceneLoader MakeSceneLoader(Finder finder);

    // Finds "<folder>/<name>.json", parsed on each load (malformed files log an error and give none).
    static Finder FolderFinder(std::filesystem::path folder);
};

}  // namespace engine
