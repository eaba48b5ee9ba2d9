/*
 * Holds the GLSL text of the built-in shaders as string constants and registers each program under
 * a name with its pass state and default property values. RegisterBuiltinShaders builds passes
 * through PlainPass, for scene geometry, or OverlayPass, for drawing over a whole target, and
 * hands them to RegisterShaderOnce, which leaves an already programmed shader of that name alone.
 * The u_ uniforms are used here without a declaration, so the compile step has to supply them,
 * while names starting with an underscore are declared in the text and fed from properties.
 */
#include "engine/render/BuiltinShaders.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Shader.h"

namespace engine {

namespace {

// Attribute locations 0, 2 and 3 have to match the mesh layout bound by the renderer. Positions go
// through u_MatrixMVP, so a pass meant to cover the target depends on the quad and that matrix
// agreeing.
constexpr const char* kFullscreenVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_MatrixMVP * vec4(a_position, 1.0);
}
)";

// A light alpha of 0 stands for no main light and skips ambient as well. The fog factor f is the
// share of surface colour kept: mode 1 is linear, 2 exponential, 3 squared exponential, and other
// values leave 1. In mode 1 with start 10 and end 50, a depth of 20 gives (50 - 20) / 40 = 0.75.
// The 1e-5 floor avoids dividing by zero when start equals end.
constexpr const char* kStandardFragment = R"(
in vec2 v_uv;
in vec4 v_color;
in vec3 v_normal;
in float v_eyeDepth;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform vec4 _Color;
out vec4 fragColor;
void main() {
    vec4 c = texture(_MainTex, v_uv * _MainTex_ST.xy + _MainTex_ST.zw) * _Color * v_color;
    // No main light: unlit. Otherwise ambient plus the light's diffuse share.
    if (u_LightColor.a > 0.0) {
        float diffuse = max(dot(normalize(v_normal), -u_LightDir), 0.0);
        c.rgb *= u_Ambient.rgb + u_LightColor.rgb * diffuse;
    }
    float f = 1.0;
    float d = abs(v_eyeDepth);
    if (u_FogParams.x == 1.0) f = (u_FogParams.w - d) / max(u_FogParams.w - u_FogParams.z, 1e-5);
    else if (u_FogParams.x == 2.0) f = exp(-u_FogParams.y * d);
    else if (u_FogParams.x == 3.0) f = exp(-(u_FogParams.y * d) * (u_FogParams.y * d));
    c.rgb = mix(u_FogColor.rgb, c.rgb, clamp(f, 0.0, 1.0));
    fragColor = c;
}
)";

// _MainTex_ST holds tiling in xy and offset in zw: with (2, 2, 0.5, 0), uv (0.25, 0.5) samples at
// (1, 1). Light, fog and vertex colour do not affect the result.
constexpr const char* kTextureFragment = R"(
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform vec4 _Color;
out vec4 fragColor;
void main() { fragColor = texture(_MainTex, v_uv * _MainTex_ST.xy + _MainTex_ST.zw) * _Color; }
)";

constexpr const char* kColorFragment = R"(
uniform vec4 _Color;
out vec4 fragColor;
void main() { fragColor = _Color; }
)";

// Takes the uv untransformed, so _MainTex_ST has no effect on UI drawing.
constexpr const char* kUIFragment = R"(
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D _MainTex;
uniform vec4 _Color;
out vec4 fragColor;
void main() { fragColor = texture(_MainTex, v_uv) * v_color * _Color; }
)";

constexpr const char* kCopyFragment = R"(
in vec2 v_uv;
uniform sampler2D _MainTex;
out vec4 fragColor;
void main() { fragColor = texture(_MainTex, v_uv); }
)";

// Writes linear depth rather than the depth buffer's value: with a far plane of 1000, a fragment
// 250 units away gives 0.25. The clamp keeps anything beyond the far plane at 1.
constexpr const char* kDepthFragment = R"(
in float v_eyeDepth;
out vec4 fragColor;
void main() {
    float d = clamp(v_eyeDepth * u_ProjectionParams.w, 0.0, 1.0);
    fragColor = vec4(d, d, d, 1.0);
}
)";

constexpr const char* kScreenColorFragment = R"(
uniform float _R;
uniform float _G;
uniform float _B;
uniform float _Alpha;
out vec4 fragColor;
void main() { fragColor = vec4(_R, _G, _B, _Alpha); }
)";

// The weights add up to 1, so white stays white, while pure red becomes 0.299 grey. Source alpha
// is kept.
constexpr const char* kGrayFragment = R"(
in vec2 v_uv;
uniform sampler2D _MainTex;
out vec4 fragColor;
void main() {
    vec4 c = texture(_MainTex, v_uv);
    float g = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    fragColor = vec4(g, g, g, c.a);
}
)";

