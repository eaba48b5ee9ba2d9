#pragma once
// The director: plays a timeline asset on its scene object. Play builds the graph (each track's mixer, then its
// clips' behaviours, then their on-create) before it returns; the graph first evaluates in the next frame, in
// Phase::Animation at HookOrder::Timeline (before the animators). Each evaluated frame the time moves on by the
// scaled frame time and holds at the duration: the graph keeps evaluating there, so Lua can still seek back.
// SetTime stores the value as given. Pause, Resume, SetTime and Play from inside a graph hook take effect after
// the evaluation, which finishes at the time it started with; Stop inside a hook detaches the graph at once
// (a Play that follows builds a new one) and destroys it after the evaluation. Main thread only.
//
//   auto* d = obj->AddComponent<engine::PlayableDirector>();
//   d->SetTimeline(engine::TimelineAsset::Parse(json, "intro"));
//   d->SetBinding(d->GetTimeline()->GetTrack(0), hero);
//   d->Play();

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/timeline/Playable.h"
#include "engine/timeline/TimelineAsset.h"
#include "engine/timeline/VirtualCamera.h"

namespace engine {

struct PlayableOutput {
    std::string streamName;
    TrackAsset* track = nullptr;
};

class PlayableDirector : public Behaviour {
public:
    // The asset; setting one destroys a graph of the previous asset. SetPlayableAsset parses a bundle payload
    // (a payload that is not a timeline is logged and leaves the director without asset).
    const std::shared_ptr<TimelineAsset>& GetTimeline() const { return m_asset; }
    void SetTimeline(std::shared_ptr<TimelineAsset> asset);
    void SetPlayableAsset(const TimelineAssetData* data);

    std::vector<PlayableOutput> GetOutputs() const;
    // Replaces the track's binding; a null track does nothing.
    void SetBinding(const TrackAsset* track, Object* value);
    Object* GetBinding(const TrackAsset* track) const;
    // The exposed-name table of the clips' references.
    void SetReferenceValue(const std::string& name, Object* value);
    Object* GetReferenceValue(const std::string& name) const;

    double GetTime() const { return m_time; }
    void SetTime(double time);
    // The asset's duration; while a graph lives, the one it was built with.
    double GetDuration() const { return m_graph ? m_duration : m_asset ? m_asset->GetDuration() : 0.0; }
    PlayState GetState() const { return m_state; }
    bool HasGraph() const { return m_graph != nullptr; }
    PlayableGraph* GetGraph() const { return m_graph.get(); }

    void Play();
    void Pause();
    void Resume();
    void Stop();
    // One evaluation at the current time in the current play state (no advance).
    void Evaluate();

    // The camera the virtual-camera track made live last (null before).
    VirtualCamera* GetLiveCamera() const { return m_liveCamera.Get(); }
    void SetLiveCamera(VirtualCamera* camera) { m_liveCamera = camera; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    enum class Op { Pause, Resume, SetTime };
    struct Pending {
        Op op;
        double time = 0.0;
    };
    // `self` is the caller's handle on this director: a hook may destroy it during the evaluation.
    void Tick(const Ref<PlayableDirector>& self);
    void RunEvaluation(const Ref<PlayableDirector>& self, double time, double deltaTime);
    void Build();
    void DestroyGraph();
    void Apply(const Pending& p);

    std::shared_ptr<TimelineAsset> m_asset;
    std::map<const TrackAsset*, Ref<Object>> m_bindings;
    std::map<std::string, Ref<Object>> m_references;
    std::unique_ptr<PlayableGraph> m_graph;
    std::vector<std::unique_ptr<PlayableGraph>> m_retired;  // stopped inside a hook, destroyed after it
    std::vector<Pending> m_pending;
    PlayState m_state = PlayState::Paused;
    double m_time = 0.0;
    double m_duration = 0.0;
    long long m_builtFrame = -1;
    int m_evaluating = 0;
    int m_hook = 0;
    Ref<VirtualCamera> m_liveCamera;
};

}  // namespace engine
