#pragma once
// What the reporting clips (dialogue, command, wait-event) share: on create they take the graph's resolver as
// the director and its object's Timeline; the first start of play with a weight above 0 reports once per graph
// (also marked handled without a Timeline); on destroy they reset. The helpers below serve the track builds.

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "client/timeline/Timeline.h"
#include "engine/timeline/Playable.h"
#include "engine/timeline/PlayableDirector.h"

namespace qirn {

// The graph's resolver as a director, or null.
engine::PlayableDirector* DirectorOf(engine::PlayableGraph& graph);
// The Timeline on the director's object, or null.
Timeline* TimelineOf(engine::PlayableDirector* director);

class ClipBehaviour : public engine::PlayableBehaviour {
public:
    void OnPlayableCreate(engine::PlayableGraph& graph) override;
    void OnBehaviourPlay(engine::PlayableGraph& graph, const engine::FrameData& info) override;
    void OnPlayableDestroy(engine::PlayableGraph& graph) override;
    bool IsClipPlayed() const { return m_clipPlayed; }

protected:
    virtual void Report(Timeline& timeline) = 0;

private:
    bool m_clipPlayed = false;
    engine::Ref<engine::PlayableDirector> m_director;
    engine::Ref<Timeline> m_timeline;
};

// Each clip's asset as a Clip; another kind fails the build.
template <class Clip>
Clip& ClipOfKind(const engine::TrackAsset& track, const engine::TimelineClip& clip, const char* kind) {
    Clip* c = clip.As<Clip>();
    if (!c)
        throw std::invalid_argument("clip \"" + clip.GetDisplayName() + "\" on track \"" + track.GetName() +
                                    "\" is not a " + kind);
    return *c;
}

// A field of a clip's JSON, kept at its default when absent; a value of the wrong type throws.
template <class T>
void ReadField(const nlohmann::json& json, const char* key, T& field) {
    if (json.contains(key)) field = json.at(key).get<T>();
}

}  // namespace qirn
