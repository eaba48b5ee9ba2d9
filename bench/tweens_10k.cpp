// 10,000 running float tweens advanced for 1,000 frames, against a plain loop that computes the same eased
// values (the default out-quad ease) into the same setters.

#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "bench/Ratio.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace {

constexpr int kTweens = 10000;
constexpr int kFrames = 1000;
constexpr float kDelta = 1.0f / 60.0f;
constexpr float kDuration = 1.0e6f;  // long enough to keep running through every iteration

struct Targets {
    std::vector<float> values = std::vector<float>(kTweens, 0.0f);
    std::vector<std::function<void(float)>> setters;
    Targets() {
        setters.reserve(kTweens);
        for (int i = 0; i < kTweens; ++i)
            setters.emplace_back([this, i](float v) { values[static_cast<std::size_t>(i)] = v; });
    }
};

void BM_Tweens10k(benchmark::State& state) {
    engine::Tweens::Clear();
    Targets targets;
    for (int i = 0; i < kTweens; ++i) {
        float* v = &targets.values[static_cast<std::size_t>(i)];
        engine::Tweens::To<float>([v] { return *v; }, targets.setters[static_cast<std::size_t>(i)],
                                  static_cast<float>(i), kDuration);
    }
    engine::TweenManager& manager = engine::TweenManager::Instance();
    for (auto _ : state) {
        for (int f = 0; f < kFrames; ++f) manager.Update(engine::UpdateType::Normal, kDelta, kDelta);
        benchmark::DoNotOptimize(targets.values.data());
    }
    engine::Tweens::Clear();
}

void BM_PlainLoop10k(benchmark::State& state) {
    Targets targets;
    struct Run {
        float start, change, elapsed;
    };
    std::vector<Run> runs;
    for (int i = 0; i < kTweens; ++i) runs.push_back({0.0f, static_cast<float>(i), 0.0f});
    for (auto _ : state) {
        for (int f = 0; f < kFrames; ++f) {
            for (std::size_t i = 0; i < runs.size(); ++i) {
                Run& r = runs[i];
                r.elapsed += kDelta;
                const float e = engine::Eases::Evaluate(engine::Ease::Unset, r.elapsed / kDuration,
                                                        engine::Eases::DefaultOvershoot, 0.0f);
                targets.setters[i](r.start + r.change * e);
            }
        }
        benchmark::DoNotOptimize(targets.values.data());
    }
}

BENCHMARK(BM_Tweens10k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainLoop10k)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return benchsupport::RunWithRatios(argc, argv, {{"tweens_10k", "BM_Tweens10k", "BM_PlainLoop10k"}});
}
