#include "engine/timeline/Playable.h"

#include <exception>
#include <string>

#include "engine/base/Debug.h"
#include "engine/timeline/TimelineAsset.h"

namespace engine {

namespace {

// One hook call; an exception is logged and stays here.
template <class F>
void Guarded(F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        Debug::LogException(e);
    }
}

}  // namespace

PlayState Playable::GetPlayState() const { return m_graph->GetPlayState(); }

int Playable::GetInputCount() const {
    return static_cast<int>(m_graph->m_tracks[static_cast<std::size_t>(m_track)].inputs.size());
}

PlayableBehaviour* Playable::GetInput(int input) const {
    if (input < 0 || input >= GetInputCount()) return nullptr;
    return m_graph->m_tracks[static_cast<std::size_t>(m_track)].inputs[static_cast<std::size_t>(input)].behaviour.get();
}

float Playable::GetInputWeight(int input) const {
    if (input < 0 || input >= GetInputCount()) return 0.0f;
    return m_graph->m_tracks[static_cast<std::size_t>(m_track)].inputs[static_cast<std::size_t>(input)].weight;
}

void Playable::SetInputWeight(int input, float weight) {
    if (input < 0 || input >= GetInputCount()) return;
    m_graph->m_tracks[static_cast<std::size_t>(m_track)].inputs[static_cast<std::size_t>(input)].weight = weight;
}

PlayableBehaviour* Playable::GetBehaviour() const {
    return m_graph->m_tracks[static_cast<std::size_t>(m_track)].mixer.get();
}

PlayableGraph::PlayableGraph(Object* resolver) : m_resolver(resolver) {}

PlayableGraph::~PlayableGraph() { Destroy(); }

bool PlayableGraph::AddTrack(TrackAsset& track) {
    Track built;
    built.asset = &track;
    built.assetRef = &track;
    try {
        const auto& clips = track.GetClips();
        built.mixer = track.CreateMixer(*this, static_cast<int>(clips.size()));
        if (!built.mixer) built.mixer = std::make_shared<PlayableBehaviour>();
        for (const auto& clip : clips) {
            Input in;
            in.clip = clip.get();
            if (PlayableAsset* asset = clip->GetAsset()) in.behaviour = asset->CreateBehaviour(*this);
            built.inputs.push_back(std::move(in));
        }
        built.mixer->OnPlayableCreate(*this);
        for (Input& in : built.inputs)
            if (in.behaviour) in.behaviour->OnPlayableCreate(*this);
    } catch (const std::exception& e) {
        Debug::LogError("Timeline track \"" + track.GetName() + "\" left out of the graph: " + e.what());
        return false;
    }
    m_tracks.push_back(std::move(built));
    return true;
}

const TrackAsset* PlayableGraph::GetTrack(int track) const {
    if (track < 0 || track >= GetTrackCount()) return nullptr;
    const Track& t = m_tracks[static_cast<std::size_t>(track)];
    return t.assetRef ? t.asset : nullptr;
}

void PlayableGraph::Evaluate(double time, double deltaTime) {
    m_time = time;
    // Indices, not iterators: a hook may not add tracks, but stays clear of any reallocation all the same.
    for (std::size_t t = 0; t < m_tracks.size(); ++t) {
        if (!m_tracks[t].assetRef) continue;  // the asset went away under the graph
        for (std::size_t i = 0; i < m_tracks[t].inputs.size(); ++i) {
            Input& in = m_tracks[t].inputs[i];
            const bool inside = in.clip && time >= in.clip->GetStart() && time < in.clip->GetEnd();
            in.weight = inside ? 1.0f : 0.0f;
            const FrameData frame{time, deltaTime, in.weight};
            // The graph outlives its evaluation (a Stop inside a hook retires it), so raw pointers hold here.
            PlayableBehaviour* b = in.behaviour.get();
            if (inside && !in.playing) {
                in.playing = true;
                if (b) Guarded([&] { b->OnBehaviourPlay(*this, frame); });
            } else if (!inside && in.playing) {
                in.playing = false;
                if (b) Guarded([&] { b->OnBehaviourPause(*this, frame); });
            }
        }
        Object* binding = m_bindings ? m_bindings(*m_tracks[t].asset) : nullptr;
        Playable node(*this, static_cast<int>(t));
        const FrameData frame{time, deltaTime, 1.0f};
        if (PlayableBehaviour* mixer = m_tracks[t].mixer.get())
            Guarded([&] { mixer->ProcessFrame(node, frame, binding); });
    }
}

void PlayableGraph::Destroy() {
    std::vector<Track> tracks = std::move(m_tracks);
    m_tracks.clear();
    for (Track& t : tracks) {
        if (t.mixer) Guarded([&] { t.mixer->OnPlayableDestroy(*this); });
        for (Input& in : t.inputs)
            if (in.behaviour) Guarded([&] { in.behaviour->OnPlayableDestroy(*this); });
    }
}

}  // namespace engine
