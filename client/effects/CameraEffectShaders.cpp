#include "client/effects/CameraEffectShaders.h"

#include <string>
#include <vector>

#include "engine/render/BuiltinShaders.h"
#include "engine/render/Shader.h"

namespace velko {

namespace {

// Rows of "_FrustumCornersRay": 0 bottom-left, 1 bottom-right, 2 top-right, 3 top-left.
constexpr const char* kFogFragment = R"(
in vec2 v_uv;
uniform sampler2D _MainTex;
uniform sampler2D _CameraDepthTexture;
uniform mat4 _FrustumCornersRay;
uniform float _FogDensity;
uniform float _FogStart;
uniform float _FogEnd;
uniform float _FogXSpeed;
uniform float _FogYSpeed;
uniform float _NoiseAmount;
uniform vec4 _FogColor;
out vec4 fragColor;
vec3 Row(int i) { return vec3(_FrustumCornersRay[0][i], _FrustumCornersRay[1][i], _FrustumCornersRay[2][i]); }
float Hash(vec2 p) { return fract(sin(dot(p, vec2(12.9898, 78.233))) * 43758.5453); }
float Noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    vec2 s = f * f * (3.0 - 2.0 * f);
    return mix(mix(Hash(i), Hash(i + vec2(1.0, 0.0)), s.x), mix(Hash(i + vec2(0.0, 1.0)), Hash(i + vec2(1.0)), s.x), s.y);
}
void main() {
    vec4 src = texture(_MainTex, v_uv);
    float eye = texture(_CameraDepthTexture, v_uv).r * u_ProjectionParams.z;
    vec3 ray = mix(mix(Row(0), Row(1), v_uv.x), mix(Row(3), Row(2), v_uv.x), v_uv.y);
    float d = length(ray * eye);
    float noise = (Noise((v_uv + u_Time.y * vec2(_FogXSpeed, _FogYSpeed)) * 8.0) - 0.5) * _NoiseAmount;
    float range = max(_FogEnd - _FogStart, 1e-5);
    float f = clamp((d - _FogStart) / range * _FogDensity * (1.0 + noise), 0.0, 1.0);
    fragColor = vec4(mix(src.rgb, _FogColor.rgb, f), src.a);
}
)";

// The clip position goes on undivided, because the divide by w has to happen per fragment; a
// quotient interpolated across the triangle would bend the reflection under perspective.
constexpr const char* kMirrorVertex = R"(
layout(location = 0) in vec3 a_position;
out vec4 v_clip;
void main() {
    gl_Position = u_MatrixMVP * vec4(a_position, 1.0);
    v_clip = gl_Position;
}
)";

// After the divide the visible range is -1 to 1, and x 0.5 + 0.5 turns it into texture
// coordinates: -1 gives 0, 0 gives 0.5, 1 gives 1.
constexpr const char* kMirrorFragment = R"(
in vec4 v_clip;
uniform sampler2D _ReflectionTex;
out vec4 fragColor;
void main() { fragColor = texture(_ReflectionTex, v_clip.xy / v_clip.w * 0.5 + 0.5); }
)";

// Cutting the matrices to mat3 drops their translation, which must not move a direction. The
// length is left as it comes out, since the fragment stage normalizes after interpolation.
constexpr const char* kMatcapVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
out vec3 v_viewNormal;
void main() {
    v_viewNormal = mat3(u_MatrixV) * mat3(u_ObjectToWorld) * a_normal;
    gl_Position = u_MatrixMVP * vec4(a_position, 1.0);
}
)";

// A normal facing along the view axis has xy (0, 0) and reads the centre of the matcap (0.5, 0.5);
// one pointing fully right, (1, 0), reads the right edge at (1, 0.5).
constexpr const char* kMatcapFragment = R"(
in vec3 v_viewNormal;
uniform sampler2D _SceneMatcap;
out vec4 fragColor;
void main() { fragColor = texture(_SceneMatcap, normalize(v_viewNormal).xy * 0.5 + 0.5); }
)";

constexpr const char* kWaterFragment = R"(
in vec2 v_uv;
uniform sampler2D _DepthTexture;
out vec4 fragColor;
void main() { fragColor = texture(_DepthTexture, v_uv); }
)";

// A float property uses the first of the four default components; the rest stay 0.
engine::Shader::Property Float(const char* name, float value) {
    return {name, engine::ShaderPropertyType::Float, {value, 0.0f, 0.0f, 0.0f}};
}

}  // namespace

void RegisterCameraEffectShaders() {
    using engine::PlainPass;
    using engine::RegisterShaderOnce;
    using engine::RenderQueue;
    using engine::ShaderPropertyType;
    // With these defaults a pixel at distance 1 gets (1 - 0) / 2 x 1 = 0.5 fog before noise. The
    // noise term runs from -0.5 to 0.5, so the result lies between 0.25 and 0.75.
    RegisterShaderOnce("Hidden/FogWithNoise", RenderQueue::Overlay, {engine::OverlayPass(kFogFragment, false)},
        {{"_MainTex", ShaderPropertyType::Texture, {}}, Float("_FogDensity", 1.0f), Float("_FogStart", 0.0f),
         Float("_FogEnd", 2.0f), Float("_FogXSpeed", 0.1f), Float("_FogYSpeed", 0.1f), Float("_NoiseAmount", 1.0f),
         {"_FogColor", ShaderPropertyType::Color, {1.0f, 1.0f, 1.0f, 1.0f}},
         {"_FrustumCornersRay", ShaderPropertyType::Matrix, {}}},
        nullptr);
    RegisterShaderOnce("Hidden/MirrorSurface", RenderQueue::Geometry, {PlainPass(kMirrorFragment, kMirrorVertex)},
        {{"_ReflectionTex", ShaderPropertyType::Texture, {}}}, "Opaque");
    // The property list is empty because the one sampler, "_SceneMatcap", is a global and not a
    // value of the material.
    RegisterShaderOnce("Hidden/Matcap", RenderQueue::Geometry, {PlainPass(kMatcapFragment, kMatcapVertex)}, {},
                       "Opaque");
    RegisterShaderOnce("Hidden/WaterDepth", RenderQueue::Transparent,
                       {PlainPass(kWaterFragment, engine::UvVertexSource())},
        {{"_DepthTexture", ShaderPropertyType::Texture, {}}}, "Transparent");
}

}  // namespace velko
