/*
 * Fits a root canvas's rectangle to the screen or its camera's view and runs the per-frame pass
 * over the UI tree below it. OnEnable hooks UpdateCanvas into the render phase and OnDisable
 * unhooks it. Mode and scale changes go through DriveRootRect at once, so the rectangle does not
 * wait for the next frame. Nested canvases have hooks too, but UpdateCanvas and DriveRootRect
 * return early for them.
 */
#include "engine/ui/Canvas.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderPipeline.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {
// Before the cameras draw, so they see this frame's meshes.
constexpr int kCanvasHookOrder = HookOrder::Cameras - 10;

// Written as !(v > 0) so that NaN, which fails every comparison, is rejected along with zero and
// negatives.
void CheckPositive(float v, const char* what) {
    if (!(v > 0.0f) || !std::isfinite(v))
        throw std::invalid_argument(std::string("Canvas.") + what + " must be a positive number, got " +
                                    std::to_string(v));
}
}  // namespace

// Switching to WorldSpace leaves the rectangle as the previous mode set it, since DriveRootRect
// returns at once in that mode.
void Canvas::SetRenderMode(RenderMode mode) {
    m_renderMode = mode;
    DriveRootRect();
}

void Canvas::SetScaleFactor(float scale) {
    CheckPositive(scale, "scaleFactor");
    m_scaleFactor = scale;
    DriveRootRect();
}

void Canvas::SetReferencePixelsPerUnit(float value) {
    CheckPositive(value, "referencePixelsPerUnit");
    m_referencePixelsPerUnit = value;
}

// Disabled canvases above are skipped, so disabling a parent canvas can turn a nested one into a
// root. This canvas's own enabled state is not looked at.
bool Canvas::IsRootCanvas() const {
    for (const Transform* t = GetTransform()->GetParent(); t; t = t->GetParent()) {
        if (const Canvas* c = t->GetSceneObject()->GetComponent<Canvas>(); c && c->IsEnabled()) return false;
    }
    return true;
}

Canvas* Canvas::GetRootCanvas() {
    Canvas* root = this;
    for (const Transform* t = GetTransform()->GetParent(); t; t = t->GetParent()) {
        if (Canvas* c = t->GetSceneObject()->GetComponent<Canvas>(); c && c->IsEnabled()) root = c;
    }
    return root;
}

