#pragma once
// World-wide physics: gravity, ray casts and sphere overlaps against layer masks.
//
//   engine::RaycastHit hit;
//   if (engine::Physics::Raycast(origin, engine::Vector3::down, &hit, 100.0f, engine::LayerMask::GetMask({"Ground"})))
//       Use(hit.point, hit.normal, hit.distance, hit.GetCollider());
//   for (engine::Collider* c : engine::Physics::OverlapSphere(centre, 5.0f)) ...
//
// Queries see every collider in the world of the current player (none without a player), placed where their
// transforms are now. A ray starting inside a collider does not hit that collider. Non-finite origins,
// directions or radii throw std::invalid_argument; a zero direction or a negative distance hits nothing.
// Main thread only.

#include <limits>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/base/Ray.h"
#include "engine/base/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;
class SceneObject;

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;
    Ref<Collider> collider;

    Collider* GetCollider() const { return collider.Get(); }
    // The body moving the collider, its transform and object; null when the collider is gone.
    Rigidbody* GetRigidbody() const;
    Transform* GetTransform() const;
    SceneObject* GetSceneObject() const;
};

class Physics {
public:
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int AllLayers = -1;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // The current world's gravity; the "physics.gravity" setting (default (0, -9.81, 0)) before it is set.
    static Vector3 GetGravity();
    // Throws std::logic_error without a player, std::invalid_argument for non-finite values.
    static void SetGravity(Vector3 gravity);
    // Whether ray casts and overlaps report trigger colliders (default true).
    static bool GetQueriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);

    // The closest hit within maxDistance on the layers of layerMask.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit = nullptr, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers);
    static bool Raycast(const Ray& ray, RaycastHit* hit = nullptr, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers);
    // Every collider the ray hits (one hit each), nearest first.
    static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = Infinity,
                                              int layerMask = DefaultRaycastLayers);
    // Every collider touching or inside the sphere, in creation order.
    static std::vector<Collider*> OverlapSphere(Vector3 position, float radius, int layerMask = AllLayers);
};

// Layer names: the engine's defaults ("Default" 0, "TransparentFX" 1, "Ignore Raycast" 2, "Water" 4, "UI" 5),
// each replaced by the "layers" settings ({"layers": {"8": "Ground"}}).
class LayerMask {
public:
    // -1 for a name no layer bears.
    static int NameToLayer(std::string_view name);
    // "" for an unnamed layer or one outside 0-31.
    static std::string LayerToName(int layer);
    // The mask of the named layers; unknown names add nothing.
    static int GetMask(const std::vector<std::string>& names);
};

}  // namespace engine
