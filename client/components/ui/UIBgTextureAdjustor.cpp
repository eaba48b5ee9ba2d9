/*
 * Finds the scaler and its canvas once at creation, then sizes the image beside it by comparing
 * the screen's aspect with the sprite's.
 */
#include "client/components/ui/UIBgTextureAdjustor.h"

#include <algorithm>

#include "engine/runtime/Screen.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"

namespace {
// Added to the side that decides the fit; the other side follows from the sprite's aspect.
constexpr float kMargin = 4.0f;
}

void UIBgTextureAdjustor::RegisterType() {
    static const bool registered = [] {
        engine::ComponentRegistry::Register<UIBgTextureAdjustor>("UIBgTextureAdjustor").Inherits<engine::Behaviour>();
        return true;
    }();
    (void)registered;
}

engine::Vector2 UIBgTextureAdjustor::screenSize() {
    return {static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height())};
}

void UIBgTextureAdjustor::OnCreate() {
    m_canvasScaler = engine::SceneObject::FindObjectOfType<engine::CanvasScaler>();
    if (engine::CanvasScaler* scaler = m_canvasScaler.Get()) {
        m_canvas = scaler->GetComponent<engine::Canvas>();
        UpdateImageSize();
    }
}

void UIBgTextureAdjustor::UpdateImageSize() {
    const engine::CanvasScaler* scaler = m_canvasScaler.Get();
    if (!scaler || !m_canvas.Get()) return;
    engine::Image* image = GetComponent<engine::Image>();
    if (!image || !image->HasSprite() || image->GetType() != engine::Image::Type::Simple) return;
    engine::RectTransform* rect = image->GetRectTransform();
    if (!rect) return;

    // Restores the sprite's own size first, so the size read next gives its aspect and not the
    // result of an earlier fit.
    image->SetNativeSize();
    const engine::Vector2 native = rect->GetSizeDelta();
    const engine::Vector2 r = scaler->referenceResolution;
    const engine::Vector2 s = screenSize();
    // Nothing to fit to with an empty screen or sprite.
    if (s.x <= 0.0f || s.y <= 0.0f || native.x <= 0.0f || native.y <= 0.0f) return;
    // The larger ratio makes the scaled screen cover the reference resolution on both axes:
    // reference 1920 by 1080 on a 1000 by 1000 screen gives k 1.92 and an area of 1920 by 1920.
    const float k = std::max(r.x / s.x, r.y / s.y);
    const float width = s.x * k;
    const float height = s.y * k;
    if (height <= 0.0f) return;
    const float aspect = native.x / native.y;
    // A screen wider than the sprite is fitted by width, otherwise by height. For the 1920 by 1920
    // area and a 2:1 sprite, 1 is not above 2, so the size becomes 3848 by 1924.
    if (width / height > aspect)
        rect->SetSizeDelta({width + kMargin, (width + kMargin) / aspect});
    else
        rect->SetSizeDelta({(height + kMargin) * aspect, height + kMargin});
}
