#pragma once
// The camera pass: once per frame, in Phase::Render at HookOrder::Cameras, every enabled camera renders in
// ascending depth (ties in creation order), then the overlay canvases are drawn onto the screen. One camera
// render (also on demand through Camera::Render):
//   before-render callbacks (OnPreRender on the camera's object) -> clear -> cull (layer mask, per-layer
//   distance, view volume) -> about-to-draw callbacks (OnWillRenderObject) -> scene draw by render queue (UI of
//   canvases facing this camera last) -> depth texture -> after-scene callbacks (OnRenderObject, every
//   component having it) -> after-render callbacks (OnPostRender, into the working target) -> image filters
//   (OnRenderImage, component order) -> after-image-effects command buffers.
// A camera with filters draws into a working target (a temporary; a copy of the target when the camera does not
// clear colour). A render started inside another render's callback runs at once on a stack of targets; a camera
// without a target texture draws into the top of that stack when nested, into the screen otherwise. The screen
// is an offscreen target of Screen size. Main thread only.

#include <functional>
#include <string>

#include "engine/render/RenderTexture.h"

namespace engine {

class Camera;
class Material;
class Mesh;
class Player;
class Renderer;

class RenderPipeline {
public:
    // Adds the camera pass to the player once (cameras call it when enabled).
    static void AttachTo(Player& player);
    // Every camera, then the overlay canvases.
    static void RenderFrame();
    // One camera now.
    static void RenderCamera(Camera& camera);
    // Nesting depth of running camera renders (0 outside).
    static int RenderDepth();

    // The error of a render context that could not be made during the camera pass (empty: none); the pass
    // draws nothing after it. The player ends with it.
    static const std::string& GetContextFailure();

    // The screen target, made at Screen size on first use and remade when the size changes.
    static RenderTexture& GetScreen();

    // How a renderer finds its mesh. The default (also what an empty lookup restores): a mesh renderer draws the
    // shared mesh of the mesh filter on its object, a skinned mesh renderer its posed mesh.
    using MeshLookup = std::function<const Mesh*(const Renderer& renderer)>;
    static void SetMeshLookup(MeshLookup lookup);
    // Draws the canvases a camera shows (none: the overlay canvases, after every camera) into the target.
    using CanvasDrawer = std::function<void(const Camera* camera, RenderTexture& target)>;
    static void SetCanvasDrawer(CanvasDrawer drawer);

    // Capability queries: true by default; tests turn them off to see the fallbacks.
    static bool SupportsImageEffects();
    static void SetSupportsImageEffects(bool on);
    static bool SupportsRenderTextureFormat(RenderTextureFormat format);
    static void SetSupportsHalfFloatTargets(bool on);
};

}  // namespace engine
