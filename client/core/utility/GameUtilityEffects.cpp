// One-call effect helpers for the scripts: camera depth, material properties over a hierarchy, particles, weapon
// trails, lights and line points.

#include <stdexcept>
#include <string>

#include "client/core/utility/GameUtility.h"
#include "client/core/utility/GameUtilitySupport.h"
#include "engine/base/Color.h"
#include "engine/base/Quaternion.h"
#include "engine/base/Vector4.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/TrailRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace velko {

using gameutility::CheckLayer;
using gameutility::Live;

// The mode is assigned, not combined with the old one, so either choice replaces whatever
// depth-texture mode the camera had before.
void GameUtility::OpenMainCameraDepthTexture(bool isOpen) {
    if (engine::Camera* cam = engine::Camera::GetMain())
        cam->depthTextureMode = isOpen ? engine::DepthTextureMode::Depth : engine::DepthTextureMode::None;
}

// The height written is the sum of both arguments: y = 1.5 with offsetY = 0.25 stores 1.75. A
// renderer's further material slots keep their value, unlike in ClipGameObjectWithBounds, which
// walks all of them.
void GameUtility::SetShadowHeight(engine::SceneObject* go, float y, float offsetY) {
    if (!Live(go)) return;
    for (engine::Renderer* r : go->GetComponentsInChildren<engine::Renderer>(false)) {
        // Asking for the renderer's own material copies it, whether or not the property is there.
        engine::Material* mat = r->GetMaterial();
        // The live check comes first because a renderer may have no material to ask.
        if (Live(mat) && mat->HasProperty("_ShadowHeight")) mat->SetFloat("_ShadowHeight", y + offsetY);
    }
}

// Inactive objects are included, so a part switched on later already carries the region. Renderers
// added afterwards need another call.
void GameUtility::ClipGameObjectWithBounds(engine::Transform* trans, const engine::Vector4& clipRegion) {
    if (!Live(trans)) return;
    for (engine::Renderer* r : trans->GetSceneObject()->GetComponentsInChildren<engine::Renderer>(true))
        for (engine::Material* mat : r->GetMaterials())
            if (Live(mat) && mat->HasProperty("_ClipRegions")) mat->SetVector("_ClipRegions", clipRegion);
}

void GameUtility::SetParticleSystemSpeed(engine::SceneObject* go, float speed) {
    if (!Live(go)) return;
    // Inactive systems are skipped and keep their old speed; after switching one on, call this
    // again.
    for (engine::ParticleSystem* ps : go->GetComponentsInChildren<engine::ParticleSystem>(false))
        ps->SetSimulationSpeed(speed);
}

void GameUtility::PlayEffectGo(engine::SceneObject* effectGO) {
    if (!Live(effectGO)) return;
    // The root is activated before the systems are started, so that they do not play under a
    // switched-off root. Inactive objects further down stay inactive.
    effectGO->SetActive(true);
    for (engine::ParticleSystem* ps : effectGO->GetComponentsInChildren<engine::ParticleSystem>(true)) ps->Play(true);
}

void GameUtility::SetWeaponTrailLayer(engine::SceneObject* go, int layer) {
    // Checked before the null test, so a bad layer throws even for a null object, and no trail has
    // been moved yet.
    CheckLayer(layer);
    if (!Live(go)) return;
    // Only the objects that carry a trail change layer; go itself and the objects between keep
    // theirs.
    for (engine::TrailRenderer* trail : go->GetComponentsInChildren<engine::TrailRenderer>(false))
        trail->GetSceneObject()->SetLayer(layer);
}

void GameUtility::UseWeaponTrail(engine::SceneObject* go, bool isUse) {
    if (!Live(go)) return;
    // This switches the component, not its object. The object stays active, so the active-only
    // search finds the same trail again when it is to be switched back on.
    for (engine::TrailRenderer* trail : go->GetComponentsInChildren<engine::TrailRenderer>(false))
        trail->SetEnabled(isUse);
}

void GameUtility::SetLightAttr(engine::Transform* tr, float rotateX, float rotateY, float rotateZ, float r, float g,
                               float b, float intensity) {
    if (!Live(tr)) return;
    tr->SetLocalRotation(engine::Quaternion::Euler(rotateX, rotateY, rotateZ));
    // Only the transform's own object is searched; a light on a child does not count. The rotation
    // is already applied and stays if the throw below happens.
    auto* light = tr->GetSceneObject()->GetComponent<engine::Light>();
    if (!light) throw std::invalid_argument("SetLightAttr: the object has no light");
    light->color = engine::Color(r, g, b, 1.0f);
    light->intensity = intensity;
}

void GameUtility::SetLineRendererPositionByIndex(engine::LineRenderer* lr, float x1, float y1, float z1, float x2,
                                                 float y2, float z2) {
    if (!Live(lr)) return;
    // Checked first so that a one-point line is not left half changed.
    if (lr->GetPositionCount() < 2)
        throw std::out_of_range("SetLineRendererPositionByIndex: the line has " +
                                std::to_string(lr->GetPositionCount()) + " points, 2 are needed");
    // Points from index 2 onwards keep their positions.
    lr->SetPosition(0, {x1, y1, z1});
    lr->SetPosition(1, {x2, y2, z2});
}

}  // namespace velko
