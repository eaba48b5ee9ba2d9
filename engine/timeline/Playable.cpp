/*
 * Holds the timeline graph at work: building tracks into one shared input array, evaluating them
 * at a time, and tearing them down. AddTrack lays each track's inputs down as one contiguous run,
 * and Evaluate goes through the tracks in order, refreshing weights and play states before it
 * steps that track's mixer. A flag shared by all entry points marks a running evaluation. It makes
 * AddTrack and ProcessMixer throw, a nested Evaluate return, and Destroy wait, because handles and
 * loops hold raw pointers into the input array.
 */
#include "engine/timeline/Playable.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <utility>
#include <stdexcept>
#include <string>

#include "engine/base/Debug.h"
#include "engine/timeline/TimelineAsset.h"

namespace engine {

namespace {

// One hook call; an exception is logged and stays here.
template <class F>
void Guarded(F&& call) {
    // Each hook gets its own try block, so one that throws does not keep the hooks after it from
    // running. Only types derived from std::exception are caught.
    try {
        call();
    } catch (const std::exception& e) {
        Debug::LogException(e);
    }
}

}  // namespace

// The range is checked before the track is indexed. The handle then points straight into the
// graph's input array, so growing or emptying that array leaves it dangling.
Playable::Playable(PlayableGraph& graph, int track) : m_graph(&graph) {
    if (track < 0 || track >= graph.GetTrackCount())
        throw std::out_of_range("Playable: the graph has no track " + std::to_string(track));
    const PlayableGraph::Track& t = graph.m_tracks[static_cast<std::size_t>(track)];
    m_mixer = t.mixer.get();
    m_inputs = graph.m_inputs.data() + t.first;
    m_count = static_cast<int>(t.count);
}

PlayableGraph::PlayableGraph(Object* resolver) : m_resolver(resolver) {}

PlayableGraph::~PlayableGraph() {
    // With the flag still set, Destroy would only note a request and return, and the on-destroy
    // hooks would not run.
    m_evaluating = false;
    Destroy();
}

bool PlayableGraph::AddTrack(TrackAsset& track, Object* binding) {
    // Inputs must not move under an evaluation's handles.
    if (m_evaluating) throw std::logic_error("PlayableGraph: a track cannot be added while the graph evaluates");
    // Everything that can throw in user code works on these locals. The members are touched only
    // after the try block, so a failed build leaves the existing tracks and their input ranges as
    // they were.
    Track built;
    built.asset = &track;
    built.binding = binding;
    std::vector<detail::PlayableInput> inputs;
    std::vector<std::shared_ptr<PlayableBehaviour>> owned;
    try {
        const auto& clips = track.GetClips();
        built.mixer = track.CreateMixer(*this, static_cast<int>(clips.size()));
        if (!built.mixer) built.mixer = std::make_shared<PlayableBehaviour>();
        for (const auto& clip : clips) {
            std::shared_ptr<PlayableBehaviour> b;
            if (PlayableAsset* asset = clip->GetAsset()) b = asset->CreateBehaviour(*this);
            // A clip without an asset still gets an input, with a null behaviour, so input i stays
            // clip i. The raw pointer stays good after the move below, since moving a shared_ptr
            // does not move its object.
            inputs.push_back({clip->GetStart(), clip->GetEnd(), b.get(), 0.0f, false});
            if (b) owned.push_back(std::move(b));
        }
        built.mixer->OnPlayableCreate(*this);
        for (const detail::PlayableInput& in : inputs)
            if (in.behaviour) in.behaviour->OnPlayableCreate(*this);
    } catch (const std::exception& e) {
        Debug::LogError("Timeline track \"" + track.GetName() + "\" left out of the graph: " + e.what());
        return false;
    }
    // Taken before the insert: with 2 inputs present and 3 new ones, first is 2 and count is 3,
    // the range [2, 5).
    built.first = m_inputs.size();
    built.count = inputs.size();
    m_inputs.insert(m_inputs.end(), inputs.begin(), inputs.end());
    for (auto& b : owned) m_owned.push_back(std::move(b));
    m_tracks.push_back(std::move(built));
    return true;
}

const TrackAsset* PlayableGraph::GetTrack(int track) const {
    if (track < 0 || track >= GetTrackCount()) return nullptr;
    return m_tracks[static_cast<std::size_t>(track)].asset.Get();
}

// The flag has to fall before Destroy is called, or Destroy would postpone itself again. As a
// destructor this also runs when a mixer step throws.
PlayableGraph::EvaluationScope::~EvaluationScope() {
    m_graph.m_evaluating = false;
    if (m_graph.m_destroyRequested) m_graph.Destroy();
}

void PlayableGraph::ProcessMixer(PlayableBehaviour& mixer, const FrameData& info, Object* binding) {
    if (m_evaluating) throw std::logic_error("PlayableGraph: a mixer cannot be stepped inside an evaluation");
    for (std::size_t t = 0; t < m_tracks.size(); ++t) {
        if (m_tracks[t].mixer.get() != &mixer) continue;
        const EvaluationScope scope(*this);
        Playable node(*this, static_cast<int>(t));
        mixer.ProcessFrame(node, info, binding);
        return;
    }
    throw std::invalid_argument("PlayableGraph: the mixer is not in this graph");
}

// The loop does not stop at the first match, so a track asset added twice has both entries
// updated.
void PlayableGraph::SetBinding(const TrackAsset& track, Object* value) {
    for (Track& t : m_tracks)
        if (t.asset.Identity() == &track) t.binding = value;
}

void PlayableGraph::Evaluate(double time, double deltaTime) {
    if (m_evaluating) return;  // a hook's nested Evaluate would see half-set weights
    const EvaluationScope scope(*this);
    m_time = time;
    // Nothing can add, remove or move inputs during the evaluation (AddTrack refuses, Destroy waits), so the
    // loop walks the arrays directly.
    detail::PlayableInput* const inputs = m_inputs.data();
    // Cleared before the loop, so a weight that a mixer sets during this evaluation counts for the
    // next one, which then recomputes every track.
    const bool retouched = std::exchange(m_weightsTouched, false);
    for (std::size_t t = 0; t < m_tracks.size(); ++t) {
        Track& track = m_tracks[t];
        // Between two clip edges no input of the track changes: the weights of the last evaluation still hold.
        if (retouched || !(time >= track.stableFrom && time < track.stableUntil))
            UpdateInputs(track, inputs + track.first, time, deltaTime);
        PlayableBehaviour* mixer = track.mixer.get();
        Playable node(*this, mixer, inputs + track.first, static_cast<int>(track.count));
        const FrameData frame{time, deltaTime, 1.0f};
        // Read after the input hooks, so a binding they change already reaches this frame's mixer.
        Object* binding = track.binding.Get();
        Guarded([&] { mixer->ProcessFrame(node, frame, binding); });
    }
}

// Narrows an open-ended span by the nearest clip edge on either side of the time. For clips [0, 2)
// and [1, 3) at 1.5, from becomes 1 and until 2, so evaluations in [1, 2) can skip this work. Ends
// are exclusive: at 2 the first clip is off, and a clip of zero length is never on.
void PlayableGraph::UpdateInputs(Track& track, detail::PlayableInput* inputs, double time, double deltaTime) {
    double from = -std::numeric_limits<double>::infinity();
    double until = std::numeric_limits<double>::infinity();
    for (detail::PlayableInput* in = inputs; in != inputs + track.count; ++in) {
        const bool inside = time >= in->start && time < in->end;
        in->weight = inside ? 1.0f : 0.0f;
        if (inside) {
            from = std::max(from, in->start);
            until = std::min(until, in->end);
        } else if (time < in->start) {
            until = std::min(until, in->start);
        } else if (time >= in->end) {
            from = std::max(from, in->end);
        } else {
            until = from;  // a NaN time or span: nothing is stable
        }
        if (inside == in->playing) continue;
        // Stored before the hook runs, so a hook that throws is not called again in the next
        // evaluation.
        in->playing = inside;
        PlayableBehaviour* b = in->behaviour;
        if (!b) continue;
        const FrameData frame{time, deltaTime, in->weight};
        if (inside)
            Guarded([&] { b->OnBehaviourPlay(*this, frame); });
        else
            Guarded([&] { b->OnBehaviourPause(*this, frame); });
    }
    track.stableFrom = from;
    track.stableUntil = until;
}

void PlayableGraph::Destroy() {
    if (m_evaluating) {
        m_destroyRequested = true;
        return;
    }
    m_destroyRequested = false;
    // The contents move to locals first, so the hooks see an empty graph and a nested Destroy
    // finds nothing to do. The owned list must outlive the loop, because the inputs hold only raw
    // pointers. An input that is still playing gets its on-destroy without a pause before it.
    std::vector<Track> tracks = std::move(m_tracks);
    std::vector<detail::PlayableInput> inputs = std::move(m_inputs);
    std::vector<std::shared_ptr<PlayableBehaviour>> owned = std::move(m_owned);
    m_tracks.clear();
    m_inputs.clear();
    m_owned.clear();
    for (const Track& t : tracks) {
        if (t.mixer) Guarded([&] { t.mixer->OnPlayableDestroy(*this); });
        for (std::size_t i = t.first; i < t.first + t.count; ++i)
            if (PlayableBehaviour* b = inputs[i].behaviour) Guarded([&] { b->OnPlayableDestroy(*this); });
    }
}

}  // namespace engine
