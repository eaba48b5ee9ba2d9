#pragma once
// The Lua face of input: engine.Input (touchCount, touchSupported, mousePosition, GetTouch, GetMouseButton,
// GetMouseButtonDown, GetMouseButtonUp), the engine.Touch value and engine.TouchPhase:
//
//   if engine.Input.touchCount == 1 and engine.Input.GetTouch(0).phase == engine.TouchPhase.Ended then ... end
//   if engine.Input.GetMouseButtonUp(0) then local p = engine.Input.mousePosition end
//
// Nothing here injects input: that is for tests and the player's input file. Needs no Lua header.

namespace engine {
class LuaEnv;
}

namespace engine::input {

// Registers the types above. Idempotent per VM.
void RegisterLua(LuaEnv& env);

}  // namespace engine::input
