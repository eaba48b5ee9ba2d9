/*
 * Exposes colliders, rigid bodies, force modes, ray hits, world queries and layer names to a Lua
 * VM. RegisterLua drives the work: it checks the VM, makes sure the scene classes exist, fills the
 * native component registry and then runs the three Bind functions in turn. Most entries hand the
 * C++ member straight to the binding layer, so range checks and world rebuilds happen in the
 * setters themselves. Small wrappers stand in where Lua needs another shape: a tuple instead of an
 * out pointer, a checked force mode, or a variable argument list.
 */
#include "engine/physics/Bindings.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "engine/lua/Class.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Bindings.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace engine::physics {
namespace {

using lua::Class;
using lua::Defaults;

// Returns the mode unchanged when it is one of the four enumerators and throws otherwise. Checking
// here matters because Rigidbody::AddForce and AddTorque return before looking at the mode when
// the body is kinematic or not in the world, and AddExplosionForce returns early for a body out of
// range. With this call a bad mode from a script raises an error in those cases too.
ForceMode CheckMode(ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
        case ForceMode::Impulse:
        case ForceMode::VelocityChange:
        case ForceMode::Acceleration:
            return mode;
    }
    throw std::invalid_argument("unknown force mode " + std::to_string(static_cast<int>(mode)));
}

// A ray cast answers whether it hit and the hit (nil on a miss).
std::tuple<bool, std::optional<RaycastHit>> Cast(Vector3 origin, Vector3 direction, float maxDistance, int mask) {
    RaycastHit hit;
    // The out parameter becomes a second return value, and a miss yields nullopt so that a script
    // can't mistake a default-constructed hit for a real one.
    if (!Physics::Raycast(origin, direction, &hit, maxDistance, mask)) return {false, std::nullopt};
    return {true, hit};
}

// The base class is bound ahead of the two shapes that name it as their parent. Writes go through
// the C++ setters, so a script assigning a size or centre also triggers the shape rebuild and gets
// the finite-value check.
void BindColliders(LuaEnv& env) {
    Class<Collider, Behaviour>(env, "engine.Collider")
        .Property("isTrigger", &Collider::IsTrigger, &Collider::SetIsTrigger)
        .ReadOnly("attachedRigidbody", &Collider::GetAttachedRigidbody);
    Class<BoxCollider, Collider>(env, "engine.BoxCollider")
        .Property("center", &BoxCollider::GetCenter, &BoxCollider::SetCenter)
        .Property("size", &BoxCollider::GetSize, &BoxCollider::SetSize);
    Class<SphereCollider, Collider>(env, "engine.SphereCollider")
        .Property("center", &SphereCollider::GetCenter, &SphereCollider::SetCenter)
        .Property("radius", &SphereCollider::GetRadius, &SphereCollider::SetRadius);
}

void BindRigidbody(LuaEnv& env) {
    // Bound ahead of the methods that take a ForceMode argument and use ForceMode::Force as their
    // default.
    lua::Enum<ForceMode>(env, "engine.ForceMode",
                         {{"Force", ForceMode::Force},
                          {"Impulse", ForceMode::Impulse},
                          {"VelocityChange", ForceMode::VelocityChange},
                          {"Acceleration", ForceMode::Acceleration}});
    using R = Rigidbody;
    // The three force methods are lambdas rather than member pointers so that CheckMode runs
    // before the body sees the call. Defaults fills trailing arguments, so AddForce(f) acts as
    // AddForce(f, ForceMode.Force).
    Class<R, Component>(env, "engine.Rigidbody")
        .Property("mass", &R::GetMass, &R::SetMass)
        .Property("drag", &R::GetDrag, &R::SetDrag)
        .Property("angularDrag", &R::GetAngularDrag, &R::SetAngularDrag)
        .Property("useGravity", &R::GetUseGravity, &R::SetUseGravity)
        .Property("isKinematic", &R::IsKinematic, &R::SetIsKinematic)
        .Property("velocity", &R::GetVelocity, &R::SetVelocity)
        .Property("angularVelocity", &R::GetAngularVelocity, &R::SetAngularVelocity)
        .Property("position", &R::GetPosition, &R::SetPosition)
        .Property("rotation", &R::GetRotation, &R::SetRotation)
        .Method("MovePosition", &R::MovePosition)
        .Method("MoveRotation", &R::MoveRotation)
        .Method(
            "AddForce", [](R& r, Vector3 force, ForceMode mode) { r.AddForce(force, CheckMode(mode)); },
            Defaults(ForceMode::Force))
        .Method(
            "AddTorque", [](R& r, Vector3 torque, ForceMode mode) { r.AddTorque(torque, CheckMode(mode)); },
            Defaults(ForceMode::Force))
        .Method(
            "AddExplosionForce",
            [](R& r, float force, Vector3 position, float radius, float upwards, ForceMode mode) {
                // A call with force 100, a position and radius 5 arrives here with upwards 0 and
                // mode Force.
                r.AddExplosionForce(force, position, radius, upwards, CheckMode(mode));
            },
            Defaults(0.0f, ForceMode::Force))
        .Method("IsSleeping", &R::IsSleeping)
        .Method("WakeUp", &R::WakeUp)
        .Method("Sleep", &R::Sleep);
}

