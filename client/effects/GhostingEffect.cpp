/*
 * Leaves fading copies of an object behind it. A GhostingEffect sits beside each affected renderer
 * and at an interval captures its mesh and pose in a Ghosting, which has a scene object of its
 * own, fades on its own timer and then destroys itself. The two refer to each other through
 * handles that are tested before use: the effect lists its ghosts, and a ghost takes itself off
 * that list when destroyed.
 */
#include "client/effects/GhostingEffect.h"

#include <algorithm>

#include "engine/runtime/Time.h"
#include "engine/scene/Transform.h"

namespace velko {

namespace {

float Delta(bool unscaled) { return unscaled ? engine::Time::GetUnscaledDeltaTime() : engine::Time::GetDeltaTime(); }

// Only these two kinds give a mesh to copy, one through its mesh filter and the other by baking.
bool Ghostable(const engine::Renderer* r) {
    return dynamic_cast<const engine::MeshRenderer*>(r) || dynamic_cast<const engine::SkinnedMeshRenderer*>(r);
}

}  // namespace

void GhostingEffect::ApplyGhostingEffect(const std::vector<engine::Ref<engine::SceneObject>>& gos, engine::Material* mat,
                                         float ghostingLife, float triggerInterval, int maxGhosting,
                                         engine::Color ghostingColor, float ghostingEffectTime, bool ignoreTimeScale,
                                         bool ignorePause) {
    (void)ignorePause;  // accepted, read by nothing
    if (gos.empty() || !mat) return;
    // Duplicates are not filtered: a parent listed together with its child yields the child's
    // renderers twice, and each entry gets its own effect.
    std::vector<engine::Ref<engine::Renderer>> renders;
    for (const auto& ref : gos) {
        if (engine::SceneObject* go = ref.Get()) {
            for (engine::Renderer* r : go->GetComponentsInChildren<engine::Renderer>(false)) renders.emplace_back(r);
        }
    }
    for (const auto& ref : renders) {
        engine::Renderer* r = ref.Get();
        if (!r || !Ghostable(r)) continue;
        auto* effect = r->GetSceneObject()->AddComponent<GhostingEffect>();
        // The caller's material is only a template here; each ghost draws with a copy.
        effect->m_mat = mat;
        effect->m_ghostingLife = ghostingLife;
        effect->m_triggerInterval = triggerInterval;
        effect->m_ghostingEffectTime = ghostingEffectTime;
        effect->m_ignoreTimeScale = ignoreTimeScale;
        effect->m_maxGhosting = maxGhosting;
        effect->m_ghostingColor = ghostingColor;
        effect->m_ignorePause = true;
    }
}

void GhostingEffect::ApplyGhostingEffect(engine::SceneObject* go, engine::Material* mat, float ghostingLife,
                                         float triggerInterval, int maxGhosting, engine::Color ghostingColor,
                                         float ghostingEffectTime, bool ignoreTimeScale, bool ignorePause) {
    if (!go) return;
    ApplyGhostingEffect(std::vector<engine::Ref<engine::SceneObject>>{engine::Ref<engine::SceneObject>(go)}, mat,
                        ghostingLife, triggerInterval, maxGhosting, ghostingColor, ghostingEffectTime, ignoreTimeScale,
                        ignorePause);
}

void GhostingEffect::OnCreate() {
    m_affectRender = GetComponent<engine::Renderer>();
    m_affectMeshFilter = GetComponent<engine::MeshFilter>();
}

// The ghosts already out are frozen too: their LateUpdate returns early, so they neither fade nor
// age.
void GhostingEffect::Pause() {
    m_isPause = true;
    for (const auto& g : m_ghostingList)
        if (g) g->isPause = true;
}

void GhostingEffect::Resume() {
    m_isPause = false;
    for (const auto& g : m_ghostingList)
        if (g) g->isPause = false;
}

// Ends the making of new ghosts. Those already out have their own material copies and timers, so
// dropping the template does not touch them.
void GhostingEffect::Stop() {
    m_mat = nullptr;
    m_isPause = false;
    engine::Destroy(this);
}

// Reached from Ghosting::OnDestroy; a ghost that is no longer listed is ignored.
void GhostingEffect::RemoveGhosting(Ghosting* ghosting) {
    const auto it = std::find(m_ghostingList.begin(), m_ghostingList.end(), engine::Ref<Ghosting>(ghosting));
    if (it != m_ghostingList.end()) m_ghostingList.erase(it);
}

std::vector<Ghosting*> GhostingEffect::GetGhostings() const {
    std::vector<Ghosting*> out;
    for (const auto& g : m_ghostingList)
        if (g) out.push_back(g.Get());
    return out;
}

void GhostingEffect::OnRenderObject() {
    // Called after every camera's scene draw; the timers count each frame once.
    const int frame = engine::Time::GetFrameCount();
    if (frame == m_lastFrame) return;
    m_lastFrame = frame;
    Step();
}

void GhostingEffect::Step() {
    if (m_isPause) return;
    if (m_ghostingEffectTime <= 0.0f) {
        Stop();
        return;
    }
    const float dt = Delta(m_ignoreTimeScale);
    engine::Renderer* renderer = m_affectRender.Get();
    if (renderer) {
        if (m_nextLeftTime <= 0.0f) {
            // Adding the interval, not assigning it, keeps the overshoot: with an interval of 0.1
            // and the timer at -0.02 the next ghost is due after 0.08 s, so the average rate
            // holds. At most one ghost is made per frame, and a long frame is caught up over the
            // following ones.
            m_nextLeftTime += m_triggerInterval;
            // Dead handles go first, as they would count towards the limit and the front entry
            // must be a live ghost when it is reused below.
            std::erase_if(m_ghostingList, [](const engine::Ref<Ghosting>& g) { return !g; });
            // A limit of 0 or less means no limit.
            if (m_maxGhosting <= 0 || static_cast<int>(m_ghostingList.size()) < m_maxGhosting) {
                m_ghostingList.emplace_back(Ghosting::CreateGhosting(m_mat.Get(), this, renderer, m_affectMeshFilter.Get(),
                                                                     m_ghostingColor, m_ghostingLife, m_ignoreTimeScale));
            } else {
                // New ghosts join at the back, so the front is the oldest. It is captured afresh
                // and moved to the back; the local handle keeps it reachable after the erase.
                const engine::Ref<Ghosting> oldest = m_ghostingList.front();
                m_ghostingList.erase(m_ghostingList.begin());
                oldest->InitGhosting(this, renderer, m_affectMeshFilter.Get(), m_ghostingColor, m_ghostingLife,
                                     m_ignoreTimeScale);
                m_ghostingList.push_back(oldest);
                Stop();
            }
        }
        m_nextLeftTime -= dt;
    }
    // Runs down even when the renderer is gone, so the effect still comes to its end, while the
    // interval timer above stands still.
    m_ghostingEffectTime -= dt;
}

Ghosting* Ghosting::CreateGhosting(engine::Material* mat, GhostingEffect* ghostingEffect, engine::Renderer* affectRender,
                                   engine::MeshFilter* affectMeshFilter, engine::Color ghostingColor, float ghostingLife,
                                   bool ignoreTimeScale, bool ignorePause) {
    (void)ignorePause;
    engine::SceneObject* o = engine::SceneObject::Create("Ghosting");
    // The ghost takes the renderer's layer, so that cameras choosing by layer treat both alike.
    if (affectRender) o->SetLayer(affectRender->GetSceneObject()->GetLayer());
    auto* ghost = o->AddComponent<Ghosting>();
    // Must come before InitGhosting, which writes to the material and the mesh filter made here.
    ghost->MeshCreate(mat);
    ghost->InitGhosting(ghostingEffect, affectRender, affectMeshFilter, ghostingColor, ghostingLife, ignoreTimeScale);
    return ghost;
}

// Each ghost needs its own material copy because its alpha differs from the others'; a shared one
// would fade them all together. A copy left from an earlier call is destroyed first, and existing
// renderer and filter components are kept.
void Ghosting::MeshCreate(engine::Material* mat) {
    if (m_ghostingMaterial) engine::Destroy(m_ghostingMaterial.Get());
    m_ghostingMaterial = mat ? engine::Material::Instantiate(*mat) : nullptr;
    if (!m_meshRenderer) m_meshRenderer = GetSceneObject()->AddComponent<engine::MeshRenderer>();
    if (!m_meshFilter) m_meshFilter = GetSceneObject()->AddComponent<engine::MeshFilter>();
    m_meshRenderer->SetSharedMaterial(m_ghostingMaterial.Get());
    // One mesh per ghost, so baking a later pose does not change the ghosts already out.
    m_frameMesh = std::make_shared<engine::Mesh>();
}

// Serves both a new and a reused ghost: life, colour and alpha start over, and the pose and mesh
// are captured again. Without a renderer only the first part happens.
void Ghosting::InitGhosting(GhostingEffect* ghostingEffect, engine::Renderer* affectRender,
                            engine::MeshFilter* affectMeshFilter, engine::Color ghostingColor, float ghostingLife,
                            bool ignoreTimeScale) {
    m_ignoreTimeScale = ignoreTimeScale;
    m_ghostingEffect = ghostingEffect;
    m_ghostingLife = ghostingLife;
    m_leftLife = ghostingLife;
    if (engine::Material* m = m_ghostingMaterial.Get()) {
        m->SetColor("_Color", ghostingColor);
        m->SetFloat("_Alpha", 1.0f);
        if (affectRender) {
            // One step before the object's own queue, for example 2999 against 3000, so the ghost
            // is drawn first and the object over it.
            if (engine::Material* own = affectRender->GetSharedMaterial()) m->SetRenderQueue(own->GetRenderQueue() - 1);
        }
    }
    if (!affectRender) return;
    engine::Transform* t = GetTransform();
    if (ghostingEffect) t->SetParent(ghostingEffect->GetTransform(), true);
    engine::Transform* from = affectRender->GetTransform();
    t->SetPositionAndRotation(from->GetPosition(), from->GetRotation());
    // The ghost hangs below the effect's transform and would move along with it. Its world pose is
    // therefore kept here and written back in each unpaused LateUpdate, which leaves the ghost
    // where it was made.
    m_pos = t->GetPosition();
    m_rotation = t->GetRotation();
    engine::MeshFilter* filter = m_meshFilter.Get();
    if (!filter) return;
    if (auto* skinned = dynamic_cast<engine::SkinnedMeshRenderer*>(affectRender)) {
        if (!m_frameMesh) m_frameMesh = std::make_shared<engine::Mesh>();
        // A skinned shape changes with the animation, so the present pose is baked into the
        // ghost's own mesh. The filter receives a plain pointer, so m_frameMesh has to stay alive
        // as long as it is drawn. An unskinned renderer's mesh is shared without a copy.
        skinned->BakeMesh(*m_frameMesh);
        filter->SetSharedMesh(m_frameMesh.get());
    } else {
        t->SetLocalScale(from->GetLossyScale());
        filter->SetSharedMesh(affectMeshFilter ? affectMeshFilter->GetSharedMesh() : nullptr);
    }
}

// The alpha follows the share of life left: 0.2 s of 0.5 s gives 0.4. A life of 0 or less is
// caught by the first test, so the division does not meet a zero.
void Ghosting::LateUpdate() {
    if (isPause) return;
    if (m_leftLife <= 0.0f) {
        // Deactivated before the mesh is dropped, because the filter refers to that mesh until
        // OnDestroy clears it.
        GetSceneObject()->SetActive(false);
        m_frameMesh.reset();
        engine::Destroy(GetSceneObject());
        return;
    }
    engine::Transform* t = GetTransform();
    t->SetPositionAndRotation(m_pos, m_rotation);
    t->SetLocalScale({1.0f, 1.0f, 1.0f});
    if (engine::Material* m = m_ghostingMaterial.Get())
        m->SetFloat("_Alpha", std::clamp(m_leftLife / m_ghostingLife, 0.0f, 1.0f));
    m_leftLife -= Delta(m_ignoreTimeScale);
}

// The renderer and filter let go of the material and mesh before these are destroyed, so neither
// is left pointing at something gone. The effect may have ended earlier, hence the test before
// leaving its list.
void Ghosting::OnDestroy() {
    if (engine::MeshRenderer* r = m_meshRenderer.Get()) r->SetSharedMaterial(nullptr);
    if (m_ghostingMaterial) engine::Destroy(m_ghostingMaterial.Get());
    m_ghostingMaterial = nullptr;
    if (engine::MeshFilter* f = m_meshFilter.Get()) f->SetSharedMesh(nullptr);
    m_frameMesh.reset();
    if (GhostingEffect* effect = m_ghostingEffect.Get()) effect->RemoveGhosting(this);
}

}  // namespace velko
