/*
 * Adds script functions on top of the engine's event trigger. The handlers in the class body
 * choose a field and pass it to Call, which skips an empty one and otherwise supplies the carrier
 * and the pointer position.
 */
#include "client/components/ui/UIEventListener.h"

#include "client/components/ui/ComponentLookup.h"
#include "engine/scene/ComponentRegistry.h"

namespace qirn {

void UIEventListener::RegisterType() {
    static const bool registered = [] {
        engine::ComponentRegistry::Register<UIEventListener>("qirn.UIEventListener").Inherits<engine::EventTrigger>();
        return true;
    }();
    (void)registered;
}

UIEventListener* UIEventListener::Get(engine::SceneObject* go) {
    return GetOrAddComponent<UIEventListener>(go, "UIEventListener.Get");
}

void UIEventListener::Remove(engine::SceneObject* go) {
    if (UIEventListener* listener = FindComponent<UIEventListener>(go, "UIEventListener.Remove"))
        engine::DestroyNow(listener);
}

void UIEventListener::Call(const VoidDelegate& field, const engine::PointerEventData& eventData) {
    if (!field) return;
    // A copy: the function may remove this listener, which empties the field while it runs.
    const VoidDelegate call = field;
    call(GetSceneObject(), eventData.position.x, eventData.position.y);
}

void UIEventListener::OnDestroy() {
    // The override hides the trigger's own teardown, so it has to be called explicitly.
    EventTrigger::OnDestroy();
    // Walks the fields by address. A field added to the class must join this list, or it stays
    // filled after OnDestroy.
    for (VoidDelegate* field :
         {&onClick, &onDown, &onEnter, &onExit, &onUp, &onDrag, &onDragBegin, &onDragEnd, &onDrop})
        *field = nullptr;
}

}  // namespace qirn
