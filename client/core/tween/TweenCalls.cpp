/*
 * Forwards each call to engine::Tweens and returns its result unchanged; no state is kept here.
 * The first group controls existing tweens, by target or id or all together, and the rest create
 * tweens or a sequence. Creators take getters and setters by value and move them on, so a caller's
 * own copy stays usable. Arguments are not checked at this level: whatever rules hold for
 * durations, ends or empty delegates are those of engine::Tweens.
 */
#include "client/core/tween/TweenCalls.h"

namespace velko {

using engine::Tweens;

// Acts on the tweens of engine::Tweens as a whole, so tweens started elsewhere, such as those of
// FlyCurve and TweenAlpha, are affected as well as those created through this class.
void TweenCalls::Clear(bool destroy) { Tweens::Clear(destroy); }
void TweenCalls::ClearCachedTweens() { Tweens::ClearCachedTweens(); }
int TweenCalls::CompleteAll(bool withCallbacks) { return Tweens::CompleteAll(withCallbacks); }
// Selects by target or id. A tween that carries neither, like the one FlyCurve::Begin starts, is
// not matched by its object's transform; KillAll takes no such filter.
int TweenCalls::Kill(const engine::TweenId& targetOrId, bool complete) { return Tweens::Kill(targetOrId, complete); }
int TweenCalls::KillAll(bool complete) { return Tweens::KillAll(complete); }
int TweenCalls::Pause(const engine::TweenId& targetOrId) { return Tweens::Pause(targetOrId); }
int TweenCalls::PauseAll() { return Tweens::PauseAll(); }
int TweenCalls::PlayAll() { return Tweens::PlayAll(); }
int TweenCalls::Restart(const engine::TweenId& targetOrId, bool includeDelay, float changeDelayTo) {
    return Tweens::Restart(targetOrId, includeDelay, changeDelayTo);
}
// Takes the target and the id as two separate keys, where the form above has one key that may be
// either. A second TweenId argument selects this form, a bool in that place the other.
int TweenCalls::Restart(const engine::TweenId& target, const engine::TweenId& id, bool includeDelay,
                        float changeDelayTo) {
    return Tweens::Restart(target, id, includeDelay, changeDelayTo);
}
int TweenCalls::RestartAll(bool includeDelay) { return Tweens::RestartAll(includeDelay); }
// Tweeners come first, sequences second. Both are int, so swapped arguments still compile: (200,
// 50) means 200 tweeners and 50 sequences.
void TweenCalls::SetTweensCapacity(int tweenersCapacity, int sequencesCapacity) {
    Tweens::SetTweensCapacity(tweenersCapacity, sequencesCapacity);
}

// Needs no getter, because the caller states the start. TweenAlpha and FlyCurve use the same
// Tweens form directly.
engine::FloatTweener TweenCalls::To(engine::TweenSetter<float> setter, float startValue, float endValue,
                                    float duration) {
    return Tweens::To(std::move(setter), startValue, endValue, duration);
}
// Makes the same call as To, under a name of its own; a change to one normally belongs in both.
engine::FloatTweener TweenCalls::ToFloatValue2(engine::TweenSetter<float> setter, float startValue, float endValue,
                                               float duration) {
    return Tweens::To(std::move(setter), startValue, endValue, duration);
}
// Has four arguments like To, but the second is a setter and not a start value: the getter
// supplies the start. Naming float fixes one value type for getter, setter and end; the typed
// forms below follow the same pattern.
engine::FloatTweener TweenCalls::ToFloatValue(engine::TweenGetter<float> getter, engine::TweenSetter<float> setter,
                                              float endValue, float duration) {
    return Tweens::To<float>(std::move(getter), std::move(setter), endValue, duration);
}
// Only the value is double; the duration stays float, as in the other forms.
engine::DoubleTweener TweenCalls::ToDoubleValue(engine::TweenGetter<double> getter, engine::TweenSetter<double> setter,
                                                double endValue, float duration) {
    return Tweens::To<double>(std::move(getter), std::move(setter), endValue, duration);
}
engine::IntTweener TweenCalls::ToIntValue(engine::TweenGetter<int> getter, engine::TweenSetter<int> setter,
                                          int endValue, float duration) {
    return Tweens::To<int>(std::move(getter), std::move(setter), endValue, duration);
}
// The end value stays 64 bits wide on its way through. A number such as 9007199254740993 would
// lose its last digit if it were passed by way of a double.
engine::LongTweener TweenCalls::ToLongValue(engine::TweenGetter<std::int64_t> getter,
                                            engine::TweenSetter<std::int64_t> setter, std::int64_t endValue,
                                            float duration) {
    return Tweens::To<std::int64_t>(std::move(getter), std::move(setter), endValue, duration);
}
// The end is unsigned, so a negative int argument wraps before it gets here: -1 arrives as
// 4294967295.
engine::UintTweener TweenCalls::ToUintValue(engine::TweenGetter<std::uint32_t> getter,
                                            engine::TweenSetter<std::uint32_t> setter, std::uint32_t endValue,
                                            float duration) {
    return Tweens::To<std::uint32_t>(std::move(getter), std::move(setter), endValue, duration);
}
engine::UlongTweener TweenCalls::ToUlongValue(engine::TweenGetter<std::uint64_t> getter,
                                              engine::TweenSetter<std::uint64_t> setter, std::uint64_t endValue,
                                              float duration) {
    return Tweens::To<std::uint64_t>(std::move(getter), std::move(setter), endValue, duration);
}
// The end string is this function's own copy and is moved on, unlike the small value types
// elsewhere, which are simply copied.
engine::StringTweener TweenCalls::ToStringValue(engine::TweenGetter<std::string> getter,
                                                engine::TweenSetter<std::string> setter, std::string endValue,
                                                float duration) {
    return Tweens::To<std::string>(std::move(getter), std::move(setter), std::move(endValue), duration);
}
// The end is a whole colour, alpha included. To change alpha alone, use ToAlpha, which takes a
// single float.
engine::ColorTweener TweenCalls::ToColorValue(engine::TweenGetter<engine::Color> getter,
                                              engine::TweenSetter<engine::Color> setter, engine::Color endValue,
                                              float duration) {
    return Tweens::To<engine::Color>(std::move(getter), std::move(setter), endValue, duration);
}
// Getter and setter work on quaternions while the end is a Vector3, so no single value type fits
// and none is named in the call. The type of the end argument picks the overload:
// engine::Vector3(0, 90, 0) gives a RotationTweener, a Quaternion gives the QuaternionTweener of
// the next form.
engine::RotationTweener TweenCalls::ToQuaternionValue(engine::TweenGetter<engine::Quaternion> getter,
                                                      engine::TweenSetter<engine::Quaternion> setter,
                                                      engine::Vector3 endValue, float duration) {
    return Tweens::To(std::move(getter), std::move(setter), endValue, duration);
}
engine::QuaternionTweener TweenCalls::ToQuaternionValue(engine::TweenGetter<engine::Quaternion> getter,
                                                        engine::TweenSetter<engine::Quaternion> setter,
                                                        engine::Quaternion endValue, float duration) {
    return Tweens::To<engine::Quaternion>(std::move(getter), std::move(setter), endValue, duration);
}
engine::RectTweener TweenCalls::ToRectValue(engine::TweenGetter<engine::Rect> getter,
                                            engine::TweenSetter<engine::Rect> setter, engine::Rect endValue,
                                            float duration) {
    return Tweens::To<engine::Rect>(std::move(getter), std::move(setter), endValue, duration);
}
engine::RectOffsetTweener TweenCalls::ToRectOffsetValue(engine::TweenGetter<engine::RectOffset> getter,
                                                        engine::TweenSetter<engine::RectOffset> setter,
                                                        engine::RectOffset endValue, float duration) {
    return Tweens::To<engine::RectOffset>(std::move(getter), std::move(setter), endValue, duration);
}
engine::Vector2Tweener TweenCalls::ToVector2Value(engine::TweenGetter<engine::Vector2> getter,
                                                  engine::TweenSetter<engine::Vector2> setter, engine::Vector2 endValue,
                                                  float duration) {
    return Tweens::To<engine::Vector2>(std::move(getter), std::move(setter), endValue, duration);
}
engine::Vector3Tweener TweenCalls::ToVector3Value(engine::TweenGetter<engine::Vector3> getter,
                                                  engine::TweenSetter<engine::Vector3> setter, engine::Vector3 endValue,
                                                  float duration) {
    return Tweens::To<engine::Vector3>(std::move(getter), std::move(setter), endValue, duration);
}
engine::Vector4Tweener TweenCalls::ToVector4Value(engine::TweenGetter<engine::Vector4> getter,
                                                  engine::TweenSetter<engine::Vector4> setter, engine::Vector4 endValue,
                                                  float duration) {
    return Tweens::To<engine::Vector4>(std::move(getter), std::move(setter), endValue, duration);
}
// Getter and setter handle the full colour, though the end is one float, so the setter must accept
// a complete Color and not just an alpha.
engine::ColorTweener TweenCalls::ToAlpha(engine::TweenGetter<engine::Color> getter,
                                         engine::TweenSetter<engine::Color> setter, float endValue, float duration) {
    return Tweens::ToAlpha(std::move(getter), std::move(setter), endValue, duration);
}
// Both vectors are moved on as they are. Their lengths are not compared here, so a caller should
// supply one duration for each end value.
engine::Vector3ArrayTweener TweenCalls::ToArray(engine::TweenGetter<engine::Vector3> getter,
                                                engine::TweenSetter<engine::Vector3> setter,
                                                std::vector<engine::Vector3> endValues, std::vector<float> durations) {
    return Tweens::ToArray(std::move(getter), std::move(setter), std::move(endValues), std::move(durations));
}
// The end is one float applied to the axis that axisConstraint names, while getter and setter
// still exchange whole vectors.
engine::Vector3Tweener TweenCalls::ToAxis(engine::TweenGetter<engine::Vector3> getter,
                                          engine::TweenSetter<engine::Vector3> setter, float endValue, float duration,
                                          engine::AxisConstraint axisConstraint) {
    return Tweens::ToAxis(std::move(getter), std::move(setter), endValue, duration, axisConstraint);
}
engine::Vector3ArrayTweener TweenCalls::Punch(engine::TweenGetter<engine::Vector3> getter,
                                              engine::TweenSetter<engine::Vector3> setter, engine::Vector3 direction,
                                              float duration, int vibrato, float elasticity) {
    return Tweens::Punch(std::move(getter), std::move(setter), direction, duration, vibrato, elasticity);
}
// One float strength, with ignoreZAxis ahead of fadeOut. The type of strength picks between the
// two overloads.
engine::Vector3ArrayTweener TweenCalls::Shake(engine::TweenGetter<engine::Vector3> getter,
                                              engine::TweenSetter<engine::Vector3> setter, float duration,
                                              float strength, int vibrato, float randomness, bool ignoreZAxis,
                                              bool fadeOut) {
    return Tweens::Shake(std::move(getter), std::move(setter), duration, strength, vibrato, randomness, ignoreZAxis,
                         fadeOut);
}
// Takes a strength for each axis and has no ignoreZAxis. The seventh argument therefore changes
// meaning: true there is fadeOut here, but ignoreZAxis in the float form. Check the trailing bools
// when changing a call from one form to the other.
engine::Vector3ArrayTweener TweenCalls::Shake(engine::TweenGetter<engine::Vector3> getter,
                                              engine::TweenSetter<engine::Vector3> setter, float duration,
                                              engine::Vector3 strength, int vibrato, float randomness, bool fadeOut) {
    return Tweens::Shake(std::move(getter), std::move(setter), duration, strength, vibrato, randomness, fadeOut);
}
// Takes no getter, setter or duration, and returns the engine::Sequence handle by value.
engine::Sequence TweenCalls::NewSequence() { return Tweens::NewSequence(); }

}  // namespace velko
