/*
 * Simulates rigid bodies and triggers with Bullet, and answers ray and sphere queries from the
 * same actors. Rebuild turns the active colliders and body of a scene object into actors. Step
 * pushes changed transforms in, simulates, writes body poses back and turns trigger contacts into
 * enter, stay and exit calls. The queries run the same push first, with a time of 0, so they see
 * transforms moved since the last step. The synced pose and scale on each actor tell a transform
 * moved by code from one the simulation wrote.
 */
#include "engine/physics/World.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/base/Debug.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Settings.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace engine::physics {
namespace {

// The player's world; the hook and the colliders and bodies own it.
std::weak_ptr<World> g_world;

// Broadphase groups: which kinds of objects need to meet (static ones never meet each other; triggers meet what
// moves; kinematic solids meet only dynamic bodies and triggers).
enum Group : int { kStatic = 1, kStaticTrigger = 2, kDynamic = 4, kKinematic = 8, kMovingTrigger = 16 };

int GroupOf(ActorKind kind) {
    switch (kind) {
        case ActorKind::Static: return kStatic;
        case ActorKind::StaticTrigger: return kStaticTrigger;
        case ActorKind::Dynamic: return kDynamic;
        case ActorKind::Kinematic: return kKinematic;
        case ActorKind::MovingTrigger: return kMovingTrigger;
    }
    return 0;
}

// Bullet pairs two objects only when each one's mask holds the other's group, so this table must
// stay symmetric: Kinematic lists StaticTrigger and StaticTrigger lists Kinematic. A bit added on
// one side alone has no effect.
int MaskOf(ActorKind kind) {
    switch (kind) {
        case ActorKind::Static: return kDynamic | kMovingTrigger;
        case ActorKind::StaticTrigger: return kDynamic | kKinematic | kMovingTrigger;
        case ActorKind::Dynamic: return kStatic | kStaticTrigger | kDynamic | kKinematic | kMovingTrigger;
        case ActorKind::Kinematic: return kDynamic | kStaticTrigger | kMovingTrigger;
        case ActorKind::MovingTrigger: return kStatic | kStaticTrigger | kDynamic | kKinematic | kMovingTrigger;
    }
    return 0;
}

// Shapes thinner than this act as this thin, so Bullet never sees a zero or negative extent.
constexpr float kMinExtent = 0.0005f;
// Upper limit for a box's collision margin; BuildShapes gives thin boxes less.
constexpr float kDefaultMargin = 0.04f;
// Broadphase reach of a ray; the exact tests use the full distance.
constexpr float kMaxRayReach = 1e6f;

btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(Quaternion q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }
Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
float MaxAbs(Vector3 v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }

// Bullet damps by (1 - d)^dt; the drag convention is 1 / (1 + drag * dt) per step.
float Damping(float drag, float dt) {
    // With drag 1 and dt 0.02 the wanted factor per step is 1 / 1.02 = 0.980. Raised to 1 / dt =
    // 50 that is 0.372, so d = 0.628, and Bullet's 0.372^0.02 gives 0.980 again. A dt of 0 or less
    // returns early because of the division by dt.
    if (drag <= 0.0f || dt <= 0.0f) return 0.0f;
    return 1.0f - std::pow(1.0f / (1.0f + drag * dt), 1.0f / dt);
}

Collider* PartCollider(const Actor& actor, int index) {
    if (actor.parts.empty()) return nullptr;
    // The contact index of a compound is its child index, which equals the part index because
    // BuildShapes adds the children in part order. An index outside the list, as for a shape that
    // is not a compound, falls back to the first part.
    if (index >= 0 && static_cast<std::size_t>(index) < actor.parts.size()) return actor.parts[index].collider;
    return actor.parts.front().collider;
}

Vector3 DefaultGravity() {
    const auto g = Settings::Current().GetNumberList("physics.gravity");
    // A setting without exactly three numbers is ignored as a whole.
    if (g.size() == 3) return {static_cast<float>(g[0]), static_cast<float>(g[1]), static_cast<float>(g[2])};
    return {0.0f, -9.81f, 0.0f};
}

// Ray against one part placed at (position, rotation); the distance along the unit direction, or a negative
// value for a miss. A ray starting inside the part misses it.
float RayPart(const Part& part, Vector3 position, Quaternion rotation, Vector3 origin, Vector3 dir, Vector3& normal) {
    const Vector3 centre = position + rotation * part.offset;
    switch (part.shape) {
        case ColliderShape::Sphere: {
            const Vector3 oc = origin - centre;
            // Solves t^2 + 2bt + c = 0, which holds only for a unit dir. From 5 units in front of
            // a sphere of radius 1: b = -5, c = 24, disc = 1, so t = 5 - 1 = 4.
            const float b = Vector3::Dot(oc, dir);
            const float c = Vector3::Dot(oc, oc) - part.radius * part.radius;
            if (c <= 0.0f) return -1.0f;
            const float disc = b * b - c;
            if (disc < 0.0f) return -1.0f;
            const float t = -b - std::sqrt(disc);
            // The start is outside the sphere here, so both roots have the same sign; a negative
            // one means the sphere lies behind the ray.
            if (t < 0.0f) return -1.0f;
            normal = (origin + dir * t - centre).normalized();
            return t;
        }
        case ColliderShape::Plane: {
            const Vector3 n = rotation * Vector3::up;
            const float above = Vector3::Dot(origin - position, n);
            const float approach = Vector3::Dot(dir, n);
            // Only the side the normal points to can be hit. Rejecting rays that run level or away
            // also keeps the division below from a zero divisor. A start 2 above with an approach
            // of -0.5 hits at t = 4.
            if (above <= 0.0f || approach >= 0.0f) return -1.0f;
            normal = n;
            return -above / approach;
        }
        case ColliderShape::Box: {
            const Quaternion inv = Quaternion::Inverse(rotation);
            const Vector3 lo = inv * (origin - centre);
            const Vector3 ld = inv * dir;
            const float o[3] = {lo.x, lo.y, lo.z};
            const float d[3] = {ld.x, ld.y, ld.z};
            const float h[3] = {part.halfExtents.x, part.halfExtents.y, part.halfExtents.z};
            // Slab test in the box's own space: near is the latest entry over the three axes, far
            // the earliest exit. For half extents of 1, a start at (-3, 0, 0) and direction (1, 0,
            // 0), x gives t1 = 2 and t2 = 4, so the hit is at 2 with the normal (-1, 0, 0).
            float near = -std::numeric_limits<float>::infinity();
            float far = std::numeric_limits<float>::infinity();
            int axis = -1;
            float sign = 0.0f;
            for (int i = 0; i < 3; ++i) {
                // A ray parallel to this pair of faces never crosses them: it misses if it starts
                // outside them, and otherwise they set no limit. Going on would divide by nearly
                // zero.
                if (std::fabs(d[i]) < 1e-12f) {
                    if (std::fabs(o[i]) > h[i]) return -1.0f;
                    continue;
                }
                const float t1 = (-h[i] - o[i]) / d[i];
                const float t2 = (h[i] - o[i]) / d[i];
                const float tn = std::min(t1, t2);
                if (tn > near) {
                    near = tn;
                    axis = i;
                    // t1 belongs to the face at -h. When it comes first the ray enters there, and
                    // the outward normal points down the axis.
                    sign = t1 < t2 ? -1.0f : 1.0f;
                }
                far = std::min(far, std::max(t1, t2));
            }
            // A negative near covers both a box behind the ray and a start inside the box. The
            // axis stays -1 when each component of the direction is near zero, as no face was then
            // chosen.
            if (axis < 0 || near > far || near < 0.0f) return -1.0f;
            Vector3 local;
            (axis == 0 ? local.x : axis == 1 ? local.y : local.z) = sign;
            normal = rotation * local;
            return near;
        }
    }
    return -1.0f;
}

bool OverlapPart(const Part& part, Vector3 position, Quaternion rotation, Vector3 centre, float radius) {
    const Vector3 c = position + rotation * part.offset;
    switch (part.shape) {
        case ColliderShape::Sphere: {
            const float r = radius + part.radius;
            return (centre - c).sqrMagnitude() <= r * r;
        }
        // All space below the plane counts as solid, so a centre at any depth under it overlaps.
        case ColliderShape::Plane: return Vector3::Dot(centre - position, rotation * Vector3::up) <= radius;
        case ColliderShape::Box: {
            const Vector3 local = Quaternion::Inverse(rotation) * (centre - c);
            const Vector3 h = part.halfExtents;
            // The point of the box nearest to the sphere's centre. A centre inside the box is its
            // own nearest point, which gives a distance of 0 and so an overlap.
            const Vector3 closest(std::clamp(local.x, -h.x, h.x), std::clamp(local.y, -h.y, h.y),
                                  std::clamp(local.z, -h.z, h.z));
            return (local - closest).sqrMagnitude() <= radius * radius;
        }
    }
    return false;
}

// Passes the actor behind each broadphase proxy to fn. This relies on AddActor having set the user
// pointer of every object it puts in the world. Returning true keeps the search going.
template <class F>
struct AabbVisitor : btBroadphaseAabbCallback {
    explicit AabbVisitor(F f) : fn(std::move(f)) {}
    bool process(const btBroadphaseProxy* proxy) override {
        fn(static_cast<Actor*>(static_cast<btCollisionObject*>(proxy->m_clientObject)->getUserPointer()));
        return true;
    }
    F fn;
};

template <class F>
struct RayVisitor : btBroadphaseRayCallback {
    RayVisitor(btVector3 from, btVector3 to, F f) : fn(std::move(f)) {
        // rayTest reads the inverse direction, the signs and the length from the base class, so
        // they have to be filled in before the callback is used.
        btVector3 d = to - from;
        m_lambda_max = d.length();
        d /= m_lambda_max;
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = d[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / d[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
        m_rayDirectionInverse[3] = 0.0f;
    }
    bool process(const btBroadphaseProxy* proxy) override {
        fn(static_cast<Actor*>(static_cast<btCollisionObject*>(proxy->m_clientObject)->getUserPointer()));
        return true;
    }
    F fn;
};

}  // namespace

// Bullet's world keeps the raw pointers passed here, so the header must declare the configuration,
// dispatcher, broadphase and solver before m_world: members are built in declaration order and
// destroyed in reverse.
World::World(Player& player)
    : m_player(&player),
      m_gravity(DefaultGravity()),
      m_configuration(std::make_unique<btDefaultCollisionConfiguration>()),
      m_dispatcher(std::make_unique<btCollisionDispatcher>(m_configuration.get())),
      m_broadphase(std::make_unique<btDbvtBroadphase>()),
      m_solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      m_world(std::make_unique<btDiscreteDynamicsWorld>(m_dispatcher.get(), m_broadphase.get(), m_solver.get(),
                                                         m_configuration.get())) {
    m_world->setGravity(ToBt(m_gravity));
}

World::~World() {
    // Each object leaves the world while the broadphase and dispatcher still exist, since removal
    // frees its proxy and its cached pairs there.
    for (Actor* a : m_actors) {
        if (a->IsBody()) {
            m_world->removeRigidBody(a->Rigid());
        } else {
            m_world->removeCollisionObject(a->object.get());
        }
    }
}

std::shared_ptr<World> World::Current() {
    Player& player = Player::Current();
    // A world made for another player is not reused; a new one replaces it in g_world.
    if (auto w = g_world.lock(); w && w->m_player == &player) return w;
    auto w = std::make_shared<World>(player);
    // The lambda captures the shared pointer by value, so the world lives at least as long as the
    // hook's callback, although g_world is only weak.
    w->m_hook = player.AddHook(Phase::FixedStep, [w] { w->Step(w->m_player->GetFixedDeltaTime()); },
                               HookOrder::Physics);
    g_world = w;
    return w;
}

// Unlike Current, this creates nothing: the result is null when there is no world or when it
// belongs to another player. The raw pointer does not keep the world alive.
World* World::Existing() {
    auto w = g_world.lock();
    return w && w->m_player == Player::TryCurrent() ? w.get() : nullptr;
}

void World::SetGravity(Vector3 gravity) {
    m_gravity = gravity;
    m_world->setGravity(ToBt(gravity));
    // Bullet passes the change only to awake bodies.
    for (Actor* a : m_actors) {
        // ApplyBody sets the gravity body by body, so those with gravity turned off keep zero.
        // Waking them lets resting bodies react to the new direction.
        if (a->kind == ActorKind::Dynamic) {
            ApplyBody(*a);
            a->Rigid()->activate(true);
        }
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Building

void World::RemoveActors(SceneObject& object) {
    auto it = m_byObject.find(&object);
    if (it == m_byObject.end()) return;
    for (auto& a : it->second) {
        if (a->IsBody()) {
            btRigidBody* rb = a->Rigid();
            // Saves the motion in the component before the Bullet body goes, so that AddActor can
            // hand it to the next one. Without this a rebuild, for example after a scale change,
            // would stop the body.
            if (a->kind == ActorKind::Dynamic) {
                a->body->m_velocity = FromBt(rb->getLinearVelocity());
                a->body->m_angularVelocity = FromBt(rb->getAngularVelocity());
            }
            a->body->m_actor = nullptr;
            m_world->removeRigidBody(rb);
        } else {
            m_world->removeCollisionObject(a->object.get());
        }
        for (Part& p : a->parts) p.collider->m_actor = nullptr;
        // Swap-remove from the flat list.
        Actor* last = m_actors.back();
        // The last actor moves into the freed slot and takes over its index: removing slot 1 of 5
        // puts actor 4 there. When the actor is itself the last one, it is written onto itself and
        // then popped.
        m_actors[a->index] = last;
        last->index = a->index;
        m_actors.pop_back();
    }
    // This destroys the actors, so it has to come after the loop has taken them out of Bullet's
    // world and cleared the pointers to them.
    m_byObject.erase(it);
}

// Starts from nothing each time: all actors of the object are removed, then made again from what
// is active now. The leaving component counts as gone even while it still reads as active and
// enabled.
void World::Rebuild(SceneObject& object, const Component* leaving) {
    RemoveActors(object);
    const auto takes = [leaving](const Component* c) { return c && c != leaving && c->IsActiveAndEnabled(); };
    Rigidbody* body = object.GetComponent<Rigidbody>();
    if (!takes(body)) body = nullptr;
    std::vector<Collider*> solids;
    for (Collider* c : object.GetComponents<Collider>()) {
        if (!takes(c)) continue;
        const bool plane = c->GetShape() == ColliderShape::Plane;
        // Triggers get one actor each. Solids without a body do too, while the solids of a body
        // are gathered in one actor so that they move as a single rigid shape.
        if (c->IsTrigger()) {
            // An infinite plane cannot be a moving object in Bullet; it follows its transform as a static one.
            AddActor(object, body && !plane ? ActorKind::MovingTrigger : ActorKind::StaticTrigger, {c},
                     plane ? nullptr : body);
        } else if (!body || plane) {
            AddActor(object, ActorKind::Static, {c}, nullptr);
        } else {
            solids.push_back(c);
        }
    }
    // Also runs with no solids: a body without colliders still has to fall and take forces.
    if (body) AddActor(object, body->IsKinematic() ? ActorKind::Kinematic : ActorKind::Dynamic, solids, body);
}

void World::BuildShapes(Actor& actor) {
    // Builds one shape per part, in part order, and then a compound if one is needed. The last
    // entry is the shape the Bullet object uses; AddActor and ApplyBody rely on that.
    actor.shapes.clear();
    const Vector3 scale = actor.transform->GetLossyScale();
    actor.syncedScale = scale;
    const Vector3 s = Finite(scale) ? Abs(scale) : Vector3::one;
    for (Part& p : actor.parts) {
        p.offset = Vector3::zero;
        switch (p.shape) {
            case ColliderShape::Box: {
                const auto& box = static_cast<const BoxCollider&>(*p.collider);
                // Half the size times the scale without its sign: a size of (1, 2, 1) at scale 2
                // gives half extents of (1, 2, 1).
                const Vector3 half = Vector3::Scale(Abs(box.GetSize()), s) * 0.5f;
                p.halfExtents = Vector3::Max(half, {kMinExtent, kMinExtent, kMinExtent});
                // The centre takes the signed scale, so a scale of -1 on x mirrors a centre at x =
                // 2 to -2 while the extents stay positive.
                p.offset = Vector3::Scale(box.GetCenter(), scale);
                auto shape = std::make_unique<btBoxShape>(ToBt(p.halfExtents));
                const float thinnest = std::min({p.halfExtents.x, p.halfExtents.y, p.halfExtents.z});
                // Bullet takes the margin off the box's inner extents, so it must stay below the
                // thinnest one. A half extent of 0.02 gets a margin of 0.01; from 0.08 upwards it
                // is 0.04.
                shape->setMargin(std::min(kDefaultMargin, thinnest * 0.5f));
                actor.shapes.push_back(std::move(shape));
                break;
            }
            case ColliderShape::Sphere: {
                const auto& sphere = static_cast<const SphereCollider&>(*p.collider);
                // A sphere stays a sphere under uneven scale by taking the largest axis: radius
                // 0.5 at scale (1, 3, 2) becomes 1.5.
                p.radius = std::max(std::fabs(sphere.GetRadius()) * MaxAbs(s), kMinExtent);
                p.offset = Vector3::Scale(sphere.GetCenter(), scale);
                actor.shapes.push_back(std::make_unique<btSphereShape>(p.radius));
                break;
            }
            case ColliderShape::Plane:
                actor.shapes.push_back(std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0.0f));
                break;
        }
    }
    if (actor.parts.empty()) {
        actor.shapes.push_back(std::make_unique<btEmptyShape>());
    } else if (actor.parts.size() > 1 || actor.parts.front().offset != Vector3::zero) {
        auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(actor.parts.size()));
        for (std::size_t i = 0; i < actor.parts.size(); ++i) {
            btTransform local;
            local.setIdentity();
            local.setOrigin(ToBt(actor.parts[i].offset));
            compound->addChildShape(local, actor.shapes[i].get());
        }
        actor.shapes.push_back(std::move(compound));
    }
}

Actor& World::AddActor(SceneObject& object, ActorKind kind, std::vector<Collider*> colliders, Rigidbody* body) {
    // On the heap, so the address stays the same when ownership moves into m_byObject; the
    // colliders, the body and Bullet's user pointer all keep it.
    auto owned = std::make_unique<Actor>();
    Actor& a = *owned;
    a.owner = &object;
    a.transform = object.GetTransform();
    a.body = body;
    a.kind = kind;
    for (Collider* c : colliders) {
        a.parts.push_back({c, c->GetShape(), {}, {}, 0.0f});
        c->m_actor = &a;
    }
    BuildShapes(a);
    btCollisionShape* shape = a.shapes.back().get();
    if (a.IsBody()) {
        // No motion state is given: poses go in and out through the world transform. The mass of 0
        // is a placeholder until ApplyBody runs.
        btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, shape);
        a.object = std::make_unique<btRigidBody>(info);
        body->m_actor = &a;
    } else {
        a.object = std::make_unique<btCollisionObject>();
        a.object->setCollisionShape(shape);
    }
    int flags = a.object->getCollisionFlags();
    if (kind == ActorKind::Static || kind == ActorKind::StaticTrigger) flags |= btCollisionObject::CF_STATIC_OBJECT;
    if (kind == ActorKind::StaticTrigger || kind == ActorKind::MovingTrigger)
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // Deactivation is off because code may move these at any time, and Bullet skips a pair in
    // which neither object is active.
    if (kind == ActorKind::Kinematic || kind == ActorKind::MovingTrigger) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        a.object->setActivationState(DISABLE_DEACTIVATION);
    }
    a.object->setCollisionFlags(flags);
    // The way back from Bullet to the actor, used by the query visitors and by
    // CollectTriggerPairs.
    a.object->setUserPointer(&a);
    PlaceFromTransform(a);

