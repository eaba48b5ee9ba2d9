/*
 * Starts tweens that drive values through caller-supplied getters and setters, and issues commands
 * that reach many tweens at once or those matched by a target or id. The class holds no data of
 * its own, so whatever it starts or stops lives in the tweening library. Creation hands back a
 * typed handle or a sequence, which TweenOptions then configures and TweenControls steers singly.
 * The handle's type decides which TweenOptions::SetOptions form accepts it, so the creation form
 * chosen here fixes which typed options can follow.
 */
#pragma once
// Creating tweens and controlling them all at once, in plain static forms the scripts reach.
//
//   auto t = velko::TweenCalls::To([&](float v) { blink = v; }, 0.0f, 1.0f, 0.3f);
//   velko::TweenCalls::Kill(slider, false);
//
// Each member passes its arguments to the tweening library's operation of the same name (engine::Tweens) and
// returns its result; a target or id (engine::TweenId) is an engine object, a number or a text.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/tween/Tweens.h"

namespace velko {

// There are only static members and no fields, so no instance is needed. Default arguments are
// filled in where a call is compiled, so a changed default takes effect only in callers that are
// rebuilt.
class TweenCalls {
public:
    // Global control.
    static void Clear(bool destroy = false);
    static void ClearCachedTweens();
    static int CompleteAll(bool withCallbacks = false);
    // One parameter serves for both a target and an id; TweenOptions::SetTarget and
    // TweenOptions::SetId are where a tween is given them.
    static int Kill(const engine::TweenId& targetOrId, bool complete = false);
    static int KillAll(bool complete = false);
    static int Pause(const engine::TweenId& targetOrId);
    static int PauseAll();
    static int PlayAll();
    static int Restart(const engine::TweenId& targetOrId, bool includeDelay = true, float changeDelayTo = -1.0f);
    // Narrows the restart by target and id together. Pass the id as an engine::TweenId object: a
    // bare number or string literal as second argument converts to bool by a built-in conversion,
    // which C++ prefers to a class conversion, so it would select the form above and be read as
    // includeDelay.
    static int Restart(const engine::TweenId& target, const engine::TweenId& id, bool includeDelay = true,
                       float changeDelayTo = -1.0f);
    static int RestartAll(bool includeDelay = true);
    static void SetTweensCapacity(int tweenersCapacity, int sequencesCapacity);

