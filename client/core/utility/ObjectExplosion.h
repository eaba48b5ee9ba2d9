#pragma once
// Breaks an object's mesh parts apart with physics and clears them away after a while.
//
//   velko::GameUtility::ObjectExploded(crate, {0, 0.5f, 0}, 5, 500, 3, 1, true);
//
// Explosion() gives every active mesh part a box collider and a rigid body, pushes every body within the radius
// away from the centre, and, with autoClear, has Update destroy (or deactivate) the object clearTime seconds of
// game time after its first frame after the explosion.

#include <vector>

#include "engine/base/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {
class Rigidbody;
class SceneObject;
}  // namespace engine

namespace velko {

class ObjectExplosion : public engine::Behaviour {
public:
    static void RegisterType();

    void Explosion();
    void DealWithItem();
    void Clear();
    void Update() override;

    // The object's T, added when it has none.
    template <class T>
    static T* AddMissingComponent(engine::SceneObject* go);

    bool _needClear = false;
    float timeFlag = 0.0f;
    engine::Vector3 explosionPos;
    float radius = 5.0f;
    float power = 500.0f;
    float upward = 3.0f;
    bool autoClear = true;
    float clearTime = 1.0f;
    bool clearDestory = true;
    bool useGravity = false;
    std::vector<engine::Ref<engine::Rigidbody>> rigidbodys;
};

}  // namespace velko
