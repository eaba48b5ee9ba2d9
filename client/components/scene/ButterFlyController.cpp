/*
 * OnStart picks the heading and sets the timer that ends the object; Update then moves it until
 * that timer calls DestroyMySelf.
 */
#include "client/components/scene/ButterFlyController.h"

#include "engine/base/Quaternion.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneObject.h"

namespace velko {

void ButterFlyController::OnStart() {
    const auto pitch = static_cast<float>(engine::Random::Range(0, 30));
    const auto yaw = static_cast<float>(engine::Random::Range(90, 270));
    if (engine::Transform* t = m_transform.Get()) t->SetLocalRotation(engine::Quaternion::Euler(pitch, yaw, 0.0f));
    // The call goes by name, the one under which SceneComponentTypes.cpp registers the method.
    CallLater("DestroyMySelf", destroyTime);
}

void ButterFlyController::Update() {
    engine::Transform* t = m_transform.Get();
    if (!t) return;
    t->Translate({0.0f, 0.0f, -speed * engine::Time::GetDeltaTime()}, engine::Space::Self);
    // Read after Translate, so that writing the position back keeps this frame's flight. The
    // jitter is added per frame without regard to frame time, and the height wanders as the steps
    // add up.
    engine::Vector3 p = t->GetPosition();
    p.y += engine::Random::Range(-0.15f, 0.15f);
    t->SetPosition(p);
}

void ButterFlyController::DestroyMySelf() { engine::Destroy(GetSceneObject()); }

}  // namespace velko
