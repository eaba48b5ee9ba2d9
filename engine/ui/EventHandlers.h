#pragma once
// What the UI event system hands to components: the event records and one handler interface per event kind.
// A component takes an event kind by deriving from its interface; the event system finds the target object
// (the nearest object from the hit upward with a component taking that kind) and calls every such component
// there, in component order. Each interface has one fixed handler name, and the Lua faces use the same names,
// so a script can call a handler with a pointer event it builds.
//
//   class Pressable : public engine::Component, public engine::IPointerClickHandler {
//       void OnPointerClick(engine::PointerEventData& e) override { Use(e.position); }
//   };
//
// Main thread only.

#include <cstdint>
#include <vector>

#include "engine/base/Object.h"
#include "engine/base/Vector2.h"

namespace engine {

class SceneObject;

// The base of every event record; `used` stops nothing by itself, handlers may read it.
struct BaseEventData {
    virtual ~BaseEventData() = default;
    bool used = false;
};

struct PointerEventData : BaseEventData {
    enum class InputButton { Left = 0, Right = 1, Middle = 2 };

    int pointerId = -1;  // 0 and above a finger, -1/-2/-3 the mouse's buttons
    Vector2 position;       // screen pixels, origin bottom-left
    Vector2 delta;          // since the last event of this pointer
    Vector2 pressPosition;  // where the press began
    InputButton button = InputButton::Left;
    float clickTime = 0.0f;  // unscaled time of the last click
    int clickCount = 0;
    bool eligibleForClick = false;  // released here, it clicks
    bool dragging = false;
    bool useDragThreshold = true;

    Ref<SceneObject> pointerEnter;           // the object the pointer is over
    Ref<SceneObject> pointerPress;           // the object that took the press (its down handler), or the click target
    Ref<SceneObject> rawPointerPress;        // the object hit at the press, whether it took it or not
    Ref<SceneObject> pointerDrag;            // the object that takes the drag events
    Ref<SceneObject> pointerCurrentRaycast;  // the object under the pointer now
    Ref<SceneObject> pointerPressRaycast;    // the object under the pointer at the press
    std::vector<Ref<SceneObject>> hovered;   // the objects entered and not exited yet, the deepest first

    bool IsPointerMoving() const { return delta.x != 0.0f || delta.y != 0.0f; }
};

// The fixed handler names, one per event kind.
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
class IDropHandler {
public:
    virtual ~IDropHandler() = default;
    virtual void OnDrop(PointerEventData& eventData) = 0;
};
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& eventData) = 0;
};
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect(BaseEventData& eventData) = 0;
};
class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect(BaseEventData& eventData) = 0;
};
class IUpdateSelectedHandler {
public:
    virtual ~IUpdateSelectedHandler() = default;
    virtual void OnUpdateSelected(BaseEventData& eventData) = 0;
};
class IMoveHandler {
public:
    virtual ~IMoveHandler() = default;
    virtual void OnMove(BaseEventData& eventData) = 0;
};
class ISubmitHandler {
public:
    virtual ~ISubmitHandler() = default;
    virtual void OnSubmit(BaseEventData& eventData) = 0;
};
class ICancelHandler {
public:
    virtual ~ICancelHandler() = default;
    virtual void OnCancel(BaseEventData& eventData) = 0;
};

}  // namespace engine
