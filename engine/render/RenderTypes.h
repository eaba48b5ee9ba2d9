#pragma once
// Registers the render folder's component types ("engine.Camera", "engine.Light", "engine.AudioSource",
// "engine.Renderer", "engine.MeshRenderer", "engine.SkinnedMeshRenderer", "engine.LineRenderer") with their
// serialisable fields. Idempotent; the player calls it at start-up, before any template loads.

namespace engine {

void RegisterRenderTypes();

}  // namespace engine