// _InvertAmount 0 keeps the colour and 1 inverts it; at 0.25 a channel of 0.2 becomes 0.35. The
// output alpha is the blend weight over the target, not the texture's own alpha.
constexpr const char* kInvertFragment = R"(
in vec2 v_uv;
uniform sampler2D _MainTex;
uniform float _InvertAmount;
uniform float _BlurAmount;
out vec4 fragColor;
void main() {
    vec4 c = texture(_MainTex, v_uv);
    fragColor = vec4(mix(c.rgb, 1.0 - c.rgb, _InvertAmount), _BlurAmount);
}
)";

// Alpha carries the weight of the new frame, which the blend state set at registration mixes with
// what the target already holds.
constexpr const char* kMotionBlurFragment = R"(
in vec2 v_uv;
uniform sampler2D _MainTex;
uniform float _BlurAmount;
out vec4 fragColor;
void main() { fragColor = vec4(texture(_MainTex, v_uv).rgb, _BlurAmount); }
)";

// One direction of a five-tap blur; the text differs between directions only in the axis of the
// step.
std::string BlurFragment(bool horizontal) {
    // The weights total 0.4026 + 2 * 0.2442 + 2 * 0.0545 = 1, so brightness is preserved. With
    // _MainTex_TexelSize.x at 0.01 and _BlurSize 2, the horizontal taps lie 0.02 and 0.04 either
    // side of the centre. A _BlurSize of 0 puts all taps on the same point and leaves the image
    // unchanged.
    return std::string(R"(
in vec2 v_uv;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;
uniform float _BlurSize;
out vec4 fragColor;
void main() {
    vec2 step = )") + (horizontal ? "vec2(_MainTex_TexelSize.x, 0.0)" : "vec2(0.0, _MainTex_TexelSize.y)") + R"( * _BlurSize;
    vec4 sum = texture(_MainTex, v_uv) * 0.4026;
    sum += (texture(_MainTex, v_uv + step) + texture(_MainTex, v_uv - step)) * 0.2442;
    sum += (texture(_MainTex, v_uv + 2.0 * step) + texture(_MainTex, v_uv - 2.0 * step)) * 0.0545;
    fragColor = sum;
}
)";
}

// _Alpha scales the colour's own alpha, so fading a ghost leaves _Color untouched.
constexpr const char* kGhostFragment = R"(
uniform vec4 _Color;
uniform float _Alpha;
out vec4 fragColor;
void main() { fragColor = vec4(_Color.rgb, _Color.a * _Alpha); }
)";

}  // namespace

const char* UvVertexSource() { return kFullscreenVertex; }

ShaderPass PlainPass(std::string fragment, std::string vertex) {
    ShaderPass p;
    p.vertex = std::move(vertex);
    p.fragment = std::move(fragment);
    return p;
}

// Blending by source alpha means an output alpha of 0.25 keeps 0.75 of the target; without
// blending, the One and Zero factors replace it. Depth and culling are off so that neither earlier
// geometry nor the quad's winding can hide the draw.
ShaderPass OverlayPass(std::string fragment, bool blend) {
    ShaderPass p;
    p.vertex = kFullscreenVertex;
    p.fragment = std::move(fragment);
    p.blend = blend;
    p.sourceFactor = blend ? BlendFactor::SrcAlpha : BlendFactor::One;
    p.destinationFactor = blend ? BlendFactor::OneMinusSrcAlpha : BlendFactor::Zero;
    p.depthTest = CompareFunction::Always;
    p.depthWrite = false;
    p.cull = CullMode::Off;
    return p;
}

void RegisterShaderOnce(const char* name, int queue, std::vector<ShaderPass> passes,
                        std::vector<Shader::Property> properties, const char* renderType) {
    // A registered shader without passes counts as absent and is replaced, so a name that was
    // merely reserved still gets its programs.
    if (Shader* existing = Shader::Find(name); existing && !existing->GetPasses().empty()) return;
    // The pass count is read here because the next line moves the vector away.
    auto shader = std::make_shared<Shader>(name, queue, static_cast<int>(passes.size()));
    shader->SetPasses(std::move(passes));
    for (auto& p : properties) shader->DeclareProperty(std::move(p));
    if (renderType) shader->SetTag("RenderType", renderType);
    Shader::Register(std::move(shader));
}

namespace {

// Shared defaults, copied into the property list of each registration that uses them. White leaves
// the texture colour unchanged when it is multiplied in.
const Shader::Property kColor{"_Color", ShaderPropertyType::Color, {1.0f, 1.0f, 1.0f, 1.0f}};
const Shader::Property kMainTex{"_MainTex", ShaderPropertyType::Texture, {}};

}  // namespace

