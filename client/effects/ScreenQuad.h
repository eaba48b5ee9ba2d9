#pragma once
// The quad the overlays draw into the active target: matrices saved, the 0-1 orthographic projection loaded,
// one material pass bound, corners and texture coordinates given from the lower-left corner anticlockwise, at
// depth 0.1; the matrices restored after. Main thread only.

namespace engine {
class Material;
}

namespace velko {

struct ScreenQuad {
    float left = 0.0f, bottom = 0.0f, right = 1.0f, top = 1.0f;
    float uLeft = 0.0f, vBottom = 0.0f, uRight = 1.0f, vTop = 1.0f;

    // Nothing when the material lacks the pass.
    void Draw(engine::Material* material, int pass) const;
};

}  // namespace velko
