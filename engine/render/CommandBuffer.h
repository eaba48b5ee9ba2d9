#pragma once
// A recorded list of draws a camera executes at a point of its render (after the image effects here): blits,
// renderer draws and mesh draws, into the camera's final target with the scene draw's depth. A draw reads its
// material and the renderer's transform when it executes; renderers destroyed since recording are skipped.
// Main thread only.

#include <string>
#include <variant>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Matrix4x4.h"
#include "engine/base/Object.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"

namespace engine {

class Camera;

enum class CameraEvent { AfterImageEffects = 18 };

class CommandBuffer final : public Object {
public:
    CommandBuffer() { SetName("Unnamed command buffer"); }
    const char* TypeName() const override { return "engine.CommandBuffer"; }

    // Destination none: the camera's target.
    void Blit(Texture* source, RenderTexture* destination, Material* material = nullptr, int pass = -1);
    void DrawRenderer(Renderer* renderer, Material* material, int subMeshIndex = 0, int shaderPass = -1);
    void DrawMesh(Mesh* mesh, const Matrix4x4& matrix, Material* material, int subMeshIndex = 0, int shaderPass = -1);
    void ClearRenderTarget(bool clearDepth, bool clearColor, Color backgroundColor);
    void Clear() { m_commands.clear(); }
    int GetSizeInBytes() const { return static_cast<int>(m_commands.size()); }

    // Runs the commands into target with the camera's matrices.
    void Execute(const Camera& camera, RenderTexture& target) const;

private:
    struct BlitCmd {
        Ref<Texture> source;
        Ref<RenderTexture> destination;
        bool toCamera;
        Ref<Material> material;
        int pass;
    };
    struct RendererCmd {
        Ref<Renderer> renderer;
        Ref<Material> material;
        int subMesh, pass;
    };
    struct MeshCmd {
        Ref<Mesh> mesh;
        Matrix4x4 matrix;
        Ref<Material> material;
        int subMesh, pass;
    };
    struct ClearCmd {
        bool depth, color;
        Color value;
    };
    std::vector<std::variant<BlitCmd, RendererCmd, MeshCmd, ClearCmd>> m_commands;
};

}  // namespace engine
