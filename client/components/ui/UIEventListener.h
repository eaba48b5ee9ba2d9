#pragma once
// Turns nine pointer and drag events of a UI element into calls of script functions, each with (go, x, y): the
// object that carries the listener and the pointer's screen position. It is an event trigger whose nine handlers
// below call only the fields (entries configured on the trigger for those events do not run); scroll, selection,
// move, submit, cancel and initialise-drag stay the trigger's. Lua attaches it with Get(go) and takes it off with
// Remove(go); destruction empties every field. Main thread only.
#include <functional>

#include "engine/ui/EventTrigger.h"

namespace qirn {

class UIEventListener : public engine::EventTrigger {
public:
    using VoidDelegate = std::function<void(engine::SceneObject* go, float x, float y)>;

    // Registers "qirn.UIEventListener" (base engine.EventTrigger); idempotent.
    static void RegisterType();

    // The listener on go, added when it has none. A null object throws std::invalid_argument.
    static UIEventListener* Get(engine::SceneObject* go);
    // Destroys the listener on go at once; nothing when there is none.
    static void Remove(engine::SceneObject* go);

    void OnPointerClick(engine::PointerEventData& eventData) override { Call(onClick, eventData); }
    void OnPointerDown(engine::PointerEventData& eventData) override { Call(onDown, eventData); }
    void OnPointerEnter(engine::PointerEventData& eventData) override { Call(onEnter, eventData); }
    void OnPointerExit(engine::PointerEventData& eventData) override { Call(onExit, eventData); }
    void OnPointerUp(engine::PointerEventData& eventData) override { Call(onUp, eventData); }
    void OnDrag(engine::PointerEventData& eventData) override { Call(onDrag, eventData); }
    void OnBeginDrag(engine::PointerEventData& eventData) override { Call(onDragBegin, eventData); }
    void OnEndDrag(engine::PointerEventData& eventData) override { Call(onDragEnd, eventData); }
    void OnDrop(engine::PointerEventData& eventData) override { Call(onDrop, eventData); }
    void OnDestroy() override;

    VoidDelegate onClick;
    VoidDelegate onDown;
    VoidDelegate onEnter;
    VoidDelegate onExit;
    VoidDelegate onUp;
    VoidDelegate onDrag;
    VoidDelegate onDragBegin;
    VoidDelegate onDragEnd;
    VoidDelegate onDrop;

private:
    void Call(const VoidDelegate& field, const engine::PointerEventData& eventData);
};

}  // namespace qirn
