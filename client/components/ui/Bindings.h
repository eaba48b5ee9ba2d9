#pragma once
// The UI listeners and widgets: their component types (templates place them) and their Lua face.
//
//   qirn.UIClickListener (Get, Remove, OnPointerClick, static canClick, onClick), qirn.UIDragListener (Get, Remove,
//   OnBeginDrag, OnDrag, OnEndDrag, onDrag, onDragBegin, onDragEnd), qirn.UIEventListener (base engine.EventTrigger:
//   Get, Remove, the nine pointer and drag handlers, onClick ... onDrop), qirn.SpringContent, qirn.UISliderHelper,
//   qirn.SetCanvasBounds, UIBgTextureAdjustor.
//
// Lua functions convert to UIDragListener.VoidDelegate and UIEventListener.VoidDelegate; UIClickListener.onClick and
// SpringContent's onFinished take only nil from Lua (assigning a function is a Lua error). Needs no Lua header.

namespace engine {
class LuaEnv;
}

namespace qirn::ui {

// The component types of this folder, after the engine's UI types. Idempotent.
void RegisterTypes();

// Registers the Lua face above (the engine's UI face first when missing). Idempotent per VM.
void RegisterLua(engine::LuaEnv& env);

}  // namespace qirn::ui
