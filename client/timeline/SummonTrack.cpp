/*
 * Tweens the track's bound scene object whenever a summon clip starts to play. ReadClip takes the
 * authored fields from JSON, CreateMixer adds the bound object and the clip's length at graph
 * build, and OnBehaviourPlay turns those values into one scale or move tween.
 */
#include "client/timeline/SummonTrack.h"

#include <stdexcept>

#include "client/core/tween/TweenOptions.h"
#include "client/core/tween/TweenShortcuts.h"

namespace qirn {

void SummonBehaviour::OnBehaviourPlay(engine::PlayableGraph& graph, const engine::FrameData& info) {
    (void)info;
    engine::SceneObject* target = go.Get();
    // A clip without a bound object, or in a graph with no director, starts no tween.
    if (!target || !DirectorOf(graph)) return;
    if (aniType == AniTypeEnum::AniTypeScale) {
        auto t = velko::TweenShortcuts::DOScale(target->GetTransform(), static_cast<float>(param1),
                                                static_cast<float>(duration));
        velko::TweenOptions::SetEase(t, static_cast<engine::Ease>(kOutBack));
    } else if (aniType == AniTypeEnum::AniTypeMove) {
        // The target z is fixed at 0: param1 3 and param2 -2 move to (3, -2, 0).
        velko::TweenShortcuts::DOLocalMove(target->GetTransform(),
                                           {static_cast<float>(param1), static_cast<float>(param2), 0.0f},
                                           static_cast<float>(duration), false);
    }
}

std::shared_ptr<engine::PlayableBehaviour> SummonTrack::CreateMixer(engine::PlayableGraph& graph, int inputCount) {
    engine::Object* bound = nullptr;
    if (engine::PlayableDirector* director = DirectorOf(graph)) bound = director->GetBinding(this);
    auto* go = dynamic_cast<engine::SceneObject*>(bound);
    // An unbound track is accepted and leaves go null; only a binding of another type throws.
    if (bound && !go) throw std::invalid_argument("SummonTrack \"" + GetName() + "\" is bound to something other than a scene object");
    for (const auto& clip : GetClips()) {
        // Set here because ReadClip has no director to ask for the binding.
        SummonBehaviour& t = ClipOfKind<SummonClip>(*this, *clip, "SummonClip").param;
        t.go = go;
        t.duration = clip->GetDuration();
    }
    return TrackAsset::CreateMixer(graph, inputCount);
}

std::shared_ptr<engine::PlayableAsset> SummonTrack::ReadClip(const nlohmann::json& clip) {
    return ReadParamClip<SummonClip>(clip, [](const nlohmann::json& p, SummonBehaviour& b) {
        int type = 0;
        ReadField(p, "aniType", type);
        // A number other than 0 or 1 matches neither branch in OnBehaviourPlay, so the clip plays
        // nothing.
        b.aniType = static_cast<SummonBehaviour::AniTypeEnum>(type);
        ReadField(p, "param1", b.param1);
        ReadField(p, "param2", b.param2);
    });
}

}  // namespace qirn
