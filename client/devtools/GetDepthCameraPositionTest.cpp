/*
 * Recomputes one point each frame from the object's current facing and two template fields.
 */
#include "client/devtools/GetDepthCameraPositionTest.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"

namespace velko {

void GetDepthCameraPositionTest::RegisterType() {
    engine::ComponentRegistry::Register<GetDepthCameraPositionTest>("velko.GetDepthCameraPositionTest")
        .TemplateOnly()
        .Field("rolePos", &GetDepthCameraPositionTest::rolePos)
        .Field("away", &GetDepthCameraPositionTest::away);
}

// With `rolePos` at the origin, a forward of (0, 0, 1) and `away` 10, `Pos` is (0, 0, -10).
void GetDepthCameraPositionTest::Update() { Pos = rolePos + (GetTransform()->GetForward() * -1.0f) * away; }

}  // namespace velko
