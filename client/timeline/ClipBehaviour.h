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

// A clip asset carrying its behaviour template as `param`; each graph plays its own copy.
template <class Behaviour>
class ParamClip : public engine::PlayableAsset {
public:
    Behaviour param;
    std::shared_ptr<engine::PlayableBehaviour> CreateBehaviour(engine::PlayableGraph& graph) override {
        return graph.CreateFromTemplate(param);
    }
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

// A new Clip whose template is filled by `read` from the clip's "param" object (empty when absent).
template <class Clip, class Read>
std::shared_ptr<engine::PlayableAsset> ReadParamClip(const nlohmann::json& clip, Read read) {
    auto asset = std::make_shared<Clip>();
    read(clip.value("param", nlohmann::json::object()), asset->param);
    return asset;
}

// The console error of a reporting track whose director's object has no Timeline.
void ReportNoTimeline(const engine::TrackAsset& track);

// The dialogue and command builds: with a director as resolver, each clip's (of kind Clip) template takes the
// clip's index (from 1) and start, and a copy of its Record part joins the list, which goes to the Timeline by
// `hand` (a console error without one).
template <class Clip, class Record, class Hand>
void BuildClipRecords(engine::TrackAsset& track, engine::PlayableGraph& graph, const char* kind, Hand hand) {
    engine::PlayableDirector* director = DirectorOf(graph);
    if (!director) return;
    std::vector<std::shared_ptr<Record>> list;
    int k = 1;
    for (const auto& clip : track.GetClips()) {
        auto& templ = ClipOfKind<Clip>(track, *clip, kind).param;
        templ.index = k++;
        templ.startTime = clip->GetStart();
        list.push_back(std::make_shared<Record>(static_cast<const Record&>(templ)));
    }
    if (Timeline* timeline = TimelineOf(director))
        hand(*timeline, list);
    else
        ReportNoTimeline(track);
}

}  // namespace qirn
