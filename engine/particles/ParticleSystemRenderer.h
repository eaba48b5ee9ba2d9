#pragma once
// Draws the live particles of the particle system on the same object as camera-facing quads of each particle's
// size, tinted by its colour times the material's "_Color". Data only here; the renderer reads it.

#include "engine/render/Renderer.h"

namespace engine {

class ParticleSystemRenderer final : public Renderer {};

}  // namespace engine
