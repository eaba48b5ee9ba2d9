#pragma once
// A close-up on the main camera: after the scene, the picture is darkened, the low layer (20) is drawn again
// over it, a lighter darkening follows, and the high layer (21) is drawn on top, by a disabled layer camera
// that renders inside the main camera's post-render chain at priority CloseUpEffect. The caller's mask
// material is used directly (pass 0: an unlit colour from "_R", "_G", "_B", "_Alpha", alpha-blended).
//
//   velko::CloseUpEffect::ApplyCloseUpEffect(maskMaterial);
//   velko::CloseUpEffect::AdjustBGColor(nullptr, {1, 0, 0, 0.5f}, 0.25f);   // red for 0.25 s, then the default
//   velko::CloseUpEffect::StopCloseUpEffect();
//
// Main thread only.

#include "client/effects/PostRenderEffectBase.h"
#include "engine/base/Color.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/scene/SceneObject.h"

namespace velko {

// The close-ups' colour rule: background = color, foreground = color x 0.5 (alpha included).
void SetCloseUpColors(engine::Color& background, engine::Color& foreground, engine::Color color);
// Counts a timed colour change down by dt; true once when it runs out (the time is then 0).
bool CountDownColorChange(float& secondsLeft, float dt);

class CloseUpEffect : public PostRenderEffectBase {
public:
    static constexpr int kLowLayer = 20;
    static constexpr int kHighLayer = 21;

    // Starts the effect on "Main Camera" when none is live (a live one keeps its material); then resets the
    // colours to MaskBGColor. mat or the camera missing: nothing.
    static void ApplyCloseUpEffect(engine::Material* mat);
    static void StopCloseUpEffect();
    // The camera is not used.
    static void AdjustBGColor(engine::Camera* camera, engine::Color color, float time = 0.1f);
    static void AdjustBGColorComplete();
    // Background darkening = color, foreground = color x 0.5 (alpha included).
    static void SetCloseUpEffectColor(engine::Color color);
    static CloseUpEffect* GetInstance() { return instance.Get(); }

    void RealEffect(engine::Material* mat);
    engine::Camera* GetLayerCamera() const;
    float GetChangeTimeLeft() const { return chgShaderLeftS; }

    void OnCreate() override;
    void Update() override;
    void OnDestroy() override;
    void DoPostRender() override;

    static inline engine::Color MaskBGColor{0.0f, 0.0f, 0.0f, 0.5f};
    static inline engine::Color MaskFGColor{0.0f, 0.0f, 0.0f, 0.25f};  // read by nothing here
    engine::Color maskBGColor{0.0f, 0.0f, 0.0f, 0.5f};
    engine::Color maskFGColor{0.0f, 0.0f, 0.0f, 0.25f};

private:
    void DrawMask(engine::Color color);
    void RenderLayer(int layer, engine::CameraClearFlags clear);

    engine::Ref<engine::Camera> mCacheCamera;
    engine::Ref<engine::Material> maskMat;
    engine::Ref<engine::SceneObject> mCameraObj;
    float chgShaderLeftS = 0.0f;
    static inline engine::Ref<CloseUpEffect> instance;
};

}  // namespace velko
