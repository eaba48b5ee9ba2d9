/*
 * Holds the state of box, sphere and plane colliders and tells the physics world when that state
 * changes. Enabling a collider picks up the current world and asks it to rebuild the owning
 * object's shapes; disabling asks again, and setters do so while the collider is active. The
 * world's record of a collider is m_actor, which is null outside the world, so the getters check
 * it first. A new box also takes its size from mesh bounds unless one was set before.
 */
#include "engine/physics/Collider.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/physics/Rigidbody.h"
#include "engine/physics/World.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {
// A function-local static is built on first use, so the lookup can be set during start-up
// regardless of initialisation order.
physics::MeshBoundsLookup& MeshBounds() {
    static physics::MeshBoundsLookup lookup;
    return lookup;
}

// The default: the shared mesh of the object's mesh filter.
std::optional<Bounds> MeshFilterBounds(const SceneObject& object) {
    const MeshFilter* filter = object.GetComponent<MeshFilter>();
    const Mesh* mesh = filter ? filter->GetSharedMesh() : nullptr;
    if (!mesh) return std::nullopt;
    return mesh->GetBounds();
}
}  // namespace

// Affects boxes created afterwards; existing boxes keep their size.
void physics::SetMeshBoundsLookup(MeshBoundsLookup lookup) { MeshBounds() = std::move(lookup); }

Collider::~Collider() {
    // Normally gone at OnDisable; this covers a collider freed without it.
    if (m_actor && m_world) m_world->Forget(*m_actor->owner);
}

void Collider::SetIsTrigger(bool trigger) {
    if (trigger == m_isTrigger) return;
    m_isTrigger = trigger;
    ShapeChanged();
}

Rigidbody* Collider::GetAttachedRigidbody() const { return m_actor ? m_actor->body : nullptr; }

Bounds Collider::GetBounds() const {
    if (!m_actor || !m_world) return Bounds(GetTransform()->GetPosition(), Vector3::zero);
    return m_world->BoundsOf(*this);
}

void Collider::OnEnable() {
    // The shared pointer is kept after disabling, so the collider goes on using the world it first
    // joined.
    if (!m_world) m_world = physics::World::Current();
    m_world->Rebuild(*GetSceneObject());
}

void Collider::OnDisable() {
    if (m_world) m_world->Rebuild(*GetSceneObject(), this);
}

void Collider::ShapeChanged() {
    // While inactive, a change is just stored; the rebuild in OnEnable comes later.
    if (m_world && GetSceneObject() && IsActiveAndEnabled()) m_world->Rebuild(*GetSceneObject());
}

// Returns its input so that setters can check and assign in one step. A throw leaves the old value
// in place.
Vector3 Collider::CheckedVector(Vector3 v, const char* what) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
        throw std::invalid_argument(std::string(what) + " must be finite, got " + v.ToString());
    return v;
}

void BoxCollider::SetCenter(Vector3 center) {
    m_center = CheckedVector(center, "BoxCollider.center");
    m_given = true;
    ShapeChanged();
}

void BoxCollider::SetSize(Vector3 size) {
    m_size = CheckedVector(size, "BoxCollider.size");
    m_given = true;
    ShapeChanged();
}

// Setting either the size or the centre beforehand turns off the whole fit, not just that half.
void BoxCollider::OnCreate() {
    if (m_given) return;
    const physics::MeshBoundsLookup& lookup = MeshBounds();
    // A custom lookup that finds nothing leaves the defaults; the mesh filter is not tried after
    // it.
    if (const auto bounds = lookup ? lookup(*GetSceneObject()) : MeshFilterBounds(*GetSceneObject())) {
        m_center = bounds->center;
        m_size = bounds->size();
    }
}

void SphereCollider::SetCenter(Vector3 center) {
    m_center = CheckedVector(center, "SphereCollider.center");
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    if (!std::isfinite(radius))
        throw std::invalid_argument("SphereCollider.radius must be finite, got " + std::to_string(radius));
    m_radius = radius;
    ShapeChanged();
}

}  // namespace engine
