#pragma once
// The playable graph a director builds from a timeline asset: per track one mixer behaviour with one input per
// clip. Evaluating sets each input's weight (1 inside its clip, else 0), tells a behaviour that turns active that
// it plays, and steps the mixer with the track's binding. Exceptions from a hook are logged per call and never
// leave the graph. Main thread only.
//
//   class Flash : public engine::PlayableBehaviour {
//   public:
//       void OnBehaviourPlay(engine::PlayableGraph&, const engine::FrameData& f) override { ... f.weight ... }
//   };

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Object.h"

namespace engine {

class PlayableGraph;
class TrackAsset;
class TimelineClip;

struct FrameData {
    double time = 0.0;       // the graph's time in seconds
    double deltaTime = 0.0;  // seconds since the last evaluation
    float weight = 0.0f;     // the input's weight (for behaviours being played)
};

enum class PlayState { Paused, Playing };

class Playable;

class PlayableBehaviour {
public:
    virtual ~PlayableBehaviour() = default;
    virtual void OnPlayableCreate(PlayableGraph& graph) { (void)graph; }
    virtual void OnBehaviourPlay(PlayableGraph& graph, const FrameData& info) { (void)graph, (void)info; }
    virtual void OnBehaviourPause(PlayableGraph& graph, const FrameData& info) { (void)graph, (void)info; }
    virtual void OnPlayableDestroy(PlayableGraph& graph) { (void)graph; }
    // Mixers: once per evaluated frame after the inputs' weights were set; binding null when unbound.
    virtual void ProcessFrame(Playable& playable, const FrameData& info, Object* binding) {
        (void)playable, (void)info, (void)binding;
    }
};

// A track's mixer node: its inputs (one per clip) with their behaviours and weights.
class Playable {
public:
    Playable(PlayableGraph& graph, int track) : m_graph(&graph), m_track(track) {}
    PlayableGraph& GetGraph() const { return *m_graph; }
    PlayState GetPlayState() const;
    int GetInputCount() const;
    // Null for an input out of range.
    PlayableBehaviour* GetInput(int input) const;
    float GetInputWeight(int input) const;
    void SetInputWeight(int input, float weight);
    PlayableBehaviour* GetBehaviour() const;

private:
    PlayableGraph* m_graph;
    int m_track;
};

class PlayableGraph {
public:
    // The resolver is usually the director; tests may pass any object (or none).
    explicit PlayableGraph(Object* resolver);
    ~PlayableGraph();
    PlayableGraph(const PlayableGraph&) = delete;
    PlayableGraph& operator=(const PlayableGraph&) = delete;

    Object* GetResolver() const { return m_resolver.Get(); }
    PlayState GetPlayState() const { return m_state; }
    void SetPlayState(PlayState state) { m_state = state; }

    // A field-wise value copy of a template behaviour, for a clip's CreateBehaviour.
    template <class T>
    std::shared_ptr<T> CreateFromTemplate(const T& templ) {
        return std::make_shared<T>(templ);
    }

    // Builds one track: its mixer, one behaviour per clip, then on-create of each. A build that throws is
    // logged naming the track and leaves the track out; false then.
    bool AddTrack(TrackAsset& track);
    int GetTrackCount() const { return static_cast<int>(m_tracks.size()); }
    const TrackAsset* GetTrack(int track) const;
    Playable GetMixer(int track) { return Playable(*this, track); }

    // Keeps what the tracks and clips live in (the asset) alive as long as the graph.
    void KeepAlive(std::shared_ptr<const void> owner) { m_keepAlive = std::move(owner); }
    // Where the mixers find each track's binding (null: unbound).
    void SetBindingSource(std::function<Object*(const TrackAsset&)> source) { m_bindings = std::move(source); }

    // One evaluation at `time`; the time of the previous one is kept for the frame's delta.
    void Evaluate(double time, double deltaTime);
    // Evaluates once more at the last time (tests; a paused director's single step).
    void Evaluate() { Evaluate(m_time, 0.0); }
    double GetTime() const { return m_time; }

    // On-destroy of every behaviour, mixers first per track; the graph is empty afterwards.
    void Destroy();

private:
    friend class Playable;
    struct Input {
        std::shared_ptr<PlayableBehaviour> behaviour;
        const TimelineClip* clip = nullptr;
        float weight = 0.0f;
        bool playing = false;
    };
    struct Track {
        TrackAsset* asset = nullptr;
        Ref<Object> assetRef;
        std::shared_ptr<PlayableBehaviour> mixer;
        std::vector<Input> inputs;
    };

    std::shared_ptr<const void> m_keepAlive;
    Ref<Object> m_resolver;
    PlayState m_state = PlayState::Playing;
    std::vector<Track> m_tracks;
    std::function<Object*(const TrackAsset&)> m_bindings;
    double m_time = 0.0;
};

}  // namespace engine
