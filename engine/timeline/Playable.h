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
class PlayableBehaviour;

namespace detail {
// One input of a graph: its clip's span (copied in; clips do not move once built), its behaviour (owned by the
// graph), weight and play state.
struct PlayableInput {
    double start = 0.0;
    double end = 0.0;
    PlayableBehaviour* behaviour = nullptr;
    float weight = 0.0f;
    bool playing = false;
};
}  // namespace detail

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

// A track's mixer node: its inputs (one per clip) with their behaviours and weights. A view for the length of a
// call: it is valid until the graph gets another track or is destroyed, neither of which can happen while the
// graph evaluates. The accessors are inline, since a mixer reads them for every input every frame.
class Playable {
public:
    Playable(PlayableGraph& graph, int track);
    PlayableGraph& GetGraph() const { return *m_graph; }
    PlayState GetPlayState() const;
    int GetInputCount() const { return m_count; }
    // Null for an input out of range.
    PlayableBehaviour* GetInput(int input) const { return InRange(input) ? m_inputs[input].behaviour : nullptr; }
    float GetInputWeight(int input) const { return InRange(input) ? m_inputs[input].weight : 0.0f; }
    void SetInputWeight(int input, float weight);
    PlayableBehaviour* GetBehaviour() const { return m_mixer; }

private:
    friend class PlayableGraph;
    Playable(PlayableGraph& graph, PlayableBehaviour* mixer, detail::PlayableInput* inputs, int count)
        : m_graph(&graph), m_mixer(mixer), m_inputs(inputs), m_count(count) {}
    bool InRange(int input) const { return input >= 0 && input < m_count; }
    PlayableGraph* m_graph;
    PlayableBehaviour* m_mixer = nullptr;
    detail::PlayableInput* m_inputs = nullptr;
    int m_count = 0;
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

    // Builds one track: its mixer, one behaviour per clip, then on-create of each, with the object its mixer
    // gets. A build that throws is logged naming the track and leaves the track out; false then. Not from
    // inside the graph's own evaluation (std::logic_error).
    bool AddTrack(TrackAsset& track, Object* binding = nullptr);
    int GetTrackCount() const { return static_cast<int>(m_tracks.size()); }
    // Null out of range and for a destroyed track.
    const TrackAsset* GetTrack(int track) const;
    // Throws std::out_of_range.
    Playable GetMixer(int track) { return Playable(*this, track); }
    // The track's mixer behaviour; null out of range.
    std::shared_ptr<PlayableBehaviour> GetMixerBehaviour(int track) const {
        return track >= 0 && track < GetTrackCount() ? m_tracks[static_cast<std::size_t>(track)].mixer : nullptr;
    }
    // Steps one mixer of this graph on its own, as an evaluation does (for callers outside the frame loop);
    // throws std::invalid_argument when no track of this graph has it.
    void ProcessMixer(PlayableBehaviour& mixer, const FrameData& info, Object* binding);

    // Keeps what the tracks and clips live in (the asset) alive as long as the graph.
    void KeepAlive(std::shared_ptr<const void> owner) { m_keepAlive = std::move(owner); }
    // The object the track's mixer gets each frame (null: unbound); the director pushes each change here, so an
    // evaluation reads a handle instead of looking the binding up.
    void SetBinding(const TrackAsset& track, Object* value);

    // One evaluation at `time`: per track the inputs' weights and play hooks, then the mixer.
    void Evaluate(double time, double deltaTime);
    // Evaluates once more at the last time (tests; a paused director's single step).
    void Evaluate() { Evaluate(m_time, 0.0); }
    double GetTime() const { return m_time; }

    // On-destroy of every behaviour, mixers first per track; the graph is empty afterwards. From inside the
    // graph's own evaluation it happens when the evaluation ends.
    void Destroy();

private:
    friend class Playable;
    struct Track {
        Ref<TrackAsset> asset;
        std::shared_ptr<PlayableBehaviour> mixer;
        Ref<Object> binding;
        std::size_t first = 0;  // its inputs: m_inputs[first, first + count)
        std::size_t count = 0;
        // The times between which no input turns on or off (empty until the first evaluation).
        double stableFrom = 0.0;
        double stableUntil = 0.0;
    };
    // Marks an evaluation (or a lone mixer step) while it runs: AddTrack refuses, Destroy waits for its end.
    class EvaluationScope {
    public:
        explicit EvaluationScope(PlayableGraph& graph) : m_graph(graph) { m_graph.m_evaluating = true; }
        ~EvaluationScope();
        EvaluationScope(const EvaluationScope&) = delete;
        EvaluationScope& operator=(const EvaluationScope&) = delete;

    private:
        PlayableGraph& m_graph;
    };
    // Sets the track's weights for `time`, raises the play and pause hooks of the inputs that change, and
    // notes the span around `time` in which that holds.
    void UpdateInputs(Track& track, detail::PlayableInput* inputs, double time, double deltaTime);

    std::shared_ptr<const void> m_keepAlive;
    Ref<Object> m_resolver;
    PlayState m_state = PlayState::Playing;
    // All tracks' inputs in one array, so that an evaluation walks contiguous memory.
    std::vector<Track> m_tracks;
    std::vector<detail::PlayableInput> m_inputs;
    std::vector<std::shared_ptr<PlayableBehaviour>> m_owned;
    double m_time = 0.0;
    bool m_evaluating = false;
    bool m_destroyRequested = false;
    bool m_weightsTouched = false;  // a weight was set from outside: the next evaluation sets them all again
};

inline PlayState Playable::GetPlayState() const { return m_graph->GetPlayState(); }

inline void Playable::SetInputWeight(int input, float weight) {
    if (!InRange(input)) return;
    m_inputs[input].weight = weight;
    m_graph->m_weightsTouched = true;
}

}  // namespace engine
