#pragma once
// Draws the live particles of the particle system on the same object as camera-facing quads of each particle's
// size (its side, in world units), the vertex colour the particle's colour, which the material's shader
// multiplies by its "_Color" (the built-in shaders do). Without a particle system it draws nothing.

#include "engine/render/CameraGeometry.h"
#include "engine/render/Renderer.h"

namespace engine {

class ParticleSystemRenderer final : public Renderer, public CameraGeometry {
public:
    // One quad per particle in world space, square to the camera's right and up axes, uv 0..1 across each.
    Matrix4x4 BakeForCamera(Mesh& out, const Camera& camera) const override;
};

}  // namespace engine
