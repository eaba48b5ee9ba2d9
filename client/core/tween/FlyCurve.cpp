/*
 * Moves an object along a Bezier curve by feeding a 0-to-1 float tween into UpdatePosition. Begin
 * readies the object, the component and the curve first, then starts the tween, whose callbacks
 * reach the component through a Ref. The last callback, MoveComplete, destroys the component.
 */
#include "client/core/tween/FlyCurve.h"

#include <stdexcept>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"

namespace velko {

void FlyCurve::RegisterType() {
    static const bool registered = [] {
        engine::ComponentRegistry::Register<FlyCurve>("velko.FlyCurve");
        return true;
    }();
    (void)registered;
}

FlyCurve* FlyCurve::Begin(engine::SceneObject* go, engine::Vector3 startPosition, engine::Vector3 point,
                          engine::Vector3 targetPosition, float duration) {
    if (!go || go->IsDestroyed()) throw std::invalid_argument("FlyCurve.Begin: go is null");
    RegisterType();
    // Completing kill comes first: tweens that end on the transform may still move it, so the
    // start position is written after them.
    engine::Tweens::Kill(engine::TweenId(go->GetTransform()), true);
    go->GetTransform()->SetPosition(startPosition);
    FlyCurve* fly = go->GetComponent<FlyCurve>();
    if (!fly) fly = go->AddComponent<FlyCurve>();
    fly->bezier = Bezier(startPosition, point, engine::Vector3::zero, targetPosition);
    fly->hasBezier = true;
    const engine::Ref<FlyCurve> self(fly);
    engine::Tweens::To(
        [self](float v) {
            if (FlyCurve* f = self.Get()) f->UpdatePosition(v);
        },
        0.0f, 1.0f, duration)
        .OnComplete([self] {
            if (FlyCurve* f = self.Get()) f->MoveComplete();
        });
    return fly;
}

void FlyCurve::OnStart() { mTran = GetSceneObject()->GetTransform(); }

void FlyCurve::UpdatePosition(float value) {
    // Without Begin there is no curve, and before OnStart no transform; either way the step is
    // skipped.
    if (mTran && hasBezier) mTran->SetPosition(bezier.GetPointAtTime(value));
}

// Destroys this, so nothing may touch a member afterwards.
void FlyCurve::MoveComplete() { engine::DestroyNow(this); }

}  // namespace velko
