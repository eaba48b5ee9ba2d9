/*
 * Describes the collider and rigid body types to the component registry, pairing property names
 * with the getters and setters that the Lua bindings also use.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

void RegisterPhysicsTypes() {
    // The scene types go first because Collider inherits from Behaviour.
    ComponentRegistry::RegisterSceneTypes();
    ComponentRegistry::Register<Collider>("engine.Collider")
        .Inherits<Behaviour>()
        .Property("isTrigger", &Collider::IsTrigger, &Collider::SetIsTrigger);
    // Writing either property goes through a setter that marks the box as given, so a later
    // OnCreate doesn't refit it to the mesh.
    ComponentRegistry::Register<BoxCollider>("engine.BoxCollider")
        .Inherits<Collider>()
        .Property("center", &BoxCollider::GetCenter, &BoxCollider::SetCenter)
        .Property("size", &BoxCollider::GetSize, &BoxCollider::SetSize);
    ComponentRegistry::Register<SphereCollider>("engine.SphereCollider")
        .Inherits<Collider>()
        .Property("center", &SphereCollider::GetCenter, &SphereCollider::SetCenter)
        .Property("radius", &SphereCollider::GetRadius, &SphereCollider::SetRadius);
    ComponentRegistry::Register<PlaneCollider>("engine.PlaneCollider").Inherits<Collider>();
    // Configuration alone is listed; velocity, position and rotation are run-time state and stay
    // out.
    ComponentRegistry::Register<Rigidbody>("engine.Rigidbody")
        .Property("mass", &Rigidbody::GetMass, &Rigidbody::SetMass)
        .Property("drag", &Rigidbody::GetDrag, &Rigidbody::SetDrag)
        .Property("angularDrag", &Rigidbody::GetAngularDrag, &Rigidbody::SetAngularDrag)
        .Property("useGravity", &Rigidbody::GetUseGravity, &Rigidbody::SetUseGravity)
        .Property("isKinematic", &Rigidbody::IsKinematic, &Rigidbody::SetIsKinematic);
}

}  // namespace engine
