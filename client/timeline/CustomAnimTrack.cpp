/*
 * Drives an animator from clip weights. CreateMixer labels the clips and makes the mixer; each
 * shot playable carries a state name and an executed flag, and the mixer compares weight and flag
 * every frame, cross-fading when they disagree.
 */
#include "client/timeline/CustomAnimTrack.h"

#include "client/timeline/ClipBehaviour.h"
#include "engine/anim/AnimatorController.h"
#include "engine/base/Debug.h"
#include "engine/scene/SceneObject.h"

namespace qirn {

void ForceCrossFade(engine::Animator& animator, std::string_view name, float transitionDuration, int layer,
                    float normalizedTime) {
    animator.Advance(0.0f);
    // A hash of 0 is taken as no running transition, and the jump to its target is skipped.
    if (const std::int32_t next = animator.GetNextAnimatorStateInfo(layer).fullPathHash; next != 0) {
        animator.Play(next, layer);
        animator.Advance(0.0f);
    }
    animator.CrossFade(name, transitionDuration, layer, normalizedTime);
}

std::shared_ptr<engine::PlayableBehaviour> CustomAnimShot::CreateBehaviour(engine::PlayableGraph& graph) {
    (void)graph;
    auto b = std::make_shared<CustomAnimShotPlayable>();
    b->animName = animName;
    return b;
}

void CustomAnimMixer::ProcessFrame(engine::Playable& playable, const engine::FrameData& info,
                                   engine::Object* binding) {
    (void)info;
    // Returns before touching the shots, so their flags keep their values.
    if (playable.GetPlayState() != engine::PlayState::Playing) {
        engine::Debug::LogError("not Playing");
        return;
    }
    // Stays null for a missing binding and for a scene object without an Animator; both end in the
    // error below.
    engine::Animator* anim = nullptr;
    if (auto* go = dynamic_cast<engine::SceneObject*>(binding)) {
        anim = go->GetComponent<engine::Animator>();
    } else if (binding) {
        anim = dynamic_cast<engine::Animator*>(binding);
        if (!anim) {
            engine::Debug::LogError(std::string("CustomAnimTrack: bound to a ") + binding->TypeName() +
                                    ", not a scene object or animator");
            return;
        }
    }
    // Held as a Ref so that the check at the end of the loop can notice a destroyed animator,
    // which the raw pointer cannot show.
    m_anim = anim;
    if (!anim) {
        engine::Debug::LogError("Track bindings is null, Please check lua config");
        return;
    }
    for (int i = 0; i < playable.GetInputCount(); ++i) {
        auto* shot = dynamic_cast<CustomAnimShotPlayable*>(playable.GetInput(i));
        if (!shot) continue;
        const float w = playable.GetInputWeight(i);
        // Weights of 0, 0.5, 0.5 and 0 over four frames fade in on the second, do nothing on the
        // third and leave on the fourth. A weight of exactly kThreshold counts as inactive.
        if (w > kThreshold && !shot->clipExecuted) {
            shot->clipExecuted = true;
            ForceCrossFade(*anim, shot->animName, kFade);
        } else if (w <= kThreshold && shot->clipExecuted) {
            shot->clipExecuted = false;
            // The hash covers the full path: for animName "run" it is that of "Base Layer.run".
            if (anim->GetCurrentAnimatorStateInfo(0).fullPathHash ==
                engine::AnimatorController::StringToHash("Base Layer." + shot->animName))
                ForceCrossFade(*anim, "idle", kFade);
        }
        if (!m_anim) return;  // the animator went away inside a cross-fade's event
    }
}

std::shared_ptr<engine::PlayableBehaviour> CustomAnimTrack::CreateMixer(engine::PlayableGraph& graph, int inputCount) {
    (void)graph, (void)inputCount;
    for (const auto& clip : GetClips()) {
        CustomAnimShot& shot = ClipOfKind<CustomAnimShot>(*this, *clip, "CustomAnimShot");
        clip->SetDisplayName(shot.animName.empty() ? "CustomAnimClip" : shot.animName);
    }
    return std::make_shared<CustomAnimMixer>();
}

std::shared_ptr<engine::PlayableAsset> CustomAnimTrack::ReadClip(const nlohmann::json& clip) {
    auto asset = std::make_shared<CustomAnimShot>();
    ReadField(clip, "animName", asset->animName);
    return asset;
}

}  // namespace qirn
