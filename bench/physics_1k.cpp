// 1,000 box bodies falling in stacks onto a plane, through a trigger volume, for 600 fixed steps: through the
// engine (player frames, transforms synchronised both ways, trigger checks), against the same Bullet scene
// stepped directly.

#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench/Ratio.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Player.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace {

// Both benchmarks take their start positions from Place and the same trigger box, and run kSteps
// steps of kStep, 12 simulated seconds. Each iteration builds a fresh world, since the last one
// has left its boxes moved. Building and tearing down happen with timing paused, so the clock
// covers the stepping and one final read of a position.
constexpr int kSide = 10;  // 10 x 10 columns of 10 boxes
constexpr int kSteps = 600;
constexpr float kStep = 0.02f;
constexpr float kAngularDrag = 0.05f;  // the engine's default

// Numbers run along x, then z, then up: box 123 has x 3, z 2, y 1 and starts at (6, 3.5, 4). Unit
// boxes 2 apart sideways and 1.5 apart in height start without touching.
engine::Vector3 Place(int i) {
    const int x = i % kSide, z = (i / kSide) % kSide, y = i / (kSide * kSide);
    return {static_cast<float>(x) * 2.0f, 2.0f + static_cast<float>(y) * 1.5f, static_cast<float>(z) * 2.0f};
}

// The columns stand from 0 to 18 in x and z, so a box 20 wide centred on 9 covers them all. It
// reaches from height 3 to 5, and the higher layers have to fall through it.
const engine::Vector3 kTriggerCentre{9, 4, 9};
const engine::Vector3 kTriggerSize{20, 2, 20};

void BM_EnginePhysics1k(benchmark::State& state) {
    engine::RegisterPhysicsTypes();
    for (auto _ : state) {
        state.PauseTiming();
        // Held by pointer so that it can be destroyed by reset inside the paused section, not at
        // the end of the scope.
        auto player = std::make_unique<engine::Player>();
        engine::SceneObject::Create("Ground")->AddComponent<engine::PlaneCollider>();
        engine::SceneObject* zone = engine::SceneObject::Create("Zone");
        zone->GetTransform()->SetPosition(kTriggerCentre);
        auto* trigger = zone->AddComponent<engine::BoxCollider>();
        trigger->SetSize(kTriggerSize);
        trigger->SetIsTrigger(true);
        std::vector<engine::Transform*> boxes;
        for (int i = 0; i < kSide * kSide * kSide; ++i) {
            engine::SceneObject* o = engine::SceneObject::Create("Box");
            o->GetTransform()->SetPosition(Place(i));
            o->AddComponent<engine::BoxCollider>();
            o->AddComponent<engine::Rigidbody>();
            boxes.push_back(o->GetTransform());
        }
        state.ResumeTiming();
        for (int s = 0; s < kSteps; ++s) player->Step(kStep);
        benchmark::DoNotOptimize(boxes.front()->GetPosition());
        state.PauseTiming();
        player.reset();
        state.ResumeTiming();
    }
}

// The same world as the engine builds it: default configuration, a static plane, a static trigger box, unit
// boxes with the engine's margin, mass 1 and angular damping from the default angular drag.
struct BulletScene {
    // The order of these members matters: the dispatcher points to the configuration, and the
    // world to the four members before it. Destruction runs in reverse, so the world goes before
    // the parts it uses.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    // Normal straight up and constant 0 put the ground at height 0.
    btStaticPlaneShape planeShape{btVector3(0, 1, 0), 0};
    // Bullet takes half extents, so the size (20, 2, 20) becomes (10, 1, 10).
    btBoxShape triggerShape{btVector3(kTriggerSize.x, kTriggerSize.y, kTriggerSize.z) * 0.5f};
    btBoxShape boxShape{btVector3(0.5f, 0.5f, 0.5f)};
    btCollisionObject plane, trigger;
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    BulletScene() {
        world.setGravity(btVector3(0, -9.81f, 0));
        plane.setCollisionShape(&planeShape);
        plane.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        // The mask leaves out the static group, so the plane and the trigger, both static, are not
        // paired with each other.
        world.addCollisionObject(&plane, btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        trigger.setCollisionShape(&triggerShape);
        // With no contact response, overlaps with the trigger are still found but do not push the
        // boxes.
        trigger.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        trigger.setWorldTransform(
            btTransform(btQuaternion::getIdentity(), btVector3(kTriggerCentre.x, kTriggerCentre.y, kTriggerCentre.z)));
        world.addCollisionObject(&trigger, btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        btVector3 inertia;
        // A unit cube of mass 1 gets 1/6 on each axis; one result serves all the bodies, as they
        // share the shape.
        boxShape.calculateLocalInertia(1.0f, inertia);
        // Bullet multiplies angular velocity by (1 - damping)^step, so the drag's per-step factor
        // has to be turned into a per-second one. Here 1 / (1 + 0.05 * 0.02) is about 0.9990, its
        // 50th power about 0.9513, and the damping about 0.0487.
        const float angularDamping = 1.0f - std::pow(1.0f / (1.0f + kAngularDrag * kStep), 1.0f / kStep);
        for (int i = 0; i < kSide * kSide * kSide; ++i) {
            const engine::Vector3 p = Place(i);
            // With no motion state, the body starts from m_startWorldTransform and its position is
            // read from the body itself.
            btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &boxShape, inertia);
            info.m_startWorldTransform.setOrigin(btVector3(p.x, p.y, p.z));
            info.m_angularDamping = angularDamping;
            // The world keeps plain pointers, so each body has its own allocation and stays put
            // when the vector grows.
            bodies.push_back(std::make_unique<btRigidBody>(info));
            world.addRigidBody(bodies.back().get());
        }
    }
    ~BulletScene() {
        // Members are destroyed after this body runs, and bodies goes first, so everything is
        // taken out of the world while it still exists.
        for (auto& b : bodies) world.removeRigidBody(b.get());
        world.removeCollisionObject(&trigger);
        world.removeCollisionObject(&plane);
    }
};

void BM_BulletDirect1k(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<BulletScene>();
        state.ResumeTiming();
        // Zero for the maximum substeps makes Bullet take one step of exactly kStep, with no time
        // carried over or interpolated.
        for (int s = 0; s < kSteps; ++s) scene->world.stepSimulation(kStep, 0, kStep);
        benchmark::DoNotOptimize(scene->bodies.front()->getWorldTransform().getOrigin());
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
}

// The fixed count becomes part of the name as "/iterations:3", which main has to repeat.
BENCHMARK(BM_EnginePhysics1k)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BulletDirect1k)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    return benchsupport::RunWithRatios(argc, argv,
                                       {{"physics_1k", "BM_EnginePhysics1k/iterations:3", "BM_BulletDirect1k/iterations:3"}});
}
