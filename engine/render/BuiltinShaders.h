#pragma once
// Registers the renderer's own shaders by name (idempotent; re-registers after Shader::UnregisterAll):
//   "Standard"                  scene stand-in: "_MainTex" x "_Color" x vertex colour, lit by the main light
//                               and the ambient colour, fogged; "RenderType" "Opaque"
//   "Unlit/Texture", "Unlit/Color", "UI/Default" (vertex colour x texture, alpha blended, no depth, both faces),
//   "Hidden/BlitCopy", "Custom/GenerateDepthTex" (eye depth / far; "RenderType" "Opaque"),
//   and the effect stand-ins "Hidden/ScreenColor", "Hidden/Grayscale", "Hidden/ColorInvert", "Hidden/MotionBlur",
//   "Hidden/SeparableBlur", "Hidden/Ghost".

namespace engine {

void RegisterBuiltinShaders();

}  // namespace engine
