/*
 * Passes the three drag events of an object on to script functions. Each handler only picks its
 * field and hands it to Call, which does the work for all three: it skips an empty field and adds
 * the carrier and the pointer position. The fields are independent, so a script may fill just one
 * of them.
 */
#include "client/components/ui/UIDragListener.h"

#include "client/components/ui/ComponentLookup.h"
#include "engine/scene/ComponentRegistry.h"

namespace qirn {

void UIDragListener::RegisterType() {
    static const bool registered = [] {
        engine::ComponentRegistry::Register<UIDragListener>("qirn.UIDragListener").Inherits<engine::Behaviour>();
        return true;
    }();
    (void)registered;
}

UIDragListener* UIDragListener::Get(engine::SceneObject* go) {
    return GetOrAddComponent<UIDragListener>(go, "UIDragListener.Get");
}

void UIDragListener::Remove(engine::SceneObject* go) {
    if (UIDragListener* listener = FindComponent<UIDragListener>(go, "UIDragListener.Remove"))
        engine::DestroyNow(listener);
}

void UIDragListener::Call(const VoidDelegate& field, engine::PointerEventData& eventData) {
    if (!field) return;
    // A copy: the function may remove this listener, which empties the field while it runs.
    const VoidDelegate call = field;
    // The event record goes through by reference, so the function works on the same record the
    // handler received, not on a snapshot of it.
    call(GetSceneObject(), eventData.position.x, eventData.position.y, eventData);
}

void UIDragListener::OnBeginDrag(engine::PointerEventData& eventData) { Call(onDragBegin, eventData); }
void UIDragListener::OnDrag(engine::PointerEventData& eventData) { Call(onDrag, eventData); }
void UIDragListener::OnEndDrag(engine::PointerEventData& eventData) { Call(onDragEnd, eventData); }

// Remove leaves the emptying of the fields to this method.
void UIDragListener::OnDestroy() {
    onDrag = nullptr;
    onDragBegin = nullptr;
    onDragEnd = nullptr;
}

}  // namespace qirn
