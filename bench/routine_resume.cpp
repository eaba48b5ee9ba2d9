// routine_resume: one Player frame resuming 10,000 routines waiting on NextFrame, against 10,000 std::function
// calls doing the same work.

#include <functional>
#include <vector>

#include "bench/Ratio.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/SceneObject.h"

namespace {

// Each routine adds one to a shared counter and suspends until the next frame, so a frame does
// 10,000 increments. The baseline reaches the same counter work through a vector of std::function
// objects, with no scheduling between calls.
constexpr int kRoutines = 10'000;

struct Host : engine::Behaviour {};

// Runs until its owner drops it; the coroutine keeps the pointer, so the counter must outlive the
// last resume.
engine::Routine Loop(long* count) {
    for (;;) {
        ++*count;
        co_await engine::NextFrame{};
    }
}

void BM_RoutineResume(benchmark::State& state) {
    engine::Player player;
    Host* host = engine::SceneObject::Create("Host")->AddComponent<Host>();
    long count = 0;
    for (int i = 0; i < kRoutines; ++i) host->StartRoutine(Loop(&count));
    // An untimed frame keeps first-frame work out of the measurement.
    player.Step(0.0);
    for (auto _ : state) player.Step(1.0 / 60.0);
    benchmark::DoNotOptimize(count);
}
BENCHMARK(BM_RoutineResume);

void BM_FunctionCalls(benchmark::State& state) {
    long count = 0;
    std::vector<std::function<void()>> calls;
    for (int i = 0; i < kRoutines; ++i) calls.emplace_back([&count] { ++count; });
    for (auto _ : state) {
        for (auto& f : calls) f();
        // Makes the compiler treat memory as read here, so increments cannot be merged across
        // iterations.
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(count);
}
BENCHMARK(BM_FunctionCalls);

}  // namespace

int main(int argc, char** argv) {
    return benchsupport::RunWithRatios(argc, argv, {{"routine_resume", "BM_RoutineResume", "BM_FunctionCalls"}});
}
