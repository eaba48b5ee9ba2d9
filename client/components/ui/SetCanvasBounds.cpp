/*
 * Polls the safe area each frame and turns it into panel anchors, remembering the last applied
 * area to skip needless layout changes.
 */
#include "client/components/ui/SetCanvasBounds.h"

#include "engine/runtime/Screen.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/RectTransform.h"

namespace qirn {

void SetCanvasBounds::RegisterType() {
    static const bool registered = [] {
        engine::ComponentRegistry::Register<SetCanvasBounds>("qirn.SetCanvasBounds")
            .Inherits<engine::Behaviour>()
            .Field("panel", &SetCanvasBounds::panel)
            .Field("DoAwake", &SetCanvasBounds::DoAwake);
        return true;
    }();
    (void)registered;
}

engine::Vector2 SetCanvasBounds::screenSize() {
    return {static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height())};
}

void SetCanvasBounds::OnCreate() {
    if (DoAwake) Adjust();
}

void SetCanvasBounds::Update() { Adjust(); }

void SetCanvasBounds::Adjust() {
    engine::RectTransform* rect = panel.Get();
    if (!rect) return;
    const engine::Rect area = engine::Screen::SafeArea();
    if (area == lastSafeArea) return;
    const engine::Vector2 screen = screenSize();
    // Prevents dividing by zero. lastSafeArea is still unchanged here, so the next frame tries
    // again.
    if (screen.x <= 0.0f || screen.y <= 0.0f) return;

    rect->SetAnchoredPosition({0.0f, 0.0f});
    rect->SetSizeDelta({0.0f, 0.0f});
    // On a 1000 by 2000 screen, a safe area at y 100 with height 1800 and full width gives anchors
    // (0, 0.05) and (1, 0.95).
    rect->SetAnchorMin({area.x / screen.x, area.y / screen.y});
    rect->SetAnchorMax({(area.x + area.width) / screen.x, (area.y + area.height) / screen.y});
    lastSafeArea = area;
}

}  // namespace qirn
