/*
 * Keeps OpenGL ES copies of textures, render targets, meshes and shader programs and issues draws
 * with them. Copies sit in maps keyed by address, with a handle that spots a reused address and a
 * version that tells when to upload or build again. A draw goes through Prepare, which picks the
 * program, refreshes the target bound earlier by BindTarget, sets uniforms and then the pass
 * state. Bindings are remembered to skip repeats, so code that changes them another way must reset
 * the remembered value. ReadBack brings drawn pixels back into the render texture's arrays.
 */
#include "engine/render/GpuResources.h"

#include <GLES3/gl3.h>

#include <cstring>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

#include "engine/base/Debug.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"

namespace engine::detail {

// Reaches the render texture's CPU-side arrays for the functions below. They come back writable
// even from a const texture, which is what lets ReadBack fill them through a const reference.
struct GpuAccess {
    static std::vector<std::uint8_t>& Bytes(const RenderTexture& t) { return t.m_color8; }
    static std::vector<float>& Floats(const RenderTexture& t) { return t.m_colorF; }
    static std::vector<float>& Depth(const RenderTexture& t) { return t.m_depth; }
    static void MarkDrawn(RenderTexture& t) { t.MarkDrawnOnGpu(); }
};

namespace {

// ---------------------------------------------------------------------------------------------------------------
// Programs

constexpr const char* kPrelude = R"(#version 300 es
precision highp float;
precision highp int;
uniform mat4 u_MatrixMVP;
uniform mat4 u_ObjectToWorld;
uniform mat4 u_MatrixV;
uniform mat4 u_MatrixP;
uniform vec4 u_Time;
uniform vec3 u_LightDir;
uniform vec4 u_LightColor;
uniform vec4 u_Ambient;
uniform vec4 u_FogColor;
uniform vec4 u_FogParams;
uniform vec4 u_ProjectionParams;
uniform vec3 u_CameraPos;
)";

// Used by Link when a shader pass brings no vertex source. Its outputs are the names a fragment
// source can take as inputs, and its four attribute locations must agree with SetVertexLayout.
constexpr const char* kStandardVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
out vec2 v_uv;
out vec4 v_color;
out vec3 v_normal;
out vec3 v_worldPos;
out float v_eyeDepth;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_normal = normalize(mat3(u_ObjectToWorld) * a_normal);
    vec4 world = u_ObjectToWorld * vec4(a_position, 1.0);
    v_worldPos = world.xyz;
    v_eyeDepth = (u_MatrixV * world).z;
    gl_Position = u_MatrixMVP * vec4(a_position, 1.0);
}
)";

// What a shader without programs draws with.
constexpr const char* kStandInFragment = R"(
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform vec4 _Color;
out vec4 fragColor;
void main() { fragColor = texture(_MainTex, v_uv * _MainTex_ST.xy + _MainTex_ST.zw) * _Color * v_color; }
)";

// The values before Property are filled from the draw's matrices or the scene uniforms. The last
// three are looked up by property id or texture name in the material and, for most of them, in the
// shader globals.
enum class UniformKind {
    MatrixMVP, ObjectToWorld, MatrixV, MatrixP, Time, LightDir, LightColor, Ambient, FogColor, FogParams,
    ProjectionParams, CameraPos, Property, TextureST, TexelSize
};

// One active uniform of a linked program, worked out once in Link so that BindUniforms only has to
// switch on kind and type at each draw.
struct UniformSlot {
    GLint location = -1;
    GLenum type = 0;
    UniformKind kind = UniformKind::Property;
    int id = -1;          // property id (the texture's for _ST and _TexelSize)
    std::string name;     // the texture's name for _ST
    // Stays -1 for anything but a sampler2D.
    int unit = -1;        // texture unit of a sampler
};

struct Program {
    GLuint name = 0;
    std::vector<UniformSlot> uniforms;
};

