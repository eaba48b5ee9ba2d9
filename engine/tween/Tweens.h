#pragma once
// Making tweens and controlling them all at once.
//
//   float alpha = 1.0f;
//   engine::Tweens::To([&] { return alpha; }, [&](float a) { alpha = a; }, 0.0f, 0.5f).SetDelay(1.0f);
//   engine::Tweens::Kill(transform);      // every tween whose target or id is the transform
//
// Durations are seconds (for speed-based tweens, units per second): a negative or non-finite one, or an empty
// getter or setter, throws std::invalid_argument. The global controls act on root tweens (not on tweens nested
// in sequences), matching an id or a target, and return how many tweens they reached. Main thread only.

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Quaternion.h"
#include "engine/base/Rect.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/base/Vector4.h"
#include "engine/tween/RectOffset.h"
#include "engine/tween/Tween.h"

namespace engine {

// The handle type of a value tween of T.
template <class T>
struct TweenerKind;
template <>
struct TweenerKind<float> {
    static constexpr TweenKind value = TweenKind::Float;
};
template <>
struct TweenerKind<double> {
    static constexpr TweenKind value = TweenKind::Double;
};
template <>
struct TweenerKind<int> {
    static constexpr TweenKind value = TweenKind::Int;
};
template <>
struct TweenerKind<std::int64_t> {
    static constexpr TweenKind value = TweenKind::Long;
};
template <>
struct TweenerKind<std::uint32_t> {
    static constexpr TweenKind value = TweenKind::Uint;
};
template <>
struct TweenerKind<std::uint64_t> {
    static constexpr TweenKind value = TweenKind::Ulong;
};
template <>
struct TweenerKind<std::string> {
    static constexpr TweenKind value = TweenKind::String;
};
template <>
struct TweenerKind<Color> {
    static constexpr TweenKind value = TweenKind::Color;
};
template <>
struct TweenerKind<Quaternion> {
    static constexpr TweenKind value = TweenKind::Quaternion;
};
template <>
struct TweenerKind<Rect> {
    static constexpr TweenKind value = TweenKind::Rect;
};
template <>
struct TweenerKind<RectOffset> {
    static constexpr TweenKind value = TweenKind::RectOffset;
};
template <>
struct TweenerKind<Vector2> {
    static constexpr TweenKind value = TweenKind::Vector2;
};
template <>
struct TweenerKind<Vector3> {
    static constexpr TweenKind value = TweenKind::Vector3;
};
template <>
struct TweenerKind<Vector4> {
    static constexpr TweenKind value = TweenKind::Vector4;
};

template <class T>
concept TweenValue = requires {
    TweenerKind<T>::value;
};
template <class T>
using TweenerFor = TweenerOf<TweenerKind<T>::value>;

class Tweens {
public:
    // Value tweens from the getter's value at the first step to endValue. T is the end value's type.
    template <TweenValue T>
    static TweenerFor<T> To(TweenGetter<std::type_identity_t<T>> getter, TweenSetter<std::type_identity_t<T>> setter,
                            T endValue, float duration);
    static StringTweener To(TweenGetter<std::string> getter, TweenSetter<std::string> setter, const char* endValue,
                            float duration) {
        return To<std::string>(std::move(getter), std::move(setter), std::string(endValue ? endValue : ""), duration);
    }
    // A rotation to Euler angles (degrees), the shortest way unless SetOptions(false).
    static RotationTweener To(TweenGetter<Quaternion> getter, TweenSetter<Quaternion> setter, Vector3 endValue,
                              float duration);
    // A float from a fixed start value, driving only a setter.
    static FloatTweener To(TweenSetter<float> setter, float startValue, float endValue, float duration);
    // The alpha of a colour only.
    static ColorTweener ToAlpha(TweenGetter<Color> getter, TweenSetter<Color> setter, float endValue, float duration);
    // Through points, each reached after its own duration (the tween lasts their sum). std::invalid_argument
    // when the lists are empty or differ in length.
    static Vector3ArrayTweener ToArray(TweenGetter<Vector3> getter, TweenSetter<Vector3> setter,
                                       std::vector<Vector3> endValues, std::vector<float> durations);
    // One axis of a vector.
    static Vector3Tweener ToAxis(TweenGetter<Vector3> getter, TweenSetter<Vector3> setter, float endValue,
                                 float duration, AxisConstraint axisConstraint = AxisConstraint::X);
    // Along waypoints from the getter's value (the start is waypoint 0).
    static PathTweener ToPath(TweenGetter<Vector3> getter, TweenSetter<Vector3> setter, std::vector<Vector3> waypoints,
                              float duration, PathType pathType = PathType::Linear,
                              PathMode pathMode = PathMode::Full3D, int resolution = 10);
    // A blow in a direction that swings back and forth around the start, dying away (vibrato: swings per
    // second; elasticity 0..1: how far it swings past the start).
    static Vector3ArrayTweener Punch(TweenGetter<Vector3> getter, TweenSetter<Vector3> setter, Vector3 direction,
                                     float duration, int vibrato = 10, float elasticity = 1.0f);
    // Random shakes around the start (randomness: 0..180 degrees of change between shakes).
    static Vector3ArrayTweener Shake(TweenGetter<Vector3> getter, TweenSetter<Vector3> setter, float duration,
                                     float strength = 3.0f, int vibrato = 10, float randomness = 90.0f,
                                     bool ignoreZAxis = true, bool fadeOut = true);
    static Vector3ArrayTweener Shake(TweenGetter<Vector3> getter, TweenSetter<Vector3> setter, float duration,
                                     Vector3 strength, int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);
    // An empty sequence.
    static Sequence NewSequence();

    // Global controls, matching a target or an id.
    static int Complete(const TweenId& targetOrId, bool withCallbacks = false);
    static int CompleteAll(bool withCallbacks = false);
    static int Flip(const TweenId& targetOrId);
    static int Goto(const TweenId& targetOrId, float to, bool andPlay = false);
    static int Kill(const TweenId& targetOrId, bool complete = false);
    static int KillAll(bool complete = false);
    static int Pause(const TweenId& targetOrId);
    static int PauseAll();
    static int Play(const TweenId& targetOrId);
    static int PlayAll();
    static int PlayBackwards(const TweenId& targetOrId);
    static int PlayForward(const TweenId& targetOrId);
    static int Restart(const TweenId& targetOrId, bool includeDelay = true, float changeDelayTo = -1.0f);
    // Tweens with both this target and this id.
    static int Restart(const TweenId& target, const TweenId& id, bool includeDelay = true, float changeDelayTo = -1.0f);
    static int RestartAll(bool includeDelay = true);
    static int Rewind(const TweenId& targetOrId, bool includeDelay = true);
    static int SmoothRewind(const TweenId& targetOrId);
    static int TogglePause(const TweenId& targetOrId);
    static bool IsTweening(const TweenId& targetOrId, bool alsoCheckIfIsPlaying = false);
    static int TotalActiveTweens();
    static int TotalPlayingTweens();

    // Kills everything without callbacks and empties the pools; destroy also detaches the clock from the
    // player (it attaches again with the next tween).
    static void Clear(bool destroy = false);
    static void ClearCachedTweens();
    static void SetTweensCapacity(int tweenersCapacity, int sequencesCapacity);
};

}  // namespace engine
