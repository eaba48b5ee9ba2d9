/*
 * Finds the animator on enabling and asks it for its state on each frame before turning the
 * object.
 */
#include "client/components/scene/RotateY.h"

#include "engine/runtime/Time.h"
#include "engine/scene/SceneObject.h"

void RotateY::OnEnable() {
    // An animator set beforehand is kept, but only until OnDisable clears the reference; the next
    // enabling then searches the object and its parents.
    if (!m_animator) m_animator = GetSceneObject()->GetComponentInParent<engine::Animator>();
}

void RotateY::Update() {
    if (isPause) return;
    const engine::Animator* animator = m_animator.Get();
    if (!animator) return;
    if (!animator->GetCurrentAnimatorStateInfo(0).IsName("Base Layer.idle")) return;
    GetTransform()->Rotate({0.0f, 0.0f, dir * rotationSpeedZ * engine::Time::GetDeltaTime()}, engine::Space::Self);
}
