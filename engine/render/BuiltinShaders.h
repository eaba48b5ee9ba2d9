#pragma once
// Registers the renderer's own shaders by name (idempotent; re-registers after Shader::UnregisterAll):
//   "Standard"                  scene stand-in: "_MainTex" x "_Color" x vertex colour, lit by the main light
//                               and the ambient colour, fogged; "RenderType" "Opaque"
//   "Unlit/Texture", "Unlit/Color", "UI/Default" (vertex colour x texture, alpha blended, no depth, both faces),
//   "Hidden/BlitCopy", "Custom/GenerateDepthTex" (eye depth / far; "RenderType" "Opaque"),
//   and the effect stand-ins "Hidden/ScreenColor", "Hidden/Grayscale", "Hidden/ColorInvert", "Hidden/MotionBlur",
//   "Hidden/SeparableBlur", "Hidden/Ghost".

#include <string>
#include <vector>

#include "engine/render/Shader.h"

namespace engine {

class Shader;

void RegisterBuiltinShaders();
// Whether pass `pass` of the shader is the built-in copy (texel as it is, no blending, every channel written).
bool IsBuiltinCopyPass(const Shader& shader, int pass);

// The plain vertex program the overlays share: a_position through u_MatrixMVP, a_uv to v_uv, a_color to v_color.
const char* UvVertexSource();

// For other folders' stand-ins: a pass with the default state (`vertex` empty: the renderer's standard one);
// a pass over the whole target (the UV vertex program, depth test always, no depth write, no culling;
// alpha-blended or replacing); and a registration that keeps a shader of that name which already has programs.
ShaderPass PlainPass(std::string fragment, std::string vertex = {});
ShaderPass OverlayPass(std::string fragment, bool blend);
void RegisterShaderOnce(const char* name, int queue, std::vector<ShaderPass> passes,
                        std::vector<Shader::Property> properties, const char* renderType = nullptr);

}  // namespace engine
