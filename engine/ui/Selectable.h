#pragma once
// The base of the widgets a player works (button, slider, input field): whether it takes input, and the
// graphic that shows its state. The pointer events that drive it come from the event system. Main thread only.

#include "engine/base/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class Selectable : public UIBehaviour {
public:
    bool GetInteractable() const { return m_interactable; }
    void SetInteractable(bool interactable) { m_interactable = interactable; }
    // Interactable, enabled and on an active object.
    bool IsInteractable() const { return m_interactable && IsActive(); }

    Graphic* GetTargetGraphic() const { return m_targetGraphic.Get(); }
    void SetTargetGraphic(Graphic* graphic) { m_targetGraphic = Ref<Graphic>(graphic); }

private:
    bool m_interactable = true;
    Ref<Graphic> m_targetGraphic;
};

}  // namespace engine
