#pragma once
// Colliders: the shapes the physics world collides, ray-casts and overlaps, on the object's layer.
//
//   auto* box = obj->AddComponent<engine::BoxCollider>();   // sized from the object's mesh bounds when it has one
//   box->SetSize({2, 1, 2});
//   auto* zone = trigger->AddComponent<engine::SphereCollider>();
//   zone->SetIsTrigger(true);                                // OnTriggerEnter/Stay/Exit instead of contacts
//
// A collider takes part while it is enabled on an active object. Without a Rigidbody on its object it is static
// and follows its transform when that moves; with one it moves with the body. Sizes are in the object's local
// space and scale with the transform. Degenerate sizes (zero, from a zero scale too) act as a tiny shape;
// negative sizes count by their magnitude; non-finite ones throw std::invalid_argument. Main thread only.

#include <functional>
#include <memory>
#include <optional>

#include "engine/base/Bounds.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {

class Rigidbody;
namespace physics {
class World;
struct Actor;
}  // namespace physics

enum class ColliderShape { Box, Sphere, Plane };

class Collider : public Behaviour {
public:
    ~Collider() override;

    bool IsTrigger() const { return m_isTrigger; }
    void SetIsTrigger(bool trigger);
    // The rigid body on this collider's object that moves it; null for a static collider.
    Rigidbody* GetAttachedRigidbody() const;
    // The world-space box around the collider as the physics world last placed it (empty at the transform's
    // position while the collider is not in the world).
    Bounds GetBounds() const;
    ColliderShape GetShape() const { return m_shape; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    explicit Collider(ColliderShape shape) : m_shape(shape) {}
    // A size, centre or trigger change: the world rebuilds this object's shapes.
    void ShapeChanged();
    static Vector3 CheckedVector(Vector3 v, const char* what);

private:
    friend class physics::World;
    ColliderShape m_shape;
    bool m_isTrigger = false;
    physics::Actor* m_actor = nullptr;  // where the world keeps this collider; null when not in it
    std::shared_ptr<physics::World> m_world;
};

class BoxCollider final : public Collider {
public:
    BoxCollider() : Collider(ColliderShape::Box) {}
    const char* TypeName() const override { return "engine.BoxCollider"; }

    Vector3 GetCenter() const { return m_center; }
    void SetCenter(Vector3 center);
    Vector3 GetSize() const { return m_size; }
    void SetSize(Vector3 size);

    // Fits the box to the object's mesh bounds unless a size or centre was given first (templates, clones).
    void OnCreate() override;

private:
    Vector3 m_center;
    Vector3 m_size{1.0f, 1.0f, 1.0f};
    bool m_given = false;
};

class SphereCollider final : public Collider {
public:
    SphereCollider() : Collider(ColliderShape::Sphere) {}
    const char* TypeName() const override { return "engine.SphereCollider"; }

    Vector3 GetCenter() const { return m_center; }
    void SetCenter(Vector3 center);
    float GetRadius() const { return m_radius; }
    void SetRadius(float radius);

private:
    Vector3 m_center;
    float m_radius = 0.5f;
};

// An infinite plane through the object's position facing its up axis; the half-space below it is solid. It never
// joins a rigid body: it follows its transform as a static collider does.
class PlaneCollider final : public Collider {
public:
    PlaneCollider() : Collider(ColliderShape::Plane) {}
    const char* TypeName() const override { return "engine.PlaneCollider"; }
};

namespace physics {

// Where a box collider added to an object finds the object's mesh bounds (local space). Unset (or set empty), it is
// the bounds of the object's MeshFilter shared mesh; no mesh leaves the box its default size.
using MeshBoundsLookup = std::function<std::optional<Bounds>(const SceneObject& object)>;
void SetMeshBoundsLookup(MeshBoundsLookup lookup);

}  // namespace physics

}  // namespace engine
