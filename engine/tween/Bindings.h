#pragma once
// The Lua face of the tweening library's own types: engine.Tween (a tween or sequence handle: kind, isSequence),
// engine.TweenWait (what the Wait* controls answer: isDone), engine.AnimationCurve and engine.RectOffset. The
// tween facade (client/core) adds its options and controls to engine.Tween as methods. Needs no Lua header.

namespace engine {
class LuaEnv;
}

namespace engine::tween {

// Registers the types above (the base bindings first when they are missing). Idempotent per VM.
void RegisterLua(LuaEnv& env);

}  // namespace engine::tween
