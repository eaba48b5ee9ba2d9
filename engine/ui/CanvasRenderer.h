#pragma once
// Draws the canvases' graphics for the camera pass: overlay canvases (and camera canvases without a camera)
// onto the screen after every camera, camera canvases inside their camera's render, world-space canvases by
// every camera whose mask holds their layer. Canvases go by sorting order (ties in creation order), graphics in
// hierarchy order (later on top), each from Graphic::GetMesh() in its RectTransform's space, with its material
// (none: "UI/Default") and GetMainTexture(). Main thread only.

#include "engine/render/RenderTexture.h"

namespace engine {

class Camera;

// Hands the drawing to the camera pass (RegisterUITypes calls it).
void InstallCanvasDrawing();
// What the camera pass calls: the canvases `camera` shows (none: the overlays) into target.
void DrawCanvases(const Camera* camera, RenderTexture& target);

}  // namespace engine
