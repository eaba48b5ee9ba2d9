/*
 * Gives scripts a way to configure a tween after TweenCalls has created it and to assemble
 * sequences from finished tweens. Overloads stand in for optional choices, and the types of the
 * arguments decide which one runs. Typed settings return the typed handle, whereas general ones
 * return a plain engine::Tween, so making the typed calls first keeps the specific type at hand
 * for further ones. A sequence starts from TweenCalls::NewSequence and is passed through the
 * building calls one after another.
 */
#pragma once
// Settings and callbacks of one tween, and the building of sequences, in plain static forms the scripts reach.
// The first argument is the tween or sequence, which is returned (a tween handle keeps its kind, GetKind(), for
// the typed SetOptions forms). Each member passes its arguments to the tweening library's operation of the same
// name. Ease, loop and update types are the library's numbered enums (ease 0 is the default out-quad, 1 linear,
// 27 out-back; loops restart 0, yoyo 1, incremental 2, -1 loops endless); others are a clear error.

#include <string>

#include "engine/tween/Tween.h"
#include "engine/tween/TweenParams.h"

namespace engine {
// Forward declarations are enough because both types appear below only as pointers. A caller that
// passes a pointer to a derived class needs the full definition for the conversion.
class Object;
class Transform;
}  // namespace engine

namespace velko {

// Holds no fields, so settings live with the tween and not here. The overloads must stay
// distinguishable by their arguments, since the names are shared by many forms.
class TweenOptions {
public:
    // Callbacks.
    static engine::Tween OnComplete(engine::Tween t, engine::TweenCallback action);
    static engine::Tween OnKill(engine::Tween t, engine::TweenCallback action);
    static engine::Tween OnPause(engine::Tween t, engine::TweenCallback action);
    static engine::Tween OnPlay(engine::Tween t, engine::TweenCallback action);
    static engine::Tween OnRewind(engine::Tween t, engine::TweenCallback action);
    static engine::Tween OnStart(engine::Tween t, engine::TweenCallback action);
    static engine::Tween OnStepComplete(engine::Tween t, engine::TweenCallback action);
    static engine::Tween OnUpdate(engine::Tween t, engine::TweenCallback action);
    // The callback receives an int, unlike the others in this group.
    static engine::Tween OnWaypointChange(engine::Tween t, engine::TweenCallbackInt action);

