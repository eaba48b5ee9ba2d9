/*
 * Holds the fragment sources of the screen effects and turns them into overlay-queue shaders, each
 * with its passes and default property values. The place of a pass in its list is a contract,
 * since the drawing code selects passes by index.
 */
#include "client/effects/EffectShaders.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/render/BuiltinShaders.h"
#include "engine/render/Shader.h"

namespace velko {

namespace {

using engine::Shader;
using engine::ShaderPass;
using engine::ShaderPropertyType;
using engine::OverlayPass;

constexpr const char* kCurtainFragment = R"(
in vec2 v_uv;
uniform vec4 _Color;
uniform sampler2D _AlphaTex;
out vec4 fragColor;
void main() { fragColor = vec4(_Color.rgb, _Color.a * texture(_AlphaTex, v_uv).a); }
)";

constexpr const char* kScreenShotFragment = R"(
in vec2 v_uv;
uniform sampler2D _ScreenShotTex;
uniform float _Alpha;
out vec4 fragColor;
void main() { fragColor = vec4(texture(_ScreenShotTex, v_uv).rgb, _Alpha); }
)";

// Five samples, the centre and four neighbours, weigh 0.2 each, so overall brightness is kept.
// They lie half of _BlurAmount texels away: 15 at 30, while at 0 all five coincide. The eyelid
// test divides by the ellipse's half-axes; the floor of 1e-5 avoids a division by zero at _BlinkY
// 0. With _BlinkX 1 and _BlinkY 2 both half-axes are 0.75, and a corner gives 2 x (0.5 / 0.75)² =
// 0.89, still inside.
constexpr const char* kBlinkFragment = R"(
in vec2 v_uv;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;
uniform float _BlurAmount;
uniform float _BlinkX;
uniform float _BlinkY;
out vec4 fragColor;
void main() {
    vec2 s = _MainTex_TexelSize.xy * _BlurAmount * 0.5;
    vec4 c = texture(_MainTex, v_uv) * 0.2;
    c += (texture(_MainTex, v_uv + vec2(s.x, 0.0)) + texture(_MainTex, v_uv - vec2(s.x, 0.0))) * 0.2;
    c += (texture(_MainTex, v_uv + vec2(0.0, s.y)) + texture(_MainTex, v_uv - vec2(0.0, s.y))) * 0.2;
    vec2 d = (v_uv - 0.5) / max(vec2(_BlinkX * 0.75, _BlinkY * 0.375), vec2(1e-5));
    float open = dot(d, d) <= 1.0 ? 1.0 : 0.0;
    fragColor = vec4(c.rgb * open, 1.0);
}
)";

// The darkness is 0 near the centre and full at the middle of each side: at uv (0.8, 0.5) the
// scaled distance is 0.6 and edge is 0.3 / 0.7 = 0.43. Corners reach 1.41, which the clamp holds
// at 1.
constexpr const char* kWindowFragment = R"(
in vec2 v_uv;
uniform float _Alpha;
out vec4 fragColor;
void main() {
    float edge = clamp((length(v_uv - 0.5) * 2.0 - 0.3) / 0.7, 0.0, 1.0);
    fragColor = vec4(0.0, 0.0, 0.0, _Alpha * edge);
}
)";

constexpr const char* kDarkFragment = R"(
uniform float _Alpha;
out vec4 fragColor;
void main() { fragColor = vec4(0.0, 0.0, 0.0, _Alpha); }
)";

constexpr const char* kCombineFragment = R"(
in vec2 v_uv;
uniform sampler2D _MainTex;
uniform sampler2D _BlurTex;
uniform float _Blur;
out vec4 fragColor;
void main() { fragColor = mix(texture(_MainTex, v_uv), texture(_BlurTex, v_uv), _Blur); }
)";

Shader::Property Float(const char* name, float value) { return {name, ShaderPropertyType::Float, {value, 0, 0, 0}}; }
Shader::Property Tex(const char* name) { return {name, ShaderPropertyType::Texture, {}}; }

void Add(const char* name, std::vector<ShaderPass> passes, std::vector<Shader::Property> properties) {
    engine::RegisterShaderOnce(name, engine::RenderQueue::Overlay, std::move(passes), std::move(properties));
}

}  // namespace

void RegisterEffectShaders() {
    // Must precede the lookup below, which relies on Hidden/BlitCopy being registered.
    engine::RegisterBuiltinShaders();
    // The reduced image is a plain copy: the renderer's own copy pass.
    const ShaderPass copy = Shader::Find("Hidden/BlitCopy")->GetPasses().at(0);
    // The second argument of OverlayPass chooses alpha blending; with false the pass replaces what
    // is in the target.
    Add("Hidden/SummonCurtain", {OverlayPass(kCurtainFragment, true)},
        {{"_Color", ShaderPropertyType::Color, {1, 1, 1, 1}}, Tex("_AlphaTex")});
    Add("Hidden/ScreenShot", {OverlayPass(kScreenShotFragment, true)}, {Tex("_ScreenShotTex"), Float("_Alpha", 1)});
    Add("Hidden/EyeBlink", {OverlayPass(kBlinkFragment, false)},
        {Tex("_MainTex"), Float("_BlurAmount", 0), Float("_BlinkX", 1), Float("_BlinkY", 2)});
    // EyeVisionEffect draws the window with pass 0, the bars around it with 1, reduces the picture
    // with 2 and blends with 3, so this order must not change.
    Add("Hidden/EyeVision",
        {OverlayPass(kWindowFragment, true), OverlayPass(kDarkFragment, true), copy,
         OverlayPass(kCombineFragment, false)},
        {Tex("_MainTex"), Tex("_BlurTex"), Float("_Alpha", 1), Float("_Blur", 0)});
}

}  // namespace velko
