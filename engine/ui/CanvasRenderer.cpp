/*
 * Collects the root canvases one camera shows, sorts them and submits each active graphic's mesh
 * as its own draw call. The null camera stands for the overlay pass, which is drawn in pixel
 * coordinates. InstallCanvasDrawing hands DrawCanvases to the render pipeline, which then calls
 * it.
 */
#include "engine/ui/CanvasRenderer.h"

#include <algorithm>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderPipeline.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {

// A camera-mode canvas with no camera falls into the null-camera pass, like an overlay. In world
// space the canvas object's own layer decides: layer 5 needs bit 32 in the culling mask.
bool Shows(const Canvas& canvas, const Camera* camera) {
    const Camera* own = canvas.worldCamera.Get();
    switch (canvas.GetRenderMode()) {
        case RenderMode::ScreenSpaceOverlay: return camera == nullptr;
        case RenderMode::ScreenSpaceCamera: return own ? own == camera : camera == nullptr;
        case RenderMode::WorldSpace:
            return camera && (camera->cullingMask & (1 << canvas.GetSceneObject()->GetLayer())) != 0;
    }
    return false;
}

}  // namespace

void DrawCanvases(const Camera* camera, RenderTexture& target) {
    std::vector<Canvas*> canvases;
    for (Canvas* c : SceneObject::FindObjectsOfType<Canvas>()) {
        // Only roots are taken, because the child search below also finds the graphics under
        // nested canvases, which would otherwise be drawn twice.
        if (c->IsActiveAndEnabled() && c->IsRootCanvas() && Shows(*c, camera)) canvases.push_back(c);
    }
    if (canvases.empty()) return;
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    // Without a camera, one world unit is one target pixel with the origin in a corner, matching
    // where Canvas::DriveRootRect puts an overlay. Depths between -10000 and 10000 stay in view.
    Matrix4x4 view = Matrix4x4::identity;
    Matrix4x4 projection = Matrix4x4::Ortho(0.0f, static_cast<float>(target.GetWidth()), 0.0f,
                                            static_cast<float>(target.GetHeight()), -10000.0f, 10000.0f);
    if (camera) {
        view = camera->GetWorldToCameraMatrix();
        projection = camera->GetProjectionMatrix();
    }
    std::vector<Graphics::Vertex> vertices;
    std::vector<std::uint32_t> indices;
    for (Canvas* canvas : canvases) {
        std::vector<Ref<Graphic>> graphics;
        for (Component* c : canvas->GetSceneObject()->GetComponentsInChildren(TypeOfComponent<Graphic>()))
            graphics.emplace_back(static_cast<Graphic*>(c));
        for (const Ref<Graphic>& ref : graphics) {
            Graphic* g = ref.Get();
            if (!g || !g->IsActiveAndEnabled()) continue;
            const VertexHelper& mesh = g->GetMesh();
            // Both buffers are shared by all the draws and must be emptied for each graphic, as
            // its indices count from its own first vertex.
            vertices.clear();
            indices.clear();
            for (const UIVertex& v : mesh.GetVertices()) vertices.push_back({v.position, v.color, v.uv0});
            for (int i : mesh.GetIndices()) indices.push_back(static_cast<std::uint32_t>(i));
            const Texture* texture = g->GetMainTexture();
            Graphics::DrawTriangles(vertices, indices, g->GetTransform()->GetLocalToWorldMatrix(), view, projection,
                                    g->GetMaterial(), texture, target);
        }
    }
}

void InstallCanvasDrawing() { RenderPipeline::SetCanvasDrawer(DrawCanvases); }

}  // namespace engine
