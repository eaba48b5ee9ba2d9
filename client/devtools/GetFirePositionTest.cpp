#include "client/devtools/GetFirePositionTest.h"

#include "engine/scene/ComponentRegistry.h"

namespace qirn {

void GetFirePositionTest::RegisterType() {
    engine::ComponentRegistry::Register<GetFirePositionTest>("qirn.GetFirePositionTest")
        .TemplateOnly()
        .Field("targetTransform", &GetFirePositionTest::targetTransform);
}

void GetFirePositionTest::Update() {
    // No target set in the scene: nothing to follow.
    if (const engine::Transform* t = targetTransform.Get()) Pos = t->GetPosition();
}

}  // namespace qirn