// Returns 0 with the compiler's log in error on failure, after deleting the shader, so the caller
// has nothing to release. The log is cut to fit the buffer.
GLuint Compile(GLenum type, const std::string& source, std::string& error) {
    GLuint s = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " program: " + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Looks only at the very start of the body: "#version 300 es\nin vec2 v_uv;" becomes "in vec2
// v_uv;". A body that is nothing but the version line becomes empty.
std::string StripVersion(const std::string& body) {
    // Sources may carry their own "#version 300 es" line; the prelude has it already.
    if (body.rfind("#version", 0) == 0) {
        const auto eol = body.find('\n');
        return eol == std::string::npos ? std::string() : body.substr(eol + 1);
    }
    return body;
}

// Builds one program from the shared prelude plus the two bodies, then lists its uniforms. On
// failure it returns null with error set and leaves no GL object behind. An empty vertex body
// selects the standard vertex program.
std::unique_ptr<Program> Link(const std::string& vertexBody, const std::string& fragmentBody, std::string& error) {
    const std::string vs = std::string(kPrelude) + (vertexBody.empty() ? kStandardVertex : StripVersion(vertexBody));
    const std::string fs = std::string(kPrelude) + StripVersion(fragmentBody);
    GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
    if (!v) return nullptr;
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
    if (!f) {
        glDeleteShader(v);
        return nullptr;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    // Bindings take effect only at the next link, so they come before glLinkProgram. They give
    // sources without layout qualifiers the same slots that SetVertexLayout fills.
    glBindAttribLocation(p, 0, "a_position");
    glBindAttribLocation(p, 1, "a_normal");
    glBindAttribLocation(p, 2, "a_uv");
    glBindAttribLocation(p, 3, "a_color");
    glLinkProgram(p);
    // GL keeps an attached shader alive until its program goes, so deleting here just hands the
    // lifetime over to the program.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("link: ") + log;
        glDeleteProgram(p);
        return nullptr;
    }
    auto program = std::make_unique<Program>();
    program->name = p;
    // glUniform1i below writes to the program in use, so the new one has to be current before the
    // samplers get their units.
    glUseProgram(p);  // callers forget the program they had bound
    GLint count = 0;
    glGetProgramiv(p, GL_ACTIVE_UNIFORMS, &count);
    int unit = 0;
    static const std::pair<const char*, UniformKind> builtins[] = {
        {"u_MatrixMVP", UniformKind::MatrixMVP}, {"u_ObjectToWorld", UniformKind::ObjectToWorld},
        {"u_MatrixV", UniformKind::MatrixV},     {"u_MatrixP", UniformKind::MatrixP},
        {"u_Time", UniformKind::Time},           {"u_LightDir", UniformKind::LightDir},
        {"u_LightColor", UniformKind::LightColor}, {"u_Ambient", UniformKind::Ambient},
        {"u_FogColor", UniformKind::FogColor},   {"u_FogParams", UniformKind::FogParams},
        {"u_ProjectionParams", UniformKind::ProjectionParams}, {"u_CameraPos", UniformKind::CameraPos}};
    // Only active uniforms are listed: a matrix the shader declares through the prelude but does
    // not use gets no slot and costs nothing per draw.
    for (GLint i = 0; i < count; ++i) {
        char nameBuf[256] = {};
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(p, static_cast<GLuint>(i), sizeof nameBuf, nullptr, &size, &type, nameBuf);
        UniformSlot slot;
        slot.name = nameBuf;
        slot.location = glGetUniformLocation(p, nameBuf);
        slot.type = type;
        bool builtin = false;
        for (const auto& [n, kind] : builtins) {
            if (slot.name == n) {
                slot.kind = kind;
                builtin = true;
            }
        }
        if (!builtin) {
            // The name must be longer than the suffix, so a uniform called just "_ST" stays an
            // ordinary property.
            const auto ends = [&](const char* suffix) {
                const std::size_t n = std::strlen(suffix);
                return slot.name.size() > n && slot.name.compare(slot.name.size() - n, n, suffix) == 0;
            };
            // "_MainTex_ST" loses 3 characters and "_MainTex_TexelSize" loses 10; both leave
            // "_MainTex", whose property id is then looked up. The vec4 check keeps other types
            // with such names as plain properties.
            if (type == GL_FLOAT_VEC4 && ends("_ST")) {
                slot.kind = UniformKind::TextureST;
                slot.name = slot.name.substr(0, slot.name.size() - 3);
            } else if (type == GL_FLOAT_VEC4 && ends("_TexelSize")) {
                slot.kind = UniformKind::TexelSize;
                slot.name = slot.name.substr(0, slot.name.size() - 10);
            }
            slot.id = Shader::PropertyToID(slot.name);
            // Units are handed out in the order the samplers are listed: 0, 1, 2 and so on. The
            // program stores them, so later draws only bind textures to those units.
            if (type == GL_SAMPLER_2D) {
                slot.unit = unit++;
                glUniform1i(slot.location, slot.unit);
            }
        }
        program->uniforms.push_back(std::move(slot));
    }
    return program;
}

// Identifies a pass by the shader's address. An address can be used again after a shader is gone,
// so ProgramFor also checks the handle in the entry.
struct ProgramKey {
    const void* shader;
    int pass;
    bool operator==(const ProgramKey&) const = default;
};
// The pass number is multiplied before mixing so that passes of one shader spread out; pass 0
// leaves the pointer's hash unchanged.
struct ProgramKeyHash {
    std::size_t operator()(const ProgramKey& k) const {
        return std::hash<const void*>()(k.shader) ^ (static_cast<std::size_t>(k.pass) * 0x9e3779b97f4a7c15ull);
    }
};
// The built program of one shader pass, or the reason it did not build. Keeping the error means a
// broken shader is not compiled again at each draw, only once its version changes.
struct ProgramEntry {
    Ref<Shader> shader;
    std::uint64_t version = 0;
    std::unique_ptr<Program> program;
    std::string error;
};

// ---------------------------------------------------------------------------------------------------------------
// Textures, targets and meshes

struct TextureEntry {
    // Reads as null once the texture is destroyed, which is how EntryFor finds entries to free.
    Ref<Texture> ref;
    GLuint texture = 0;
    // Set only for render textures. ReadBack takes a zero here as a sign that there is nothing to
    // read.
    GLuint framebuffer = 0;
    GLuint depth = 0;
    // The pixel version the GL copy matches; a different number on the texture causes an upload.
    std::uint64_t version = 0;
    int width = 0, height = 0;
};

// One vertex and one index buffer for a whole mesh, with its sub-meshes laid end to end in the
// index buffer.
struct MeshEntry {
    Ref<Mesh> ref;
    GLuint vao = 0, vbo = 0, ibo = 0;
    std::uint64_t version = 0;
    std::vector<std::pair<std::size_t, std::size_t>> ranges;  // per sub-mesh: first index, count
    // Set when a triangle index is out of range. DrawMesh then refuses the mesh until its version
    // changes.
    std::string error;
};

// The final return covers a value outside the enum; every named factor returns from the switch.
GLenum Factor(BlendFactor f) {
    switch (f) {
        case BlendFactor::Zero: return GL_ZERO;
        case BlendFactor::One: return GL_ONE;
        case BlendFactor::SrcColor: return GL_SRC_COLOR;
        case BlendFactor::OneMinusSrcColor: return GL_ONE_MINUS_SRC_COLOR;
        case BlendFactor::SrcAlpha: return GL_SRC_ALPHA;
        case BlendFactor::OneMinusSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
        case BlendFactor::DstColor: return GL_DST_COLOR;
        case BlendFactor::OneMinusDstColor: return GL_ONE_MINUS_DST_COLOR;
        case BlendFactor::DstAlpha: return GL_DST_ALPHA;
        case BlendFactor::OneMinusDstAlpha: return GL_ONE_MINUS_DST_ALPHA;
    }
    return GL_ONE;
}

GLenum Compare(CompareFunction f) {
    switch (f) {
        case CompareFunction::Never: return GL_NEVER;
        case CompareFunction::Less: return GL_LESS;
        case CompareFunction::Equal: return GL_EQUAL;
        case CompareFunction::LessEqual: return GL_LEQUAL;
        case CompareFunction::Greater: return GL_GREATER;
        case CompareFunction::NotEqual: return GL_NOTEQUAL;
        case CompareFunction::GreaterEqual: return GL_GEQUAL;
        case CompareFunction::Always: return GL_ALWAYS;
    }
    return GL_LEQUAL;
}

// The pass state as ApplyPassState last set it, so draws with the same state set none of it again.
struct PassState {
    // The fields are filled by position in ApplyPassState, so their order here matters.
    bool blend = false;
    BlendFactor source = BlendFactor::One, destination = BlendFactor::Zero;
    bool writeColor = true, writeAlpha = true, noDepth = false;
    CompareFunction depthTest = CompareFunction::LessEqual;
    bool depthWrite = true;
    CullMode cull = CullMode::Back;
    bool invertCulling = false;
    // Compares every field. A state that ApplyPassState comes to set has to be added to this
    // struct too, or a draw differing only in that state would be skipped as unchanged.
    bool operator==(const PassState&) const = default;
};

// Everything the Gpu functions share. Maps are keyed by plain addresses, so an entry counts only
// while its handle still points at the same object.
struct GpuState {
    std::unordered_map<const void*, TextureEntry> textures;
    std::unordered_map<const void*, MeshEntry> meshes;
    std::unordered_map<ProgramKey, ProgramEntry, ProgramKeyHash> programs;
    std::unique_ptr<Program> standIn;
    std::unique_ptr<Program> depthCopy;
    GLuint white = 0;
    GLuint streamVao = 0, streamVbo = 0, streamIbo = 0;
    GLuint scratchFramebuffer = 0;
    // The target draws go to. It reads as null after the render texture is destroyed, and Prepare
    // then reports an error instead of drawing.
    Ref<RenderTexture> current;
    // Whether GL can draw into float colour textures; ReadBack needs this to fetch depth.
    bool floatTargets = false;
    std::set<std::string> loggedErrors;
    // What this file last bound or set; code that sets these states any other way forgets them.
    GLuint program = 0;
    // Zero in either field means "not known", so the next draw binds again. An empty passState
    // means the same for the states below.
    GLuint vao = 0;
    std::optional<PassState> passState;
};

// Null until Gpu::Get runs for the first time; Gpu::Exists is a test of this pointer.
std::unique_ptr<GpuState>& StatePtr() {
    static std::unique_ptr<GpuState> s;
    return s;
}
// Dereferences without a check, so it may run only after Gpu::Get or behind a Gpu::Exists test.
GpuState& S() { return *StatePtr(); }

// Records the attribute layout in the bound vertex array and ties it to the buffer bound to
// GL_ARRAY_BUFFER, so both must be bound first. Attribute 2 reads two floats starting at u, so v
// has to follow u directly in DrawVertex.
void SetVertexLayout() {
    const auto stride = static_cast<GLsizei>(sizeof(DrawVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(DrawVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(DrawVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(DrawVertex, u)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(DrawVertex, color)));
}

// Acts on the texture bound to the active unit. The min filter must be one without mipmaps: only
// level 0 is ever filled, and GL's default filter would treat such a texture as incomplete. Wrap
// modes other than Repeat and Mirror clamp.
void ApplySampling(const Texture& t) {
    const bool point = t.GetFilterMode() == FilterMode::Point;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, point ? GL_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
    GLenum wrap = GL_CLAMP_TO_EDGE;
    if (t.GetWrapMode() == TextureWrapMode::Repeat) wrap = GL_REPEAT;
    if (t.GetWrapMode() == TextureWrapMode::Mirror) wrap = GL_MIRRORED_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

// Also clears the handle, size and version. A caller that goes on using the entry must set ref
// again, as EntryFor and Target do.
void FreeTexture(TextureEntry& e) {
    if (e.framebuffer) glDeleteFramebuffers(1, &e.framebuffer);
    if (e.texture) glDeleteTextures(1, &e.texture);
    if (e.depth) glDeleteTextures(1, &e.depth);
    e = {};
}

// The remembered vertex array is forgotten first: GL may give the same name to a new one, and
// DrawMesh would then skip a bind it needs.
void FreeMesh(MeshEntry& e) {
    if (e.vao && S().vao == e.vao) S().vao = 0;
    if (e.vao) glDeleteVertexArrays(1, &e.vao);
    if (e.vbo) glDeleteBuffers(1, &e.vbo);
    if (e.ibo) glDeleteBuffers(1, &e.ibo);
    e = {};
}

// Dead handles whose address was reused by a new object must not hand out the old GL names.
TextureEntry& EntryFor(const Texture& t) {
    auto& map = S().textures;
    // Sweeps dead entries when the map holds 128, 192, 256 and so on; 64 itself does not count.
    // Live entries stay, and unordered_map does not move its elements, so references that callers
    // already hold to live textures remain valid.
    if (map.size() > 64 && map.size() % 64 == 0) {
        for (auto it = map.begin(); it != map.end();) {
            if (!it->second.ref) {
                FreeTexture(it->second);
                it = map.erase(it);
            } else {
                ++it;
            }
        }
    }
    // A missing key creates a blank entry whose null handle differs from &t, so new textures and
    // reused addresses take the same path below.
    TextureEntry& e = map[&t];
    if (e.ref.Get() != &t) {
        FreeTexture(e);
        e.ref = Ref<Texture>(const_cast<Texture*>(&t));
    }
    return e;
}

GLenum InternalFormat(const RenderTexture& t) {
    switch (t.GetFormat()) {
        case RenderTextureFormat::ARGBHalf: return GL_RGBA16F;
        case RenderTextureFormat::ARGBFloat: return GL_RGBA32F;
        default: return GL_RGBA8;
    }
}

// Makes or refreshes the framebuffer copy of a render texture.
TextureEntry& Target(const RenderTexture& t) {
    // Size changes and first use create the storage, a different pixel version uploads the CPU
    // arrays, and a texture with no CPU pixels is cleared. The framebuffer binding is put back,
    // since this also runs while another target is being drawn into.
    TextureEntry& e = EntryFor(t);
    const bool floats = t.IsFloatFormat();
    // GL storage keeps its size, so a resized render texture gets new objects. FreeTexture wiped
    // the handle, hence the new ref.
    if (e.texture && (e.width != t.GetWidth() || e.height != t.GetHeight())) {
        FreeTexture(e);
        e.ref = Ref<Texture>(const_cast<RenderTexture*>(&t));
    }
    if (!e.texture) {
        GLint previous = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
        e.width = t.GetWidth();
        e.height = t.GetHeight();
        glGenTextures(1, &e.texture);
        glBindTexture(GL_TEXTURE_2D, e.texture);
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(InternalFormat(t)), e.width, e.height, 0, GL_RGBA,
                     floats ? GL_FLOAT : GL_UNSIGNED_BYTE, nullptr);
        glGenFramebuffers(1, &e.framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, e.framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, e.texture, 0);
        if (t.HasDepthBuffer()) {
            glGenTextures(1, &e.depth);
            glBindTexture(GL_TEXTURE_2D, e.depth);
            // Depth is a texture and not a renderbuffer because DrawDepthQuad samples it. Float
            // depth cannot be filtered linearly, hence GL_NEAREST below.
            glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT32F, e.width, e.height, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
                         nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, e.depth, 0);
        }
        const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        // Restored before the status is judged, so the exception leaves the caller's framebuffer
        // bound.
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
        if (status != GL_FRAMEBUFFER_COMPLETE)
            throw std::runtime_error("render texture '" + t.GetName() + "' cannot be drawn into (framebuffer status " +
                                     std::to_string(status) + ")");
        e.version = 0;
    }
    if (e.version != t.GetPixelsVersion()) {
        // The CPU side wrote last (or this is the first use): upload its pixels.
        e.version = t.GetPixelsVersion();
        glBindTexture(GL_TEXTURE_2D, e.texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        if (floats) {
            // An empty array means the CPU side holds no pixels; the storage is then cleared
            // further down instead of being filled.
            const auto& f = GpuAccess::Floats(t);
            if (!f.empty()) glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, e.width, e.height, GL_RGBA, GL_FLOAT, f.data());
        } else {
            const auto& b = GpuAccess::Bytes(t);
            if (!b.empty())
                glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, e.width, e.height, GL_RGBA, GL_UNSIGNED_BYTE, b.data());
        }
        const auto& d = GpuAccess::Depth(t);
        if (e.depth && !d.empty()) {
            glBindTexture(GL_TEXTURE_2D, e.depth);
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, e.width, e.height, GL_DEPTH_COMPONENT, GL_FLOAT, d.data());
        }
        // New GL storage has undefined contents, so a target without CPU pixels starts as
        // transparent black with depth at the far end.
        if (GpuAccess::Bytes(t).empty() && GpuAccess::Floats(t).empty()) {
            GLint previous = 0;
            glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
            glBindFramebuffer(GL_FRAMEBUFFER, e.framebuffer);
            // The masks set next bypass ApplyPassState. Without this reset, the next draw could
            // find its state "unchanged" and keep the wrong masks.
            S().passState.reset();
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glDepthMask(GL_TRUE);
            // glClear obeys the scissor and the write masks, so all of them are opened to reach
            // the whole target.
            glDisable(GL_SCISSOR_TEST);
            glClearColor(0, 0, 0, 0);
            glClearDepthf(1.0f);
            glClear(GL_COLOR_BUFFER_BIT | (e.depth ? GL_DEPTH_BUFFER_BIT : 0));
            glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
        }
    }
    return e;
}

