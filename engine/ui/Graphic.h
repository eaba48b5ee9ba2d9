#pragma once
// The base of everything a canvas draws: a colour, an optional material, whether it takes raycasts, and a mesh
// it fills in OnPopulateMesh whenever its vertices are marked dirty. The mesh is rebuilt in the canvas update
// (or at once by GetMesh); the dirty callbacks run synchronously when something is marked dirty.
//
//   class Disc : public engine::MaskableGraphic {
//   protected:
//       void OnPopulateMesh(engine::VertexHelper& vh) override { vh.Clear(); ... }
//   };
//   label->RegisterDirtyVerticesCallback([&] { ... label->SetText(...); });   // may mark dirty again
//
// Main thread only.

#include <functional>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Object.h"
#include "engine/base/Rect.h"
#include "engine/base/Vector2.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UIEvent.h"
#include "engine/ui/VertexHelper.h"

namespace engine {

class Camera;
class Canvas;

class Graphic : public UIBehaviour {
public:
    using CallbackId = UIEvent<>::ListenerId;

    // Takes raycasts (pointer events) on its rectangle.
    bool raycastTarget = true;

    Color GetColor() const { return m_color; }
    void SetColor(Color color);
    // None: the canvas's default UI material.
    Material* GetMaterial() const { return m_material.Get(); }
    void SetMaterial(Material* material);
    // The texture the mesh samples; none (white) for a plain graphic.
    virtual Texture* GetMainTexture() const { return nullptr; }

    // The nearest enabled canvas on this object or above it; null when there is none.
    Canvas* GetCanvas() const;
    // Place in the drawing order of its canvas, counted in the last canvas update (later draws on top); -1
    // before the first update or while inactive.
    int GetDepth() const { return m_depth; }

    void SetAllDirty();
    void SetVerticesDirty();
    void SetLayoutDirty();
    void SetMaterialDirty();
    bool IsVerticesDirty() const { return m_verticesDirty; }
    // Cleared by Rebuild.
    bool IsMaterialDirty() const { return m_materialDirty; }

    // Callbacks run each time the graphic is marked dirty, over a copy of the list: one may mark the graphic
    // dirty again (set the text again), which runs them again from inside. Nesting stops at 16 levels with one
    // error line, so two callbacks that keep undoing each other cannot overflow the stack.
    CallbackId RegisterDirtyVerticesCallback(std::function<void()> callback);
    void UnregisterDirtyVerticesCallback(CallbackId id);
    CallbackId RegisterDirtyLayoutCallback(std::function<void()> callback);
    void UnregisterDirtyLayoutCallback(CallbackId id);
    CallbackId RegisterDirtyMaterialCallback(std::function<void()> callback);
    void UnregisterDirtyMaterialCallback(CallbackId id);

    // Refills the mesh when the vertices are dirty.
    void Rebuild();
    // The mesh, rebuilt first when dirty.
    const VertexHelper& GetMesh();
    // How often the mesh was filled, for tests and tools.
    int GetRebuildCount() const { return m_rebuildCount; }

    // The rectangle the mesh fills, in the RectTransform's local space.
    Rect GetPixelAdjustedRect() const;
    // Active, a raycast target, and the screen point lies on its rectangle (eventCamera: the canvas's camera,
    // null for a screen-space overlay).
    virtual bool Raycast(Vector2 screenPoint, const Camera* eventCamera) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override;

protected:
    // Fills the mesh: the default is one quad over the rectangle in the graphic's colour, uv 0..1.
    virtual void OnPopulateMesh(VertexHelper& vh);

private:
    friend class Canvas;
    void MarkDirty(UIEvent<>& callbacks, const char* what);

    Color m_color{1.0f, 1.0f, 1.0f, 1.0f};
    Ref<Material> m_material;
    VertexHelper m_mesh;
    UIEvent<> m_dirtyVertices;
    UIEvent<> m_dirtyLayout;
    UIEvent<> m_dirtyMaterial;
    int m_dirtyNesting = 0;
    int m_depth = -1;
    int m_rebuildCount = 0;
    bool m_verticesDirty = true;
    bool m_materialDirty = true;
};

}  // namespace engine
