// frame_loop: one Player frame over 10,000 components that override Update, against a plain loop of as many
// virtual calls doing the same work.

#include <memory>
#include <vector>

#include "bench/Ratio.h"
#include "engine/runtime/Player.h"
#include "engine/scene/SceneObject.h"

namespace {

constexpr int kComponents = 10'000;

struct Counter : engine::Behaviour {
    void Update() override { ++count; }
    long count = 0;
};

void BM_PlayerStep(benchmark::State& state) {
    engine::Player player;
    std::vector<Counter*> counters;
    for (int i = 0; i < kComponents; ++i)
        counters.push_back(engine::SceneObject::Create("C")->AddComponent<Counter>());
    // Objects without an Update are not walked; a few of them make the scene realistic.
    for (int i = 0; i < kComponents; ++i) engine::SceneObject::Create("Idle");
    player.Step(0.0);
    for (auto _ : state) player.Step(1.0 / 60.0);
    benchmark::DoNotOptimize(counters.front()->count);
}
BENCHMARK(BM_PlayerStep);

struct Base {
    virtual ~Base() = default;
    virtual void Update() = 0;
};
struct Plain : Base {
    void Update() override { ++count; }
    long count = 0;
};

void BM_VirtualLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<Base>> items;
    for (int i = 0; i < kComponents; ++i) items.push_back(std::make_unique<Plain>());
    for (auto _ : state) {
        for (auto& item : items) item->Update();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_VirtualLoop);

}  // namespace

int main(int argc, char** argv) {
    return benchsupport::RunWithRatios(argc, argv, {{"frame_loop", "BM_PlayerStep", "BM_VirtualLoop"}});
}