// Binds a texture for sampling on a unit; none or dead samples white.
void BindSampled(const Texture* t, int unit) {
    // Uploads the texture first if its pixels changed, then leaves it bound with its filter and
    // wrap modes set. The unit is selected before anything else because both uploads and binds act
    // on the active unit.
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    if (!t || t->IsDestroyed()) {
        glBindTexture(GL_TEXTURE_2D, S().white);
        return;
    }
    if (const auto* rt = dynamic_cast<const RenderTexture*>(t)) {
        TextureEntry& e = Target(*rt);
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        // Target may have left its depth texture bound on this unit, so the colour texture is
        // bound again.
        glBindTexture(GL_TEXTURE_2D, e.texture);
        ApplySampling(*t);
        return;
    }
    if (const auto* t2 = dynamic_cast<const Texture2D*>(t)) {
        TextureEntry& e = EntryFor(*t2);
        // Storage is made on first use and again after a size change, for example when a font
        // atlas doubles from 512 to 1024 rows.
        if (!e.texture || e.width != t2->GetWidth() || e.height != t2->GetHeight()) {
            if (e.texture) glDeleteTextures(1, &e.texture);
            glGenTextures(1, &e.texture);
            glBindTexture(GL_TEXTURE_2D, e.texture);
            e.width = t2->GetWidth();
            e.height = t2->GetHeight();
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, e.width, e.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            e.version = 0;
        }
        glBindTexture(GL_TEXTURE_2D, e.texture);
        if (e.version != t2->GetPixelsVersion()) {
            // The whole image goes up again, however few pixels changed.
            e.version = t2->GetPixelsVersion();
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, e.width, e.height, GL_RGBA, GL_UNSIGNED_BYTE,
                            t2->GetRawTextureData().data());
        }
        ApplySampling(*t);
        return;
    }
    // Any other kind of texture has no GL copy here and samples white.
    glBindTexture(GL_TEXTURE_2D, S().white);
}

