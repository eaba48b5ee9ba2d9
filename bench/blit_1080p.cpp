// A full-screen one-pass blit of a 1920x1080 ARGB32 render texture, finished on the GPU (glFinish), against a
// memcpy of the same bytes: both read and write 1920 x 1080 x 4 bytes once. The blit's pass is the built-in copy,
// which the renderer turns into a framebuffer copy (no fragment shading); the source is drawn once before timing, so
// neither side uploads or reads back. BM_Blit1080pGrayscale (no ratio; --benchmark_filter=Grayscale runs it) times
// a pass that runs per pixel: on Mesa's llvmpipe that is its rasteriser's time, far above a memcpy.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/Ratio.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Shader.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// Blits a cleared 1080p target into another with the shader's first pass, once before timing.
void BlitWith(benchmark::State& state, const char* shader) {
    engine::RegisterRenderTypes();
    engine::RenderTexture source(kWidth, kHeight, 0);
    engine::RenderTexture destination(kWidth, kHeight, 0);
    source.Clear(false, true, {0.2f, 0.4f, 0.6f, 1.0f});
    engine::Material material(engine::Shader::Find(shader));
    engine::Graphics::Blit(&source, &destination, &material, 0);
    engine::Graphics::Finish();
    for (auto _ : state) {
        engine::Graphics::Blit(&source, &destination, &material, 0);
        engine::Graphics::Finish();
    }
}

void BM_Blit1080p(benchmark::State& state) { BlitWith(state, "Hidden/BlitCopy"); }
BENCHMARK(BM_Blit1080p)->Unit(benchmark::kMillisecond);

void BM_Blit1080pGrayscale(benchmark::State& state) { BlitWith(state, "Hidden/Grayscale"); }
BENCHMARK(BM_Blit1080pGrayscale)->Unit(benchmark::kMillisecond);

void BM_Memcpy1080p(benchmark::State& state) {
    std::vector<unsigned char> from(static_cast<std::size_t>(kWidth) * kHeight * 4, 7), to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Memcpy1080p)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return benchsupport::RunWithRatios(argc, argv, {{"blit_1080p", "BM_Blit1080p", "BM_Memcpy1080p"}});
}
