/*
 * Connects templates to a Player's scene loading: one path loads a given file as the first scene,
 * the other looks scene names up through a finder and builds the template it returns.
 */
#include "engine/scene/ObjectTemplateLoader.h"

#include <system_error>

#include "engine/base/Debug.h"

namespace engine {

std::string ObjectTemplateLoader::LoadFirstScene(Player& player, const std::filesystem::path& file) {
    std::shared_ptr<const ObjectTemplate> scene = ObjectTemplate::Load(file);
    std::string name = file.stem().string();
    // The file is parsed before the player is called, so a TemplateError leaves the player
    // untouched. The lambda shares ownership, keeping the template alive until the callback has
    // run.
    player.LoadSceneNow(name, [scene](Scene&) { scene->InstantiateRoots(); });
    return name;
}

Player::SceneLoader ObjectTemplateLoader::MakeSceneLoader(Finder finder) {
    return [finder = std::move(finder)](const std::string& name, Scene&) {
        std::shared_ptr<const ObjectTemplate> scene = finder ? finder(name) : nullptr;
        if (!scene) {
            Debug::LogError("scene '" + name + "' cannot be loaded: no template of that name");
            return;
        }
        scene->InstantiateRoots();
    };
}

ObjectTemplateLoader::Finder ObjectTemplateLoader::FolderFinder(std::filesystem::path folder) {
    return [folder = std::move(folder)](const std::string& name) -> std::shared_ptr<const ObjectTemplate> {
        // Scene names are plain names: nothing that could leave the folder.
        if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
            name == "." || name == "..")
            return nullptr;
        const std::filesystem::path file = folder / (name + ".json");
        std::error_code ec;
        // The error_code overload returns false on failure instead of throwing, so a path that
        // cannot be examined counts as not found.
        if (!std::filesystem::is_regular_file(file, ec)) return nullptr;
        try {
            return ObjectTemplate::Load(file);
        } catch (const TemplateError& e) {
            Debug::LogError(e.what());
            return nullptr;
        }
    };
}

}  // namespace engine
