#pragma once
// Custom animation clips drive the bound animation state machine by state name: a clip turning active
// cross-fades into its state; turning inactive it returns to "idle" when the animator is still in that state.
// Fires again each time the weight rises above the threshold.

#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/timeline/TimelineAsset.h"

namespace qirn {

// A cross-fade that first settles a running transition, so that it starts from that transition's target.
void ForceCrossFade(engine::Animator& animator, std::string_view name, float transitionDuration, int layer = 0,
                    float normalizedTime = -std::numeric_limits<float>::infinity());

class CustomAnimShotPlayable : public engine::PlayableBehaviour {
public:
    std::string animName;
    bool clipExecuted = false;
};

class CustomAnimShot : public engine::PlayableAsset {
public:
    std::string animName;
    std::shared_ptr<engine::PlayableBehaviour> CreateBehaviour(engine::PlayableGraph& graph) override;
};

class CustomAnimMixer : public engine::PlayableBehaviour {
public:
    static constexpr float kThreshold = 0.0001f;
    static constexpr float kFade = 0.2f;
    void ProcessFrame(engine::Playable& playable, const engine::FrameData& info, engine::Object* binding) override;

private:
    engine::Ref<engine::Animator> m_anim;
};

class CustomAnimTrack : public engine::TrackAsset {
public:
    const char* TypeName() const override { return "qirn.CustomAnimTrack"; }
    std::shared_ptr<engine::PlayableBehaviour> CreateMixer(engine::PlayableGraph& graph, int inputCount) override;
    // Clip field "animName".
    std::shared_ptr<engine::PlayableAsset> ReadClip(const nlohmann::json& clip) override;
};

}  // namespace qirn
