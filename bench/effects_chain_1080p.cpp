// A 1920x1080 main camera with background blur, colour inversion and greyscale filters through the effect
// components (one camera pass: the main camera with its three filters, then the inversion's second camera),
// against the same two camera renders and the same passes issued as raw blits on the same targets. Both finish
// on the GPU (glFinish) each iteration.

#include <benchmark/benchmark.h>

#include "bench/Ratio.h"
#include "client/effects/BgBlurEffect.h"
#include "client/effects/ColorInvertEffect.h"
#include "client/effects/GrayscaleEffect.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderTypes.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/SceneObject.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
// The layer that is left out of the inversion and drawn by the second camera. Both benchmarks must
// use the same one, or they would not render the same picture.
constexpr int kExcludedLayer = 9;

// Sets the resolution before the camera is made, so it starts out at 1920x1080. Both benchmarks
// call it with their own Player already alive.
engine::Camera* MainCamera() {
    engine::Screen::SetResolution(kWidth, kHeight);
    engine::RegisterRenderTypes();
    engine::SceneObject* o = engine::SceneObject::Create("Main Camera");
    o->SetTag(engine::Camera::MainCameraTag);
    auto* cam = o->AddComponent<engine::Camera>();
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    cam->backgroundColor = {0.2f, 0.4f, 0.6f, 1.0f};
    return cam;
}

void BM_EffectComponents(benchmark::State& state) {
    // Declared first and therefore destroyed last, after the materials below.
    engine::Player player;
    engine::Camera* cam = MainCamera();
    engine::Material blur(engine::Shader::Find("Hidden/SeparableBlur"));
    engine::Material invert(engine::Shader::Find("Hidden/ColorInvert"));
    engine::Material grey(engine::Shader::Find("Hidden/Grayscale"));
    // The effects are applied in the order in which BM_RawBlits issues its passes: blur,
    // inversion, greyscale. Change the order in both places or in neither.
    velko::BgBlurEffect::ApplyEffect(&blur, cam);
    velko::ColorInvertEffect::ApplyEffect(&invert, 0.0f, kExcludedLayer);
    velko::GrayscaleEffect::ApplyEffect(&grey);
    // One untimed frame, so that work done only on first use stays out of the figures. The single
    // call to once() before the other loop does the same.
    engine::RenderPipeline::RenderFrame();
    engine::Graphics::Finish();
    for (auto _ : state) {
        engine::RenderPipeline::RenderFrame();
        engine::Graphics::Finish();
    }
    // Called while the player and the materials still exist, since the effects were given pointers
    // to materials that are local to this function.
    velko::BgBlurEffect::StopBgBlurEffect();
    velko::ColorInvertEffect::StopEffect(velko::ColorInvertEffect::GetInstance());
}
BENCHMARK(BM_EffectComponents)->Unit(benchmark::kMillisecond);

void BM_RawBlits(benchmark::State& state) {
    using engine::Graphics;
    using engine::RenderTexture;
    engine::Player player;
    engine::Camera* cam = MainCamera();
    // Stands in for the inversion's second camera. It clears only depth, so the filtered image
    // already on the screen stays, and its mask has a single bit set: 1 << 9 = 512.
    auto* helper = engine::SceneObject::Create("ColorInvertCamera")->AddComponent<engine::Camera>();
    helper->clearFlags = engine::CameraClearFlags::Depth;
    helper->cullingMask = 1 << kExcludedLayer;
    engine::Material blur(engine::Shader::Find("Hidden/SeparableBlur"));
    engine::Material invert(engine::Shader::Find("Hidden/ColorInvert"));
    engine::Material grey(engine::Shader::Find("Hidden/Grayscale"));
    // No effect component is involved here, so the shader parameters are set by hand. Note that
    // _BlurAmount belongs to the inversion material and _BlurSize to the blur.
    invert.SetFloat("_BlurAmount", 0.2f);
    invert.SetFloat("_InvertAmount", 1.0f);
    blur.SetFloat("_BlurSize", 1.0f);
    // Only working gets a depth buffer, because the camera renders into it; the others are just
    // written by blits. The two half-size targets are 960x540, a quarter of the pixels.
    RenderTexture working(kWidth, kHeight, 24), afterBlur(kWidth, kHeight, 0), afterInvert(kWidth, kHeight, 0);
    RenderTexture accumulation(kWidth, kHeight, 0), half0(kWidth / 2, kHeight / 2, 0), half1(kWidth / 2, kHeight / 2, 0);
    RenderTexture& screen = engine::RenderPipeline::GetScreen();
    cam->SetTargetTexture(&working);
    // One frame by hand: the camera draws into working, the blur runs at half size and is scaled
    // back up into afterBlur, the inversion goes through accumulation into afterInvert, and
    // greyscale writes the screen. The second camera comes after that, so its layer is drawn on
    // top unfiltered.
    const auto once = [&] {
        cam->Render();
        Graphics::Blit(&working, &half0);
        // Pass 0 writes half1 and pass 1 writes back to half0, so neither pass reads the texture
        // it is writing, and the result ends up in half0.
        Graphics::Blit(&half0, &half1, &blur, 0);
        Graphics::Blit(&half1, &half0, &blur, 1);
        Graphics::Blit(&half0, &afterBlur);
        // Nothing here clears accumulation between frames, so it still holds the previous result
        // when this pass starts.
        Graphics::Blit(&afterBlur, &accumulation, &invert, -1);
        Graphics::Blit(&accumulation, &afterInvert);
        Graphics::Blit(&afterInvert, &screen, &grey, -1);
        helper->Render();
        Graphics::Finish();
    };
    Graphics::Blit(&working, &accumulation);
    once();
    for (auto _ : state) once();
}
BENCHMARK(BM_RawBlits)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return benchsupport::RunWithRatios(argc, argv, {{"effects_chain_1080p", "BM_EffectComponents", "BM_RawBlits"}});
}
