/*
 * Drives one timeline graph from the player's frame loop and keeps the playback state around it.
 * Play builds the graph from the asset and the stored bindings, the frame hook calls Tick, and
 * Tick advances the time and runs the evaluation. A counter is above zero while graph hooks may be
 * running. During that time pause, resume and seek requests are queued and a dropped graph is set
 * aside, and both are dealt with once the evaluation is over.
 */
#include "engine/timeline/PlayableDirector.h"

#include <algorithm>
#include <exception>

#include "engine/assets/JsonAsset.h"
#include "engine/base/Debug.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "engine/timeline/VirtualCamera.h"

namespace engine {

void PlayableDirector::SetTimeline(std::shared_ptr<TimelineAsset> asset) {
    // Setting the same asset again keeps the running graph and the bindings.
    if (asset == m_asset) return;
    DestroyGraph();
    // The keys are track pointers of the old asset and mean nothing for the next one. Reference
    // values go by name and stay.
    m_bindings.clear();
    m_asset = std::move(asset);
}

void PlayableDirector::SetPlayableAsset(const TimelineAssetData* data) {
    if (!data) {
        SetTimeline(nullptr);
        return;
    }
    try {
        SetTimeline(TimelineAsset::FromData(*data));
    } catch (const std::exception& e) {
        Debug::LogError(e.what());
        SetTimeline(nullptr);
    }
}

std::vector<PlayableOutput> PlayableDirector::GetOutputs() const {
    std::vector<PlayableOutput> out;
    if (!m_asset) return out;
    for (TrackAsset* t : m_asset->GetTracks()) out.push_back({t->GetName(), t});
    return out;
}

void PlayableDirector::SetBinding(const TrackAsset* track, Object* value) {
    if (!track) return;
    // Stored even without a graph, since Build reads the bindings from here when it adds the
    // tracks.
    m_bindings[track] = value;
    if (m_graph) m_graph->SetBinding(*track, value);
}

Object* PlayableDirector::GetBinding(const TrackAsset* track) const {
    auto it = m_bindings.find(track);
    return it == m_bindings.end() ? nullptr : it->second.Get();
}

void PlayableDirector::SetReferenceValue(const std::string& name, Object* value) { m_references[name] = value; }

Object* PlayableDirector::GetReferenceValue(const std::string& name) const {
    auto it = m_references.find(name);
    return it == m_references.end() ? nullptr : it->second.Get();
}

void PlayableDirector::SetTime(double time) {
    if (m_evaluating > 0) {
        m_pending.push_back({Op::SetTime, time});
        return;
    }
    m_time = time;
}

// With a graph present this only resumes. A new graph starts at the current time, so a SetTime
// before Play is kept.
void PlayableDirector::Play() {
    if (!m_graph) {
        // Also from inside a hook (a replay after Stop): the new graph is built now and evaluates next frame.
        Build();
        if (!m_graph) return;
        // Set directly, because Resume would queue the change when Play is called from inside a
        // hook.
        m_state = PlayState::Playing;
        m_graph->SetPlayState(m_state);
        return;
    }
    Resume();
}

void PlayableDirector::Pause() {
    if (m_evaluating > 0) {
        m_pending.push_back({Op::Pause});
        return;
    }
    m_state = PlayState::Paused;
    if (m_graph) m_graph->SetPlayState(m_state);
}

void PlayableDirector::Resume() {
    if (m_evaluating > 0) {
        m_pending.push_back({Op::Resume});
        return;
    }
    if (!m_graph) return;
    m_state = PlayState::Playing;
    m_graph->SetPlayState(m_state);
}

void PlayableDirector::Stop() {
    // Requests queued before the stop must not act on a graph that a later Play builds.
    m_pending.clear();
    DestroyGraph();
    m_state = PlayState::Paused;
    m_time = 0.0;
}

void PlayableDirector::Evaluate() {
    if (m_graph && m_evaluating == 0) RunEvaluation(Ref<PlayableDirector>(this), m_time, 0.0);
}

void PlayableDirector::Build() {
    if (!m_asset) return;
    auto graph = std::make_unique<PlayableGraph>(this);
    graph->KeepAlive(m_asset);
    m_duration = m_asset->GetDuration();
    // Stored before the tracks are added, so create hooks can already reach the graph through the
    // director.
    m_graph = std::move(graph);
    ++m_evaluating;  // a hook of the build that plays, pauses or seeks is applied after it
    for (TrackAsset* t : m_asset->GetTracks()) {
        // A create hook may have called Stop, which takes the graph away between two tracks.
        if (!m_graph) break;
        m_graph->AddTrack(*t, GetBinding(t));
    }
    --m_evaluating;
    Player* p = Player::TryCurrent();
    // Tick skips a graph whose stored count equals the current one. Built inside frame 100 it
    // stores 100 and waits for the next count; built outside a frame it stores 99, so the next
    // Tick is not held back.
    m_builtFrame = p && p->InFrame() ? Time::GetFrameCount() : Time::GetFrameCount() - 1LL;
    if (m_evaluating > 0) return;  // built from inside an evaluation: that one applies the requests
    std::vector<Pending> pending = std::move(m_pending);
    m_pending.clear();
    for (const Pending& op : pending) Apply(op);
}

void PlayableDirector::DestroyGraph() {
    if (!m_graph) return;
    // Taken out of the member first, so on-destroy hooks find the director without a graph.
    std::unique_ptr<PlayableGraph> graph = std::move(m_graph);
    if (m_evaluating > 0) {
        // The graph is still on the call stack here, so it is kept alive until its evaluation has
        // returned.
        m_retired.push_back(std::move(graph));
        return;
    }
    graph->Destroy();
}

void PlayableDirector::Apply(const Pending& p) {
    switch (p.op) {
        case Op::Pause: Pause(); break;
        case Op::Resume: Resume(); break;
        case Op::SetTime: SetTime(p.time); break;
    }
}

void PlayableDirector::RunEvaluation(const Ref<PlayableDirector>& self, double time, double deltaTime) {
    PlayableGraph* graph = m_graph.get();
    ++m_evaluating;
    graph->Evaluate(time, deltaTime);
    --m_evaluating;
    if (!self) return;
    for (auto& retired : m_retired) retired->Destroy();
    m_retired.clear();
    // The counter is back at zero by now; otherwise Apply would only queue each request again.
    std::vector<Pending> pending = std::move(m_pending);
    m_pending.clear();
    for (const Pending& op : pending) Apply(op);
}

void PlayableDirector::Tick(const Ref<PlayableDirector>& self) {
    if (!m_graph || m_state != PlayState::Playing || m_evaluating > 0) return;
    if (m_builtFrame == Time::GetFrameCount()) return;  // built this frame: first evaluation in the next
    const double duration = GetDuration();
    const double dt = Time::GetDeltaTime();
    // At 9.99 with a step of 0.02 and a duration of 10 the time becomes 10. Clip ends are
    // exclusive, so a clip ending at 10 is already off while the time holds there.
    m_time = std::min(m_time + dt, duration);  // hold at the end (also for a time set beyond it)
    RunEvaluation(self, m_time, dt);
}

void PlayableDirector::OnEnable() {
    if (m_hook != 0) return;
    // The hook captures a handle instead of this, so a call after the director is gone does
    // nothing.
    const Ref<PlayableDirector> self(this);
    m_hook = Player::Current().AddHook(
        Phase::Animation,
        [self] {
            if (PlayableDirector* d = self.Get()) d->Tick(self);
        },
        HookOrder::Timeline);
}

void PlayableDirector::OnDisable() {
    if (m_hook != 0) {
        // The player may already be gone at shutdown, so its absence is accepted here.
        if (Player* p = Player::TryCurrent()) p->RemoveHook(m_hook);
        m_hook = 0;
    }
    Stop();
}

void PlayableDirector::OnDestroy() {
    Stop();
    for (auto& retired : m_retired) retired->Destroy();
    m_retired.clear();
}

}  // namespace engine
