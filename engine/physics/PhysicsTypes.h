#pragma once
// Registers the physics component types ("engine.Collider", "engine.BoxCollider", "engine.SphereCollider",
// "engine.PlaneCollider", "engine.Rigidbody") with their serialisable fields. Idempotent; the player calls it at
// start-up, before any template loads.

namespace engine {

void RegisterPhysicsTypes();

}  // namespace engine
