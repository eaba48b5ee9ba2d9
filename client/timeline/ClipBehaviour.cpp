/*
 * Links a playing graph to its Timeline and lets a clip report there. The lookup goes from the
 * graph's resolver to the director, its scene object and the component, and a missing link gives
 * null.
 */
#include "client/timeline/ClipBehaviour.h"

#include "engine/base/Debug.h"

namespace qirn {

engine::PlayableDirector* DirectorOf(engine::PlayableGraph& graph) {
    return dynamic_cast<engine::PlayableDirector*>(graph.GetResolver());
}

Timeline* TimelineOf(engine::PlayableDirector* director) {
    if (!director || !director->GetSceneObject()) return nullptr;
    return director->GetSceneObject()->GetComponent<Timeline>();
}

void ReportNoTimeline(const engine::TrackAsset& track) {
    engine::Debug::LogError(std::string(track.TypeName()) + " \"" + track.GetName() +
                            "\": no Timeline on the director's object");
}

void ClipBehaviour::OnPlayableCreate(engine::PlayableGraph& graph) {
    m_director = DirectorOf(graph);
    m_timeline = TimelineOf(m_director.Get());
}

void ClipBehaviour::OnBehaviourPlay(engine::PlayableGraph& graph, const engine::FrameData& info) {
    (void)graph;
    // The negated comparison also turns away a NaN weight.
    if (m_clipPlayed || !(info.weight > 0.0f)) return;
    // Marked first: a Lua seek from inside the report cannot raise it again.
    m_clipPlayed = true;
    if (Timeline* t = m_timeline.Get()) Report(*t);
}

void ClipBehaviour::OnPlayableDestroy(engine::PlayableGraph& graph) {
    (void)graph;
    // Clearing the flag lets the same behaviour report again in a later graph.
    m_clipPlayed = false;
    m_director = nullptr;
    m_timeline = nullptr;
}

}  // namespace qirn
