/*
 * Wraps a Bullet rigid body as a component. The fields hold the configuration and the velocities
 * known outside the world, while m_actor leads to the live Bullet object and is null when the body
 * is not in the world. Setters validate, store, and then pass the value on if there is something
 * to pass it to; velocity and pose getters prefer the live object. Forces act on a live,
 * non-kinematic body and are otherwise dropped, not queued.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/physics/World.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

// NaN and infinity fail isfinite. The flag decides about zero: a mass of 0 throws, a drag of 0
// passes.
float Checked(float v, const char* what, bool positive) {
    const bool ok = std::isfinite(v) && (positive ? v > 0.0f : v >= 0.0f);
    if (!ok) {
        throw std::invalid_argument(std::string("Rigidbody.") + what + " must be a " +
                                    (positive ? "positive" : "non-negative") + " finite number, got " +
                                    std::to_string(v));
    }
    return v;
}

Vector3 Checked(Vector3 v, const char* what) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
        throw std::invalid_argument(std::string("Rigidbody.") + what + ": the vector must be finite, got " + v.ToString());
    return v;
}

// An all-zero quaternion has no direction to normalise, so it is refused. Others come back with
// unit length, so (0, 0, 0, 2) is stored as (0, 0, 0, 1).
Quaternion Checked(Quaternion q, const char* what) {
    if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z) || !std::isfinite(q.w) ||
        Quaternion::Dot(q, q) == 0.0f)
        throw std::invalid_argument(std::string("Rigidbody.") + what + ": the rotation must be finite and non-zero");
    return q.normalized();
}

btVector3 Bt(Vector3 v) { return {v.x, v.y, v.z}; }
Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

}  // namespace

Rigidbody::~Rigidbody() {
    if (m_actor && m_world) m_world->Forget(*m_actor->owner);
}

// Joins the current world on first enable and keeps that pointer for later calls.
void Rigidbody::OnEnable() {
    if (!m_world) m_world = physics::World::Current();
    m_world->Rebuild(*GetSceneObject());
}

void Rigidbody::OnDisable() {
    if (m_world) m_world->Rebuild(*GetSceneObject(), this);
}

// Before the first enable there is no world, and the new value just waits in its field.
void Rigidbody::Changed() {
    if (m_world) m_world->UpdateBody(*this);
}

void Rigidbody::SetMass(float mass) {
    m_mass = Checked(mass, "mass", true);
    Changed();
}

void Rigidbody::SetDrag(float drag) {
    m_drag = Checked(drag, "drag", false);
    Changed();
}

void Rigidbody::SetAngularDrag(float drag) {
    m_angularDrag = Checked(drag, "angularDrag", false);
    Changed();
}

void Rigidbody::SetUseGravity(bool use) {
    m_useGravity = use;
    Changed();
}

// Order matters: the live velocities must be read while the actor is still the dynamic one, before
// the flag flips and the rebuild runs. Turning kinematic then clears them, so the old motion
// doesn't come back when the body is made dynamic again.
void Rigidbody::SetIsKinematic(bool kinematic) {
    if (kinematic == m_isKinematic) return;
    if (m_actor && m_actor->kind == physics::ActorKind::Dynamic) {
        m_velocity = FromBt(m_actor->Rigid()->getLinearVelocity());
        m_angularVelocity = FromBt(m_actor->Rigid()->getAngularVelocity());
    }
    m_isKinematic = kinematic;
    if (kinematic) m_velocity = m_angularVelocity = Vector3::zero;
    // A body outside the world needs no rebuild; the flag is stored for the next time it is
    // enabled.
    if (m_world && m_actor) m_world->Rebuild(*GetSceneObject());
}

Vector3 Rigidbody::GetVelocity() const {
    return m_actor ? FromBt(m_actor->Rigid()->getLinearVelocity()) : m_velocity;
}

// The field is updated in any case, but Bullet is told just for a live, non-kinematic body.
// Setting a velocity doesn't wake a sleeping Bullet body, hence the activate call.
void Rigidbody::SetVelocity(Vector3 velocity) {
    m_velocity = Checked(velocity, "velocity");
    if (m_actor && !m_isKinematic) {
        m_actor->Rigid()->setLinearVelocity(Bt(m_velocity));
        m_actor->Rigid()->activate(true);
    }
}

Vector3 Rigidbody::GetAngularVelocity() const {
    return m_actor ? FromBt(m_actor->Rigid()->getAngularVelocity()) : m_angularVelocity;
}

void Rigidbody::SetAngularVelocity(Vector3 velocity) {
    m_angularVelocity = Checked(velocity, "angularVelocity");
    if (m_actor && !m_isKinematic) {
        m_actor->Rigid()->setAngularVelocity(Bt(m_angularVelocity));
        m_actor->Rigid()->activate(true);
    }
}

Vector3 Rigidbody::GetPosition() const {
    if (!m_actor) return GetTransform()->GetPosition();
    // Reads the pose from Bullet, which can differ from the scene transform until the two are
    // brought into line.
    return FromBt(m_actor->object->getWorldTransform().getOrigin());
}

// The transform is written first and Teleport called after it, since Teleport is given just the
// actor and no position.
void Rigidbody::SetPosition(Vector3 position) {
    GetTransform()->SetPosition(Checked(position, "position"));
    if (m_actor) m_world->Teleport(*m_actor);
}

Quaternion Rigidbody::GetRotation() const {
    if (!m_actor) return GetTransform()->GetRotation();
    const btQuaternion q = m_actor->object->getWorldTransform().getRotation();
    return {q.x(), q.y(), q.z(), q.w()};
}

void Rigidbody::SetRotation(Quaternion rotation) {
    GetTransform()->SetRotation(Checked(rotation, "rotation"));
    if (m_actor) m_world->Teleport(*m_actor);
}

// Records a target without moving anything in this call. A second call before the target is used
// replaces the first.
void Rigidbody::MovePosition(Vector3 position) { m_movePosition = Checked(position, "MovePosition"); }

void Rigidbody::MoveRotation(Quaternion rotation) { m_moveRotation = Checked(rotation, "MoveRotation"); }

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    // Runs ahead of the early return, so a non-finite force throws even for a body that would
    // ignore it.
    Checked(force, "AddForce");
    if (!m_actor || m_isKinematic) return;
    btRigidBody* rb = m_actor->Rigid();
    switch (mode) {
        case ForceMode::Force: rb->applyCentralForce(Bt(force)); break;
        // Bullet divides force by mass, so multiplying first makes the result independent of mass:
        // acceleration 3 on mass 2 applies force 6.
        case ForceMode::Acceleration: rb->applyCentralForce(Bt(force * m_mass)); break;
        // Here mass counts: an impulse of 10 on mass 2 changes the velocity by 5.
        case ForceMode::Impulse: rb->applyCentralImpulse(Bt(force)); break;
        case ForceMode::VelocityChange: rb->setLinearVelocity(rb->getLinearVelocity() + Bt(force)); break;
        default: throw std::invalid_argument("unknown force mode " + std::to_string(static_cast<int>(mode)));
    }
    // Forces applied to a sleeping body would have no effect, so it is woken.
    rb->activate(true);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    Checked(torque, "AddTorque");
    if (!m_actor || m_isKinematic) return;
    btRigidBody* rb = m_actor->Rigid();
    const btVector3 t = Bt(torque);
    switch (mode) {
        case ForceMode::Force: rb->applyTorque(t); break;
        // Bullet offers the inverse inertia tensor in world space; inverting it gives the inertia,
        // and inertia times angular acceleration is the torque needed. This is the turning
        // counterpart of force * m_mass in AddForce.
        case ForceMode::Acceleration: rb->applyTorque(rb->getInvInertiaTensorWorld().inverse() * t); break;
        case ForceMode::Impulse: rb->applyTorqueImpulse(t); break;
        case ForceMode::VelocityChange: rb->setAngularVelocity(rb->getAngularVelocity() + t); break;
        default: throw std::invalid_argument("unknown force mode " + std::to_string(static_cast<int>(mode)));
    }
    rb->activate(true);
}

// Pushes the body away from a centre with a strength that falls off linearly to zero at the
// radius. The push acts through AddForce, so it adds no spin, and kinematic bodies ignore it.
void Rigidbody::AddExplosionForce(float force, Vector3 position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (!std::isfinite(force) || !std::isfinite(radius) || !std::isfinite(upwardsModifier))
        throw std::invalid_argument("Rigidbody.AddExplosionForce: force, radius and upwards modifier must be finite");
    Checked(position, "AddExplosionForce");
    // Also keeps the division by radius below from dividing by zero.
    if (radius <= 0.0f) return;
    const Vector3 at = GetPosition();
    // Measured from the real centre, so the upwards modifier changes the direction but not the
    // strength.
    const float distance = (at - position).magnitude();
    if (distance > radius) return;
    // Lowering the centre tilts the push upwards.
    Vector3 direction = at - (position - Vector3::up * upwardsModifier);
    // A body exactly at the lowered centre has no direction away from it and is pushed straight
    // up.
    direction = direction.sqrMagnitude() > 0.0f ? direction.normalized() : Vector3::up;
    // Force 100 with radius 10 at distance 4 gives 100 * (1 - 0.4) = 60. At the very edge the
    // force is 0, yet the call still wakes a dynamic body.
    AddForce(direction * (force * (1.0f - distance / radius)), mode);
}

// False for a kinematic body or one outside the world, whatever Bullet's activation state.
bool Rigidbody::IsSleeping() const {
    return m_actor && m_actor->kind == physics::ActorKind::Dynamic && !m_actor->object->isActive();
}

void Rigidbody::WakeUp() {
    if (m_actor) m_actor->Rigid()->activate(true);
}

void Rigidbody::Sleep() {
    if (!m_actor || m_actor->kind != physics::ActorKind::Dynamic) return;
    // Velocities are cleared before the state changes, so the body doesn't resume its old motion
    // when it wakes.
    m_actor->Rigid()->setLinearVelocity(btVector3(0, 0, 0));
    m_actor->Rigid()->setAngularVelocity(btVector3(0, 0, 0));
    m_actor->object->setActivationState(ISLAND_SLEEPING);
}

}  // namespace engine
