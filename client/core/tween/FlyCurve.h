#pragma once
// Flies an object along a Bezier curve with a 0-to-1 value tween and removes itself at the end.
//
//   velko::FlyCurve::Begin(coin, from, handle, to, 0.6f);
//
// The transform is cached when the component starts, so tween steps before its first frame move nothing.
// The tween carries no target; it holds a reference to the component and does nothing once that is gone.

#include "client/core/tween/Bezier.h"
#include "engine/scene/Component.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace velko {

class FlyCurve : public engine::Behaviour {
public:
    static void RegisterType();
    // A null object is a caller error (std::invalid_argument).
    static FlyCurve* Begin(engine::SceneObject* go, engine::Vector3 startPosition, engine::Vector3 point,
                           engine::Vector3 targetPosition, float duration);

    void UpdatePosition(float value);
    // Removes the component at once; the object stays where it is.
    void MoveComplete();

    void OnStart() override;

    engine::Transform* mTran = nullptr;
    Bezier bezier;
    bool hasBezier = false;
};

}  // namespace velko
