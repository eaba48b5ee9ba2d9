// frame_loop: one Player frame over 10,000 components that override Update (among as many that do not), against
// a plain loop of virtual Update calls over the same 10,000 components. Both touch the same memory, so the figure
// is the cost of the frame loop itself: phases, dispatch lists, state checks.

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

// No frame callbacks: never walked by the loop.
struct Data : engine::Behaviour {
    float value = 0;
};

struct Scene {
    engine::Player player;
    std::vector<engine::Component*> counters;
    Scene() {
        for (int i = 0; i < kComponents; ++i) {
            engine::SceneObject* o = engine::SceneObject::Create("C");
            counters.push_back(o->AddComponent<Counter>());
            o->AddComponent<Data>();
        }
        player.Step(0.0);  // starts them
    }
};

void BM_PlayerStep(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) scene.player.Step(1.0 / 60.0);
    benchmark::DoNotOptimize(static_cast<Counter*>(scene.counters.front())->count);
}
BENCHMARK(BM_PlayerStep);

void BM_VirtualLoop(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        for (engine::Component* c : scene.counters) c->Update();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_VirtualLoop);

}  // namespace

int main(int argc, char** argv) {
    return benchsupport::RunWithRatios(argc, argv, {{"frame_loop", "BM_PlayerStep", "BM_VirtualLoop"}});
}
