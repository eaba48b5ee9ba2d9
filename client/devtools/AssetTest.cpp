/*
 * Two GUI buttons each collect live engine objects, either textures or the scene objects behind
 * all found transforms, and pass them to one shared template. That template drops the names that
 * are not watched, sorts the rest and logs one error line per object. The drawer is registered at
 * creation, and nothing is kept between presses, so each press lists what exists at that moment.
 */
#include "client/devtools/AssetTest.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/Debug.h"
#include "engine/render/Texture.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/DebugGui.h"

namespace velko {
namespace {

// In name order, so two runs over the same objects read alike.
template <class T>
void LogWatched(std::vector<T*> objects, const char* prefix) {
    // The vector comes in by value, so pruning and sorting work on this call's own list. Objects
    // sharing a name keep their incoming order, thanks to the stable sort.
    std::erase_if(objects, [](const T* o) { return !AssetTest::IsWatched(o->GetName()); });
    std::stable_sort(objects.begin(), objects.end(), [](const T* a, const T* b) { return a->GetName() < b->GetName(); });
    for (const T* o : objects) engine::Debug::LogError(prefix + o->GetName());
}

}  // namespace

void AssetTest::RegisterType() { engine::ComponentRegistry::Register<AssetTest>("velko.AssetTest").TemplateOnly(); }

void AssetTest::OnCreate() {
    engine::DebugGui::AddDrawer(*this, [this] { OnGUI(); });
}

bool AssetTest::IsWatched(std::string_view name) {
    // A plain substring test: "hero_1003_d" matches, and so does "21003".
    return name.find("1004") != std::string_view::npos || name.find("1003") != std::string_view::npos ||
           name.find("1002") != std::string_view::npos;
}

void AssetTest::LogTextures() { LogWatched(engine::Texture::GetAllLoaded(), "===========TexName : "); }

void AssetTest::LogSceneObjects() {
    std::vector<engine::SceneObject*> objects;
    for (engine::Transform* t : engine::SceneObject::FindObjectsOfType<engine::Transform>(true))
        objects.push_back(t->GetSceneObject());
    LogWatched(std::move(objects), "===========GOName : ");
}

void AssetTest::OnGUI() {
    using engine::DebugGui;
    DebugGui::Skin().button.fontSize = 24;
    const auto size = {DebugGui::Width(200), DebugGui::Height(60)};
    DebugGui::Space(100);
    if (DebugGui::Button("All Texture", size)) LogTextures();
    DebugGui::Space(100);
    if (DebugGui::Button("All GameObject", size)) LogSceneObjects();
}

}  // namespace velko
