#pragma once
// The physics world of one player (internal to engine/physics): the Bullet world, the objects it holds for the
// colliders and bodies, the fixed-step hook with the transform sync both ways, the trigger events and the
// queries. Colliders and bodies reach it through World::Current(); the player's hook and every collider and
// body keep it alive, so it goes with the player.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/Quaternion.h"
#include "engine/base/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
class Player;
class SceneObject;
class Transform;
}  // namespace engine

namespace engine::physics {

// What one Bullet object is for.
enum class ActorKind : std::uint8_t {
    Static,         // solid colliders without a body
    StaticTrigger,  // a trigger without a body
    Dynamic,        // a body moved by the simulation, with its solid colliders
    Kinematic,      // a body moved by code, with its solid colliders
    MovingTrigger,  // a trigger on an object with a body
};

// One collider's shape as placed in its actor: the offset from the object's origin (scaled), the scaled sizes.
struct Part {
    Collider* collider;
    ColliderShape shape;
    Vector3 offset;
    Vector3 halfExtents;  // boxes
    float radius;         // spheres
};

struct Actor {
    SceneObject* owner = nullptr;
    Transform* transform = nullptr;
    Rigidbody* body = nullptr;  // for Dynamic and Kinematic
    ActorKind kind = ActorKind::Static;
    std::vector<Part> parts;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;  // the parts' shapes, then a compound when needed
    std::unique_ptr<btCollisionObject> object;               // a btRigidBody for Dynamic and Kinematic
    Vector3 syncedPosition;
    Quaternion syncedRotation;
    Vector3 syncedScale;
    std::size_t index = 0;  // in World::m_actors

    btRigidBody* Rigid() const { return static_cast<btRigidBody*>(object.get()); }
    bool IsBody() const { return kind == ActorKind::Dynamic || kind == ActorKind::Kinematic; }
};

class World {
public:
    explicit World(Player& player);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world of the current player, made and hooked into its fixed step on first use; std::logic_error
    // without a player.
    static std::shared_ptr<World> Current();
    // The existing world of the current player, or null.
    static World* Existing();

    Vector3 GetGravity() const { return m_gravity; }
    void SetGravity(Vector3 gravity);
    bool queriesHitTriggers = true;

    // Rebuilds the Bullet objects of the object's colliders and body from its components as they are now;
    // `leaving` is a component on its way out (in OnDisable) that must not be taken.
    void Rebuild(SceneObject& object, const Component* leaving = nullptr);
    // Drops the object's Bullet objects without looking at its components (for a component freed while in the world).
    void Forget(SceneObject& object) { RemoveActors(object); }
    // Puts the actor where its transform is now (no sweep).
    void Teleport(Actor& actor) {
        PlaceFromTransform(actor);
        if (actor.kind == ActorKind::Dynamic) actor.Rigid()->activate(true);
    }
    // Body properties changed in place (mass, drag, gravity).
    void UpdateBody(Rigidbody& body);

    // One fixed step: transforms to bodies, the simulation, poses back to transforms, trigger events.
    void Step(float dt);

    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, RaycastHit* closest,
                 std::vector<RaycastHit>* all);
    std::vector<Collider*> OverlapSphere(Vector3 centre, float radius, int layerMask);
    Bounds BoundsOf(const Collider& collider) const;

private:
    struct TriggerPair {
        std::int64_t firstId, secondId;
        Ref<Collider> first, second;
        bool operator<(const TriggerPair& o) const {
            return firstId != o.firstId ? firstId < o.firstId : secondId < o.secondId;
        }
        bool operator==(const TriggerPair& o) const { return firstId == o.firstId && secondId == o.secondId; }
    };

    void RemoveActors(SceneObject& object);
    Actor& AddActor(SceneObject& object, ActorKind kind, std::vector<Collider*> colliders, Rigidbody* body);
    void BuildShapes(Actor& actor);
    void ApplyBody(Actor& actor);
    void PlaceFromTransform(Actor& actor);
    void SyncFromTransforms(float dt);
    void WriteBack();
    void CollectTriggerPairs();
    void DeliverTriggerEvents();
    bool QueryTakes(const Part& part, int layerMask) const;

    Player* m_player;
    Vector3 m_gravity;
    float m_dampingStep = 0.0f;  // the step the bodies' damping was computed for
    std::unique_ptr<btDefaultCollisionConfiguration> m_configuration;
    std::unique_ptr<btCollisionDispatcher> m_dispatcher;
    std::unique_ptr<btDbvtBroadphase> m_broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> m_solver;
    std::unique_ptr<btDiscreteDynamicsWorld> m_world;
    std::unordered_map<const SceneObject*, std::vector<std::unique_ptr<Actor>>> m_byObject;
    std::vector<Actor*> m_actors;
    std::vector<TriggerPair> m_pairs;      // touching after the last step, sorted
    std::vector<TriggerPair> m_newPairs;   // scratch for the step
    int m_hook = 0;
};

}  // namespace engine::physics
