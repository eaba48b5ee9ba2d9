#pragma once
// The freeze frame: captures what the enabled perspective cameras show once into the shared screen texture
// (RenderTextureMgr) and lays it over the main camera's live picture from its own after-render callback,
// fading from 0.6 opacity to nothing. On "Main Camera"; at most one live. Main thread only.

#include "engine/base/Object.h"
#include "engine/scene/Component.h"

namespace engine {
class Material;
class RenderTexture;
}  // namespace engine

namespace velko {

class ScreenShotEffect : public engine::Behaviour {
public:
    static void ApplyScreenShotEffect(engine::Material* matAsset, float startTime);
    static void StopScreenShotEffect();
    static ScreenShotEffect* Instance() { return instance.Get(); }

    // Renders every enabled, active, perspective camera once into the screen texture, by ascending whole depth;
    // returns the texture.
    engine::RenderTexture* CaptureScreensShotTex();

    void Update() override;
    void OnPostRender() override;
    void OnDestroy() override;

    engine::Material* Mat() const { return m_mat.Get(); }

    float m_startTime = 1.0f;
    float m_leftStartTime = -1.0f;
    float m_alpha = 0.0f;

private:
    void InitEffect(engine::Material* copy, float startTime);
    void Finished();

    engine::Ref<engine::Material> m_mat;
    static inline engine::Ref<ScreenShotEffect> instance;
};

}  // namespace velko