const Program* ProgramFor(const Shader* shader, int pass, std::string& error) {
    GpuState& s = S();
    if (!shader || shader->GetPasses().empty()) return s.standIn.get();
    const auto& passes = shader->GetPasses();
    if (pass < 0 || pass >= static_cast<int>(passes.size())) {
        error = "shader '" + shader->GetName() + "' has no pass " + std::to_string(pass);
        return nullptr;
    }
    ProgramEntry& e = s.programs[{shader, pass}];
    // The handle catches a new shader at an old address, the version a shader whose sources were
    // replaced.
    if (e.shader.Get() != shader || e.version != shader->GetProgramVersion()) {
        if (e.program) {
            // A deleted program's name can be given out again, so it must not stay remembered as
            // bound.
            if (s.program == e.program->name) s.program = 0;
            glDeleteProgram(e.program->name);
        }
        e.shader = Ref<Shader>(const_cast<Shader*>(shader));
        e.version = shader->GetProgramVersion();
        e.error.clear();
        e.program = Link(passes[static_cast<std::size_t>(pass)].vertex, passes[static_cast<std::size_t>(pass)].fragment,
                         e.error);
        // Link changes the program in use behind the remembered value, so the next Prepare has to
        // bind its own.
        s.program = 0;
        if (!e.program)
            e.error = "shader '" + shader->GetName() + "' pass " + std::to_string(pass) + " does not build: " + e.error;
    }
    // Reached at each draw, so a failed build reports the same stored error every time without
    // compiling.
    if (!e.program) error = e.error;
    return e.program.get();
}

// GL_FALSE means no transposing: the 16 floats go up in memory order and GL reads them as four
// columns.
void SetMatrix(GLint location, const Matrix4x4& m) { glUniformMatrix4fv(location, 1, GL_FALSE, &m.m[0][0]); }
void SetVec4(GLint location, Vector4 v) { glUniform4f(location, v.x, v.y, v.z, v.w); }
void SetColor(GLint location, Color c) { glUniform4f(location, c.r, c.g, c.b, c.a); }

