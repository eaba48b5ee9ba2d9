// One-call UI helpers for the scripts: sorting, grey, raycast targets, corners, centre alignment, world points
// on UI rectangles, child text and image look-ups, sprites from textures.

#include <stdexcept>
#include <vector>

#include "client/core/utility/GameUtility.h"
#include "client/core/utility/GameUtilitySupport.h"
#include "engine/base/Color.h"
#include "engine/base/Vector2.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/RuntimeAssets.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"

namespace velko {

using gameutility::ChildLookUp;
using gameutility::Live;
using engine::Vector2;
using engine::Vector3;

namespace {

template <class T>
T* GetOrAdd(engine::SceneObject& o) {
    T* c = o.GetComponent<T>();
    return c ? c : o.AddComponent<T>();
}

// The world point through mainCam onto the screen, then into rectTr's local space as uiCam sees it.
bool WorldToRect(const engine::Camera& mainCam, const engine::Camera* uiCam, Vector3 world,
                 const engine::RectTransform& rectTr, Vector2& recPos) {
    const Vector3 screen = mainCam.WorldToScreenPoint(world);
    if (engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(rectTr, {screen.x, screen.y}, uiCam, recPos))
        return true;
    recPos = Vector2();
    return false;
}

}  // namespace

void GameUtility::SetUISortingOrder(engine::SceneObject* go, bool isUI, int order) {
    if (!Live(go)) throw std::invalid_argument("SetUISortingOrder: go is null");
    if (isUI) {
        auto* canvas = GetOrAdd<engine::Canvas>(*go);
        GetOrAdd<engine::GraphicRaycaster>(*go);
        canvas->overrideSorting = true;
        canvas->sortingOrder = order;
        return;
    }
    for (engine::Renderer* r : go->GetComponentsInChildren<engine::Renderer>(false)) r->sortingOrder = order;
}

void GameUtility::SetUIGray(engine::SceneObject* go, bool isGray) {
    if (!Live(go)) throw std::invalid_argument("SetUIGray: go is null");
    const engine::Color colour = isGray ? engine::Color(0, 0, 0, 1) : engine::Color(1, 1, 1, 1);
    for (engine::Image* image : go->GetComponentsInChildren<engine::Image>(false))
        if (image->HasSprite()) image->SetColor(colour);
}

void GameUtility::SetRaycastTarget(engine::Graphic* g, bool enabled) {
    if (Live(g)) g->raycastTarget = enabled;
}

bool GameUtility::IsRaycastTargetEnabled(const engine::Graphic* g) { return Live(g) && g->raycastTarget; }

void GameUtility::SetAnchoredPosition(engine::RectTransform* rt, float x, float y, float z) {
    if (Live(rt)) rt->SetAnchoredPosition3D({x, y, z});
}

std::optional<std::vector<Vector3>> GameUtility::GetWorldCorners(const engine::RectTransform* rectTransform) {
    if (!Live(rectTransform)) return std::nullopt;
    std::vector<Vector3> corners(4);
    rectTransform->GetWorldCorners(corners.data());
    return corners;
}

std::vector<Vector3> GameUtility::GetRectTransWorldCorners(const engine::RectTransform* rectTrans) {
    return GetWorldCorners(rectTrans).value_or(std::vector<Vector3>(4));
}

void GameUtility::KeepCenterAlign(engine::Transform* srcTrans, engine::Transform* centerTrans) {
    if (!Live(srcTrans) || !Live(centerTrans)) return;
    auto* src = dynamic_cast<engine::RectTransform*>(srcTrans);
    if (!src) throw std::invalid_argument("KeepCenterAlign: srcTrans is no UI rectangle");
    engine::Transform* root = centerTrans->GetParent();
    if (!root) return;
    engine::Transform* formerParent = src->GetParent();
    const int siblingIndex = src->GetSiblingIndex();
    // Measured under root, as the centre is.
    src->SetParent(root, true);
    const engine::Bounds centre = engine::RectTransformUtility::CalculateRelativeRectTransformBounds(*root, *centerTrans);
    const engine::Bounds own = engine::RectTransformUtility::CalculateRelativeRectTransformBounds(*root, *src);
    src->SetParent(formerParent, true);
    // Going back puts it last among its siblings; its place there decides the drawing order.
    src->SetSiblingIndex(siblingIndex);
    const float dx = centre.center.x - own.center.x;
    const Vector2 anchored = src->GetAnchoredPosition();
    src->SetAnchoredPosition({anchored.x + dx, anchored.y});
}

bool GameUtility::TransformWorld2RectPos(const engine::Camera* mainCam, const engine::Camera* uiCam,
                                         const engine::Transform* tr, const engine::RectTransform* rectTr,
                                         float offSetY, Vector2& recPos) {
    recPos = Vector2();
    if (!Live(tr)) return false;
    const Vector3 p = tr->GetPosition();
    return PosWorld2RectPos(mainCam, uiCam, p.x, p.y, p.z, rectTr, offSetY, recPos);
}

bool GameUtility::PosWorld2RectPos(const engine::Camera* mainCam, const engine::Camera* uiCam, float wX, float wY,
                                   float wZ, const engine::RectTransform* rectTr, float offSetY, Vector2& recPos) {
    recPos = Vector2();
    if (!Live(mainCam) || !Live(uiCam) || !Live(rectTr)) return false;
    return WorldToRect(*mainCam, uiCam, {wX, wY + offSetY, wZ}, *rectTr, recPos);
}

std::vector<engine::Text*> GameUtility::GetChildTexts(engine::Transform* parent, std::span<const std::string> names) {
    return ChildLookUp<engine::Text>(
        parent, names, [](engine::Transform& t) { return t.GetSceneObject()->GetComponent<engine::Text>(); });
}

std::vector<engine::Image*> GameUtility::GetChildImages(engine::Transform* parent,
                                                        std::span<const std::string> names) {
    return ChildLookUp<engine::Image>(
        parent, names, [](engine::Transform& t) { return t.GetSceneObject()->GetComponent<engine::Image>(); });
}

engine::Sprite* GameUtility::CreateSpriteFromTexture(engine::Texture2D* t) {
    if (!Live(t)) return nullptr;
    const engine::Rect whole(0.0f, 0.0f, static_cast<float>(t->GetWidth()), static_cast<float>(t->GetHeight()));
    return engine::RuntimeAssets::Adopt(engine::Sprite::Create(t, whole, {0.5f, 0.5f}, 100.0f));
}

}  // namespace velko