    // With group and mask 0 an actor without parts meets nothing, though it is still simulated.
    const int group = a.parts.empty() ? 0 : GroupOf(kind);
    const int mask = a.parts.empty() ? 0 : MaskOf(kind);
    if (a.IsBody()) {
        // Mass first: Bullet lists a body as moving only when it is added with a mass.
        ApplyBody(a);
        m_world->addRigidBody(a.Rigid(), group, mask);
        if (kind == ActorKind::Dynamic) {
            a.Rigid()->setLinearVelocity(ToBt(body->m_velocity));
            a.Rigid()->setAngularVelocity(ToBt(body->m_angularVelocity));
        }
    } else {
        m_world->addCollisionObject(a.object.get(), group, mask);
    }
    // The slot in m_actors, which RemoveActors needs for its swap-remove.
    a.index = m_actors.size();
    m_actors.push_back(&a);
    m_byObject[&object].push_back(std::move(owned));
    return a;
}

void World::ApplyBody(Actor& a) {
    btRigidBody* rb = a.Rigid();
    const Rigidbody& b = *a.body;
    // Mass 0 makes the body immovable for contacts. The velocities are cleared so that none is
    // left over from its time as a dynamic body.
    if (a.kind == ActorKind::Kinematic) {
        rb->setMassProps(0.0f, btVector3(0, 0, 0));
        rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb->setGravity(btVector3(0, 0, 0));
        rb->setLinearVelocity(btVector3(0, 0, 0));
        rb->setAngularVelocity(btVector3(0, 0, 0));
        return;
    }
    btVector3 inertia(0, 0, 0);
    // A solid ball has the inertia 2/5 * m * r^2, which for r = 0.5 is 0.1 * m.
    if (a.parts.empty()) {
        // A body without colliders turns like a ball of diameter 1.
        inertia.setValue(0.1f * b.m_mass, 0.1f * b.m_mass, 0.1f * b.m_mass);
    } else {
        // The inertia is taken about the transform's origin, which stays the centre of mass even
        // when the colliders are offset.
        a.shapes.back()->calculateLocalInertia(b.m_mass, inertia);
    }
    rb->setMassProps(b.m_mass, inertia);
    // setMassProps changes the local inertia; the world-space tensor has to be derived again from
    // it and the rotation.
    rb->updateInertiaTensor();
    // Must follow setMassProps, because Bullet stores gravity as a force, the acceleration times
    // the current mass. The flag is needed for bodies without gravity: addRigidBody would
    // otherwise give them the world's value.
    if (b.m_useGravity) {
        rb->setFlags(rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rb->setGravity(ToBt(m_gravity));
    } else {
        rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb->setGravity(btVector3(0, 0, 0));
    }
    const float dt = m_player->GetFixedDeltaTime();
    // The result depends on the step length, which is why Step applies the bodies again when dt
    // changes.
    rb->setDamping(Damping(b.m_drag, dt), Damping(b.m_angularDrag, dt));
}

void World::UpdateBody(Rigidbody& body) {
    // A body outside the world needs nothing here; its fields are read when AddActor builds it.
    if (!body.m_actor) return;
    ApplyBody(*body.m_actor);
    body.m_actor->Rigid()->activate(true);
}

void World::PlaceFromTransform(Actor& a) {
    const Vector3 p = a.transform->GetPosition();
    const Quaternion q = a.transform->GetRotation();
    if (!Finite(p) || !Finite(q)) {
        Debug::LogError("physics: '" + a.owner->GetName() + "' has a non-finite pose; its collider stays where it was");
        a.syncedPosition = p;
        a.syncedRotation = q;
        return;
    }
    btTransform t(ToBt(q), ToBt(p));
    // For a body this call also refreshes the world inertia and the interpolation pose, which
    // setWorldTransform alone would leave stale. The velocity is kept.
    if (a.IsBody()) {
        a.Rigid()->setCenterOfMassTransform(t);
    } else {
        a.object->setWorldTransform(t);
    }
    a.syncedPosition = p;
    a.syncedRotation = q;
    // During AddActor the object has no broadphase handle yet and gets its box when it is added.
    // Later moves must update the box here, or queries would search at the old place.
    if (a.object->getBroadphaseHandle()) m_world->updateSingleAabb(a.object.get());
}

// ---------------------------------------------------------------------------------------------------------------
// The step

void World::SyncFromTransforms(float dt) {
    std::vector<SceneObject*> rescaled;
    for (Actor* a : m_actors) {
        Transform* t = a->transform;
        // A new scale means new shapes. Rebuild changes m_actors, which this loop is walking, so
        // the owners are collected, once each, and rebuilt after it.
        if (t->GetLossyScale() != a->syncedScale) {
            if (std::find(rescaled.begin(), rescaled.end(), a->owner) == rescaled.end()) rescaled.push_back(a->owner);
            continue;
        }
        Rigidbody* body = a->IsBody() ? a->body : nullptr;
        // Queries pass a dt of 0, so a pending move waits for a real step instead of being used up
        // by a raycast.
        if (body && dt > 0.0f && (body->m_movePosition || body->m_moveRotation)) {
            // MovePosition/MoveRotation: the body goes there in this step; the transform follows after it.
            btTransform target = a->object->getWorldTransform();
            if (body->m_movePosition) target.setOrigin(ToBt(*body->m_movePosition));
            if (body->m_moveRotation) target.setRotation(ToBt(*body->m_moveRotation));
            body->m_movePosition.reset();
            body->m_moveRotation.reset();
            // A kinematic body gets only its world pose, from which Bullet works out the velocity
            // that pushes others. A dynamic one is placed there directly and woken.
            if (a->kind == ActorKind::Kinematic) {
                a->object->setWorldTransform(target);
                m_world->updateSingleAabb(a->object.get());
            } else {
                a->Rigid()->setCenterOfMassTransform(target);
                a->Rigid()->activate(true);
            }
            // The synced pose stays as it was, so WriteBack sees a difference and moves the
            // transform.
            continue;
        }
        const Vector3 p = t->GetPosition();
        const Quaternion q = t->GetRotation();
        if (p == a->syncedPosition && q == a->syncedRotation) continue;
        if (a->kind == ActorKind::Kinematic && Finite(p) && Finite(q)) {
            // Only the pose: Bullet derives the body's sweep velocity from its last pose at the step.
            a->object->setWorldTransform(btTransform(ToBt(q), ToBt(p)));
            m_world->updateSingleAabb(a->object.get());
            a->syncedPosition = p;
            a->syncedRotation = q;
            continue;
        }
        PlaceFromTransform(*a);
        if (a->kind == ActorKind::Dynamic) a->Rigid()->activate(true);
    }
    for (SceneObject* o : rescaled) Rebuild(*o);
}

void World::WriteBack() {
    for (Actor* a : m_actors) {
        if (!a->IsBody()) continue;
        const btTransform& t = a->object->getWorldTransform();
        // A sleeping body has not moved, so its transform needs no write.
        if (a->kind == ActorKind::Dynamic && !a->object->isActive()) continue;
        Vector3 p = FromBt(t.getOrigin());
        Quaternion q = FromBt(t.getRotation());
        if (p == a->syncedPosition && q == a->syncedRotation) continue;
        if (!Finite(p) || !Finite(q)) {
            // Forces beyond float range: put the body back where it was, at rest.
            Debug::LogError("physics: the body of '" + a->owner->GetName() + "' left the finite range; it is reset");
            // The velocities have to be cleared as well, or they would carry the body out of range
            // again. The transform was not written in this step, so placing from it restores the
            // earlier pose.
            a->Rigid()->setLinearVelocity(btVector3(0, 0, 0));
            a->Rigid()->setAngularVelocity(btVector3(0, 0, 0));
            PlaceFromTransform(*a);
            continue;
        }
        a->transform->SetPositionAndRotation(p, q);
        // What the transform holds after its own rounding, so an untouched transform reads as unchanged.
        a->syncedPosition = a->transform->GetPosition();
        a->syncedRotation = a->transform->GetRotation();
    }
}

void World::Step(float dt) {
    // Written as a negation so that a NaN is refused along with 0 and negative values.
    if (!(dt > 0.0f)) return;
    if (dt != m_dampingStep) {
        m_dampingStep = dt;
        for (Actor* a : m_actors)
            if (a->kind == ActorKind::Dynamic) ApplyBody(*a);
    }
    SyncFromTransforms(dt);
    // With 0 substeps Bullet advances once by exactly dt, without collecting time or interpolating
    // poses.
    m_world->stepSimulation(dt, 0, dt);
    // Transforms are written before the trigger events so that callbacks read the poses of this
    // step. The events come last because a callback may change the scene, and with it the actors
    // and manifolds used above.
    WriteBack();
    CollectTriggerPairs();
    DeliverTriggerEvents();
}

// ---------------------------------------------------------------------------------------------------------------
// Triggers

void World::CollectTriggerPairs() {
    m_newPairs.clear();
    const int count = m_dispatcher->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = m_dispatcher->getManifoldByIndexInternal(i);
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        if (((a->getCollisionFlags() | b->getCollisionFlags()) & btCollisionObject::CF_NO_CONTACT_RESPONSE) == 0)
            continue;
        const auto* actorA = static_cast<const Actor*>(a->getUserPointer());
        const auto* actorB = static_cast<const Actor*>(b->getUserPointer());
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            // Bullet also keeps points that are near but not touching; only a distance of 0 or
            // less counts as contact.
            if (pt.getDistance() > 0.0f) continue;
            Collider* ca = PartCollider(*actorA, pt.m_index0);
            Collider* cb = PartCollider(*actorB, pt.m_index1);
            if (!ca || !cb || ca == cb) continue;
            // Ordered by ID, so that A with B and B with A become the same pair.
            if (ca->GetInstanceID() > cb->GetInstanceID()) std::swap(ca, cb);
            m_newPairs.push_back({ca->GetInstanceID(), cb->GetInstanceID(), ca, cb});
        }
    }
    // Several contact points can give the same pair. Sorting puts the copies side by side for
    // unique, and DeliverTriggerEvents needs the order for its merge.
    std::sort(m_newPairs.begin(), m_newPairs.end());
    m_newPairs.erase(std::unique(m_newPairs.begin(), m_newPairs.end()), m_newPairs.end());
}

