// A template (scene or prefab JSON) as bundles and the first scene bring it.
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ObjectTemplate.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::ComponentRegistry::RegisterSceneTypes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        (void)engine::ObjectTemplate::Parse(fuzz::Text(data, size), "fuzz.json");
    } catch (const engine::TemplateError&) {
    }
    return 0;
}