void RegisterBuiltinShaders() {
    // Has to use the renderer's standard vertex program: the fragment reads v_normal and
    // v_eyeDepth, which the UV vertex program does not write.
    RegisterShaderOnce("Standard", RenderQueue::Geometry, {PlainPass(kStandardFragment)}, {kColor, kMainTex}, "Opaque");
    RegisterShaderOnce("Unlit/Texture", RenderQueue::Geometry, {PlainPass(kTextureFragment)}, {kColor, kMainTex}, "Opaque");
    RegisterShaderOnce("Unlit/Color", RenderQueue::Geometry, {PlainPass(kColorFragment)}, {kColor}, "Opaque");
    RegisterShaderOnce("UI/Default", RenderQueue::Transparent, {OverlayPass(kUIFragment, true)}, {kColor, kMainTex},
                       "Transparent");
    RegisterShaderOnce("Hidden/BlitCopy", RenderQueue::Overlay, {OverlayPass(kCopyFragment, false)}, {kMainTex});
    RegisterShaderOnce("Custom/GenerateDepthTex", RenderQueue::Geometry, {PlainPass(kDepthFragment)}, {}, "Opaque");
    // The colour channels default to 0 and _Alpha to 1, so without any property set this pass
    // paints opaque black.
    RegisterShaderOnce("Hidden/ScreenColor", RenderQueue::Overlay, {OverlayPass(kScreenColorFragment, true)},
        {{"_R", ShaderPropertyType::Float, {}}, {"_G", ShaderPropertyType::Float, {}}, {"_B", ShaderPropertyType::Float, {}},
         {"_Alpha", ShaderPropertyType::Float, {1.0f, 0, 0, 0}}});
    RegisterShaderOnce("Hidden/Grayscale", RenderQueue::Overlay, {OverlayPass(kGrayFragment, false)}, {kMainTex});
    {
        // The fragment's alpha serves only as blend weight, so alpha writes are turned off to keep
        // the weight out of the target's alpha channel.
        ShaderPass invert = OverlayPass(kInvertFragment, true);
        invert.writeAlpha = false;
        RegisterShaderOnce("Hidden/ColorInvert", RenderQueue::Overlay, {invert},
            {kMainTex, {"_InvertAmount", ShaderPropertyType::Float, {1.0f, 0, 0, 0}},
             {"_BlurAmount", ShaderPropertyType::Float, {1.0f, 0, 0, 0}}});
        ShaderPass motion = OverlayPass(kMotionBlurFragment, true);
        motion.writeAlpha = false;
        // With the default 0.8 the target becomes 0.8 of the new frame plus 0.2 of its old
        // content, so the trail exists only if that content survives between frames.
        RegisterShaderOnce("Hidden/MotionBlur", RenderQueue::Overlay, {motion},
            {kMainTex, {"_BlurAmount", ShaderPropertyType::Float, {0.8f, 0, 0, 0}}});
    }
    // Pass 0 blurs horizontally and pass 1 vertically. A full blur needs both, the second sampling
    // the first one's output.
    RegisterShaderOnce("Hidden/SeparableBlur", RenderQueue::Overlay, {OverlayPass(BlurFragment(true), false), OverlayPass(BlurFragment(false), false)},
        {kMainTex, {"_BlurSize", ShaderPropertyType::Float, {1.0f, 0, 0, 0}}});
    {
        // Starts from the plain pass to keep the standard vertex program and default depth test,
        // then adds alpha blending. Without depth writes a ghost does not hide what is drawn
        // behind it later.
        ShaderPass ghost = PlainPass(kGhostFragment);
        ghost.blend = true;
        ghost.sourceFactor = BlendFactor::SrcAlpha;
        ghost.destinationFactor = BlendFactor::OneMinusSrcAlpha;
        ghost.depthWrite = false;
        RegisterShaderOnce("Hidden/Ghost", RenderQueue::Transparent, {ghost}, {kColor, {"_Alpha", ShaderPropertyType::Float, {1.0f, 0, 0, 0}}});
    }
}

// Recognises the copy by its program text and state instead of by shader name, so an identical
// pass in another shader also qualifies. Any pass index outside the list gives false.
bool IsBuiltinCopyPass(const Shader& shader, int pass) {
    const auto& passes = shader.GetPasses();
    if (pass < 0 || pass >= static_cast<int>(passes.size())) return false;
    const ShaderPass& p = passes[static_cast<std::size_t>(pass)];
    // These compare the whole source text, not pointers, so changing even a space in a pass's copy
    // of the program makes it an ordinary pass.
    return p.fragment == kCopyFragment && p.vertex == kFullscreenVertex && !p.blend && p.writeColor && p.writeAlpha;
}

}  // namespace engine