namespace {

using TriggerCall = void (Component::*)(Collider*);

// Calls the trigger callback on every component of the receiver's object that has it, while the object is
// active and the component enabled and alive; stops when the other collider goes.
void Deliver(const Ref<Collider>& receiver, const Ref<Collider>& other, ComponentCallback flag, TriggerCall call) {
    Collider* self = receiver.Get();
    if (!self || !other) return;
    SceneObject* object = self->GetSceneObject();
    if (!object || !object->IsActiveInHierarchy() || object->IsPendingDestroy()) return;
    // The receivers are collected as references first, since a callback may add, disable or
    // destroy components. Each one is then looked up and checked again just before its call.
    std::vector<Ref<Component>> targets;
    for (Component* c : object->GetAllComponents())
        if (c->GetType().Overrides(flag)) targets.emplace_back(c);
    for (const Ref<Component>& target : targets) {
        Component* c = target.Get();
        Collider* o = other.Get();
        if (!o) return;
        if (!c || !c->IsActiveAndEnabled()) continue;
        detail::Guarded([&] { (c->*call)(o); });
    }
}

}  // namespace

void World::DeliverTriggerEvents() {
    if (m_pairs.empty() && m_newPairs.empty()) return;
    std::vector<TriggerPair> entered, stayed, left;
    std::size_t i = 0, j = 0;
    // Merges two lists sorted the same way. With {A, B} before and {B, C} now, A has left, B has
    // stayed and C has entered.
    while (i < m_pairs.size() || j < m_newPairs.size()) {
        if (j == m_newPairs.size() || (i < m_pairs.size() && m_pairs[i] < m_newPairs[j])) {
            left.push_back(m_pairs[i++]);
        } else if (i == m_pairs.size() || m_newPairs[j] < m_pairs[i]) {
            entered.push_back(m_newPairs[j++]);
        } else {
            stayed.push_back(m_newPairs[j++]);
            ++i;
        }
    }
    // Done before any callback runs: the calls work from the local lists, and the next step
    // already has the right pairs to compare with.
    m_pairs.swap(m_newPairs);
    const auto both = [](const std::vector<TriggerPair>& pairs, ComponentCallback flag, TriggerCall call) {
        for (const TriggerPair& p : pairs) {
            // Each side of the pair is told about the other.
            Deliver(p.first, p.second, flag, call);
            Deliver(p.second, p.first, flag, call);
        }
    };
    both(entered, ComponentCallback::OnTriggerEnter, &Component::OnTriggerEnter);
    both(stayed, ComponentCallback::OnTriggerStay, &Component::OnTriggerStay);
    // Deliver needs both colliders, so no exit call is made when one of them has been destroyed.
    both(left, ComponentCallback::OnTriggerExit, &Component::OnTriggerExit);
}

