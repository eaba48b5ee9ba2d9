#pragma once
// Summon clips tween the bound scene object (local move or uniform scale) at every start of play, on the tween
// clock: pausing or seeking the director does not touch a running tween.

#include <memory>

#include "client/timeline/ClipBehaviour.h"
#include "engine/scene/SceneObject.h"
#include "engine/timeline/TimelineAsset.h"

namespace qirn {

class SummonBehaviour : public engine::PlayableBehaviour {
public:
    enum class AniTypeEnum : int { AniTypeMove = 0, AniTypeScale = 1 };
    static constexpr int kOutBack = 27;  // the tween library's ease number

    AniTypeEnum aniType = AniTypeEnum::AniTypeMove;
    int param1 = 0;
    int param2 = 0;
    engine::Ref<engine::SceneObject> go;
    double duration = 0.0;

    void OnBehaviourPlay(engine::PlayableGraph& graph, const engine::FrameData& info) override;
};

using SummonClip = ParamClip<SummonBehaviour>;

class SummonTrack : public engine::TrackAsset {
public:
    const char* TypeName() const override { return "qirn.SummonTrack"; }
    std::shared_ptr<engine::PlayableBehaviour> CreateMixer(engine::PlayableGraph& graph, int inputCount) override;
    // Clip field "param": aniType (0 move, 1 scale), param1, param2.
    std::shared_ptr<engine::PlayableAsset> ReadClip(const nlohmann::json& clip) override;
};

}  // namespace qirn
