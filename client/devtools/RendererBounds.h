#pragma once
// World-space bounds of a renderer for the test scenes: a mesh renderer's mesh bounds (from the mesh filter on its
// object) or a skinned renderer's local bounds, carried through the object's local-to-world matrix; any other
// renderer is a point at its object's position.

#include "engine/base/Bounds.h"

namespace engine {
class Renderer;
}

namespace qirn::devtools {

engine::Bounds WorldBounds(const engine::Renderer& renderer);

}  // namespace qirn::devtools