// ---------------------------------------------------------------------------------------------------------------
// Queries

bool World::QueryTakes(const Part& part, int layerMask) const {
    if (part.collider->IsTrigger() && !queriesHitTriggers) return false;
    const SceneObject* o = part.collider->GetSceneObject();
    // Bit n of the mask stands for layer n: layer 3 is taken by a mask of 8. The unsigned cast
    // keeps the shift well defined for -1, which takes every layer.
    return ((static_cast<unsigned>(layerMask) >> o->GetLayer()) & 1u) != 0;
}

bool World::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, RaycastHit* closest,
                    std::vector<RaycastHit>* all) {
    SyncFromTransforms(0.0f);
    const Vector3 dir = direction.normalized();
    // Used only to pick candidates; an infinite maxDistance is cut to a finite end point, while
    // the exact test below compares with the value as given.
    const float reach = std::clamp(maxDistance, 1e-4f, kMaxRayReach);
    bool found = false;
    RaycastHit best;
    best.distance = std::numeric_limits<float>::infinity();
    auto visit = [&](Actor* a) {
        for (const Part& part : a->parts) {
            if (!QueryTakes(part, layerMask)) continue;
            Vector3 normal;
            const float t = RayPart(part, a->syncedPosition, a->syncedRotation, origin, dir, normal);
            if (t < 0.0f || t > maxDistance) continue;
            RaycastHit hit{origin + dir * t, normal, t, part.collider};
            if (all) all->push_back(hit);
            // The broadphase visits actors in no order of distance, so every candidate is tested
            // and the nearest is kept here.
            if (t < best.distance) best = hit;
            found = true;
        }
    };
    RayVisitor<decltype(visit)> callback(ToBt(origin), ToBt(origin + dir * reach), visit);
    m_broadphase->rayTest(ToBt(origin), ToBt(origin + dir * reach), callback);
    // On a miss the caller's closest is left untouched.
    if (found && closest) *closest = best;
    // Hits are appended to what the vector already holds, and the whole vector is then sorted by
    // distance.
    if (all) {
        std::stable_sort(all->begin(), all->end(),
                         [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    }
    return found;
}

std::vector<Collider*> World::OverlapSphere(Vector3 centre, float radius, int layerMask) {
    SyncFromTransforms(0.0f);
    std::vector<Collider*> out;
    auto visit = [&](Actor* a) {
        for (const Part& part : a->parts) {
            if (QueryTakes(part, layerMask) && OverlapPart(part, a->syncedPosition, a->syncedRotation, centre, radius))
                out.push_back(part.collider);
        }
    };
    // The callback holds a copy of the lambda, but its captures are references, so the results
    // still land in out.
    AabbVisitor<decltype(visit)> callback(visit);
    const btVector3 r(radius, radius, radius);
    // The search box is the cube around the sphere, so it can return actors near its corners;
    // OverlapPart rejects those.
    m_broadphase->aabbTest(ToBt(centre) - r, ToBt(centre) + r, callback);
    // Ordering by ID makes the result independent of the broadphase's own order.
    std::sort(out.begin(), out.end(),
              [](const Collider* a, const Collider* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

Bounds World::BoundsOf(const Collider& collider) const {
    // The collider must be in the world, so that its actor is set. The bounds come from the last
    // synced pose and do not read the transform again.
    const Actor* a = collider.m_actor;
    for (const Part& part : a->parts) {
        if (part.collider != &collider) continue;
        const Vector3 c = a->syncedPosition + a->syncedRotation * part.offset;
        switch (part.shape) {
            case ColliderShape::Sphere: return Bounds(c, Vector3::one * (2.0f * part.radius));
            case ColliderShape::Plane: return Bounds(c, Vector3::one * (2.0f * BT_LARGE_FLOAT));
            case ColliderShape::Box: {
                Vector3 extents;
                // Adds up how far each rotated half axis reaches along the world axes. A cube with
                // half extents of 1 turned 45 degrees about y reaches 0.707 + 0.707 = 1.414 on x,
                // so its size there is 2.83, while y stays 2.
                for (const Vector3& axis : {Vector3::right, Vector3::up, Vector3::forward}) {
                    const Vector3 h = Vector3::Scale(axis, part.halfExtents);
                    extents += Abs(a->syncedRotation * h);
                }
                return Bounds(c, extents * 2.0f);
            }
        }
    }
    return Bounds(a->syncedPosition, Vector3::zero);
}

}  // namespace engine::physics