// The override for _MainTex wins, then the material, then the global texture. An override or
// material property that is null ends the search; BindSampled then uses white.
const Texture* TextureFor(const DrawParams& p, int id) {
    static const int mainTex = Shader::PropertyToID("_MainTex");
    if (p.overrideMainTexture && id == mainTex) return p.mainTexture;
    if (p.material && p.material->HasProperty(id)) return p.material->GetTexture(id);
    return Shader::GetGlobalTexture(id);
}

// Writes every listed uniform on each draw. The program must already be in use, since glUniform
// calls carry no program name.
void BindUniforms(const Program& program, const DrawParams& p) {
    const SceneUniforms& scene = Gpu::Get().GetSceneUniforms();
    const Material* m = p.material;
    for (const UniformSlot& u : program.uniforms) {
        switch (u.kind) {
            // Applied right to left: a vertex goes through model, then view, then projection.
            case UniformKind::MatrixMVP: SetMatrix(u.location, p.projection * p.view * p.model); break;
            case UniformKind::ObjectToWorld: SetMatrix(u.location, p.model); break;
            case UniformKind::MatrixV: SetMatrix(u.location, p.view); break;
            case UniformKind::MatrixP: SetMatrix(u.location, p.projection); break;
            case UniformKind::Time: SetVec4(u.location, scene.time); break;
            case UniformKind::LightDir:
                glUniform3f(u.location, scene.lightDirection.x, scene.lightDirection.y, scene.lightDirection.z);
                break;
            case UniformKind::LightColor: SetColor(u.location, scene.lightColor); break;
            case UniformKind::Ambient: SetColor(u.location, scene.ambient); break;
            case UniformKind::FogColor: SetColor(u.location, scene.fogColor); break;
            case UniformKind::FogParams: SetVec4(u.location, scene.fogParams); break;
            case UniformKind::ProjectionParams: SetVec4(u.location, scene.projectionParams); break;
            case UniformKind::CameraPos:
                glUniform3f(u.location, scene.cameraPosition.x, scene.cameraPosition.y, scene.cameraPosition.z);
                break;
            case UniformKind::TextureST: {
                Vector2 scale(1.0f, 1.0f), offset(0.0f, 0.0f);
                // An overriding main texture is not the material's own, so the material's tiling
                // is ignored for it and scale 1, offset 0 stay.
                if (m && !(p.overrideMainTexture && u.name == "_MainTex")) {
                    scale = m->GetTextureScale(u.name);
                    offset = m->GetTextureOffset(u.name);
                }
                glUniform4f(u.location, scale.x, scale.y, offset.x, offset.y);
                break;
            }
            case UniformKind::TexelSize: {
                const Texture* t = TextureFor(p, u.id);
                const float w = t && !t->IsDestroyed() ? static_cast<float>(t->GetWidth()) : 1.0f;
                const float h = t && !t->IsDestroyed() ? static_cast<float>(t->GetHeight()) : 1.0f;
                // A 512 by 256 texture gives (1/512, 1/256, 512, 256); a null or destroyed one
                // gives all ones, matching the 1 by 1 white texture sampled in its place.
                glUniform4f(u.location, 1.0f / w, 1.0f / h, w, h);
                break;
            }
            case UniformKind::Property:
                switch (u.type) {
                    case GL_SAMPLER_2D: BindSampled(TextureFor(p, u.id), u.unit); break;
                    case GL_FLOAT: {
                        float v = 0.0f;
                        // The material comes before the global value, and 0 remains when neither
                        // has the property. Vectors and matrices below follow the same order with
                        // their own defaults.
                        if (m && m->HasProperty(u.id)) v = m->GetFloat(u.id);
                        else if (auto g = Shader::FindGlobalFloat(u.id)) v = *g;
                        glUniform1f(u.location, v);
                        break;
                    }
                    case GL_FLOAT_VEC4: {
                        Vector4 v;
                        if (m && m->HasProperty(u.id)) v = m->GetVector(u.id);
                        else if (auto g = Shader::FindGlobalVector(u.id)) v = *g;
                        else if (u.name == "_Color") v = Vector4(1.0f, 1.0f, 1.0f, 1.0f);
                        SetVec4(u.location, v);
                        break;
                    }
                    case GL_FLOAT_MAT4: {
                        Matrix4x4 v = Matrix4x4::identity;
                        if (m && m->HasProperty(u.id)) v = m->GetMatrix(u.id);
                        else if (auto g = Shader::FindGlobalMatrix(u.id)) v = *g;
                        SetMatrix(u.location, v);
                        break;
                    }
                    // Uniforms of other types are not written, so they keep the zero GL gives them
                    // at link.
                    default: break;
                }
                break;
        }
    }
}

// Translates a shader pass and the draw's flags into GL state, skipping the work when it equals
// what was set last. A null pass uses the default ShaderPass.
void ApplyPassState(const ShaderPass* pass, const DrawParams& p) {
    static const ShaderPass standIn{};
    const ShaderPass& s = pass ? *pass : standIn;
    const PassState want{s.blend,       s.sourceFactor, s.destinationFactor, s.writeColor, s.writeAlpha,
                         p.noDepth,     s.depthTest,    s.depthWrite,        s.cull,       p.invertCulling};
    std::optional<PassState>& last = S().passState;
    // An empty optional is unequal to any state, so a reset always leads to a full set.
    if (last == want) return;
    last = want;
    if (s.blend) {
        glEnable(GL_BLEND);
        glBlendFunc(Factor(s.sourceFactor), Factor(s.destinationFactor));
    } else {
        // The factors are left alone while blending is off. Turning it on changes the compared
        // state, so the branch above then sets them.
        glDisable(GL_BLEND);
    }
    // Alpha is written only if colour is written as well.
    glColorMask(s.writeColor, s.writeColor, s.writeColor, s.writeColor && s.writeAlpha);
    if (p.noDepth) {
        glDisable(GL_DEPTH_TEST);
        // Without depth, nothing is tested and nothing is written, whatever the pass asks for.
        glDepthMask(GL_FALSE);
    } else {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(Compare(s.depthTest));
        glDepthMask(s.depthWrite ? GL_TRUE : GL_FALSE);
    }
    if (s.cull == CullMode::Off) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(s.cull == CullMode::Back ? GL_BACK : GL_FRONT);
    }
    // Clockwise is the front as the camera sees it; inverted culling flips it.
    glFrontFace(p.invertCulling ? GL_CCW : GL_CW);
}

