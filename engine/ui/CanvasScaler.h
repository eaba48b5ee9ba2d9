#pragma once
// Sets the scale factor of the root canvas on its object: a constant factor, one that follows the screen size
// against a reference resolution, or one from a physical unit. It runs when enabled and every frame; disabling
// it puts the canvas back to 1. UI helpers that size things to the screen use the first scaler in the scene
// (SceneObject::FindObjectOfType<CanvasScaler>()). Main thread only.

#include "engine/base/Vector2.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class Canvas;

class CanvasScaler final : public UIBehaviour {
public:
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };
    enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };
    enum class Unit { Centimeters = 0, Millimeters = 1, Inches = 2, Points = 3, Picas = 4 };

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    // ConstantPixelSize.
    float scaleFactor = 1.0f;
    // ScaleWithScreenSize: the resolution the layout was made for, and how width and height weigh
    // (matchWidthOrHeight 0: width only, 1: height only, clamped to 0..1).
    Vector2 referenceResolution{800.0f, 600.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.0f;
    // ConstantPhysicalSize; the headless screen has no DPI, so the fallback serves.
    Unit physicalUnit = Unit::Points;
    float fallbackScreenDPI = 96.0f;
    float defaultSpriteDPI = 96.0f;
    float referencePixelsPerUnit = 100.0f;
    // WorldSpace canvases.
    float dynamicPixelsPerUnit = 1.0f;

    // Applies the factor to the canvas now (nothing without a root canvas on this object). A value that is not
    // positive - a zero reference resolution, a zero factor - leaves the canvas as it is.
    void Handle();

    // The ScaleWithScreenSize factor; 0 when a reference side is not positive.
    static float ScaleWithScreenSize(Vector2 screenSize, Vector2 referenceResolution, ScreenMatchMode mode,
                                     float matchWidthOrHeight);

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
};

}  // namespace engine
