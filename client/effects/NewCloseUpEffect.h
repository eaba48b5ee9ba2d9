#pragma once
// The command-buffer close-up: after the main camera's image effects a buffer "NewCloseUp" draws a mask plane
// in front of the camera with the background darkening, the listed objects' low-layer renderers, the plane
// again with the foreground darkening, and their high-layer renderers. With isPrepareDazhao 1 and a blur
// material the picture beneath is blurred by the camera's image filter (the background blur's downsampling
// blur). The effect keeps its own copies of both materials. A draw reads the mask material when the buffer runs,
// so both mask draws show the colours of the last recording's foreground.
//
//   velko::NewCloseUpEffect::ApplyCloseUpEffect(mask, {hero, enemy}, 20, 21, 1, blur);
//   velko::NewCloseUpEffect::StopCloseUpEffect();
//
// Main thread only.

#include <memory>
#include <vector>

#include "engine/base/Color.h"
#include "engine/render/Camera.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace velko {

class NewCloseUpEffect : public engine::Behaviour {
public:
    // mat or "Main Camera" missing: nothing. Each apply takes new copies, refills the objects and records again.
    static void ApplyCloseUpEffect(engine::Material* mat, const std::vector<engine::Ref<engine::SceneObject>>& gos,
                                   int lowLayer, int highLayer, int isPrepareDazhao, engine::Material* blurMat);
    static void StopCloseUpEffect();
    static void AdjustBGColor(engine::Camera* camera, engine::Color color, float time = 0.1f);
    static void AdjustBGColorComplete();
    static void SetCloseUpEffectColor(engine::Color color);
    static NewCloseUpEffect* GetInstance() { return instance.Get(); }

    void DoEffect();
    engine::SceneObject* GetMaskPlane() const { return m_maskGo.Get(); }
    engine::CommandBuffer* GetCommandBuffer() const { return m_cmdBuf.get(); }
    engine::Material* GetMaskMaterial() const { return m_maskMat.Get(); }
    engine::Material* GetBlurMaterial() const { return m_blurMat.Get(); }

    void OnCreate() override;
    void Update() override;
    void OnRenderImage(engine::RenderTexture* source, engine::RenderTexture* destination) override;
    void OnDestroy() override;

    static inline engine::Color MaskBGColor{0.0f, 0.0f, 0.0f, 0.5f};
    static inline engine::Color MaskFGColor{0.0f, 0.0f, 0.0f, 0.25f};
    engine::Color maskBGColor{0.0f, 0.0f, 0.0f, 0.5f};
    engine::Color maskFGColor{0.0f, 0.0f, 0.0f, 0.25f};
    int iterations = 3;
    float blurSpread = 0.6f;
    int downSample = 2;  // at least 1

private:
    void SetParameters(engine::Material* mat, const std::vector<engine::Ref<engine::SceneObject>>& gos, int lowLayer,
                       int highLayer, bool isPrepareDazhao, engine::Material* blurMat);
    void MakeMaskPlane();
    void Record();
    void RecordMask(engine::Color color);
    void RecordLayer(int layer);
    void Release();

    engine::Ref<engine::Camera> mCacheCamera;
    engine::Ref<engine::Material> m_maskMat;
    float chgShaderLeftS = 0.0f;
    static inline engine::Ref<NewCloseUpEffect> instance;
    std::vector<engine::Ref<engine::SceneObject>> m_gos;
    int m_lowLayer = 20;
    int m_highLayer = 21;
    bool m_isPrepareDazhao = false;
    engine::Ref<engine::Material> m_blurMat;
    engine::Ref<engine::SceneObject> m_maskGo;
    std::shared_ptr<engine::CommandBuffer> m_cmdBuf;
    std::shared_ptr<engine::Mesh> m_planeMesh;
    std::shared_ptr<engine::Material> m_planeMaterial;
};

}  // namespace velko
