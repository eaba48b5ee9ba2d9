/*
 * Gathers settings without touching any tween: the setters write public fields and return the same
 * object, so calls chain. An empty optional or an empty function stands for a setting that was not
 * given. The setters with range checks, for a numbered ease and for the delay, are defined in
 * Tweens.cpp.
 */
#pragma once
// A reusable set of settings and callbacks for SetAs: only what was set is applied.
//
//   engine::TweenParams p;
//   p.SetEase(engine::Ease::InOutSine).SetLoops(-1, engine::LoopType::Yoyo).SetDelay(0.2f);
//   a.SetAs(p);
//   b.SetAs(p);

#include <optional>

#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"

namespace engine {

class TweenParams {
public:
    TweenParams& Clear() {
        *this = TweenParams();
        return *this;
    }

    TweenParams& SetAutoKill(bool autoKillOnCompletion = true) {
        autoKill = autoKillOnCompletion;
        return *this;
    }
    // An id that is none still fills the optional, so it differs from an id not given.
    TweenParams& SetId(TweenId value) {
        id = std::move(value);
        return *this;
    }
    TweenParams& SetTarget(Object* value) {
        target = Ref<Object>(value);
        // A null target counts as given; the Ref alone could not tell that from no call at all.
        hasTarget = true;
        return *this;
    }
    TweenParams& SetLoops(int count, std::optional<LoopType> type = std::nullopt) {
        loops = count;
        // Without a type the earlier one stays: SetLoops(3, Yoyo) and then SetLoops(5) leaves 5
        // loops of Yoyo.
        if (type) loopType = type;
        return *this;
    }
    // std::invalid_argument for an ease outside the table.
    TweenParams& SetEase(Ease value, std::optional<float> overshootOrAmplitude = std::nullopt,
                         std::optional<float> easePeriod = std::nullopt);
    TweenParams& SetEase(AnimationCurve curve) {
        easeCurve = std::move(curve);
        return *this;
    }
    TweenParams& SetEase(EaseFunction function) {
        easeFunction = std::move(function);
        return *this;
    }
    TweenParams& SetRecyclable(bool value = true) {
        recyclable = value;
        return *this;
    }
    TweenParams& SetUpdate(bool isIndependentUpdate) {
        independent = isIndependentUpdate;
        return *this;
    }
    // Leaving out the flag stores false, which replaces an earlier SetUpdate(true); the overload
    // above leaves updateType alone.
    TweenParams& SetUpdate(UpdateType type, bool isIndependentUpdate = false) {
        updateType = type;
        independent = isIndependentUpdate;
        return *this;
    }
    // std::invalid_argument for a negative delay.
    TweenParams& SetDelay(float value);
    TweenParams& SetRelative(bool value = true) {
        relative = value;
        return *this;
    }
    TweenParams& SetSpeedBased(bool value = true) {
        speedBased = value;
        return *this;
    }
    // A second call replaces the first callback, it does not add to it; passing an empty function
    // puts the slot back to not set.
    TweenParams& OnComplete(TweenCallback c) { return Set(onComplete, std::move(c)); }
    TweenParams& OnKill(TweenCallback c) { return Set(onKill, std::move(c)); }
    TweenParams& OnPause(TweenCallback c) { return Set(onPause, std::move(c)); }
    TweenParams& OnPlay(TweenCallback c) { return Set(onPlay, std::move(c)); }
    TweenParams& OnRewind(TweenCallback c) { return Set(onRewind, std::move(c)); }
    TweenParams& OnStart(TweenCallback c) { return Set(onStart, std::move(c)); }
    TweenParams& OnStepComplete(TweenCallback c) { return Set(onStepComplete, std::move(c)); }
    TweenParams& OnUpdate(TweenCallback c) { return Set(onUpdate, std::move(c)); }
    // Written out because Set takes callbacks without an argument.
    TweenParams& OnWaypointChange(TweenCallbackInt c) {
        onWaypointChange = std::move(c);
        return *this;
    }

    std::optional<bool> autoKill;
    std::optional<TweenId> id;
    Ref<Object> target;
    bool hasTarget = false;
    std::optional<int> loops;
    std::optional<LoopType> loopType;
    std::optional<Ease> ease;
    std::optional<float> overshootOrAmplitude;
    std::optional<float> period;
    std::optional<AnimationCurve> easeCurve;
    EaseFunction easeFunction;
    std::optional<bool> recyclable;
    std::optional<UpdateType> updateType;
    std::optional<bool> independent;
    std::optional<float> delay;
    std::optional<bool> relative;
    std::optional<bool> speedBased;
    TweenCallback onComplete, onKill, onPause, onPlay, onRewind, onStart, onStepComplete, onUpdate;
    TweenCallbackInt onWaypointChange;

private:
    TweenParams& Set(TweenCallback& slot, TweenCallback c) {
        slot = std::move(c);
        return *this;
    }
};

}  // namespace engine
