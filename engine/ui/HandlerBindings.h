#pragma once
// For Bindings.cpp files: gives a bound component type the Lua methods of the event kinds it takes, under the
// fixed handler names (OnPointerClick, OnDrag, ...), so a script can call them with an event it builds:
//
//   engine::ui::BindEventHandlers<MyListener>(env);   // after Class<MyListener, ...>(env, "game.MyListener")
//   -- Lua: local e = engine.PointerEventData() e.position = engine.Vector2(10, 20) listener:OnPointerClick(e)
//
// The handler gets the script's event itself, so what it changes (used, positions) the script sees.

#include <type_traits>

#include "engine/lua/Class.h"
#include "engine/ui/EventHandlers.h"

namespace engine::ui {

template <class T>
void BindEventHandlers(LuaEnv& env) {
    lua::Class<T> c(env);
    using P = PointerEventData;
    using B = BaseEventData;
    if constexpr (std::is_base_of_v<IPointerEnterHandler, T>)
        c.Method("OnPointerEnter", [](T& t, P& e) { t.OnPointerEnter(e); });
    if constexpr (std::is_base_of_v<IPointerExitHandler, T>)
        c.Method("OnPointerExit", [](T& t, P& e) { t.OnPointerExit(e); });
    if constexpr (std::is_base_of_v<IPointerDownHandler, T>)
        c.Method("OnPointerDown", [](T& t, P& e) { t.OnPointerDown(e); });
    if constexpr (std::is_base_of_v<IPointerUpHandler, T>)
        c.Method("OnPointerUp", [](T& t, P& e) { t.OnPointerUp(e); });
    if constexpr (std::is_base_of_v<IPointerClickHandler, T>)
        c.Method("OnPointerClick", [](T& t, P& e) { t.OnPointerClick(e); });
    if constexpr (std::is_base_of_v<IInitializePotentialDragHandler, T>)
        c.Method("OnInitializePotentialDrag", [](T& t, P& e) { t.OnInitializePotentialDrag(e); });
    if constexpr (std::is_base_of_v<IBeginDragHandler, T>)
        c.Method("OnBeginDrag", [](T& t, P& e) { t.OnBeginDrag(e); });
    if constexpr (std::is_base_of_v<IDragHandler, T>) c.Method("OnDrag", [](T& t, P& e) { t.OnDrag(e); });
    if constexpr (std::is_base_of_v<IEndDragHandler, T>) c.Method("OnEndDrag", [](T& t, P& e) { t.OnEndDrag(e); });
    if constexpr (std::is_base_of_v<IDropHandler, T>) c.Method("OnDrop", [](T& t, P& e) { t.OnDrop(e); });
    if constexpr (std::is_base_of_v<IScrollHandler, T>) c.Method("OnScroll", [](T& t, P& e) { t.OnScroll(e); });
    if constexpr (std::is_base_of_v<IUpdateSelectedHandler, T>)
        c.Method("OnUpdateSelected", [](T& t, B& e) { t.OnUpdateSelected(e); });
    if constexpr (std::is_base_of_v<ISelectHandler, T>) c.Method("OnSelect", [](T& t, B& e) { t.OnSelect(e); });
    if constexpr (std::is_base_of_v<IDeselectHandler, T>) c.Method("OnDeselect", [](T& t, B& e) { t.OnDeselect(e); });
    if constexpr (std::is_base_of_v<IMoveHandler, T>) c.Method("OnMove", [](T& t, B& e) { t.OnMove(e); });
    if constexpr (std::is_base_of_v<ISubmitHandler, T>) c.Method("OnSubmit", [](T& t, B& e) { t.OnSubmit(e); });
    if constexpr (std::is_base_of_v<ICancelHandler, T>) c.Method("OnCancel", [](T& t, B& e) { t.OnCancel(e); });
}

}  // namespace engine::ui
