#pragma once
// The Lua face of the UI toolkit: engine.UIBehaviour, engine.Canvas, engine.CanvasScaler, engine.Graphic,
// engine.MaskableGraphic, engine.Image, engine.RawImage, engine.Text, engine.Selectable, engine.Button,
// engine.Slider, engine.InputField, their enums, the events (engine.UIEvent, engine.UIEventFloat,
// engine.UIEventString), the pointer event record engine.PointerEventData and the event-trigger base
// engine.EventTrigger with its pointer handlers (OnPointerClick(e), OnBeginDrag(e), ...: a script may call them with
// a record it builds):
//
//   button.onClick:AddListener(function() ... end)      -- returns an id
//   button.onClick:RemoveListener(fn)                   -- every listener added with that function
//   slider.onValueChanged:AddListener(function(v) ... end)
//
// A listener holds its Lua function through a reference tagged with the VM's generation: once that VM is closed
// the listener does nothing. An event read from a destroyed widget raises "object destroyed". Needs no Lua header.

namespace engine {
class LuaEnv;
}

namespace engine::ui {

// Registers the types above (the render and scene bindings first when they are missing) and the UI component
// types in the component registry. Idempotent per VM.
void RegisterLua(LuaEnv& env);

}  // namespace engine::ui

namespace engine {

// The engine's installer: everything the engine offers Lua (the base types, scene and runtime, web, bundles and
// assets, render, UI, physics, animation, particles, the tweening library's types), each folder's face registered
// once. Idempotent per VM.
void RegisterEngineLua(LuaEnv& env);

}  // namespace engine
