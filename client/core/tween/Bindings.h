#pragma once
// The tween facades' Lua face: velko.TweenCalls, velko.TweenShortcuts (with the UI graphic forms),
// velko.TweenOptions and velko.TweenControls (also as methods of the engine's engine.Tween), and the getter,
// setter and callback delegates Lua functions convert to. Needs no Lua header.
//
//   local t = velko.TweenShortcuts.DOMove(tr, engine.Vector3(1, 0, 0), 0.5)
//   velko.TweenOptions.SetEase(t, 27)        -- or t:SetEase(27):SetLoops(2, 1):OnComplete(fn)
//
// Every tween and sequence reaches Lua as an engine.Tween value (slot, generation, kind): a kept handle of a
// killed or recycled tween does nothing. Lua functions held by tweens do nothing once their VM is closed.

namespace engine {
class LuaEnv;
}

namespace velko {

// Registers the engine types first (engine::RegisterEngineLua). Idempotent per VM.
void RegisterTweenLua(engine::LuaEnv& env);

// velko.FlyCurve and velko.TweenAlpha, the motion components the scene helpers use. Called by RegisterCoreLua.
void RegisterMotionLua(engine::LuaEnv& env);

}  // namespace velko
