#pragma once
// The renderer's side of the render assets, behind the public types: framebuffers for render textures, GL
// textures for Texture2D, vertex buffers for meshes, compiled programs for shader passes, and the draw calls
// that bind them. Internal to engine/render (no GL header here). Main thread only.

#include <cstdint>
#include <span>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Matrix4x4.h"
#include "engine/base/Vector3.h"
#include "engine/base/Vector4.h"

namespace engine {
class Material;
class Mesh;
class RenderTexture;
class Shader;
class Texture;
}  // namespace engine

namespace engine::detail {

// Called by RenderTexture: reads the framebuffer into the texture's storage; drops the framebuffer copy.
void ReadBack(const RenderTexture& texture);
void ForgetGpuTexture(const Texture& texture);

// Vertex of streamed geometry (blits, immediate mode, UI, lines).
struct DrawVertex {
    Vector3 position;
    Vector3 normal{0.0f, 0.0f, -1.0f};
    float u = 0.0f, v = 0.0f;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
};

// Values every program may read, set per camera (and per frame) by the camera pass.
struct SceneUniforms {
    Vector4 time;                    // t/20, t, 2t, 3t
    Vector3 lightDirection{0.0f, 0.0f, 1.0f};  // towards which the main light shines (world)
    Color lightColor{0.0f, 0.0f, 0.0f, 0.0f};   // black: no main light
    Color ambient{1.0f, 1.0f, 1.0f, 1.0f};
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    Vector4 fogParams;               // mode (0 off, 1 linear, 2 exp, 3 exp2), density, start, end
    Vector4 projectionParams{1.0f, 0.3f, 1000.0f, 1.0f / 1000.0f};  // 1, near, far, 1/far
    Vector3 cameraPosition;
};

struct DrawParams {
    const Material* material = nullptr;  // property source; none reads the globals and defaults
    const Shader* shader = nullptr;      // programs; none or one without programs: the stand-in
    int pass = 0;
    Matrix4x4 model = Matrix4x4::identity;
    Matrix4x4 view = Matrix4x4::identity;
    Matrix4x4 projection = Matrix4x4::identity;
    bool invertCulling = false;
    // Blit source: bound as "_MainTex" whatever the material holds.
    bool overrideMainTexture = false;
    const Texture* mainTexture = nullptr;
    // Overrides of the pass state (blits and overlays draw without depth).
    bool noDepth = false;
};

enum class Primitive { Triangles, Lines };

class Gpu {
public:
    // Makes the context on first use (RenderContextError when none can be made).
    static Gpu& Get();
    // Whether the context exists, without making it.
    static bool Exists();

    // Binds the target's framebuffer (pixels written on the CPU side are uploaded first) over its whole size
    // and marks it drawn. The same target stays bound until another is.
    void BindTarget(RenderTexture& target);
    RenderTexture* CurrentTarget() const;
    void SetViewport(int x, int y, int width, int height);
    void Clear(bool color, bool depth, Color value);
    // Copies depth between targets of one size (both with depth).
    void CopyDepth(RenderTexture& from, RenderTexture& to);
    // Copies colour between two targets of one size and format without a draw (what the copy pass would write)
    // and leaves `to` bound; false, doing nothing, for any other pair.
    bool CopyColor(const RenderTexture& from, RenderTexture& to);

    void SetSceneUniforms(const SceneUniforms& values) { m_scene = values; }
    const SceneUniforms& GetSceneUniforms() const { return m_scene; }

    // Returns false with `error` set when the draw cannot happen (bad mesh, program that does not build).
    bool DrawMesh(const Mesh& mesh, int subMesh, const DrawParams& params, std::string& error);
    bool DrawVertices(std::span<const DrawVertex> vertices, std::span<const std::uint32_t> indices, Primitive primitive,
                      const DrawParams& params, std::string& error);
    // A quad over the whole viewport in clip space, uv 0..1 (blits, skyboxes).
    bool DrawFullScreenQuad(const DrawParams& params, std::string& error);

    // The depth buffer of a target as a GL texture name (0 without one), for the depth texture copy.
    unsigned DepthTextureOf(RenderTexture& target);
    // Draws the depth texture's values into the colour of `to` (eye depth / far, so white is far).
    void WriteLinearDepth(RenderTexture& from, RenderTexture& to, float nearPlane, float farPlane);

    void Finish();
    std::uint64_t DrawCallCount() const { return m_drawCalls; }

private:
    Gpu();
    SceneUniforms m_scene;
    std::uint64_t m_drawCalls = 0;
    friend struct GpuAccess;
};

// Error lines the renderer logs once per distinct text (a bad material would otherwise log every frame).
void LogRenderErrorOnce(const std::string& text);

}  // namespace engine::detail
