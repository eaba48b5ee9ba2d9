#pragma once
// Afterimages: a GhostingEffect on a character's mesh or skinned-mesh renderer leaves a Ghosting every
// m_triggerInterval seconds, a frozen copy of the renderer's current shape tinted by the ghost material that stays
// where it was made and fades over its life. A full list (m_maxGhosting) moves the oldest ghost to the newest pose
// and ends the effect. The timers advance once per frame (at the first camera's scene draw), on unscaled time
// under m_ignoreTimeScale.
//
//   velko::GhostingEffect::ApplyGhostingEffect(hero, ghostMaterial, 2.0f, 1.0f, 5, {0, 0, 0, 0.7f});
//
// Main thread only.

#include <memory>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Quaternion.h"
#include "engine/base/Vector3.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace velko {

class Ghosting;

class GhostingEffect : public engine::Behaviour {
public:
    // One new effect per active mesh or skinned-mesh renderer of the objects and their children.
    static void ApplyGhostingEffect(const std::vector<engine::Ref<engine::SceneObject>>& gos, engine::Material* mat,
                                    float ghostingLife, float triggerInterval, int maxGhosting,
                                    engine::Color ghostingColor, float ghostingEffectTime = 1000.0f,
                                    bool ignoreTimeScale = true, bool ignorePause = true);
    static void ApplyGhostingEffect(engine::SceneObject* go, engine::Material* mat, float ghostingLife,
                                    float triggerInterval, int maxGhosting, engine::Color ghostingColor,
                                    float ghostingEffectTime = 1000.0f, bool ignoreTimeScale = true,
                                    bool ignorePause = true);

    void Pause();
    void Resume();
    // Ends the effect; its ghosts fade out on their own.
    void Stop();
    void RemoveGhosting(Ghosting* ghosting);
    std::vector<Ghosting*> GetGhostings() const;

    void OnCreate() override;
    void OnRenderObject() override;

    float m_ghostingLife = 2.0f;
    float m_triggerInterval = 1.0f;
    float m_ghostingEffectTime = 1000.0f;
    bool m_ignoreTimeScale = true;
    int m_maxGhosting = 5;  // 0 or less: no cap
    engine::Color m_ghostingColor{0.0f, 0.0f, 0.0f, 0.7f};
    engine::Ref<engine::Material> m_mat;  // the caller's, not owned

private:
    void Step();

    engine::Ref<engine::Renderer> m_affectRender;
    engine::Ref<engine::MeshFilter> m_affectMeshFilter;
    float m_nextLeftTime = 0.0f;
    std::vector<engine::Ref<Ghosting>> m_ghostingList;  // oldest first
    bool m_ignorePause = true;
    bool m_isPause = false;
    int m_lastFrame = -1;
};

class Ghosting : public engine::Behaviour {
public:
    static Ghosting* CreateGhosting(engine::Material* mat, GhostingEffect* ghostingEffect, engine::Renderer* affectRender,
                                    engine::MeshFilter* affectMeshFilter, engine::Color ghostingColor,
                                    float ghostingLife, bool ignoreTimeScale, bool ignorePause = true);

    void Pause() { isPause = true; }
    void Resume() { isPause = false; }
    void InitGhosting(GhostingEffect* ghostingEffect, engine::Renderer* affectRender,
                      engine::MeshFilter* affectMeshFilter, engine::Color ghostingColor, float ghostingLife,
                      bool ignoreTimeScale);
    void MeshCreate(engine::Material* mat);

    engine::Material* GetMaterial() const { return m_ghostingMaterial.Get(); }
    engine::Mesh* GetFrameMesh() const { return m_frameMesh.get(); }
    float GetLeftLife() const { return m_leftLife; }

    void LateUpdate() override;
    void OnDestroy() override;

private:
    friend class GhostingEffect;
    engine::Ref<GhostingEffect> m_ghostingEffect;
    bool m_ignoreTimeScale = true;
    float m_ghostingLife = 2.0f;
    engine::Ref<engine::Material> m_ghostingMaterial;
    engine::Ref<engine::MeshFilter> m_meshFilter;
    engine::Ref<engine::MeshRenderer> m_meshRenderer;
    std::shared_ptr<engine::Mesh> m_frameMesh;
    float m_leftLife = 0.0f;
    engine::Vector3 m_pos;
    engine::Quaternion m_rotation;
    bool isPause = false;
};

}  // namespace velko