void BindQueries(LuaEnv& env) {
    // Point, normal and distance are fixed when the ray is cast. The collider, body, transform and
    // object are looked up through the hit's collider reference at the time the script reads them,
    // so they can turn null later while the numbers stay.
    Class<RaycastHit>(env, "engine.RaycastHit", lua::ByValue)
        .ReadOnly("point", [](const RaycastHit& h) { return h.point; })
        .ReadOnly("normal", [](const RaycastHit& h) { return h.normal; })
        .ReadOnly("distance", [](const RaycastHit& h) { return h.distance; })
        .ReadOnly("collider", [](const RaycastHit& h) { return h.GetCollider(); })
        .ReadOnly("rigidbody", [](const RaycastHit& h) { return h.GetRigidbody(); })
        .ReadOnly("transform", [](const RaycastHit& h) { return h.GetTransform(); })
        .ReadOnly("sceneObject", [](const RaycastHit& h) { return h.GetSceneObject(); });

    // The default masks differ on purpose-built constants: IgnoreRaycastLayer is 1 << 2 = 4 and
    // the ray casts default to ~4 = -5, which leaves out layer 2, while OverlapSphere defaults to
    // -1 and so includes it.
    Class<Physics>(env, "engine.Physics")
        .StaticProperty("gravity", &Physics::GetGravity, &Physics::SetGravity)
        .StaticProperty("queriesHitTriggers", &Physics::GetQueriesHitTriggers, &Physics::SetQueriesHitTriggers)
        .Const("IgnoreRaycastLayer", Physics::IgnoreRaycastLayer)
        .Const("DefaultRaycastLayers", Physics::DefaultRaycastLayers)
        .Const("AllLayers", Physics::AllLayers)
        // Raycast(origin, direction[, maxDistance[, layerMask]]) -> hit?, RaycastHit or nil
        .Static("Raycast", &Cast, Defaults(Physics::Infinity, Physics::DefaultRaycastLayers))
        .Static("RaycastAll", &Physics::RaycastAll, Defaults(Physics::Infinity, Physics::DefaultRaycastLayers))
        .Static("OverlapSphere", &Physics::OverlapSphere, Defaults(Physics::AllLayers));

    Class<LayerMask>(env, "engine.LayerMask")
        .Static("NameToLayer", &LayerMask::NameToLayer)
        .Static("LayerToName", &LayerMask::LayerToName)
        // GetMask("A", "B", ...)
        .Static("GetMask", [](lua::Args names) {
            // Gathers the variable arguments, indexed from 0, into the vector that
            // LayerMask::GetMask takes. A call without arguments passes an empty list and gets
            // mask 0.
            std::vector<std::string> list;
            for (int i = 0; i < names.Count(); ++i) list.push_back(names.Get<std::string>(i));
            return LayerMask::GetMask(list);
        });
}

}  // namespace

void RegisterLua(LuaEnv& env) {
    lua_State* L = env.State();
    if (!L) throw std::logic_error("engine::physics::RegisterLua: the Lua VM is closed");
    // The presence of engine.Rigidbody stands for the whole set, so a repeated call on the same VM
    // ends here without binding twice.
    if (lua::FindClass(L, "engine.Rigidbody")) return;
    // Must come before the Bind functions, whose classes name Behaviour and Component as parents.
    scene::RegisterLua(env);
    RegisterPhysicsTypes();

    BindColliders(env);
    BindRigidbody(env);
    BindQueries(env);
}

}  // namespace engine::physics
