/*
 * Keeps a graphic's mesh in step with its state without refilling it on every change. Setters and
 * layout changes end in MarkDirty, which runs the registered callbacks at once, while vertex and
 * material changes also set a flag first. Rebuild later consumes those flags and refills the mesh
 * only if the vertex flag is set. Layout has no flag, so a layout change is seen only by its
 * callbacks.
 */
#include "engine/ui/Graphic.h"

#include "engine/base/Debug.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

namespace {
// One limit for the vertices, layout and material callbacks together, because all three kinds
// share m_dirtyNesting.
constexpr int kMaxDirtyNesting = 16;
}

void Graphic::SetColor(Color color) {
    if (m_color == color) return;
    m_color = color;
    SetVerticesDirty();
}

void Graphic::SetMaterial(Material* material) {
    if (m_material.Get() == material) return;
    m_material = Ref<Material>(material);
    SetMaterialDirty();
}

Canvas* Graphic::GetCanvas() const {
    for (const Transform* t = GetTransform(); t; t = t->GetParent()) {
        // A disabled canvas is passed over and the search goes on to its parents.
        if (Canvas* c = t->GetSceneObject()->GetComponent<Canvas>(); c && c->IsEnabled()) return c;
    }
    return nullptr;
}

void Graphic::SetAllDirty() {
    SetLayoutDirty();
    SetVerticesDirty();
    SetMaterialDirty();
}

void Graphic::SetVerticesDirty() {
    // Set before the callbacks run, so one that calls GetMesh gets a mesh with the new state.
    m_verticesDirty = true;
    MarkDirty(m_dirtyVertices, "vertices");
}

void Graphic::SetLayoutDirty() {
    MarkDirty(m_dirtyLayout, "layout");
}

void Graphic::SetMaterialDirty() {
    m_materialDirty = true;
    MarkDirty(m_dirtyMaterial, "material");
}

void Graphic::MarkDirty(UIEvent<>& callbacks, const char* what) {
    if (callbacks.GetListenerCount() == 0) return;
    if (m_dirtyNesting >= kMaxDirtyNesting) {
        Debug::LogError(std::string("Graphic '") + GetName() + "': " + what + " marked dirty " +
                        std::to_string(kMaxDirtyNesting) + " levels deep from its own dirty callbacks; stopped");
        return;
    }
    // Watches for a callback destroying this graphic: the decrement below would then write to a
    // dead object, so it is skipped.
    const Ref<Graphic> self(this);
    ++m_dirtyNesting;
    callbacks.Invoke();
    if (!self) return;  // a callback destroyed it
    --m_dirtyNesting;
}

Graphic::CallbackId Graphic::RegisterDirtyVerticesCallback(std::function<void()> callback) {
    return m_dirtyVertices.AddListener(std::move(callback));
}
void Graphic::UnregisterDirtyVerticesCallback(CallbackId id) {
    m_dirtyVertices.RemoveListener(id);
}
Graphic::CallbackId Graphic::RegisterDirtyLayoutCallback(std::function<void()> callback) {
    return m_dirtyLayout.AddListener(std::move(callback));
}
void Graphic::UnregisterDirtyLayoutCallback(CallbackId id) {
    m_dirtyLayout.RemoveListener(id);
}
Graphic::CallbackId Graphic::RegisterDirtyMaterialCallback(std::function<void()> callback) {
    return m_dirtyMaterial.AddListener(std::move(callback));
}
void Graphic::UnregisterDirtyMaterialCallback(CallbackId id) {
    m_dirtyMaterial.RemoveListener(id);
}

void Graphic::Rebuild() {
    m_materialDirty = false;
    if (!m_verticesDirty) return;
    // Cleared first: a populate step that marks the graphic dirty again asks for one more rebuild.
    m_verticesDirty = false;
    // Filled apart from m_mesh, so a GetMesh call from inside OnPopulateMesh returns the previous
    // mesh instead of recursing, as long as nothing was marked dirty again.
    VertexHelper vh;
    OnPopulateMesh(vh);
    m_mesh = std::move(vh);
    ++m_rebuildCount;
}

const VertexHelper& Graphic::GetMesh() {
    Rebuild();
    return m_mesh;
}

Rect Graphic::GetPixelAdjustedRect() const {
    const RectTransform* rt = GetRectTransform();
    return rt ? rt->GetRect() : Rect{};
}

bool Graphic::Raycast(Vector2 screenPoint, const Camera* eventCamera) const {
    if (!IsActive() || !raycastTarget) return false;
    const RectTransform* rt = GetRectTransform();
    return rt && RectTransformUtility::RectangleContainsScreenPoint(*rt, screenPoint, eventCamera);
}

void Graphic::OnEnable() {
    SetAllDirty();
}

void Graphic::OnDisable() {
    // Hit scans skip negative depths, so a graphic enabled again takes no pointer until it has
    // been given a new depth.
    m_depth = -1;
}

void Graphic::OnRectTransformDimensionsChange() {
    SetLayoutDirty();
    SetVerticesDirty();
}

void Graphic::OnPopulateMesh(VertexHelper& vh) {
    vh.Clear();
    const Rect r = GetPixelAdjustedRect();
    // Corners go round the rectangle from its minimum: for x -50..50 and y -20..20 they are
    // (-50,-20), (-50,20), (50,20), (50,-20).
    vh.AddUIVertexQuad({UIVertex::At({r.xMin(), r.yMin()}, m_color, {0.0f, 0.0f}),
                        UIVertex::At({r.xMin(), r.yMax()}, m_color, {0.0f, 1.0f}),
                        UIVertex::At({r.xMax(), r.yMax()}, m_color, {1.0f, 1.0f}),
                        UIVertex::At({r.xMax(), r.yMin()}, m_color, {1.0f, 0.0f})});
}

}  // namespace engine
