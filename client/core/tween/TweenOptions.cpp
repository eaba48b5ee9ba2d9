/*
 * Applies callbacks, settings and sequence steps by calling the method of the same name on the
 * handle and returning what that gives, so calls can be nested or chained. General settings take
 * and return a plain engine::Tween, while SetLookAt and SetOptions keep the typed handle they were
 * given. Callables, ids and text come in by value and are moved on, while curves and parameter
 * sets are passed by reference. Overloads that omit an argument call the matching shorter library
 * form, so the omitted choice stays with the library.
 */
#include "client/core/tween/TweenOptions.h"

namespace velko {

using engine::Tween;

// The callback is a by-value parameter, so moving it hands over this function's own copy and
// spares a second one. The other callback setters do the same, and a caller's named callable stays
// intact unless it was itself moved in.
Tween TweenOptions::OnComplete(Tween t, engine::TweenCallback action) { return t.OnComplete(std::move(action)); }
Tween TweenOptions::OnKill(Tween t, engine::TweenCallback action) { return t.OnKill(std::move(action)); }
Tween TweenOptions::OnPause(Tween t, engine::TweenCallback action) { return t.OnPause(std::move(action)); }
Tween TweenOptions::OnPlay(Tween t, engine::TweenCallback action) { return t.OnPlay(std::move(action)); }
Tween TweenOptions::OnRewind(Tween t, engine::TweenCallback action) { return t.OnRewind(std::move(action)); }
Tween TweenOptions::OnStart(Tween t, engine::TweenCallback action) { return t.OnStart(std::move(action)); }
Tween TweenOptions::OnStepComplete(Tween t, engine::TweenCallback action) {
    return t.OnStepComplete(std::move(action));
}
Tween TweenOptions::OnUpdate(Tween t, engine::TweenCallback action) { return t.OnUpdate(std::move(action)); }
// Takes a TweenCallbackInt where the other callbacks here are TweenCallback, so the two kinds
// cannot share one variable.
Tween TweenOptions::OnWaypointChange(Tween t, engine::TweenCallbackInt action) {
    return t.OnWaypointChange(std::move(action));
}

// The first tween receives the settings and asTween supplies them. Both have the same type, so
// swapped arguments still compile.
Tween TweenOptions::SetAs(Tween t, Tween asTween) { return t.SetAs(asTween); }
Tween TweenOptions::SetAs(Tween t, const engine::TweenParams& tweenParams) { return t.SetAs(tweenParams); }
// Passes no flag at all; use the overload with a bool to turn the setting off. SetRecyclable,
// SetRelative and SetSpeedBased are paired in the same way.
Tween TweenOptions::SetAutoKill(Tween t) { return t.SetAutoKill(); }
Tween TweenOptions::SetAutoKill(Tween t, bool autoKillOnCompletion) { return t.SetAutoKill(autoKillOnCompletion); }
Tween TweenOptions::SetDelay(Tween t, float delay) { return t.SetDelay(delay); }
Tween TweenOptions::SetEase(Tween t, engine::Ease ease) { return t.SetEase(ease); }
Tween TweenOptions::SetEase(Tween t, engine::Ease ease, float overshoot) { return t.SetEase(ease, overshoot); }
// Amplitude comes before period, and both are float, so the compiler cannot catch a swap. Two
// numbers after the ease select this form, and one number selects the overshoot form.
Tween TweenOptions::SetEase(Tween t, engine::Ease ease, float amplitude, float period) {
    return t.SetEase(ease, amplitude, period);
}
Tween TweenOptions::SetEase(Tween t, const engine::AnimationCurve& animCurve) { return t.SetEase(animCurve); }
// The function object is moved into the tween's setting, so whatever it captures by reference has
// to stay alive as long as the tween can still run.
Tween TweenOptions::SetEase(Tween t, engine::EaseFunction customEase) { return t.SetEase(std::move(customEase)); }
// The id given here is the kind of value that TweenCalls::Kill, Pause and Restart take to find
// tweens. It is moved because an id may hold text.
Tween TweenOptions::SetId(Tween t, engine::TweenId id) { return t.SetId(std::move(id)); }
// The type of the second argument selects what to look at: a float is a look-ahead, a Vector3 a
// position, and a pointer a transform. The last two arguments are both vectors, so keep
// forwardDirection before up.
engine::PathTweener TweenOptions::SetLookAt(engine::PathTweener t, float lookAhead, engine::Vector3 forwardDirection,
                                            engine::Vector3 up) {
    return t.SetLookAt(lookAhead, forwardDirection, up);
}
engine::PathTweener TweenOptions::SetLookAt(engine::PathTweener t, engine::Vector3 lookAtPosition,
                                            engine::Vector3 forwardDirection, engine::Vector3 up) {
    return t.SetLookAt(lookAtPosition, forwardDirection, up);
}
// Only the pointer is passed on; nothing here owns the transform or checks it for null.
engine::PathTweener TweenOptions::SetLookAt(engine::PathTweener t, engine::Transform* lookAtTransform,
                                            engine::Vector3 forwardDirection, engine::Vector3 up) {
    return t.SetLookAt(lookAtTransform, forwardDirection, up);
}
Tween TweenOptions::SetLoops(Tween t, int loops) { return t.SetLoops(loops); }
Tween TweenOptions::SetLoops(Tween t, int loops, engine::LoopType loopType) { return t.SetLoops(loops, loopType); }

// The SetOptions overloads are chosen by the static type of the handle, so each forwards to a
// differently typed library method even where the bodies read alike.
engine::FloatTweener TweenOptions::SetOptions(engine::FloatTweener t, bool snapping) { return t.SetOptions(snapping); }
engine::Vector2Tweener TweenOptions::SetOptions(engine::Vector2Tweener t, bool snapping) {
    return t.SetOptions(snapping);
}
engine::Vector2Tweener TweenOptions::SetOptions(engine::Vector2Tweener t, engine::AxisConstraint axisConstraint,
                                                bool snapping) {
    return t.SetOptions(axisConstraint, snapping);
}
engine::Vector3Tweener TweenOptions::SetOptions(engine::Vector3Tweener t, bool snapping) {
    return t.SetOptions(snapping);
}
engine::Vector3Tweener TweenOptions::SetOptions(engine::Vector3Tweener t, engine::AxisConstraint axisConstraint,
                                                bool snapping) {
    return t.SetOptions(axisConstraint, snapping);
}
engine::Vector4Tweener TweenOptions::SetOptions(engine::Vector4Tweener t, bool snapping) {
    return t.SetOptions(snapping);
}
engine::Vector4Tweener TweenOptions::SetOptions(engine::Vector4Tweener t, engine::AxisConstraint axisConstraint,
                                                bool snapping) {
    return t.SetOptions(axisConstraint, snapping);
}
// The bool has another meaning here than in the vector forms: it picks the route of the rotation,
// not snapping.
engine::RotationTweener TweenOptions::SetOptions(engine::RotationTweener t, bool useShortest360Route) {
    return t.SetOptions(useShortest360Route);
}
// Here the bool limits the tween to alpha, so a call moved from a float or vector tween does not
// keep its meaning.
engine::ColorTweener TweenOptions::SetOptions(engine::ColorTweener t, bool alphaOnly) {
    return t.SetOptions(alphaOnly);
}
engine::RectTweener TweenOptions::SetOptions(engine::RectTweener t, bool snapping) { return t.SetOptions(snapping); }
// The characters are moved on as this function's own copy. They follow the mode, so passing them
// means naming a scrambleMode too.
engine::StringTweener TweenOptions::SetOptions(engine::StringTweener t, bool richTextEnabled,
                                               engine::ScrambleMode scrambleMode, std::string scrambleChars) {
    return t.SetOptions(richTextEnabled, scrambleMode, std::move(scrambleChars));
}
engine::Vector3ArrayTweener TweenOptions::SetOptions(engine::Vector3ArrayTweener t, bool snapping) {
    return t.SetOptions(snapping);
}
engine::Vector3ArrayTweener TweenOptions::SetOptions(engine::Vector3ArrayTweener t,
                                                     engine::AxisConstraint axisConstraint, bool snapping) {
    return t.SetOptions(axisConstraint, snapping);
}
// A bool as second argument selects this form. SetOptions(t, true) arrives as closePath true with
// both locks at None, because the header fills them in.
engine::PathTweener TweenOptions::SetOptions(engine::PathTweener t, bool closePath, engine::AxisConstraint lockPosition,
                                             engine::AxisConstraint lockRotation) {
    return t.SetOptions(closePath, lockPosition, lockRotation);
}
// Does not mention closePath, so that choice is left to the library.
engine::PathTweener TweenOptions::SetOptions(engine::PathTweener t, engine::AxisConstraint lockPosition,
                                             engine::AxisConstraint lockRotation) {
    return t.SetOptions(lockPosition, lockRotation);
}

Tween TweenOptions::SetRecyclable(Tween t) { return t.SetRecyclable(); }
Tween TweenOptions::SetRecyclable(Tween t, bool recyclable) { return t.SetRecyclable(recyclable); }
Tween TweenOptions::SetRelative(Tween t) { return t.SetRelative(); }
Tween TweenOptions::SetRelative(Tween t, bool isRelative) { return t.SetRelative(isRelative); }
Tween TweenOptions::SetSpeedBased(Tween t) { return t.SetSpeedBased(); }
Tween TweenOptions::SetSpeedBased(Tween t, bool isSpeedBased) { return t.SetSpeedBased(isSpeedBased); }
// The raw pointer is passed through without being owned or kept here, so the object's lifetime
// stays with the caller.
Tween TweenOptions::SetTarget(Tween t, engine::Object* target) { return t.SetTarget(target); }
// Sets only the independence flag; the form with both arguments sets the update type and the flag
// in a single call.
Tween TweenOptions::SetUpdate(Tween t, bool isIndependentUpdate) { return t.SetUpdate(isIndependentUpdate); }
Tween TweenOptions::SetUpdate(Tween t, engine::UpdateType updateType) { return t.SetUpdate(updateType); }
Tween TweenOptions::SetUpdate(Tween t, engine::UpdateType updateType, bool isIndependentUpdate) {
    return t.SetUpdate(updateType, isIndependentUpdate);
}

// Append, Join and Prepend are given no position, so a tween's place depends on what the sequence
// already holds and the order of calls matters.
engine::Sequence TweenOptions::Append(engine::Sequence s, Tween t) { return s.Append(t); }
engine::Sequence TweenOptions::AppendCallback(engine::Sequence s, engine::TweenCallback callback) {
    return s.AppendCallback(std::move(callback));
}
engine::Sequence TweenOptions::AppendInterval(engine::Sequence s, float interval) { return s.AppendInterval(interval); }
// The place is stated by atPosition, so it does not follow from the previous call as it does with
// Append or Join.
engine::Sequence TweenOptions::Insert(engine::Sequence s, float atPosition, Tween t) { return s.Insert(atPosition, t); }
// The position comes before the callback, matching Insert, and only the callback is worth moving.
engine::Sequence TweenOptions::InsertCallback(engine::Sequence s, float atPosition, engine::TweenCallback callback) {
    return s.InsertCallback(atPosition, std::move(callback));
}
engine::Sequence TweenOptions::Join(engine::Sequence s, Tween t) { return s.Join(t); }
engine::Sequence TweenOptions::Prepend(engine::Sequence s, Tween t) { return s.Prepend(t); }
engine::Sequence TweenOptions::PrependCallback(engine::Sequence s, engine::TweenCallback callback) {
    return s.PrependCallback(std::move(callback));
}
// Takes a length alone, with no tween or callback, to put a gap into the sequence.
engine::Sequence TweenOptions::PrependInterval(engine::Sequence s, float interval) {
    return s.PrependInterval(interval);
}

}  // namespace velko