// Binds the program and state of a draw; false with the error when it cannot draw.
bool Prepare(const DrawParams& p, std::string& error) {
    // This can link a new program and change the one in use, so it comes before the comparison
    // with the remembered program.
    const Program* program = ProgramFor(p.shader, p.pass, error);
    if (!program) return false;
    RenderTexture* current = S().current.Get();
    if (!current) {
        error = "no render target is bound";
        return false;
    }
    Target(*current);  // pixels written on the CPU side since binding go up first
    GpuAccess::MarkDrawn(*current);
    if (S().program != program->name) {
        glUseProgram(program->name);
        S().program = program->name;
    }
    // Binding a render texture as a source can run Target, which may clear it and reset passState.
    // The pass state is therefore applied after the uniforms.
    BindUniforms(*program, p);
    const ShaderPass* pass = nullptr;
    // The index was already checked by ProgramFor, which returned null for one out of range.
    if (p.shader && !p.shader->GetPasses().empty()) pass = &p.shader->GetPasses()[static_cast<std::size_t>(p.pass)];
    ApplyPassState(pass, p);
    return true;
}

// Draws a depth texture's values over the bound framebuffer (mode 0 raw, 1 eye depth / far).
void DrawDepthQuad(GLuint depth, float nearPlane, float farPlane, float mode) {
    // The caller binds the framebuffer and sets the viewport. The shader fetches the texel at each
    // fragment's own coordinates, so nothing is scaled: source and destination are meant to have
    // the same size.
    GpuState& s = S();
    glUseProgram(s.depthCopy->name);
    s.program = s.depthCopy->name;
    // State is set directly below, bypassing ApplyPassState.
    s.passState.reset();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, depth);
    glUniform1i(glGetUniformLocation(s.depthCopy->name, "_DepthSource"), 0);
    glUniform4f(glGetUniformLocation(s.depthCopy->name, "u_DepthRange"), nearPlane, farPlane, mode, 0.0f);
    glDisable(GL_BLEND);
    // With the depth test off GL writes no depth either, so a depth buffer on the bound
    // framebuffer keeps its values.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    const DrawVertex quad[4] = {{{-1, -1, 0}}, {{1, -1, 0}}, {{1, 1, 0}}, {{-1, 1, 0}}};
    const std::uint32_t idx[6] = {0, 1, 2, 2, 3, 0};
    // The index buffer binding belongs to the vertex array and comes with it. The GL_ARRAY_BUFFER
    // binding does not, so the next line sets it.
    glBindVertexArray(s.streamVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.streamVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof idx, idx, GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    S().vao = 0;
}

}  // namespace

// Corners are given in clip space with uv (0, 0) at the lower left, so they cover the viewport
// only if the draw's matrices leave them as they are. They run counter-clockwise, which counts as
// the back unless invertCulling is set, so the pass must not cull that side.
bool Gpu::DrawFullScreenQuad(const DrawParams& params, std::string& error) {
    static const DrawVertex quad[4] = {{{-1, -1, 0}, {0, 0, -1}, 0, 0},
                                       {{1, -1, 0}, {0, 0, -1}, 1, 0},
                                       {{1, 1, 0}, {0, 0, -1}, 1, 1},
                                       {{-1, 1, 0}, {0, 0, -1}, 0, 1}};
    static const std::uint32_t indices[6] = {0, 1, 2, 2, 3, 0};
    return DrawVertices(quad, indices, Primitive::Triangles, params, error);
}

// Keeps an error that returns each frame from filling the log. Before the Gpu exists there is no
// set to check, so each call logs.
void LogRenderErrorOnce(const std::string& text) {
    if (!Gpu::Exists()) {
        Debug::LogError(text);
        return;
    }
    // Bounds the set when messages keep varying; after it is emptied, an old message can be logged
    // once more.
    if (S().loggedErrors.size() > 256) S().loggedErrors.clear();
    if (S().loggedErrors.insert(text).second) Debug::LogError(text);
}

bool Gpu::Exists() { return StatePtr() != nullptr; }

// Makes sure a render context is there on every call, then builds the state and the instance on
// the first one.
Gpu& Gpu::Get() {
    static Gpu* gpu = nullptr;
    RenderContext::Ensure();
    if (!gpu) {
        // The state comes before the instance because the constructor already uses S().
        StatePtr() = std::make_unique<GpuState>();
        static Gpu instance;
        // Set only after the constructor has finished, so a throw leaves it null and the next call
        // tries again.
        gpu = &instance;
    }
    return *gpu;
}

// Creates what every draw can fall back on: the white texture, the streaming buffers and the two
// built-in programs.
Gpu::Gpu() {
    GpuState& s = S();
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &s.white);
    glBindTexture(GL_TEXTURE_2D, s.white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenVertexArrays(1, &s.streamVao);
    glGenBuffers(1, &s.streamVbo);
    glGenBuffers(1, &s.streamIbo);
    // The vertex array remembers the index buffer and the layout bound here. Draws of streamed
    // vertices then need only this array and the vertex buffer.
    glBindVertexArray(s.streamVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.streamVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.streamIbo);
    SetVertexLayout();
    // Unbound so that a later index buffer bind cannot change the streaming array.
    glBindVertexArray(0);
    S().vao = 0;
    glGenFramebuffers(1, &s.scratchFramebuffer);
    const auto* ext = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    s.floatTargets = ext && std::string(ext).find("GL_EXT_color_buffer_float") != std::string::npos;
    std::string error;
    s.standIn = Link(UvVertexSource(), kStandInFragment, error);
    // The sources are built in, so a failure here is a programming error and not bad content.
    if (!s.standIn) throw std::logic_error("the stand-in program does not build: " + error);
    // The shader turns stored depth into eye distance divided by far. With near 0.5 and far 100,
    // depth 0 gives eye 0.5 and writes 0.005; depth 1 gives eye 100 and writes 1.
    s.depthCopy = Link(R"(
layout(location = 0) in vec3 a_position;
void main() { gl_Position = vec4(a_position.xy, 0.0, 1.0); }
)",
                       R"(
uniform highp sampler2D _DepthSource;
uniform vec4 u_DepthRange;  // near, far, mode (0 raw, 1 eye depth / far)
out vec4 fragColor;
void main() {
    float d = texelFetch(_DepthSource, ivec2(gl_FragCoord.xy), 0).r;
    if (u_DepthRange.z > 0.5) {
        float n = u_DepthRange.x, f = u_DepthRange.y;
        float z = d * 2.0 - 1.0;
        float eye = 2.0 * n * f / ((f + n) - z * (f - n));
        d = clamp(eye / f, 0.0, 1.0);
    }
    fragColor = vec4(d, d, d, 1.0);
}
)",
                       error);
    if (!s.depthCopy) throw std::logic_error("the depth program does not build: " + error);
}

