#pragma once
// Turns clicks on a UI element into a call of a script function: onClick(go, x, y), go being the object that
// carries the listener and x, y the pointer's screen position. The static canClick switches every click listener
// off at once (true from start-up; it keeps its value across scene loads).
//
//   qirn::UIClickListener::Get(button)->onClick = ...;   // from Lua: UIClickListener.Get(go)
//   qirn::UIClickListener::Remove(button);             // destroyed at once
//
// Destruction empties onClick, so no script function outlives the component. Main thread only.
#include <functional>

#include "engine/scene/Component.h"
#include "engine/ui/EventHandlers.h"

namespace qirn {

class UIClickListener : public engine::Behaviour, public engine::IPointerClickHandler {
public:
    using VoidDelegate = std::function<void(engine::SceneObject* go, float x, float y)>;

    // Registers "qirn.UIClickListener"; idempotent.
    static void RegisterType();

    // The listener on go, added when it has none. A null object throws std::invalid_argument.
    static UIClickListener* Get(engine::SceneObject* go);
    // Empties onClick and destroys the listener on go at once; nothing when there is none.
    static void Remove(engine::SceneObject* go);

    void OnPointerClick(engine::PointerEventData& eventData) override;
    void OnDestroy() override;

    static inline bool canClick = true;
    VoidDelegate onClick;
};

}  // namespace qirn
