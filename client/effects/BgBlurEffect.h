#pragma once
// Background blur of a camera's picture: downsample, then per iteration a horizontal and a vertical blur pass,
// then scale back. The close-up effect runs the same blur with its own values (DownsampleBlur).
//
//   velko::BgBlurEffect::ApplyEffect(blurMaterial, camera);   // the effect keeps its own copy of the material
//   velko::BgBlurEffect::StopBgBlurEffect();
//
// Main thread only.

#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Component.h"

namespace velko {

// What the downsampling blur does to a picture: the size of its temporaries and the "_BlurSize" of each
// iteration. A divisor below 1 counts as 1 and sizes stay at least 1.
struct BlurPlan {
    int width = 1;
    int height = 1;
    std::vector<float> blurSizes;
};
BlurPlan PlanDownsampleBlur(int sourceWidth, int sourceHeight, int downSample, int iterations, float blurSpread);

// Blurs source into destination through passes 0 and 1 of the material; none copies unchanged.
void DownsampleBlur(engine::RenderTexture* source, engine::RenderTexture* destination, engine::Material* material,
                    int downSample, int iterations, float blurSpread);

class BgBlurEffect : public engine::Behaviour {
public:
    // Copies mat onto the live effect (added to blurCamera's object when there is none); mat or camera none: nothing.
    static void ApplyEffect(engine::Material* mat, engine::Camera* blurCamera);
    static void StopBgBlurEffect();
    static BgBlurEffect* GetInstance() { return s_instance.Get(); }

    // Takes ownership of mat: it is destroyed when the effect stops.
    void Init(engine::Material* mat, engine::Camera* blurCamera);
    engine::Material* GetMaterial() const { return m_material.Get(); }
    engine::Camera* GetMainCamera() const { return m_mainCamera.Get(); }

    void OnRenderImage(engine::RenderTexture* source, engine::RenderTexture* destination) override;
    void OnDestroy() override;

    int iterations = 1;
    float blurSpread = 3.0f;
    int downSample = 2;  // at least 1

private:
    void Release();

    static engine::Ref<BgBlurEffect> s_instance;
    engine::Ref<engine::Material> m_material;
    engine::Ref<engine::Camera> m_mainCamera;
};

}  // namespace velko