// Makes or refreshes the GL copy, then directs draws to it. The viewport goes back to the full
// target each time, so SetViewport has to come after this.
void Gpu::BindTarget(RenderTexture& target) {
    TextureEntry& e = Target(target);
    glBindFramebuffer(GL_FRAMEBUFFER, e.framebuffer);
    glViewport(0, 0, e.width, e.height);
    S().current = Ref<RenderTexture>(&target);
    GpuAccess::MarkDrawn(target);
}

// Null when nothing was bound or the bound target has been destroyed.
RenderTexture* Gpu::CurrentTarget() const { return S().current.Get(); }

// Counts in pixels from the lower left and lasts until the next BindTarget.
void Gpu::SetViewport(int x, int y, int width, int height) { glViewport(x, y, width, height); }

// Clears the current target within the viewport; without a target it does nothing. Depth goes to
// 1, the far end.
void Gpu::Clear(bool color, bool depth, Color value) {
    if (!S().current.Get()) return;
    S().passState.reset();
    GLbitfield bits = 0;
    if (color) {
        // glClear obeys the write masks a previous pass may have closed, so they are opened here.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(value.r, value.g, value.b, value.a);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if (depth) {
        glDepthMask(GL_TRUE);
        glClearDepthf(1.0f);
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    // The viewport limits clears as it limits draws.
    GLint vp[4];
    // glClear ignores the viewport but obeys the scissor. With a viewport of (0, 0, 512, 512) on a
    // 1024 by 512 target, only the left half is cleared.
    glGetIntegerv(GL_VIEWPORT, vp);
    glEnable(GL_SCISSOR_TEST);
    glScissor(vp[0], vp[1], vp[2], vp[3]);
    glClear(bits);
    // No other draw here uses the scissor, so it must not stay on.
    glDisable(GL_SCISSOR_TEST);
    GpuAccess::MarkDrawn(*S().current.Get());
}

// Copies nothing, and says nothing, when either side lacks depth or the sizes differ.
void Gpu::CopyDepth(RenderTexture& from, RenderTexture& to) {
    if (!from.HasDepthBuffer() || !to.HasDepthBuffer()) return;
    if (from.GetWidth() != to.GetWidth() || from.GetHeight() != to.GetHeight()) return;
    RenderTexture* previous = CurrentTarget();
    // Both copies are brought up to date before either is bound, since Target may upload or clear.
    // The first reference stays valid through the second call.
    TextureEntry& a = Target(from);
    TextureEntry& b = Target(to);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, a.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, b.framebuffer);
    S().passState.reset();
    glDepthMask(GL_TRUE);
    glBlitFramebuffer(0, 0, a.width, a.height, 0, 0, b.width, b.height, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    GpuAccess::MarkDrawn(to);
    // Puts both the read and the draw binding back on the earlier target. Its viewport is the full
    // target again, even if it had been narrowed.
    if (previous) BindTarget(*previous);
}

// Copies without a shader when size and format match and the two differ. False means nothing was
// copied and the caller has to draw instead; after true, the destination is the current target.
bool Gpu::CopyColor(const RenderTexture& from, RenderTexture& to) {
    if (&from == &to || from.GetWidth() != to.GetWidth() || from.GetHeight() != to.GetHeight() ||
        from.GetFormat() != to.GetFormat())
        return false;
    TextureEntry& a = Target(from);
    BindTarget(to);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, a.framebuffer);
    // The scissor would cut a blit just as it cuts a clear.
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(0, 0, a.width, a.height, 0, 0, a.width, a.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Brings the read binding back to the target, so both bindings agree as BindTarget leaves
    // them.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, Target(to).framebuffer);
    ++m_drawCalls;
    return true;
}

// Uploads the mesh if its version changed, then draws one sub-mesh. False comes with error set; a
// sub-mesh that is out of range or empty draws nothing and still returns true.
bool Gpu::DrawMesh(const Mesh& mesh, int subMesh, const DrawParams& params, std::string& error) {
    GpuState& s = S();
    MeshEntry& e = s.meshes[&mesh];
    if (e.ref.Get() != &mesh) {
        FreeMesh(e);
        e.ref = Ref<Mesh>(const_cast<Mesh*>(&mesh));
    }
    if (e.version != mesh.GetVersion()) {
        e.version = mesh.GetVersion();
        e.error.clear();
        e.ranges.clear();
        const auto& pos = mesh.GetVertices();
        const auto& normals = mesh.GetNormals();
        const auto& uv = mesh.GetUV();
        const auto& colors = mesh.GetColors();
        // Normals, uvs and colours may be shorter than the positions; the vertices beyond their
        // end keep DrawVertex's defaults.
        std::vector<DrawVertex> vertices(pos.size());
        for (std::size_t i = 0; i < pos.size(); ++i) {
            DrawVertex& v = vertices[i];
            v.position = pos[i];
            if (i < normals.size()) v.normal = normals[i];
            if (i < uv.size()) v.u = uv[i].x, v.v = uv[i].y;
            if (i < colors.size()) v.color = colors[i];
        }
        std::vector<std::uint32_t> indices;
        for (int sm = 0; sm < mesh.GetSubMeshCount(); ++sm) {
            const auto& tris = mesh.GetTriangles(sm);
            // Noted before the indices are added: sub-meshes of 6 and 3 indices get (0, 6) and (6,
            // 3).
            e.ranges.emplace_back(indices.size(), tris.size());
            for (int i : tris) {
                // An index past the vertices would make the GPU read outside the buffer. One bad
                // index rejects the whole mesh, not just its sub-mesh.
                if (i < 0 || static_cast<std::size_t>(i) >= pos.size()) {
                    e.error = "mesh '" + mesh.GetName() + "' has triangle index " + std::to_string(i) + " outside its " +
                              std::to_string(pos.size()) + " vertices";
                    break;
                }
                indices.push_back(static_cast<std::uint32_t>(i));
            }
        }
        // The names are made once; a changed mesh refills the same buffers.
        if (!e.vao) {
            glGenVertexArrays(1, &e.vao);
            glGenBuffers(1, &e.vbo);
            glGenBuffers(1, &e.ibo);
        }
        // Bound before the index buffer, because that binding is stored in the vertex array.
        glBindVertexArray(e.vao);
        glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(DrawVertex)), vertices.data(),
                     GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
        SetVertexLayout();
        // Unbound so that later buffer work cannot change this mesh's array; the remembered name
        // is cleared with it.
        glBindVertexArray(0);
        S().vao = 0;
    }
    if (!e.error.empty()) {
        error = e.error;
        return false;
    }
    if (subMesh < 0 || static_cast<std::size_t>(subMesh) >= e.ranges.size()) return true;
    const auto [first, count] = e.ranges[static_cast<std::size_t>(subMesh)];
    if (count == 0) return true;
    if (!Prepare(params, error)) return false;
    // Left bound for the next draw of the same mesh; every other user of vertex arrays binds its own first.
    if (s.vao != e.vao) {
        glBindVertexArray(e.vao);
        s.vao = e.vao;
    }
    // The last argument is an offset in bytes: first = 6 becomes 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(first * sizeof(std::uint32_t)));
    ++m_drawCalls;
    return true;
}

