#pragma once
// Virtual cameras and their track: each clip selects one camera (an exposed reference); while a clip is active
// its camera is live, and the director records the live camera.

#include <memory>

#include "engine/scene/Component.h"
#include "engine/timeline/TimelineAsset.h"

namespace engine {

class VirtualCamera : public Behaviour {
public:
    int priority = 10;
    bool IsLive() const { return m_live; }
    void SetLive(bool live) { m_live = live; }

private:
    bool m_live = false;
};

class VirtualCameraShot : public PlayableAsset {
public:
    ExposedReference<VirtualCamera> virtualCamera;
    std::shared_ptr<PlayableBehaviour> CreateBehaviour(PlayableGraph& graph) override;
};

class VirtualCameraTrack : public TrackAsset {
public:
    const char* TypeName() const override { return "engine.VirtualCameraTrack"; }
    std::shared_ptr<PlayableBehaviour> CreateMixer(PlayableGraph& graph, int inputCount) override;
    // Clip field "camera": the exposed name of the clip's camera.
    std::shared_ptr<PlayableAsset> ReadClip(const nlohmann::json& clip) override;
};

// Registers the engine's track kinds ("Control", "VirtualCamera") and the virtual-camera component type.
void RegisterTimelineTypes();

}  // namespace engine