    // Settings.
    static engine::Tween SetAs(engine::Tween t, engine::Tween asTween);
    // The parameter set is taken by const reference, so one set can be applied to many tweens.
    static engine::Tween SetAs(engine::Tween t, const engine::TweenParams& tweenParams);
    static engine::Tween SetAutoKill(engine::Tween t);
    static engine::Tween SetAutoKill(engine::Tween t, bool autoKillOnCompletion);
    static engine::Tween SetDelay(engine::Tween t, float delay);
    static engine::Tween SetEase(engine::Tween t, engine::Ease ease);
    // The single number after the ease is the overshoot. SetEase(t, ease, 1.5f) lands here, while
    // SetEase(t, ease, 1.5f, 0.3f) goes to the next form as amplitude 1.5 and period 0.3.
    static engine::Tween SetEase(engine::Tween t, engine::Ease ease, float overshoot);
    static engine::Tween SetEase(engine::Tween t, engine::Ease ease, float amplitude, float period);
    // Replaces the numbered ease with a curve; the form below takes a function instead. Neither
    // has room for overshoot, amplitude or period.
    static engine::Tween SetEase(engine::Tween t, const engine::AnimationCurve& animCurve);
    static engine::Tween SetEase(engine::Tween t, engine::EaseFunction customEase);
    static engine::Tween SetId(engine::Tween t, engine::TweenId id);
    // The two directions default to the engine's forward and up. Both are positional, so giving a
    // different up means writing forwardDirection as well.
    static engine::PathTweener SetLookAt(engine::PathTweener t, float lookAhead,
                                         engine::Vector3 forwardDirection = engine::Vector3::forward,
                                         engine::Vector3 up = engine::Vector3::up);
    static engine::PathTweener SetLookAt(engine::PathTweener t, engine::Vector3 lookAtPosition,
                                         engine::Vector3 forwardDirection = engine::Vector3::forward,
                                         engine::Vector3 up = engine::Vector3::up);
    // Passing nullptr selects this overload, since neither a float nor a position is a pointer.
    static engine::PathTweener SetLookAt(engine::PathTweener t, engine::Transform* lookAtTransform,
                                         engine::Vector3 forwardDirection = engine::Vector3::forward,
                                         engine::Vector3 up = engine::Vector3::up);
    static engine::Tween SetLoops(engine::Tween t, int loops);
    // Use this form when the repeat style matters; for example, loops -1 with type 1 asks for an
    // endless yoyo.
    static engine::Tween SetLoops(engine::Tween t, int loops, engine::LoopType loopType);
    // One form per kind of value tween.
    static engine::FloatTweener SetOptions(engine::FloatTweener t, bool snapping);
    // Snapping has no default in this form, and the same goes for the second argument of every
    // SetOptions overload, so SetOptions(t) alone does not compile.
    static engine::Vector2Tweener SetOptions(engine::Vector2Tweener t, bool snapping);
    // Here snapping may be left out and is then false. Naming an axis without it therefore passes
    // false explicitly instead of leaving the option untouched.
    static engine::Vector2Tweener SetOptions(engine::Vector2Tweener t, engine::AxisConstraint axisConstraint,
                                             bool snapping = false);
    static engine::Vector3Tweener SetOptions(engine::Vector3Tweener t, bool snapping);
    static engine::Vector3Tweener SetOptions(engine::Vector3Tweener t, engine::AxisConstraint axisConstraint,
                                             bool snapping = false);
    static engine::Vector4Tweener SetOptions(engine::Vector4Tweener t, bool snapping);
    static engine::Vector4Tweener SetOptions(engine::Vector4Tweener t, engine::AxisConstraint axisConstraint,
                                             bool snapping = false);
    // Accepts the handle of the Euler form of TweenCalls::ToQuaternionValue, which returns a
    // RotationTweener.
    static engine::RotationTweener SetOptions(engine::RotationTweener t, bool useShortest360Route);
    // Accepts the handles of both TweenCalls::ToColorValue and TweenCalls::ToAlpha.
    static engine::ColorTweener SetOptions(engine::ColorTweener t, bool alphaOnly);
    static engine::RectTweener SetOptions(engine::RectTweener t, bool snapping);
    // With only richTextEnabled given, the mode is None and the character set is an empty string.
    static engine::StringTweener SetOptions(engine::StringTweener t, bool richTextEnabled,
                                            engine::ScrambleMode scrambleMode = engine::ScrambleMode::None,
                                            std::string scrambleChars = {});
    // Serves the handles returned by TweenCalls::ToArray, Punch and Shake alike.
    static engine::Vector3ArrayTweener SetOptions(engine::Vector3ArrayTweener t, bool snapping);
    static engine::Vector3ArrayTweener SetOptions(engine::Vector3ArrayTweener t, engine::AxisConstraint axisConstraint,
                                                  bool snapping = false);
    static engine::PathTweener SetOptions(engine::PathTweener t, bool closePath,
                                          engine::AxisConstraint lockPosition = engine::AxisConstraint::None,
                                          engine::AxisConstraint lockRotation = engine::AxisConstraint::None);
    // lockPosition has no default here, which keeps this form apart from the closePath one above.
    // To lock rotation only, pass AxisConstraint::None first.
    static engine::PathTweener SetOptions(engine::PathTweener t, engine::AxisConstraint lockPosition,
                                          engine::AxisConstraint lockRotation = engine::AxisConstraint::None);
    static engine::Tween SetRecyclable(engine::Tween t);
    static engine::Tween SetRecyclable(engine::Tween t, bool recyclable);
    static engine::Tween SetRelative(engine::Tween t);
    static engine::Tween SetRelative(engine::Tween t, bool isRelative);
    static engine::Tween SetSpeedBased(engine::Tween t);
    static engine::Tween SetSpeedBased(engine::Tween t, bool isSpeedBased);
    // The target may later serve to find the tween, for instance in TweenCalls::Kill, as a TweenId
    // can be an engine object.
    static engine::Tween SetTarget(engine::Tween t, engine::Object* target);
    static engine::Tween SetUpdate(engine::Tween t, bool isIndependentUpdate);
    static engine::Tween SetUpdate(engine::Tween t, engine::UpdateType updateType);
    // Sets both choices together; the shorter forms each pass only one of them.
    static engine::Tween SetUpdate(engine::Tween t, engine::UpdateType updateType, bool isIndependentUpdate);

    // Sequences.
    static engine::Sequence Append(engine::Sequence s, engine::Tween t);
    static engine::Sequence AppendCallback(engine::Sequence s, engine::TweenCallback callback);
    static engine::Sequence AppendInterval(engine::Sequence s, float interval);
    // The position stands between the sequence and the tween, so the argument order differs from
    // Append.
    static engine::Sequence Insert(engine::Sequence s, float atPosition, engine::Tween t);
    static engine::Sequence InsertCallback(engine::Sequence s, float atPosition, engine::TweenCallback callback);
    // Has no position parameter; use Insert when the start must be given as a number.
    static engine::Sequence Join(engine::Sequence s, engine::Tween t);
    static engine::Sequence Prepend(engine::Sequence s, engine::Tween t);
    static engine::Sequence PrependCallback(engine::Sequence s, engine::TweenCallback callback);
    static engine::Sequence PrependInterval(engine::Sequence s, float interval);
};

}  // namespace velko
