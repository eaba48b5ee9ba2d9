#pragma once
// The engine's base types for Lua: engine.Object, engine.IsNull, engine.Debug, engine.LuaEnv (opaque) and the
// maths value types (engine.Vector2, Vector3, Vector4, Quaternion, Color, Rect).

namespace engine {
class LuaEnv;
}

namespace engine::lua {

void RegisterBaseBindings(LuaEnv& env);

}  // namespace engine::lua
