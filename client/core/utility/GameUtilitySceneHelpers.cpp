// One-call scene, render, transform, layer, child look-up and animator helpers for the scripts.

#include <cmath>
#include <stdexcept>
#include <string>

#include "client/core/utility/GameUtility.h"
#include "client/core/utility/GameUtilitySupport.h"
#include "engine/anim/Animator.h"
#include "engine/base/Quaternion.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace velko {

namespace {

using engine::Vector3;
using gameutility::CheckLayer;
using gameutility::ChildLookUp;
using gameutility::Live;

void LayerChildrenFirst(engine::Transform& t, int layer) {
    for (engine::Transform* child : t.GetChildren()) LayerChildrenFirst(*child, layer);
    t.GetSceneObject()->SetLayer(layer);
}

}  // namespace

// ---- render settings

void GameUtility::SetLightMap(engine::Texture2D* lm) {
    if (!Live(lm)) return;
    engine::LightmapData data;
    data.lightmapColor = lm;
    engine::RenderSettings::lightmaps = {data};
}

void GameUtility::SetSkyBox(engine::Material* mat) {
    if (Live(mat)) engine::RenderSettings::skybox = mat;
}

void GameUtility::OpenFog(bool isOpen) { engine::RenderSettings::fog = isOpen; }

void GameUtility::SetFog(int mode, float density, float begin, float end, float r, float g, float b, float a) {
    using engine::RenderSettings;
    if (!(density > 0.0f)) {
        RenderSettings::fog = false;
        return;
    }
    if (mode < 1 || mode > 3) throw std::invalid_argument("fog mode " + std::to_string(mode) + " is not 1-3");
    RenderSettings::fog = true;
    RenderSettings::fogMode = static_cast<engine::FogMode>(mode);
    RenderSettings::fogDensity = density;
    RenderSettings::fogStartDistance = begin;
    RenderSettings::fogEndDistance = end;
    RenderSettings::fogColor = engine::Color(r, g, b, a);
}

// ---- transforms and objects

void GameUtility::SetPosition(engine::Transform* tr, float x, float y, float z) {
    if (Live(tr)) tr->SetPosition({x, y, z});
}

void GameUtility::SetLocalPosition(engine::Transform* tr, float x, float y, float z) {
    if (Live(tr)) tr->SetLocalPosition({x, y, z});
}

void GameUtility::SetLocalScale(engine::Transform* tr, float x, float y, float z) {
    if (Live(tr)) tr->SetLocalScale({x, y, z});
}

void GameUtility::SetForward(engine::Transform* tr, float x, float y, float z) {
    const Vector3 v{x, y, z};
    if (Live(tr) && v.sqrMagnitude() > 0.0f) tr->SetForward(v);
}

void GameUtility::RotateByEuler(engine::Transform* tr, float x, float y, float z) {
    if (Live(tr)) tr->SetRotation(tr->GetRotation() * engine::Quaternion::Euler(x, y, z));
}

void GameUtility::LookAt(engine::Transform* tr, float x, float y, float z) {
    const Vector3 target{x, y, z};
    if (Live(tr) && (target - tr->GetPosition()).sqrMagnitude() > 0.0f) tr->LookAt(target);
}

void GameUtility::SetLocalFromRotation(engine::Transform* tr, Vector3 fromDir, Vector3 toDir) {
    if (Live(tr)) tr->SetLocalRotation(engine::Quaternion::FromToRotation(fromDir, toDir));
}

Vector3 GameUtility::RotateAroundY(Vector3 forward, float angle) {
    const float a = angle * 0.017453292f;
    const float c = std::cos(a);
    const float s = std::sin(a);
    return {forward.x * c - forward.z * s, forward.y, forward.x * s + forward.z * c};
}

void GameUtility::ActiveTransform(engine::Transform* tr, bool isActive) {
    if (Live(tr)) tr->GetSceneObject()->SetActive(isActive);
}

void GameUtility::RecursiveSetLayer(engine::SceneObject* obj, int layer) {
    CheckLayer(layer);
    if (Live(obj)) LayerChildrenFirst(*obj->GetTransform(), layer);
}

void GameUtility::SetLayer(engine::SceneObject* go, int layer) {
    CheckLayer(layer);
    if (!Live(go)) return;
    for (engine::Renderer* r : go->GetComponentsInChildren<engine::Renderer>(true)) r->GetSceneObject()->SetLayer(layer);
}

void GameUtility::DestroyChild(engine::SceneObject* go) {
    if (!Live(go)) return;
    const std::vector<engine::Transform*> children = go->GetTransform()->GetChildren();
    for (engine::Transform* child : children) {
        child->GetSceneObject()->SetActive(false);
        engine::Destroy(child->GetSceneObject());
    }
}

void GameUtility::SetSceneGOActive(const std::string& parentPath, const std::string& path, bool value) {
    engine::SceneObject* parent = engine::SceneObject::Find(parentPath);
    if (!parent) return;
    if (engine::Transform* t = parent->GetTransform()->Find(path)) t->GetSceneObject()->SetActive(value);
}

// ---- child look-ups

std::vector<engine::Transform*> GameUtility::GetChildTransforms(engine::Transform* parent,
                                                                std::span<const std::string> names) {
    return ChildLookUp<engine::Transform>(parent, names, [](engine::Transform& t) { return &t; });
}

std::vector<engine::RectTransform*> GameUtility::GetChildRectTrans(engine::Transform* parent,
                                                                   std::span<const std::string> names) {
    return ChildLookUp<engine::RectTransform>(
        parent, names, [](engine::Transform& t) { return t.GetSceneObject()->GetRectTransform(); });
}

// ---- animation

void GameUtility::ForceCrossFade(engine::Animator* animator, const std::string& name, float transitionDuration,
                                 int layer, float normalizedTime) {
    if (!Live(animator)) throw std::invalid_argument("ForceCrossFade: animator is null");
    animator->Update(0.0f);
    if (animator->GetNextAnimatorStateInfo(layer).fullPathHash != 0) {
        animator->Play(animator->GetNextAnimatorStateInfo(layer).fullPathHash, layer);
        animator->Update(0.0f);
    }
    animator->CrossFade(name, transitionDuration, layer, normalizedTime);
}

float GameUtility::GetClipLength(engine::Animator* animator, std::string_view clip) {
    if (!Live(animator) || clip.empty() || !animator->GetController()) return 0.0f;
    for (const engine::AnimatorClipInfo& info : animator->GetAnimationClips())
        if (info.name.find(clip) != std::string::npos) return info.length;
    return 0.0f;
}

}  // namespace velko
