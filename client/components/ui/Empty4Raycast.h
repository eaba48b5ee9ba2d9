#pragma once
// An invisible raycast target: it draws nothing (its mesh is always empty) while its rectangle still takes
// raycasts and pointer events. Placed by templates. Main thread only.
#include "engine/ui/MaskableGraphic.h"

class Empty4Raycast : public engine::MaskableGraphic {
public:
    // Registers "Empty4Raycast" (base engine.MaskableGraphic); idempotent.
    static void RegisterType();

protected:
    void OnPopulateMesh(engine::VertexHelper& vh) override { vh.Clear(); }
};