// Draws vertices that are sent anew for each call. Empty input counts as success; any bad index
// refuses the draw before GL is touched.
bool Gpu::DrawVertices(std::span<const DrawVertex> vertices, std::span<const std::uint32_t> indices,
                       Primitive primitive, const DrawParams& params, std::string& error) {
    if (vertices.empty() || indices.empty()) return true;
    for (std::uint32_t i : indices) {
        if (i >= vertices.size()) {
            error = "index " + std::to_string(i) + " outside " + std::to_string(vertices.size()) + " vertices";
            return false;
        }
    }
    if (!Prepare(params, error)) return false;
    GpuState& s = S();
    glBindVertexArray(s.streamVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.streamVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size_bytes()), vertices.data(), GL_STREAM_DRAW);
    // Goes into the streaming index buffer, which came with the vertex array bound above.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size_bytes()), indices.data(), GL_STREAM_DRAW);
    // Lines take two indices each; any other primitive is drawn as triangles, three at a time.
    glDrawElements(primitive == Primitive::Lines ? GL_LINES : GL_TRIANGLES, static_cast<GLsizei>(indices.size()),
                   GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    S().vao = 0;
    ++m_drawCalls;
    return true;
}

// Makes the GL copy if needed and gives 0 when the target has no depth. A resize replaces the
// texture, so the name should be asked for again and not kept.
unsigned Gpu::DepthTextureOf(RenderTexture& target) { return Target(target).depth; }

void Gpu::WriteLinearDepth(RenderTexture& from, RenderTexture& to, float nearPlane, float farPlane) {
    GpuState& s = S();
    // Read before the binding changes; Target may create or upload the source first.
    const GLuint depth = Target(from).depth;
    RenderTexture* previous = CurrentTarget();
    BindTarget(to);
    DrawDepthQuad(depth ? depth : s.white, nearPlane, farPlane, depth ? 1.0f : 0.0f);
    // When the destination was already current it simply stays bound. With no earlier target, it
    // remains the current one.
    if (previous && previous != &to) BindTarget(*previous);
}

// Blocks until the GPU has carried out everything issued so far.
void Gpu::Finish() { glFinish(); }

// Copies a target's GPU pixels into its CPU arrays and puts the framebuffer and viewport back.
// Textures that have no framebuffer copy return early with their arrays untouched.
void ReadBack(const RenderTexture& t) {
    if (!Gpu::Exists()) return;
    auto& map = S().textures;
    auto it = map.find(&t);
    if (it == map.end() || it->second.ref.Get() != &t || !it->second.framebuffer) return;
    TextureEntry& e = it->second;
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    glBindFramebuffer(GL_FRAMEBUFFER, e.framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    if (t.IsFloatFormat()) {
        // glReadPixels writes four values per pixel straight into the array, so it must already
        // have room for width times height times 4.
        glReadPixels(0, 0, e.width, e.height, GL_RGBA, GL_FLOAT, GpuAccess::Floats(t).data());
    } else {
        glReadPixels(0, 0, e.width, e.height, GL_RGBA, GL_UNSIGNED_BYTE, GpuAccess::Bytes(t).data());
    }
    auto& depth = GpuAccess::Depth(t);
    if (e.depth && !depth.empty() && S().floatTargets) {
        // Depth cannot be read directly: draw it into a float colour target and read that.
        GLuint tex = 0, fbo = 0;
        glGenTextures(1, &tex);
        glBindTexture(GL_TEXTURE_2D, tex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, e.width, e.height, 0, GL_RGBA, GL_FLOAT, nullptr);
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
        glViewport(0, 0, e.width, e.height);
        // Mode 0 copies the stored depth unchanged, so the near and far values passed here play no
        // part.
        DrawDepthQuad(e.depth, 0.0f, 1.0f, 0.0f);
        std::vector<float> rgba(depth.size() * 4);
        glReadPixels(0, 0, e.width, e.height, GL_RGBA, GL_FLOAT, rgba.data());
        // The shader wrote the depth to red, green and blue alike; taking each fourth float picks
        // the red one.
        for (std::size_t i = 0; i < depth.size(); ++i) depth[i] = rgba[i * 4];
        glDeleteFramebuffers(1, &fbo);
        glDeleteTextures(1, &tex);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    // Both sides now agree.
    e.version = t.GetPixelsVersion();
}

// Releases the GL copy of a texture and its map entry. It does nothing if the Gpu was never
// created or never saw the texture.
void ForgetGpuTexture(const Texture& t) {
    if (!Gpu::Exists()) return;
    auto& map = S().textures;
    auto it = map.find(&t);
    if (it == map.end()) return;
    // Otherwise draws would go on with a target whose framebuffer is gone; now Prepare reports
    // that none is bound until the next BindTarget.
    if (S().current.Get() == &t) S().current = {};
    FreeTexture(it->second);
    map.erase(it);
}

}  // namespace engine::detail
