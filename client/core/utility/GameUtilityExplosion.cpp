// GameUtility.ObjectExploded: an ObjectExplosion set up and started in one call.

#include "client/core/utility/GameUtility.h"
#include "client/core/utility/GameUtilitySupport.h"
#include "client/core/utility/ObjectExplosion.h"
#include "engine/scene/SceneObject.h"

namespace velko {

void GameUtility::ObjectExploded(engine::SceneObject* go, engine::Vector3 pos, float radius, float power,
                                 float upward, float clearTime, bool useGravity) {
    if (!gameutility::Live(go)) return;
    // Runs on every call, ahead of AddComponent, so the component type is registered before it is
    // first used.
    ObjectExplosion::RegisterType();
    // Each call adds a new component; one left from an earlier call is not reused.
    auto* explosion = go->AddComponent<ObjectExplosion>();
    explosion->explosionPos = pos;
    explosion->radius = radius;
    explosion->power = power;
    explosion->upward = upward;
    explosion->clearTime = clearTime;
    explosion->useGravity = useGravity;
    // Called last, so that the explosion starts with all the settings above in place.
    explosion->Explosion();
}

}  // namespace velko
