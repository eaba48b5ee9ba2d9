// 200 directors of 8 tracks (4 clips each) evaluated for 1,000 frames through the player's frame loop, against
// a plain loop that computes the same clip weights and calls the same behaviour hooks and mixer function.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/Ratio.h"
#include "engine/runtime/Player.h"
#include "engine/scene/SceneObject.h"
#include "engine/timeline/PlayableDirector.h"

namespace {

constexpr int kDirectors = 200;
constexpr int kTracks = 8;
constexpr int kClips = 4;
constexpr double kClipSeconds = 5.0;  // 20 s per timeline: 1,000 frames at 60 Hz stay inside it
constexpr double kDelta = 1.0 / 60.0;
constexpr int kFrames = 1000;

class CountingBehaviour : public engine::PlayableBehaviour {
public:
    int plays = 0;
    void OnBehaviourPlay(engine::PlayableGraph&, const engine::FrameData&) override { ++plays; }
    void OnBehaviourPause(engine::PlayableGraph&, const engine::FrameData&) override { --plays; }
};

class SumMixer : public engine::PlayableBehaviour {
public:
    double sum = 0.0;
    void Mix(const float* weights, int count, double time) {
        for (int i = 0; i < count; ++i) sum += weights[i] * time;
    }
    void ProcessFrame(engine::Playable& p, const engine::FrameData& info, engine::Object*) override {
        float w[kClips];
        const int n = p.GetInputCount();
        for (int i = 0; i < n; ++i) w[i] = p.GetInputWeight(i);
        Mix(w, n, info.time);
    }
};

class BenchClip : public engine::PlayableAsset {
public:
    std::shared_ptr<engine::PlayableBehaviour> CreateBehaviour(engine::PlayableGraph&) override {
        return std::make_shared<CountingBehaviour>();
    }
};

class BenchTrack : public engine::TrackAsset {
public:
    std::shared_ptr<engine::PlayableBehaviour> CreateMixer(engine::PlayableGraph&, int) override {
        return std::make_shared<SumMixer>();
    }
};

std::shared_ptr<engine::TimelineAsset> MakeAsset() {
    auto asset = std::make_shared<engine::TimelineAsset>();
    for (int t = 0; t < kTracks; ++t) {
        auto track = std::make_unique<BenchTrack>();
        for (int c = 0; c < kClips; ++c)
            track->AddClip(std::make_shared<BenchClip>(), c * kClipSeconds + t * 0.01, kClipSeconds);
        asset->AddTrack(std::move(track));
    }
    return asset;
}

void BM_Directors(benchmark::State& state) {
    engine::Player player;
    std::vector<engine::PlayableDirector*> directors;
    for (int d = 0; d < kDirectors; ++d) {
        auto* director = engine::SceneObject::Create("Cut")->AddComponent<engine::PlayableDirector>();
        director->SetTimeline(MakeAsset());
        directors.push_back(director);
    }
    for (auto _ : state) {
        state.PauseTiming();
        for (auto* d : directors) {
            d->Stop();
            d->Play();
        }
        state.ResumeTiming();
        for (int f = 0; f < kFrames; ++f) player.Step(kDelta);
        benchmark::DoNotOptimize(directors.data());
    }
}

// The same work without the graph: per clip the weight and the on-play/pause hooks, per track the mixer.
void BM_PlainLoop(benchmark::State& state) {
    struct Clip {
        double start, end;
        CountingBehaviour behaviour;
        bool playing;
    };
    struct Track {
        std::vector<Clip> clips;
        SumMixer mixer;
    };
    std::vector<std::vector<Track>> all(kDirectors, std::vector<Track>(kTracks));
    engine::PlayableGraph graph(nullptr);  // the hooks' graph argument
    for (auto _ : state) {
        state.PauseTiming();
        for (auto& d : all)
            for (int t = 0; t < kTracks; ++t) {
                d[static_cast<std::size_t>(t)].clips.clear();
                for (int c = 0; c < kClips; ++c) {
                    const double s = c * kClipSeconds + t * 0.01;
                    d[static_cast<std::size_t>(t)].clips.push_back({s, s + kClipSeconds, {}, false});
                }
            }
        std::vector<double> times(kDirectors, 0.0);
        state.ResumeTiming();
        for (int f = 0; f < kFrames; ++f) {
            for (std::size_t d = 0; d < all.size(); ++d) {
                const double time = times[d] = std::min(times[d] + kDelta, kClips * kClipSeconds + 0.07);
                for (Track& track : all[d]) {
                    float w[kClips];
                    int n = 0;
                    for (Clip& c : track.clips) {
                        const bool inside = time >= c.start && time < c.end;
                        const engine::FrameData frame{time, kDelta, inside ? 1.0f : 0.0f};
                        if (inside && !c.playing) {
                            c.playing = true;
                            c.behaviour.OnBehaviourPlay(graph, frame);
                        } else if (!inside && c.playing) {
                            c.playing = false;
                            c.behaviour.OnBehaviourPause(graph, frame);
                        }
                        w[n++] = frame.weight;
                    }
                    track.mixer.Mix(w, n, time);
                }
            }
        }
        benchmark::DoNotOptimize(all.data());
    }
}

BENCHMARK(BM_Directors)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainLoop)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return benchsupport::RunWithRatios(argc, argv, {{"timeline_200", "BM_Directors", "BM_PlainLoop"}});
}
