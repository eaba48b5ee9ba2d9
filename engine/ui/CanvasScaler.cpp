/*
 * Works out a scale factor and a pixels-per-unit value for the root canvas on the same object and
 * pushes them into it. Handle does this on enable and again on each Update, so a resized screen is
 * followed. The result does not feed back on itself, since the canvas's rendering size is in
 * pixels and independent of its scale factor.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

#include "engine/base/Mathf.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {
bool Usable(float v) {
    return v > 0.0f && std::isfinite(v);
}

float UnitsPerInch(CanvasScaler::Unit unit) {
    switch (unit) {
        case CanvasScaler::Unit::Centimeters: return 2.54f;
        case CanvasScaler::Unit::Millimeters: return 25.4f;
        case CanvasScaler::Unit::Inches: return 1.0f;
        case CanvasScaler::Unit::Points: return 72.0f;
        case CanvasScaler::Unit::Picas: return 6.0f;
    }
    return 1.0f;
}
}  // namespace

// Returns 0 when a side is unusable, which Handle takes as "leave the canvas alone".
float CanvasScaler::ScaleWithScreenSize(Vector2 screenSize, Vector2 reference, ScreenMatchMode mode, float match) {
    if (!Usable(reference.x) || !Usable(reference.y) || !Usable(screenSize.x) || !Usable(screenSize.y)) return 0.0f;
    const float kx = screenSize.x / reference.x;
    const float ky = screenSize.y / reference.y;
    switch (mode) {
        case ScreenMatchMode::MatchWidthOrHeight: {
            // Blend in log space, so that halving one side and doubling the other cancel out at 0.5.
            const float logWeighted = Mathf::Lerp(std::log2(kx), std::log2(ky), Mathf::Clamp01(match));
            // With ratios 2 and 0.5 and match 0.5, the logs 1 and -1 blend to 0, giving scale 1; a
            // plain average would give 1.25.
            return std::exp2(logWeighted);
        }
        // For a 1920 x 1080 screen and an 800 x 600 reference the ratios are 2.4 and 1.8. Expand
        // takes 1.8, so the canvas is about 1067 x 600 and never smaller than the reference;
        // Shrink takes 2.4, giving 800 x 450.
        case ScreenMatchMode::Expand: return Mathf::Min(kx, ky);
        case ScreenMatchMode::Shrink: return Mathf::Max(kx, ky);
    }
    return 0.0f;
}

void CanvasScaler::Handle() {
    Canvas* canvas = GetComponent<Canvas>();
    if (!canvas || !canvas->IsRootCanvas()) return;
    float scale = 0.0f;
    float ppu = referencePixelsPerUnit;
    if (canvas->GetRenderMode() == RenderMode::WorldSpace) {
        scale = dynamicPixelsPerUnit;
    } else {
        switch (uiScaleMode) {
            case ScaleMode::ConstantPixelSize: scale = scaleFactor; break;
            case ScaleMode::ScaleWithScreenSize:
                scale = ScaleWithScreenSize(canvas->GetRenderingSize(), referenceResolution, screenMatchMode,
                                            matchWidthOrHeight);
                break;
            case ScaleMode::ConstantPhysicalSize: {
                const float perInch = UnitsPerInch(physicalUnit);
                // Pixels per physical unit: 96 DPI in points gives 96 / 72, about 1.33.
                scale = fallbackScreenDPI / perInch;
                ppu = Usable(defaultSpriteDPI) ? referencePixelsPerUnit * perInch / defaultSpriteDPI : 0.0f;
                break;
            }
        }
    }
    // Canvas's setters throw on such values, so an unusable scale leaves the canvas untouched, and
    // an unusable ppu skips only its own setter.
    if (!Usable(scale)) return;
    if (canvas->GetScaleFactor() != scale) canvas->SetScaleFactor(scale);
    if (Usable(ppu)) canvas->SetReferencePixelsPerUnit(ppu);
}

void CanvasScaler::OnEnable() {
    Handle();
}

void CanvasScaler::Update() {
    Handle();
}

// Goes back to Canvas's initial values, not to whatever was set before the scaler was enabled.
void CanvasScaler::OnDisable() {
    if (Canvas* canvas = GetComponent<Canvas>(); canvas && canvas->IsRootCanvas()) {
        canvas->SetScaleFactor(1.0f);
        canvas->SetReferencePixelsPerUnit(100.0f);
    }
}

}  // namespace engine
