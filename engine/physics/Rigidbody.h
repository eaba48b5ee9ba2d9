#pragma once
// A rigid body: moves its object's colliders under gravity, forces and contacts.
//
//   auto* body = obj->AddComponent<engine::Rigidbody>();
//   body->SetMass(2);
//   body->AddForce({0, 100, 0});                                  // applied over the next fixed step
//   body->AddExplosionForce(500, centre, 5, 3, engine::ForceMode::Impulse);
//   body->SetIsKinematic(true); body->MovePosition(p);            // kinematic: moved to p at the next step
//
// The world writes a dynamic body's pose to its transform after each step, and a transform moved by code is
// pushed to the body before the next step (a teleport that keeps the velocity). Values are checked: a mass of 0
// or less, a negative drag and non-finite numbers throw std::invalid_argument. Forces on a kinematic body, or on
// one whose object is inactive, do nothing. Main thread only.

#include <memory>
#include <optional>

#include "engine/base/Quaternion.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {

namespace physics {
class World;
struct Actor;
}  // namespace physics

enum class ForceMode { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5 };

class Rigidbody final : public Component {
public:
    ~Rigidbody() override;
    const char* TypeName() const override { return "engine.Rigidbody"; }

    float GetMass() const { return m_mass; }
    void SetMass(float mass);
    // Linear and angular drag: the velocity shrinks by 1 / (1 + drag * dt) each step.
    float GetDrag() const { return m_drag; }
    void SetDrag(float drag);
    float GetAngularDrag() const { return m_angularDrag; }
    void SetAngularDrag(float drag);
    bool GetUseGravity() const { return m_useGravity; }
    void SetUseGravity(bool use);
    // Kinematic bodies ignore forces and gravity; they move with their transform or MovePosition/MoveRotation.
    bool IsKinematic() const { return m_isKinematic; }
    void SetIsKinematic(bool kinematic);

    Vector3 GetVelocity() const;
    void SetVelocity(Vector3 velocity);
    // Radians per second.
    Vector3 GetAngularVelocity() const;
    void SetAngularVelocity(Vector3 velocity);

    // The body's pose; setting it moves the body and its transform at once.
    Vector3 GetPosition() const;
    void SetPosition(Vector3 position);
    Quaternion GetRotation() const;
    void SetRotation(Quaternion rotation);
    // Moves the body at the next fixed step (kinematic bodies sweep there, pushing what they meet); the transform
    // follows after that step.
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    // A push away from `position`, lowered by `upwardsModifier` to lift the body, scaled down linearly with the
    // distance to 0 at `radius`; nothing beyond the radius or when the radius is 0 or less.
    void AddExplosionForce(float force, Vector3 position, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class physics::World;
    void Changed();

    float m_mass = 1.0f;
    float m_drag = 0.0f;
    float m_angularDrag = 0.05f;
    bool m_useGravity = true;
    bool m_isKinematic = false;
    // Kept here while the body is not in the world; the world reads them when it builds the body.
    Vector3 m_velocity;
    Vector3 m_angularVelocity;
    std::optional<Vector3> m_movePosition;
    std::optional<Quaternion> m_moveRotation;
    physics::Actor* m_actor = nullptr;
    std::shared_ptr<physics::World> m_world;
};

}  // namespace engine
