/*
 * Turns blits, mesh draws, canvas triangles and immediate-mode vertices into draw calls on the GPU
 * layer. The GL functions build up matrices, a pass, vertex attributes and culling in one shared
 * state, which stays set between calls. GL::End turns the collected vertices into an indexed draw,
 * and DrawMeshNow borrows the same matrices and culling flag but takes its material and pass as
 * arguments. These immediate paths draw into the active render texture and do nothing without one,
 * whereas Blit and DrawTriangles are given their target. Draw failures are logged once per text,
 * while misuse such as a bad pass index or an unmatched PopMatrix throws.
 */
#include "engine/render/Graphics.h"

#include <stdexcept>
#include <string>

#include "engine/base/Rect.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/GpuResources.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Shader.h"

namespace engine {

namespace {

struct ImmediateState {
    Matrix4x4 modelView = Matrix4x4::identity;
    Matrix4x4 projection = Matrix4x4::identity;
    // Each entry holds the model-view matrix first and the projection second.
    std::vector<std::pair<Matrix4x4, Matrix4x4>> stack;
    Ref<Material> material;
    int pass = 0;
    bool hasPass = false;
    // -1 means no Begin is open; End relies on this to detect a missing Begin.
    int mode = -1;
    std::vector<detail::DrawVertex> vertices;
    float u = 0.0f, v = 0.0f;
    engine::Color color{1.0f, 1.0f, 1.0f, 1.0f};
    bool invertCulling = false;
};
ImmediateState& Immediate() {
    static ImmediateState s;
    return s;
}

// A shader set on the material wins; otherwise its shader name is looked up in the registry. Null
// means there is no material or the name is not registered.
Shader* ShaderOf(const Material* m) {
    if (!m) return nullptr;
    if (Shader* s = m->GetShader()) return s;
    return Shader::Find(m->GetShaderName());
}

// Looks the shader up before registering, so the built-ins are registered here only after a miss.
Shader* CopyShader() {
    if (Shader* s = Shader::Find("Hidden/BlitCopy")) return s;
    RegisterBuiltinShaders();
    return Shader::Find("Hidden/BlitCopy");
}

void DrawQuad(RenderTexture& target, const Texture* source, const Material* material, const Shader* shader, int pass) {
    detail::Gpu& gpu = detail::Gpu::Get();
    // The copy pass between render textures of one size and format writes each texel as it is: a framebuffer
    // copy gives the same pixels without running a fragment per pixel.
    const auto* from = dynamic_cast<const RenderTexture*>(source);
    // The cast gives null for a null source or a plain texture, which then takes the draw path.
    // CopyColor returns false without touching anything when size or format differ, so falling
    // through to the quad is still correct.
    if (from && !from->IsDestroyed() && shader && IsBuiltinCopyPass(*shader, pass) && gpu.CopyColor(*from, target))
        return;
    gpu.BindTarget(target);
    detail::DrawParams p;
    p.material = material;
    p.shader = shader;
    p.pass = pass;
    p.overrideMainTexture = true;
    p.mainTexture = source;
    p.noDepth = true;
    std::string error;
    if (!gpu.DrawFullScreenQuad(p, error)) detail::LogRenderErrorOnce("Graphics.Blit: " + error);
}

}  // namespace

void Graphics::Blit(Texture* source, RenderTexture* destination) { Blit(source, destination, nullptr, -1); }

// A null destination means the screen, and a negative pass runs all passes in order. Each of those
// passes reads the same source and writes the same target, so a later pass sees an earlier one's
// result only through what is already in the target.
void Graphics::Blit(Texture* source, RenderTexture* destination, Material* material, int pass) {
    RenderTexture* target = destination ? destination : &RenderPipeline::GetScreen();
    const Shader* shader = material ? ShaderOf(material) : CopyShader();
    if (material && !shader)
        throw std::invalid_argument("Graphics.Blit: the material's shader '" + material->GetShaderName() +
                                    "' is not registered");
    const int passes = shader ? shader->GetPassCount() : 1;
    // With two passes, 0 and 1 are valid and 2 throws. The check comes before any binding, so a
    // rejected call leaves the current target as it was.
    if (pass >= passes) throw std::out_of_range("Graphics.Blit: the shader has no pass " + std::to_string(pass));
    RenderTexture* previous = detail::Gpu::Get().CurrentTarget();
    const Ref<RenderTexture> keep(previous);
    if (pass >= 0) {
        DrawQuad(*target, source, material, shader, pass);
    } else {
        for (int i = 0; i < passes; ++i) DrawQuad(*target, source, material, shader, i);
    }
    // Puts back the target bound before the blit, so that code drawing in sequence does not carry
    // on into the destination.
    if (RenderTexture* back = keep.Get(); back && back != target) detail::Gpu::Get().BindTarget(*back);
}

void Graphics::DrawMeshNow(const Mesh& mesh, const Matrix4x4& matrix, Material* material, int pass, int subMesh) {
    RenderTexture* target = RenderTexture::GetActive();
    if (!target) return;
    detail::Gpu& gpu = detail::Gpu::Get();
    // Binding covers the target's whole size, so rebinding a target that is already current would
    // discard a viewport set through GL::Viewport.
    if (gpu.CurrentTarget() != target) gpu.BindTarget(*target);
    const ImmediateState& s = Immediate();
    detail::DrawParams p;
    p.material = material;
    p.shader = ShaderOf(material);
    p.pass = pass;
    p.model = matrix;
    p.view = s.modelView;
    p.projection = s.projection;
    p.invertCulling = s.invertCulling;
    std::string error;
    if (!gpu.DrawMesh(mesh, subMesh, p, error)) detail::LogRenderErrorOnce("Graphics.DrawMeshNow: " + error);
}

void Graphics::DrawTriangles(std::span<const Vertex> vertices, std::span<const std::uint32_t> indices,
                             const Matrix4x4& model, const Matrix4x4& view, const Matrix4x4& projection,
                             Material* material, const Texture* mainTexture, RenderTexture& target) {
    if (vertices.empty() || indices.empty()) return;
    const Shader* shader = material ? ShaderOf(material) : Shader::Find("UI/Default");
    if (!shader) {
        RegisterBuiltinShaders();
        shader = material ? ShaderOf(material) : Shader::Find("UI/Default");
    }
    if (!shader) {
        detail::LogRenderErrorOnce("material '" + material->GetName() + "' names the unknown shader '" +
                                   material->GetShaderName() + "'");
        return;
    }
    // Normals are not copied and keep the DrawVertex default of (0, 0, -1).
    std::vector<detail::DrawVertex> converted(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        converted[i].position = vertices[i].position;
        converted[i].color = vertices[i].color;
        converted[i].u = vertices[i].uv.x;
        converted[i].v = vertices[i].uv.y;
    }
    detail::Gpu& gpu = detail::Gpu::Get();
    if (gpu.CurrentTarget() != &target) gpu.BindTarget(target);
    detail::DrawParams p;
    p.material = material;
    p.shader = shader;
    p.model = model;
    p.view = view;
    p.projection = projection;
    // A null texture leaves the material's own main texture in effect, unlike DrawQuad, which
    // overrides it even with null.
    if (mainTexture) {
        p.overrideMainTexture = true;
        p.mainTexture = mainTexture;
    }
    std::string error;
    for (int pass = 0; pass < shader->GetPassCount(); ++pass) {
        p.pass = pass;
        // A failing pass ends the loop, but passes already drawn stay in the target.
        if (!gpu.DrawVertices(converted, indices, detail::Primitive::Triangles, p, error)) {
            detail::LogRenderErrorOnce("canvas draw: " + error);
            return;
        }
    }
}

void Graphics::Finish() {
    // Get would create the context, so a program that has not rendered yet skips the call.
    if (detail::Gpu::Exists()) detail::Gpu::Get().Finish();
}

// ---------------------------------------------------------------------------------------------------------------

void GL::PushMatrix() {
    ImmediateState& s = Immediate();
    s.stack.emplace_back(s.modelView, s.projection);
}

void GL::PopMatrix() {
    ImmediateState& s = Immediate();
    if (s.stack.empty()) throw std::logic_error("GL.PopMatrix without a matching PushMatrix");
    s.modelView = s.stack.back().first;
    s.projection = s.stack.back().second;
    s.stack.pop_back();
}

// Maps x and y from 0..1 onto the whole viewport. It replaces both matrices without saving them,
// so callers that need the old ones call PushMatrix first.
void GL::LoadOrtho() {
    ImmediateState& s = Immediate();
    s.modelView = Matrix4x4::identity;
    s.projection = Matrix4x4::Ortho(0.0f, 1.0f, 0.0f, 1.0f, -1.0f, 1.0f);
}

void GL::LoadIdentity() { Immediate().modelView = Matrix4x4::identity; }
void GL::LoadProjectionMatrix(const Matrix4x4& m) { Immediate().projection = m; }
// The new matrix goes on the right, so with column vectors it acts on a vertex before the
// transforms already loaded.
void GL::MultMatrix(const Matrix4x4& m) { Immediate().modelView = Immediate().modelView * m; }
Matrix4x4 GL::GetModelView() { return Immediate().modelView; }
Matrix4x4 GL::GetProjection() { return Immediate().projection; }

void GL::SetCameraMatrices(const Matrix4x4& view, const Matrix4x4& projection) {
    Immediate().modelView = view;
    Immediate().projection = projection;
}

// A rejected call also drops the pass set earlier, so a following End draws without a material. A
// material whose shader cannot be resolved counts as having one pass, so only pass 0 is accepted
// for it.
bool GL::SetPass(Material* material, int pass) {
    ImmediateState& s = Immediate();
    const Shader* shader = ShaderOf(material);
    if (!material || pass < 0 || pass >= (shader ? shader->GetPassCount() : 1)) {
        s.hasPass = false;
        return false;
    }
    s.material = Ref<Material>(material);
    s.pass = pass;
    s.hasPass = true;
    return true;
}

void GL::Begin(int mode) {
    if (mode != LINES && mode != TRIANGLES && mode != QUADS)
        throw std::invalid_argument("GL.Begin: unknown mode " + std::to_string(mode));
    ImmediateState& s = Immediate();
    s.mode = mode;
    // Only the vertices are reset; the current texture coordinate, colour, matrices and pass carry
    // over from earlier calls.
    s.vertices.clear();
}

void GL::TexCoord2(float u, float v) {
    Immediate().u = u;
    Immediate().v = v;
}

void GL::Color(engine::Color c) { Immediate().color = c; }

// Stores the texture coordinate and colour current at this moment, so both must be set before the
// vertex they belong to.
void GL::Vertex3(float x, float y, float z) {
    ImmediateState& s = Immediate();
    detail::DrawVertex v;
    v.position = {x, y, z};
    v.u = s.u;
    v.v = s.v;
    v.color = s.color;
    s.vertices.push_back(v);
}

void GL::End() {
    ImmediateState& s = Immediate();
    if (s.mode < 0) throw std::logic_error("GL.End without GL.Begin");
    const int mode = s.mode;
    // Closed before the early return below, so a second End throws even when this one had nothing
    // to draw.
    s.mode = -1;
    RenderTexture* target = RenderTexture::GetActive();
    if (!target || s.vertices.empty()) return;
    std::vector<std::uint32_t> indices;
    const auto n = static_cast<std::uint32_t>(s.vertices.size());
    if (mode == QUADS) {
        // Splits each quad into two triangles along a diagonal: vertices 0 to 3 give 0,1,2 and
        // 2,3,0. Incomplete groups are dropped in all three modes; six vertices make one quad,
        // because 4 + 3 < 6 fails. Adding to the index rather than subtracting from n avoids
        // unsigned wrap-around for small counts.
        for (std::uint32_t q = 0; q + 3 < n; q += 4) indices.insert(indices.end(), {q, q + 1, q + 2, q + 2, q + 3, q});
    } else if (mode == TRIANGLES) {
        for (std::uint32_t t = 0; t + 2 < n; t += 3) indices.insert(indices.end(), {t, t + 1, t + 2});
    } else {
        for (std::uint32_t l = 0; l + 1 < n; l += 2) indices.insert(indices.end(), {l, l + 1});
    }
    detail::Gpu& gpu = detail::Gpu::Get();
    if (gpu.CurrentTarget() != target) gpu.BindTarget(*target);
    detail::DrawParams p;
    Material* material = s.hasPass ? s.material.Get() : nullptr;
    p.material = material;
    p.shader = material ? ShaderOf(material) : nullptr;
    p.pass = material ? s.pass : 0;
    p.view = s.modelView;
    p.projection = s.projection;
    p.invertCulling = s.invertCulling;
    std::string error;
    if (!gpu.DrawVertices(s.vertices, indices, mode == LINES ? detail::Primitive::Lines : detail::Primitive::Triangles, p,
                          error))
        detail::LogRenderErrorOnce("GL.End: " + error);
}

void GL::Clear(bool clearDepth, bool clearColor, engine::Color color, float depth) {
    (void)depth;
    RenderTexture* target = RenderTexture::GetActive();
    if (!target) return;
    detail::Gpu& gpu = detail::Gpu::Get();
    if (gpu.CurrentTarget() != target) gpu.BindTarget(*target);
    gpu.Clear(clearColor, clearDepth, color);
}

bool GL::GetInvertCulling() { return Immediate().invertCulling; }
void GL::SetInvertCulling(bool on) { Immediate().invertCulling = on; }

void GL::Viewport(const Rect& pixels) {
    RenderTexture* target = RenderTexture::GetActive();
    if (!target) return;
    detail::Gpu& gpu = detail::Gpu::Get();
    if (gpu.CurrentTarget() != target) gpu.BindTarget(*target);
    // The casts cut fractions off towards zero, so a width of 99.9 becomes 99. The viewport lasts
    // until the target is bound again.
    gpu.SetViewport(static_cast<int>(pixels.x), static_cast<int>(pixels.y), static_cast<int>(pixels.width),
                    static_cast<int>(pixels.height));
}

}  // namespace engine
