#pragma once
// The Lua face of physics: engine.Collider, engine.BoxCollider, engine.SphereCollider, engine.Rigidbody,
// engine.Physics (gravity, queriesHitTriggers, Raycast, RaycastAll, OverlapSphere), the engine.RaycastHit value,
// engine.LayerMask (NameToLayer, LayerToName, GetMask) and engine.ForceMode:
//
//   local ok, hit = engine.Physics.Raycast(origin, engine.Vector3(0, -1, 0), 100, engine.LayerMask.GetMask("Ground"))
//   if ok then print(hit.point, hit.distance, hit.collider, hit.sceneObject) end
//
// Needs no Lua header.

namespace engine {
class LuaEnv;
}

namespace engine::physics {

// Registers the types above (the scene bindings first when they are missing) and the physics component types in
// the component registry. Idempotent per VM.
void RegisterLua(LuaEnv& env);

}  // namespace engine::physics
