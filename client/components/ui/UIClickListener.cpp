/*
 * Ties a click on an object to a single script function. Get and Remove both work through the
 * shared component lookup, handing it their own name as text. A click has to pass two gates, the
 * shared switch and a filled field, before the function is called.
 */
#include "client/components/ui/UIClickListener.h"

#include "client/components/ui/ComponentLookup.h"
#include "engine/scene/ComponentRegistry.h"

namespace qirn {

void UIClickListener::RegisterType() {
    // A local static is initialised once, so the lambda registers the type on the first call and
    // later calls skip it.
    static const bool registered = [] {
        engine::ComponentRegistry::Register<UIClickListener>("qirn.UIClickListener").Inherits<engine::Behaviour>();
        return true;
    }();
    (void)registered;
}

UIClickListener* UIClickListener::Get(engine::SceneObject* go) {
    return GetOrAddComponent<UIClickListener>(go, "UIClickListener.Get");
}

void UIClickListener::Remove(engine::SceneObject* go) {
    UIClickListener* listener = FindComponent<UIClickListener>(go, "UIClickListener.Remove");
    if (!listener) return;
    // Emptied ahead of the destruction, so the function is already gone when teardown starts.
    listener->onClick = nullptr;
    engine::DestroyNow(listener);
}

void UIClickListener::OnPointerClick(engine::PointerEventData& eventData) {
    if (!canClick || !onClick) return;
    // A copy: the function may remove this listener, which empties the field while it runs.
    const VoidDelegate call = onClick;
    call(GetSceneObject(), eventData.position.x, eventData.position.y);
}

void UIClickListener::OnDestroy() { onClick = nullptr; }

}  // namespace qirn
