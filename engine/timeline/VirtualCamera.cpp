/*
 * Turns a camera track's clips into one live camera. A clip's behaviour only carries the camera
 * that was resolved from the graph's resolver; the choice is made by the track's mixer, which
 * scans its inputs when a frame is processed and keeps the winner in m_live. On a change it moves
 * the live flag from the old camera to the new one and tells the director. RegisterTimelineTypes
 * makes the components and track kinds known by name.
 */
#include "engine/timeline/VirtualCamera.h"

#include <mutex>

#include "engine/scene/ComponentRegistry.h"
#include "engine/timeline/ControlTrack.h"
#include "engine/timeline/PlayableDirector.h"

namespace engine {

namespace {

// A clip's camera, resolved when the graph is built.
class CameraBehaviour : public PlayableBehaviour {
public:
    explicit CameraBehaviour(Ref<VirtualCamera> camera) : camera(std::move(camera)) {}
    Ref<VirtualCamera> camera;
};

class CameraMixer : public PlayableBehaviour {
public:
    void ProcessFrame(Playable& playable, const FrameData& info, Object* binding) override {
        (void)info, (void)binding;
        VirtualCamera* live = nullptr;
        // The first input with weight and a camera wins, whatever the other weights: with weights
        // 0, 0.4 and 0.6, input 1 is taken. An input whose camera is null is passed over and the
        // scan goes on.
        for (int i = 0; i < playable.GetInputCount() && !live; ++i) {
            if (playable.GetInputWeight(i) <= 0.0f) continue;
            if (auto* b = dynamic_cast<CameraBehaviour*>(playable.GetInput(i))) live = b->camera.Get();
        }
        // Flags are written and the director is told only when the camera changes.
        if (live == m_live.Get()) return;
        if (VirtualCamera* old = m_live.Get()) old->SetLive(false);
        m_live = live;
        if (live) live->SetLive(true);
        // The resolver need not be a director; then only the flags change. A null live tells the
        // director that no camera is live.
        if (auto* d = dynamic_cast<PlayableDirector*>(playable.GetGraph().GetResolver())) d->SetLiveCamera(live);
    }
    void OnPlayableDestroy(PlayableGraph& graph) override {
        (void)graph;
        // Without this the last camera would stay flagged live after the mixer's graph is gone.
        if (VirtualCamera* old = m_live.Get()) old->SetLive(false);
        m_live = nullptr;
    }

private:
    Ref<VirtualCamera> m_live;
};

}  // namespace

std::shared_ptr<PlayableBehaviour> VirtualCameraShot::CreateBehaviour(PlayableGraph& graph) {
    return std::make_shared<CameraBehaviour>(virtualCamera.Resolve(graph.GetResolver()));
}

std::shared_ptr<PlayableBehaviour> VirtualCameraTrack::CreateMixer(PlayableGraph& graph, int inputCount) {
    (void)graph, (void)inputCount;
    return std::make_shared<CameraMixer>();
}

std::shared_ptr<PlayableAsset> VirtualCameraTrack::ReadClip(const nlohmann::json& clip) {
    auto shot = std::make_shared<VirtualCameraShot>();
    // A "camera" value that is present but not a string makes value() throw.
    shot->virtualCamera.exposedName = clip.value("camera", std::string());
    return shot;
}

void RegisterTimelineTypes() {
    static std::once_flag once;
    // Later calls do nothing, but if the lambda throws, the next call runs it again.
    std::call_once(once, [] {
        ComponentRegistry::RegisterSceneTypes();
        ComponentRegistry::Register<PlayableDirector>("engine.PlayableDirector").Inherits<Behaviour>();
        ComponentRegistry::Register<VirtualCamera>("engine.VirtualCamera")
            .Inherits<Behaviour>()
            .Field("priority", &VirtualCamera::priority);
        TrackKinds::Register("Control", [] { return std::make_unique<ControlTrack>(); });
        TrackKinds::Register("VirtualCamera", [] { return std::make_unique<VirtualCameraTrack>(); });
    });
}

}  // namespace engine
