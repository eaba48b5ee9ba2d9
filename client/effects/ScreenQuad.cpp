/*
 * Draws one textured quad in immediate mode with the pass the caller names. The matrix push and
 * pop stand outside the pass test, so the caller's projection comes back even when SetPass fails
 * and no vertices are sent.
 */
#include "client/effects/ScreenQuad.h"

#include "engine/render/Graphics.h"
#include "engine/render/Material.h"

namespace velko {

void ScreenQuad::Draw(engine::Material* material, int pass) const {
    using engine::GL;
    constexpr float kDepth = 0.1f;
    GL::PushMatrix();
    GL::LoadOrtho();
    if (GL::SetPass(material, pass)) {
        GL::Begin(GL::QUADS);
        GL::TexCoord2(uLeft, vBottom);
        GL::Vertex3(left, bottom, kDepth);
        GL::TexCoord2(uRight, vBottom);
        GL::Vertex3(right, bottom, kDepth);
        GL::TexCoord2(uRight, vTop);
        GL::Vertex3(right, top, kDepth);
        GL::TexCoord2(uLeft, vTop);
        GL::Vertex3(left, top, kDepth);
        GL::End();
    }
    GL::PopMatrix();
}

}  // namespace velko
