#pragma once
// The UI event system: turns the frame's pointers (engine::Input::Pointers) into pointer events for the objects
// under them. Put one on any object of the scene; the first one enabled is the current one and the only one that
// dispatches, in the input phase (HookOrder::UIEvents), right after the input state is made.
//
//   engine::SceneObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
//   canvasObject->AddComponent<engine::GraphicRaycaster>();    // its raycast-target graphics take pointers
//   cameraObject->AddComponent<engine::PhysicsRaycaster>();    // colliders seen by that camera too
//
// Per pointer and frame: a ray cast over every enabled raycaster picks the topmost hit (overlay canvases by
// sorting order, then by camera depth; graphics over 3D hits of the same camera; then sorting order, drawing
// depth, distance). Each event kind goes to the nearest object from the hit upward that has an enabled component
// taking that kind (see EventHandlers.h); every such component there is called in component order, each one
// re-checked just before its call, so a component destroyed or disabled by an earlier handler is skipped.
//   press: enter (touch only), down, then the click target (down's object, else the nearest click handler) and
//          the drag target (the nearest drag handler, which hears initialize-potential-drag);
//   move:  begin-drag once the pointer is pixelDragThreshold pixels or more from the press (with a drag target),
//          then drag on every move; a begun drag makes the press ineligible for a click;
//   release: up to the press's object, click when the release is over the same click target and still eligible,
//          drop on the object under the pointer and end-drag after a drag; exit (touch: from every entered object).
//   hover (mouse): exit from the objects left and enter to the objects newly under it, as the hovered chain
//          changes. Touches enter at their press and exit at their release.
// A cancelled touch releases without a click or a drop. Moves of a frame are dispatched before its release.
// Main thread only.

#include <map>
#include <memory>
#include <span>
#include <vector>

#include "engine/input/Input.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Raycaster.h"

namespace engine {

class EventSystem final : public Behaviour {
public:
    // Pixels the pointer must move from its press before a drag begins.
    int pixelDragThreshold = 10;

    // The first enabled event system on an active object; null when there is none.
    static EventSystem* GetCurrent();

    // Every enabled raycaster's hits under the event's position, topmost first. A non-finite position hits nothing.
    void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const;
    // Whether the pointer is over an object that a raycaster hit; false for a pointer this system does not follow.
    bool IsPointerOverGameObject(int pointerId = Input::MouseLeft) const;
    // The record of a pointer this system follows, null for any other id.
    const PointerEventData* GetPointerEventData(int pointerId) const;

    // One frame's dispatch of these pointers (the input-phase hook passes Input::Pointers()).
    void Process(std::span<const PointerState> pointers);

    void OnEnable() override;
    void OnDisable() override;

    // Raycasters register while enabled.
    static void AddRaycaster(Component& component, const Raycaster& raycaster);
    static void RemoveRaycaster(const Component& component);

private:
    struct PointerRecord {
        PointerEventData data;
        bool pressed = false;          // a press this system saw, not released yet
        Ref<SceneObject> lastClick;    // for counting multi-clicks
    };
    std::shared_ptr<PointerRecord> RecordOf(int pointerId, bool& created);
    // The object RaycastAll would list first.
    Ref<SceneObject> TopmostHit(Vector2 position) const;
    static void Press(PointerEventData& e, bool touch);
    static void Drag(PointerEventData& e, int threshold);
    static void Release(PointerEventData& e, PointerRecord& record, bool touch, bool canceled);
    static void EnterExit(PointerEventData& e, SceneObject* newEnter);

    std::map<int, std::shared_ptr<PointerRecord>> m_pointers;
};

// Sending one event kind to objects. `handler` names the interface's method (&IPointerClickHandler::OnPointerClick).
namespace ExecuteEvents {

// Whether the object has a component taking the kind that can be called now (enabled, not pending destruction).
template <class I>
bool CanHandle(const SceneObject& object);

// Calls the handler on every such component of the object, in component order; false when none took it.
// Each component is re-checked just before its call; a handler that throws is logged and the next one runs.
template <class I, class D>
bool Execute(SceneObject* target, D& eventData, void (I::*handler)(D&));

// The nearest object from `start` upward that can handle the kind; null when none can.
template <class I>
SceneObject* GetEventHandler(SceneObject* start);

// Execute on GetEventHandler(start); returns the object that took it, or null.
template <class I, class D>
SceneObject* ExecuteHierarchy(SceneObject* start, D& eventData, void (I::*handler)(D&));

}  // namespace ExecuteEvents

}  // namespace engine

#include "engine/runtime/Player.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace engine::ExecuteEvents {

namespace detail {
inline bool Callable(const Component& c) {
    return !c.IsPendingDestroy() && c.IsActiveAndEnabled();
}
}  // namespace detail

template <class I>
bool CanHandle(const SceneObject& object) {
    for (Component* c : object.GetAllComponents()) {
        if (dynamic_cast<I*>(c) && detail::Callable(*c)) return true;
    }
    return false;
}

template <class I, class D>
bool Execute(SceneObject* target, D& eventData, void (I::*handler)(D&)) {
    if (!target || target->IsDestroyed()) return false;
    std::vector<Ref<Component>> takers;
    for (Component* c : target->GetAllComponents()) {
        if (dynamic_cast<I*>(c)) takers.emplace_back(c);
    }
    bool any = false;
    for (const Ref<Component>& ref : takers) {
        Component* c = ref.Get();
        if (!c || !detail::Callable(*c)) continue;
        any = true;
        I* taker = dynamic_cast<I*>(c);
        engine::detail::Guarded([&] { (taker->*handler)(eventData); });
    }
    return any;
}

template <class I>
SceneObject* GetEventHandler(SceneObject* start) {
    for (Transform* t = start ? start->GetTransform() : nullptr; t; t = t->GetParent()) {
        SceneObject* o = t->GetSceneObject();
        if (!o->IsPendingDestroy() && CanHandle<I>(*o)) return o;
    }
    return nullptr;
}

template <class I, class D>
SceneObject* ExecuteHierarchy(SceneObject* start, D& eventData, void (I::*handler)(D&)) {
    SceneObject* target = GetEventHandler<I>(start);
    return target && Execute(target, eventData, handler) ? target : nullptr;
}

}  // namespace engine::ExecuteEvents
