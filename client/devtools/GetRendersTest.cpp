/*
 * Walks the renderers below this object once at start, building one text and changing each
 * material's queue in the same pass; the text is logged after the loop, as a single entry.
 */
#include "client/devtools/GetRendersTest.h"

#include <string>
#include <string_view>

#include "engine/base/Debug.h"
#include "engine/base/Format.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"

namespace qirn {

void GetRendersTest::RegisterType() {
    engine::ComponentRegistry::Register<GetRendersTest>("qirn.GetRendersTest").TemplateOnly();
}

void GetRendersTest::OnStart() {
    std::string text;
    for (engine::Renderer* r : GetSceneObject()->GetComponentsInChildren<engine::Renderer>(true)) {
        // The class name without the engine's namespace prefix ("engine.MeshRenderer" -> "MeshRenderer").
        std::string_view type = r->TypeName();
        // A name without a dot is kept whole.
        if (const auto dot = type.rfind('.'); dot != std::string_view::npos) type.remove_prefix(dot + 1);
        const std::string& objectName = r->GetSceneObject()->GetName();
        // The name appears twice because the renderer column has no name of its own to show and
        // repeats its object's.
        text += engine::Format("{0} {1} {2}", objectName, objectName, std::string(type)) + "\n";
        if (engine::Material* m = r->GetMaterial()) m->SetRenderQueue(RenderQueue);
    }
    engine::Debug::Log(text);
}

}  // namespace qirn
