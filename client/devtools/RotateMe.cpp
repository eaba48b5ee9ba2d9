/*
 * Works out a world-space pivot once at start and turns the object about that fixed point every
 * frame.
 */
#include "client/devtools/RotateMe.h"

#include "client/devtools/RendererBounds.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace qirn {

void RotateMe::RegisterType() { engine::ComponentRegistry::Register<RotateMe>("qirn.RotateMe").TemplateOnly(); }

void RotateMe::OnStart() {
    engine::Vector3 sum;
    int count = 0;
    for (engine::Renderer* r : GetSceneObject()->GetComponentsInChildren<engine::Renderer>(false)) {
        if (!r->IsActiveAndEnabled()) continue;
        sum += devtools::WorldBounds(*r).center;
        ++count;
    }
    // The mean of the box centres, not the middle of their union: centres at x = 0, 0 and 6 give
    // 2, not 3.
    center_to_ratate = count > 0 ? sum * (1.0f / static_cast<float>(count)) : GetTransform()->GetPosition();
}

void RotateMe::Update() {
    const float dt = engine::Time::GetDeltaTime();
    engine::Transform* t = GetTransform();
    t->RotateAround(center_to_ratate, engine::Vector3::up, 10.0f * dt);
    // Starts from the pose the first turn left; rotations do not commute, so swapping the two
    // changes the motion.
    t->RotateAround(center_to_ratate, engine::Vector3::forward, 15.0f * dt);
}

}  // namespace qirn
