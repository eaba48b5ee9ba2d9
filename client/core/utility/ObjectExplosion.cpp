#include "client/core/utility/ObjectExplosion.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/runtime/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace velko {

void ObjectExplosion::RegisterType() {
    static const bool registered = [] {
        engine::ComponentRegistry::Register<ObjectExplosion>("velko.ObjectExplosion");
        return true;
    }();
    (void)registered;
}

template <class T>
T* ObjectExplosion::AddMissingComponent(engine::SceneObject* go) {
    T* c = go->GetComponent<T>();
    return c ? c : go->AddComponent<T>();
}

void ObjectExplosion::DealWithItem() {
    for (engine::MeshFilter* filter : GetSceneObject()->GetComponentsInChildren<engine::MeshFilter>(false)) {
        engine::SceneObject* piece = filter->GetSceneObject();
        AddMissingComponent<engine::BoxCollider>(piece);
        auto* body = AddMissingComponent<engine::Rigidbody>(piece);
        body->SetMass(1.0f);
        body->SetDrag(1.0f);
        body->SetAngularDrag(0.5f);
        body->SetUseGravity(useGravity);
        body->SetIsKinematic(false);
        rigidbodys.emplace_back(body);
    }
}

void ObjectExplosion::Explosion() {
    DealWithItem();
    const engine::Vector3 centre = GetSceneObject()->GetTransform()->TransformPoint(explosionPos);
    for (engine::Collider* c : engine::Physics::OverlapSphere(centre, radius)) {
        if (!c) continue;
        if (engine::Rigidbody* body = c->GetAttachedRigidbody()) body->AddExplosionForce(power, centre, radius, upward);
    }
    if (autoClear) _needClear = true;
}

void ObjectExplosion::Update() {
    if (!_needClear) return;
    const float now = engine::Time::GetTime();
    if (timeFlag == 0.0f) timeFlag = now;
    if (now - timeFlag > clearTime) Clear();
}

void ObjectExplosion::Clear() {
    _needClear = false;
    if (clearDestory)
        engine::DestroyNow(GetSceneObject());
    else
        GetSceneObject()->SetActive(false);
}

}  // namespace velko
