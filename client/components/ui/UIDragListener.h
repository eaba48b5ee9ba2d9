#pragma once
// Turns the drag events of a UI element into calls of script functions: onDragBegin, onDrag and onDragEnd, each
// with (go, x, y, eventData): the object that carries the listener, the pointer's screen position at that event
// and the event record itself (press position, movement since the last event). Lua attaches it with Get(go) and
// takes it off with Remove(go); destruction empties the three fields. Main thread only.
#include <functional>

#include "engine/scene/Component.h"
#include "engine/ui/EventHandlers.h"

namespace qirn {

class UIDragListener : public engine::Behaviour,
                       public engine::IBeginDragHandler,
                       public engine::IDragHandler,
                       public engine::IEndDragHandler {
public:
    using VoidDelegate =
        std::function<void(engine::SceneObject* go, float x, float y, engine::PointerEventData& eventData)>;

    // Registers "qirn.UIDragListener"; idempotent.
    static void RegisterType();

    // The listener on go, added when it has none. A null object throws std::invalid_argument.
    static UIDragListener* Get(engine::SceneObject* go);
    // Destroys the listener on go at once; nothing when there is none.
    static void Remove(engine::SceneObject* go);

    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;
    void OnDestroy() override;

    VoidDelegate onDrag;
    VoidDelegate onDragBegin;
    VoidDelegate onDragEnd;

private:
    void Call(const VoidDelegate& field, engine::PointerEventData& eventData);
};

}  // namespace qirn
