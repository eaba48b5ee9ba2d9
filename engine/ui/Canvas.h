#pragma once
// A canvas: the root of a UI tree. A root canvas in a screen-space mode drives its own RectTransform so that it
// spans the screen (or its camera's view) at `scaleFactor` pixels per canvas unit; an overlay canvas maps one
// canvas unit to scaleFactor screen pixels with world x, y equal to screen pixels.
//
// Once per frame, in the render phase before the cameras, each enabled root canvas updates its tree: it drives
// its rectangle, tells the UI components below it whose rectangles changed (OnRectTransformDimensionsChange),
// then counts the drawing order of the active graphics and rebuilds those whose vertices are dirty.
// ForceUpdateCanvases does the same at once. Nested canvases are updated by their root. Main thread only.

#include <vector>

#include "engine/base/Object.h"
#include "engine/base/Vector2.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class Camera;
class Graphic;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas final : public UIBehaviour {
public:
    int sortingOrder = 0;
    bool overrideSorting = false;
    bool pixelPerfect = false;
    // ScreenSpaceCamera: distance from the camera, in world units, of the plane the canvas spans.
    float planeDistance = 100.0f;
    // ScreenSpaceCamera: the camera it faces (none: drawn as an overlay); WorldSpace: the camera for events.
    Ref<Camera> worldCamera;

    RenderMode GetRenderMode() const { return m_renderMode; }
    void SetRenderMode(RenderMode mode);
    // Screen pixels per canvas unit; positive and finite, else std::invalid_argument.
    float GetScaleFactor() const { return m_scaleFactor; }
    void SetScaleFactor(float scale);
    float GetReferencePixelsPerUnit() const { return m_referencePixelsPerUnit; }
    // Positive and finite, else std::invalid_argument.
    void SetReferencePixelsPerUnit(float value);

    // No enabled canvas above it.
    bool IsRootCanvas() const;
    // The topmost enabled canvas from this one up (itself when it is a root).
    Canvas* GetRootCanvas();
    // Pixels of what it draws into: its camera's pixel rectangle in ScreenSpaceCamera mode with a camera, else
    // the screen; at least 1 x 1.
    Vector2 GetRenderingSize() const;
    // The camera that turns screen points into rays for this canvas: none for an overlay (and for a camera-mode
    // canvas without a camera); the world camera, else the main camera, in world space.
    Camera* GetEventCamera() const;

    // The per-frame update of this canvas's tree (nothing unless it is an active root).
    void UpdateCanvas();
    // The graphics of its tree its last update counted, in drawing order (empty but for root canvases); handles,
    // as they may have gone since.
    const std::vector<Ref<Graphic>>& GetDrawOrder() const { return m_drawOrder; }
    // Updates every active root canvas now.
    static void ForceUpdateCanvases();

    void OnEnable() override;
    void OnDisable() override;

private:
    void DriveRootRect();

    RenderMode m_renderMode = RenderMode::ScreenSpaceOverlay;
    float m_scaleFactor = 1.0f;
    float m_referencePixelsPerUnit = 100.0f;
    int m_hook = 0;
    std::vector<Ref<Graphic>> m_drawOrder;
};

}  // namespace engine
