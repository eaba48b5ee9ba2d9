#pragma once
// Drawing outside the scene draw: full-screen blits between textures and immediate-mode geometry (GL), the
// GL-style API effects use inside their render callbacks:
//
//   engine::Graphics::Blit(source, destination, material, -1);   // every pass in order, source as "_MainTex"
//   engine::GL::PushMatrix();
//   engine::GL::LoadOrtho();                                     // x, y 0..1 over the target, z -1..1
//   material->SetPass(0);                                        // or GL::SetPass(material, 0)
//   engine::GL::Begin(engine::GL::QUADS);
//   engine::GL::TexCoord2(0, 0); engine::GL::Vertex3(0, 0, 0); ...
//   engine::GL::End();                                           // draws into RenderTexture::GetActive()
//   engine::GL::PopMatrix();
//
// A draw reads the material's properties when it draws. Immediate geometry goes into the active target
// (RenderTexture::GetActive(): the working target inside a camera's callbacks) and nothing is drawn without one.
// Main thread only; the first draw makes the render context.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Matrix4x4.h"
#include "engine/base/Rect.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"

namespace engine {

class Mesh;

class Graphics {
public:
    // Copies source into destination (none: the screen), sampling bilinearly at pixel centres. With a
    // material: its pass `pass`, or every pass in order for -1, each reading the same source under its own
    // blend; a none material copies. Throws std::out_of_range for a pass the material's shader lacks.
    static void Blit(Texture* source, RenderTexture* destination);
    static void Blit(Texture* source, RenderTexture* destination, Material* material, int pass = -1);
    // Draws a mesh's sub-mesh with the given object-to-world matrix into the active target, through the
    // current immediate-mode matrices (the camera's inside its callbacks).
    static void DrawMeshNow(const Mesh& mesh, const Matrix4x4& matrix, Material* material, int pass = 0,
                            int subMesh = 0);
    // Draws indexed triangles into target with the material's passes (none: "UI/Default"); mainTexture, when
    // given, is bound as "_MainTex" over what the material holds. Indices outside the vertices are an error
    // logged once; nothing is drawn then.
    struct Vertex {
        Vector3 position;
        engine::Color color{1.0f, 1.0f, 1.0f, 1.0f};
        Vector2 uv;
    };
    static void DrawTriangles(std::span<const Vertex> vertices, std::span<const std::uint32_t> indices,
                              const Matrix4x4& model, const Matrix4x4& view, const Matrix4x4& projection,
                              Material* material, const Texture* mainTexture, RenderTexture& target);
    // Waits for every draw to finish (benchmarks, read-backs).
    static void Finish();
};

class GL {
public:
    static constexpr int LINES = 1;
    static constexpr int TRIANGLES = 4;
    static constexpr int QUADS = 7;

    static void PushMatrix();
    static void PopMatrix();  // std::logic_error without a matching push
    // View becomes identity and projection the 0-1 orthographic one.
    static void LoadOrtho();
    static void LoadIdentity();  // model-view
    static void LoadProjectionMatrix(const Matrix4x4& m);
    static void MultMatrix(const Matrix4x4& m);
    static Matrix4x4 GetModelView();
    static Matrix4x4 GetProjection();
    // Set by the camera pass for its draws; immediate geometry uses them too.
    static void SetCameraMatrices(const Matrix4x4& view, const Matrix4x4& projection);

    // The material pass the next geometry draws with (Material.SetPass).
    static bool SetPass(Material* material, int pass);
    static void Begin(int mode);  // std::invalid_argument for another mode
    static void Vertex3(float x, float y, float z);
    static void Vertex(Vector3 v) { Vertex3(v.x, v.y, v.z); }
    static void TexCoord2(float u, float v);
    static void TexCoord(Vector3 uv) { TexCoord2(uv.x, uv.y); }
    static void Color(engine::Color c);
    // Draws what was given since Begin; std::logic_error without Begin.
    static void End();
    // Clears the active target's viewport.
    static void Clear(bool clearDepth, bool clearColor, engine::Color color, float depth = 1.0f);
    // Flips the front-face winding of every draw while set.
    static bool GetInvertCulling();
    static void SetInvertCulling(bool on);
    // Pixel rectangle later draws go to in the active target.
    static void Viewport(const Rect& pixels);
};

}  // namespace engine
