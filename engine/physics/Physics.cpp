/*
 * Answers global physics queries and maps layer names to bits. Queries validate their arguments
 * first, then ask the existing world, and come back empty when there is none. Setters go through
 * World::Current() instead, since they need a world to hold the value. Layer names come from the
 * settings with built-in fallbacks, and GetMask builds on NameToLayer, which in turn builds on
 * LayerToName.
 */
#include "engine/physics/Physics.h"

#include <array>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/physics/Collider.h"
#include "engine/physics/World.h"
#include "engine/runtime/Settings.h"
#include "engine/scene/SceneObject.h"

namespace engine {

namespace {

void RequireFinite(Vector3 v, const char* what) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
        throw std::invalid_argument(std::string("Physics: ") + what + " must be finite, got " + v.ToString());
}

// Shared by the single and the collecting ray casts: one passes hit, the other all, and the unused
// pointer is null. Arguments are checked before the world is looked up, so bad input throws even
// without a world.
bool RayQuery(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, RaycastHit* hit,
              std::vector<RaycastHit>* all) {
    RequireFinite(origin, "the ray origin");
    RequireFinite(direction, "the ray direction");
    // NaN needs its own test because NaN < 0 is false and would slip past the next line. Infinity
    // is allowed, being the default distance.
    if (std::isnan(maxDistance)) throw std::invalid_argument("Physics: the ray distance is NaN");
    if (maxDistance < 0.0f || direction.sqrMagnitude() == 0.0f) return false;
    physics::World* world = physics::World::Existing();
    return world && world->Raycast(origin, direction, maxDistance, layerMask, hit, all);
}

}  // namespace

Rigidbody* RaycastHit::GetRigidbody() const {
    const Collider* c = collider.Get();
    return c ? c->GetAttachedRigidbody() : nullptr;
}

Transform* RaycastHit::GetTransform() const {
    const Collider* c = collider.Get();
    return c ? c->GetTransform() : nullptr;
}

SceneObject* RaycastHit::GetSceneObject() const {
    const Collider* c = collider.Get();
    return c ? c->GetSceneObject() : nullptr;
}

// Tries the live world, then the setting, then the constant. A setting that doesn't hold exactly
// three numbers is passed over as a whole.
Vector3 Physics::GetGravity() {
    if (physics::World* world = physics::World::Existing()) return world->GetGravity();
    const auto g = Settings::Current().GetNumberList("physics.gravity");
    if (g.size() == 3) return {static_cast<float>(g[0]), static_cast<float>(g[1]), static_cast<float>(g[2])};
    return {0.0f, -9.81f, 0.0f};
}

void Physics::SetGravity(Vector3 gravity) {
    // Runs before Current(), so a non-finite vector is reported as such even when there is no
    // player.
    RequireFinite(gravity, "gravity");
    physics::World::Current()->SetGravity(gravity);
}

bool Physics::GetQueriesHitTriggers() {
    physics::World* world = physics::World::Existing();
    return world ? world->queriesHitTriggers : true;
}

void Physics::SetQueriesHitTriggers(bool hit) { physics::World::Current()->queriesHitTriggers = hit; }

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance, int layerMask) {
    return RayQuery(origin, direction, maxDistance, layerMask, hit, nullptr);
}

bool Physics::Raycast(const Ray& ray, RaycastHit* hit, float maxDistance, int layerMask) {
    return RayQuery(ray.origin, ray.direction, maxDistance, layerMask, hit, nullptr);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask) {
    std::vector<RaycastHit> hits;
    // The result flag can be dropped because an empty vector already says that nothing was hit.
    RayQuery(origin, direction, maxDistance, layerMask, nullptr, &hits);
    return hits;
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 position, float radius, int layerMask) {
    RequireFinite(position, "the sphere centre");
    if (!std::isfinite(radius)) throw std::invalid_argument("Physics: the sphere radius must be finite");
    // Radius 0 still goes on to the world and acts as a point test.
    if (radius < 0.0f) return {};
    physics::World* world = physics::World::Existing();
    return world ? world->OverlapSphere(position, radius, layerMask) : std::vector<Collider*>{};
}

// ---------------------------------------------------------------------------------------------------------------
// Layer names

namespace {

// One layer for each bit of the 32-bit mask.
constexpr int kLayerCount = 32;

std::string DefaultLayerName(int layer) {
    switch (layer) {
        case 0: return "Default";
        case 1: return "TransparentFX";
        case 2: return "Ignore Raycast";
        case 4: return "Water";
        case 5: return "UI";
        default: return "";
    }
}

}  // namespace

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return "";
    // A configured name replaces the default: with layers.4 set to "Lava", "Water" no longer finds
    // layer 4.
    return Settings::Current().GetString("layers." + std::to_string(layer), DefaultLayerName(layer));
}

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers read as "", so without this an empty name would match the first of them,
    // layer 3 under the defaults.
    if (name.empty()) return -1;
    // Scans upwards, so the lowest layer wins when two share a name.
    for (int layer = 0; layer < kLayerCount; ++layer)
        if (LayerToName(layer) == name) return layer;
    return -1;
}

int LayerMask::GetMask(const std::vector<std::string>& names) {
    // Unsigned, so that shifting into bit 31 is well defined. "Default" and "Water" give 1 | 16 =
    // 17 under the default names; a repeated name sets the same bit again.
    unsigned mask = 0;
    for (const std::string& name : names) {
        const int layer = NameToLayer(name);
        if (layer >= 0) mask |= 1u << layer;
    }
    return static_cast<int>(mask);
}

}  // namespace engine
