#pragma once
// Fits a panel to the screen's safe area: its anchors become the safe area's corners as fractions of the screen,
// with zero offsets. It checks every frame (and once at creation when DoAwake is set) and applies only when the
// safe area differs from the one it applied last (none at first, read as 0, 0, 0, 0). Main thread only.
#include "engine/base/Object.h"
#include "engine/base/Rect.h"
#include "engine/base/Vector2.h"
#include "engine/scene/Component.h"

namespace engine {
class RectTransform;
}

namespace qirn {

class SetCanvasBounds : public engine::Behaviour {
public:
    // Registers "qirn.SetCanvasBounds" (fields "panel", "DoAwake"); idempotent.
    static void RegisterType();

    // The screen's width and height in pixels.
    static engine::Vector2 screenSize();

    // Gives safeArea back unchanged; it changes nothing.
    engine::Rect SetSafeArea(engine::Rect safeArea) const { return safeArea; }

    void OnCreate() override;
    void Update() override;

    engine::Ref<engine::RectTransform> panel;
    bool DoAwake = false;
    engine::Rect lastSafeArea;

private:
    void Adjust();
};

}  // namespace qirn