Vector2 Canvas::GetRenderingSize() const {
    Vector2 size(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
    if (m_renderMode == RenderMode::ScreenSpaceCamera) {
        if (const Camera* cam = worldCamera.Get())
            size = {static_cast<float>(cam->GetPixelWidth()), static_cast<float>(cam->GetPixelHeight())};
    }
    // At least one pixel per side keeps size.y above zero for the division in DriveRootRect, even
    // with a minimised window.
    return Vector2::Max(size, Vector2::one);
}

Camera* Canvas::GetEventCamera() const {
    switch (m_renderMode) {
        case RenderMode::ScreenSpaceOverlay: return nullptr;
        case RenderMode::ScreenSpaceCamera: return worldCamera.Get();
        case RenderMode::WorldSpace: return worldCamera ? worldCamera.Get() : Camera::GetMain();
    }
    return nullptr;
}

void Canvas::DriveRootRect() {
    if (m_renderMode == RenderMode::WorldSpace || !IsRootCanvas()) return;
    RectTransform* rt = GetRectTransform();
    if (!rt) return;
    const Vector2 pixels = GetRenderingSize();
    // Canvas units: 1920 x 1080 pixels at scale factor 2 give a 960 x 540 rectangle.
    const Vector2 size = pixels / m_scaleFactor;
    // Equal anchors make the size independent of any parent rectangle.
    if (rt->GetAnchorMin() != Vector2::zero) rt->SetAnchorMin(Vector2::zero);
    if (rt->GetAnchorMax() != Vector2::zero) rt->SetAnchorMax(Vector2::zero);
    const Vector2 half(0.5f, 0.5f);
    if (rt->GetPivot() != half) rt->SetPivot(half);
    if (rt->GetSizeDelta() != size) rt->SetSizeDelta(size);

    // Overlay placement, also used in camera mode without a camera. With the centred pivot, the
    // 960-unit width above, scaled by 2 around x = 960, covers pixels 0 to 1920.
    Vector3 position(pixels.x * 0.5f, pixels.y * 0.5f, 0.0f);
    Quaternion rotation = Quaternion::identity;
    float worldPerUnit = m_scaleFactor;
    if (const Camera* cam = m_renderMode == RenderMode::ScreenSpaceCamera ? worldCamera.Get() : nullptr) {
        const Transform* ct = cam->GetTransform();
        position = ct->GetPosition() + ct->GetForward() * planeDistance;
        rotation = ct->GetRotation();
        // Height of the camera's view at planeDistance. An orthographic size of 5 gives 10 world
        // units, so a canvas 540 units high gets a scale of 10 / 540, about 0.0185.
        const float viewHeight = cam->orthographic
                                     ? 2.0f * cam->orthographicSize
                                     : 2.0f * planeDistance * std::tan(cam->fieldOfView * 0.5f * Mathf::Deg2Rad);
        worldPerUnit = viewHeight / size.y;
    }
    if (rt->GetPosition() != position) rt->SetPosition(position);
    if (rt->GetRotation() != rotation) rt->SetRotation(rotation);
    Vector3 scale(worldPerUnit, worldPerUnit, worldPerUnit);
    // The local scale is divided by the parent's, so the world scale comes out as worldPerUnit:
    // under a parent scaled by 2, a wanted 1 becomes 0.5.
    if (const Transform* parent = rt->GetParent()) {
        const Vector3 p = parent->GetLossyScale();
        if (p.x == 0.0f || p.y == 0.0f || p.z == 0.0f) return;  // a collapsed parent: nothing sensible to set
        scale = {worldPerUnit / p.x, worldPerUnit / p.y, worldPerUnit / p.z};
    }
    if (rt->GetLocalScale() != scale) rt->SetLocalScale(scale);
}

// The order matters: the root rectangle is driven first so its new size is in place for the
// dimension callbacks, and these run before the rebuilds, so vertices they dirty are rebuilt in
// the same frame.
void Canvas::UpdateCanvas() {
    if (!IsActive() || !IsRootCanvas()) return;
    DriveRootRect();
    // Callbacks may reshape the tree, so work over handles taken first and re-check each before use.
    std::vector<Ref<UIBehaviour>> tree;
    for (Component* c : GetSceneObject()->GetComponentsInChildren(TypeOfComponent<UIBehaviour>()))
        tree.emplace_back(static_cast<UIBehaviour*>(c));
    for (const auto& ref : tree) {
        UIBehaviour* b = ref.Get();
        // IsActive is tested first, so TakeRectChange is not called on an inactive component.
        if (b && b->IsActive() && b->TakeRectChange()) detail::Guarded([b] { b->OnRectTransformDimensionsChange(); });
    }
    // Depths run without gaps over the active graphics: of three with the middle one inactive, the
    // others get 0 and 1, and the inactive one keeps its old number.
    int depth = 0;
    m_drawOrder.clear();
    for (const auto& ref : tree) {
        auto* g = dynamic_cast<Graphic*>(ref.Get());
        if (!g || !g->IsActive()) continue;
        g->m_depth = depth++;
        m_drawOrder.emplace_back(g);
        detail::Guarded([g] { g->Rebuild(); });
    }
}

void Canvas::ForceUpdateCanvases() {
    for (Canvas* c : SceneObject::FindObjectsOfType<Canvas>()) {
        const Ref<Canvas> alive(c);
        if (alive) c->UpdateCanvas();
    }
}

void Canvas::OnEnable() {
    DriveRootRect();
    RenderPipeline::AttachTo(Player::Current());
    // Zero means no hook is held, which keeps a repeated enable from adding a second one. The
    // lambda holds a Ref instead of this, so it does nothing once the canvas is gone.
    if (m_hook == 0) {
        const Ref<Canvas> self(this);
        m_hook = Player::Current().AddHook(
            Phase::Render,
            [self] {
                if (Canvas* c = self.Get()) c->UpdateCanvas();
            },
            kCanvasHookOrder);
    }
}

void Canvas::OnDisable() {
    if (m_hook != 0) {
        // The player may already be gone at shutdown, hence TryCurrent. The id is cleared either
        // way, so a later OnEnable can hook again.
        if (Player* p = Player::TryCurrent()) p->RemoveHook(m_hook);
        m_hook = 0;
    }
}

}  // namespace engine