    // Creation.
    static engine::FloatTweener To(engine::TweenSetter<float> setter, float startValue, float endValue, float duration);
    // Has the same parameters in the same order as To: the caller states the start value, so no
    // getter is needed. The setter is called while the tween runs, so anything a lambda captures
    // by reference must outlive the tween.
    static engine::FloatTweener ToFloatValue2(engine::TweenSetter<float> setter, float startValue, float endValue,
                                              float duration);
    // The start comes from the getter instead of an argument, so getter and setter should reach
    // the same value. With a getter reading 0.25 and an endValue of 1.0, the tween covers 0.75.
    static engine::FloatTweener ToFloatValue(engine::TweenGetter<float> getter, engine::TweenSetter<float> setter,
                                             float endValue, float duration);
    static engine::DoubleTweener ToDoubleValue(engine::TweenGetter<double> getter, engine::TweenSetter<double> setter,
                                               double endValue, float duration);
    // The setter takes int, so it only receives whole numbers. A fractional end value such as 2.9f
    // is cut to 2 by the conversion before the library sees it.
    static engine::IntTweener ToIntValue(engine::TweenGetter<int> getter, engine::TweenSetter<int> setter, int endValue,
                                         float duration);
    // For values beyond int, such as 3000000000, which is above the 32-bit maximum of 2147483647.
    static engine::LongTweener ToLongValue(engine::TweenGetter<std::int64_t> getter,
                                           engine::TweenSetter<std::int64_t> setter, std::int64_t endValue,
                                           float duration);
    // A negative end value wraps on conversion instead of failing: -1 arrives as 4294967295.
    static engine::UintTweener ToUintValue(engine::TweenGetter<std::uint32_t> getter,
                                           engine::TweenSetter<std::uint32_t> setter, std::uint32_t endValue,
                                           float duration);
    // Reaches ends above 9223372036854775807, the most that ToLongValue can hold.
    static engine::UlongTweener ToUlongValue(engine::TweenGetter<std::uint64_t> getter,
                                             engine::TweenSetter<std::uint64_t> setter, std::uint64_t endValue,
                                             float duration);
    // The end text is taken by value, so the caller's string may change or go away afterwards.
    // Rich text and scrambling are set later through the StringTweener form of
    // TweenOptions::SetOptions.
    static engine::StringTweener ToStringValue(engine::TweenGetter<std::string> getter,
                                               engine::TweenSetter<std::string> setter, std::string endValue,
                                               float duration);
    static engine::ColorTweener ToColorValue(engine::TweenGetter<engine::Color> getter,
                                             engine::TweenSetter<engine::Color> setter, engine::Color endValue,
                                             float duration);
    // To Euler angles (the shortest way), or to a rotation by spherical interpolation.
    static engine::RotationTweener ToQuaternionValue(engine::TweenGetter<engine::Quaternion> getter,
                                                     engine::TweenSetter<engine::Quaternion> setter,
                                                     engine::Vector3 endValue, float duration);
    // The type of endValue selects the overload and the handle. TweenOptions::SetOptions has a
    // form for the RotationTweener of the Euler overload but none for this QuaternionTweener.
    static engine::QuaternionTweener ToQuaternionValue(engine::TweenGetter<engine::Quaternion> getter,
                                                       engine::TweenSetter<engine::Quaternion> setter,
                                                       engine::Quaternion endValue, float duration);
    static engine::RectTweener ToRectValue(engine::TweenGetter<engine::Rect> getter,
                                           engine::TweenSetter<engine::Rect> setter, engine::Rect endValue,
                                           float duration);
    static engine::RectOffsetTweener ToRectOffsetValue(engine::TweenGetter<engine::RectOffset> getter,
                                                       engine::TweenSetter<engine::RectOffset> setter,
                                                       engine::RectOffset endValue, float duration);
    static engine::Vector2Tweener ToVector2Value(engine::TweenGetter<engine::Vector2> getter,
                                                 engine::TweenSetter<engine::Vector2> setter, engine::Vector2 endValue,
                                                 float duration);
    static engine::Vector3Tweener ToVector3Value(engine::TweenGetter<engine::Vector3> getter,
                                                 engine::TweenSetter<engine::Vector3> setter, engine::Vector3 endValue,
                                                 float duration);
    static engine::Vector4Tweener ToVector4Value(engine::TweenGetter<engine::Vector4> getter,
                                                 engine::TweenSetter<engine::Vector4> setter, engine::Vector4 endValue,
                                                 float duration);
    // The end is a single float although getter and setter carry a whole colour. The handle is the
    // same type as that of ToColorValue, so the same SetOptions form accepts both.
    static engine::ColorTweener ToAlpha(engine::TweenGetter<engine::Color> getter,
                                        engine::TweenSetter<engine::Color> setter, float endValue, float duration);
    // Takes a list of durations where the other creation forms take one number. Both lists are by
    // value, so later changes to the caller's vectors have no effect.
    static engine::Vector3ArrayTweener ToArray(engine::TweenGetter<engine::Vector3> getter,
                                               engine::TweenSetter<engine::Vector3> setter,
                                               std::vector<engine::Vector3> endValues, std::vector<float> durations);
    // The end is one float, applied to the axis named by axisConstraint; leaving that out means X.
    // The getter and setter still exchange whole vectors.
    static engine::Vector3Tweener ToAxis(engine::TweenGetter<engine::Vector3> getter,
                                         engine::TweenSetter<engine::Vector3> setter, float endValue, float duration,
                                         engine::AxisConstraint axisConstraint = engine::AxisConstraint::X);
    // There is no end value: the motion is described by direction, vibrato and elasticity. The
    // handle type is shared with ToArray and Shake, so all three take the same SetOptions forms.
    static engine::Vector3ArrayTweener Punch(engine::TweenGetter<engine::Vector3> getter,
                                             engine::TweenSetter<engine::Vector3> setter, engine::Vector3 direction,
                                             float duration, int vibrato = 10, float elasticity = 1.0f);
    static engine::Vector3ArrayTweener Shake(engine::TweenGetter<engine::Vector3> getter,
                                             engine::TweenSetter<engine::Vector3> setter, float duration,
                                             float strength = 3.0f, int vibrato = 10, float randomness = 90.0f,
                                             bool ignoreZAxis = true, bool fadeOut = true);
    // There is no ignoreZAxis here, as the vector gives a strength for each axis. The bool after
    // randomness therefore means fadeOut, while in the float form that place is ignoreZAxis:
    // ending a call with 10, 90.0f, false turns off fading here but leaves it on there. Strength
    // has no default, so a call that stops at duration picks the float form.
    static engine::Vector3ArrayTweener Shake(engine::TweenGetter<engine::Vector3> getter,
                                             engine::TweenSetter<engine::Vector3> setter, float duration,
                                             engine::Vector3 strength, int vibrato = 10, float randomness = 90.0f,
                                             bool fadeOut = true);
    // The returned sequence is what TweenOptions::Append, Insert, Join and Prepend take as first
    // argument and return again.
    static engine::Sequence NewSequence();
};

}  // namespace velko
