#pragma once
// The base of the UI components: they live on a RectTransform (one replaces a plain transform when the first
// UI component is created) and hear when their rectangle changes.
//
// A type that overrides OnCreate calls UIBehaviour::OnCreate first. Main thread only.

#include "engine/base/Rect.h"
#include "engine/scene/Component.h"
#include "engine/scene/RectTransform.h"

namespace engine {

class UIBehaviour : public Behaviour {
public:
    void OnCreate() override;

    // Enabled on an active object and not pending destruction.
    bool IsActive() const { return IsActiveAndEnabled(); }
    // Null only before OnCreate on an object made with a plain transform.
    RectTransform* GetRectTransform() const;

    // The rectangle (its size or its place around the pivot) differs from what the last canvas update saw. Runs in the
    // canvas update, before the graphics rebuild, for active components under a canvas.
    virtual void OnRectTransformDimensionsChange() {}

private:
    friend class Canvas;
    // Compares the rectangle with the last one seen (at creation, then at each canvas update); true (and
    // remembered) when it changed.
    bool TakeRectChange();

    Rect m_lastRect;
    bool m_hasLastRect = false;
};

}  // namespace engine
