/*
 * Forwards each static tween shortcut to the free function of the same name in the engine
 * namespace, with the arguments in the same order, and hands back what that call returns. No state
 * is held here and no argument is tested, so the static types of the arguments decide which engine
 * overload is reached. The calls that create tweens come first, grouped by target type; the
 * control calls follow and return an int count. The two path calls differ in that they move their
 * vector on instead of copying it. Default arguments are filled in at the call from the class
 * declaration, so a full argument list arrives here.
 */
#include "client/core/tween/TweenShortcuts.h"

#include <utility>

namespace velko {

// The engine:: qualifier keeps this from calling itself. Inside a member, a plain DOMove would
// find the class's own overloads first and the call would recurse without end, so any definition
// added here needs the qualifier too.
engine::Vector3Tweener TweenShortcuts::DOMove(engine::Transform* target, engine::Vector3 endValue, float duration,
                                              bool snapping) {
    return engine::DOMove(target, endValue, duration, snapping);
}
// Takes a single coordinate yet still returns a Vector3 tweener, so code that stores or chains the
// result uses the same type as for DOMove. The Y, Z and local one-axis forms do the same.
engine::Vector3Tweener TweenShortcuts::DOMoveX(engine::Transform* target, float endValue, float duration,
                                               bool snapping) {
    return engine::DOMoveX(target, endValue, duration, snapping);
}
engine::Vector3Tweener TweenShortcuts::DOMoveY(engine::Transform* target, float endValue, float duration,
                                               bool snapping) {
    return engine::DOMoveY(target, endValue, duration, snapping);
}
engine::Vector3Tweener TweenShortcuts::DOMoveZ(engine::Transform* target, float endValue, float duration,
                                               bool snapping) {
    return engine::DOMoveZ(target, endValue, duration, snapping);
}
engine::Vector3Tweener TweenShortcuts::DOLocalMove(engine::Transform* target, engine::Vector3 endValue, float duration,
                                                   bool snapping) {
    return engine::DOLocalMove(target, endValue, duration, snapping);
}
// The local forms have the same parameter list as the world ones, so the compiler can't notice a
// position given in the wrong space. Under an unrotated, unscaled parent at x = 10, a local end
// value of 2 puts the object at world x = 12, while DOMoveX with 2 puts it at world x = 2.
engine::Vector3Tweener TweenShortcuts::DOLocalMoveX(engine::Transform* target, float endValue, float duration,
                                                    bool snapping) {
    return engine::DOLocalMoveX(target, endValue, duration, snapping);
}
engine::Vector3Tweener TweenShortcuts::DOLocalMoveY(engine::Transform* target, float endValue, float duration,
                                                    bool snapping) {
    return engine::DOLocalMoveY(target, endValue, duration, snapping);
}
engine::Vector3Tweener TweenShortcuts::DOLocalMoveZ(engine::Transform* target, float endValue, float duration,
                                                    bool snapping) {
    return engine::DOLocalMoveZ(target, endValue, duration, snapping);
}
// jumpPower, numJumps and duration stand side by side as float, int and float, which convert to
// one another implicitly. Arguments in the wrong order therefore still compile: 0.5f given as
// numJumps is truncated to 0 before the engine sees it.
engine::Sequence TweenShortcuts::DOJump(engine::Transform* target, engine::Vector3 endValue, float jumpPower,
                                        int numJumps, float duration, bool snapping) {
    return engine::DOJump(target, endValue, jumpPower, numJumps, duration, snapping);
}
// Returns a Sequence, as DOJump does, and not a Vector3 tweener, so code that stores the result of
// DOLocalMove needs another type when the move becomes a jump.
engine::Sequence TweenShortcuts::DOLocalJump(engine::Transform* target, engine::Vector3 endValue, float jumpPower,
                                             int numJumps, float duration, bool snapping) {
    return engine::DOLocalJump(target, endValue, jumpPower, numJumps, duration, snapping);
}
// path is this call's own copy, and moving it hands the buffer on. An lvalue argument costs one
// copy on entry and a temporary needs none, and the caller's vector stays as it was unless the
// caller moved it in. Don't read path after the move, since its contents are then unspecified.
engine::PathTweener TweenShortcuts::DOPath(engine::Transform* target, std::vector<engine::Vector3> path, float duration,
                                           engine::PathType pathType, engine::PathMode pathMode, int resolution) {
    return engine::DOPath(target, std::move(path), duration, pathType, pathMode, resolution);
}
// The vector is taken by value and moved on as in DOPath; these two calls are the ones that need
// std::move from <utility>.
engine::PathTweener TweenShortcuts::DOLocalPath(engine::Transform* target, std::vector<engine::Vector3> path,
                                                float duration, engine::PathType pathType, engine::PathMode pathMode,
                                                int resolution) {
    return engine::DOLocalPath(target, std::move(path), duration, pathType, pathMode, resolution);
}
// Takes angles as a Vector3 together with a RotateMode and returns a RotationTweener. The
// quaternion forms take no mode and return a QuaternionTweener, so changing from one to the other
// also changes the type the caller stores.
engine::RotationTweener TweenShortcuts::DORotate(engine::Transform* target, engine::Vector3 endValue, float duration,
                                                 engine::RotateMode mode) {
    return engine::DORotate(target, endValue, duration, mode);
}
engine::RotationTweener TweenShortcuts::DOLocalRotate(engine::Transform* target, engine::Vector3 endValue,
                                                      float duration, engine::RotateMode mode) {
    return engine::DOLocalRotate(target, endValue, duration, mode);
}
// A quaternion gives an orientation, not a number of turns: 450 degrees about an axis is the same
// orientation as 90 degrees. A rotation of more than one full turn is a matter for the Vector3
// form, whose modes include FastBeyond360.
engine::QuaternionTweener TweenShortcuts::DORotateQuaternion(engine::Transform* target, engine::Quaternion endValue,
                                                             float duration) {
    return engine::DORotateQuaternion(target, endValue, duration);
}
engine::QuaternionTweener TweenShortcuts::DOLocalRotateQuaternion(engine::Transform* target,
                                                                  engine::Quaternion endValue, float duration) {
    return engine::DOLocalRotateQuaternion(target, endValue, duration);
}
// towards is a point, not a direction, so a direction has to be added to the position first. From
// (5, 0, 0), looking along +z means a point such as (5, 0, 1), not (0, 0, 1).
engine::Tweener TweenShortcuts::DOLookAt(engine::Transform* target, engine::Vector3 towards, float duration,
                                         engine::AxisConstraint axisConstraint, engine::Vector3 up) {
    return engine::DOLookAt(target, towards, duration, axisConstraint, up);
}
// The type of endValue picks between the two DOScale forms, and the parameter type declared here
// then picks the matching engine overload. An integer such as 2 also lands here, because the
// standard conversion to 2.0f ranks above a conversion to a class type.
engine::Vector3Tweener TweenShortcuts::DOScale(engine::Transform* target, float endValue, float duration) {
    return engine::DOScale(target, endValue, duration);
}
engine::Vector3Tweener TweenShortcuts::DOScale(engine::Transform* target, engine::Vector3 endValue, float duration) {
    return engine::DOScale(target, endValue, duration);
}
engine::Vector3Tweener TweenShortcuts::DOScaleX(engine::Transform* target, float endValue, float duration) {
    return engine::DOScaleX(target, endValue, duration);
}
engine::Vector3Tweener TweenShortcuts::DOScaleY(engine::Transform* target, float endValue, float duration) {
    return engine::DOScaleY(target, endValue, duration);
}
engine::Vector3Tweener TweenShortcuts::DOScaleZ(engine::Transform* target, float endValue, float duration) {
    return engine::DOScaleZ(target, endValue, duration);
}
// The punches take duration third, after the punch vector, while the shakes take it second, before
// the strength. Mind the order when turning one into the other.
engine::Vector3ArrayTweener TweenShortcuts::DOPunchPosition(engine::Transform* target, engine::Vector3 punch,
                                                            float duration, int vibrato, float elasticity,
                                                            bool snapping) {
    return engine::DOPunchPosition(target, punch, duration, vibrato, elasticity, snapping);
}
engine::Vector3ArrayTweener TweenShortcuts::DOPunchRotation(engine::Transform* target, engine::Vector3 punch,
                                                            float duration, int vibrato, float elasticity) {
    return engine::DOPunchRotation(target, punch, duration, vibrato, elasticity);
}
engine::Vector3ArrayTweener TweenShortcuts::DOPunchScale(engine::Transform* target, engine::Vector3 punch,
                                                         float duration, int vibrato, float elasticity) {
    return engine::DOPunchScale(target, punch, duration, vibrato, elasticity);
}
// duration comes before strength and both are floats, so a swap goes unnoticed by the compiler.
// DOShakePosition(t, 0.5f, 2.0f) runs for half a second with strength 2, not for two seconds with
// strength 0.5.
engine::Vector3ArrayTweener TweenShortcuts::DOShakePosition(engine::Transform* target, float duration, float strength,
                                                            int vibrato, float randomness, bool snapping,
                                                            bool fadeOut) {
    return engine::DOShakePosition(target, duration, strength, vibrato, randomness, snapping, fadeOut);
}
// Differs from the overload above only in the type of strength, which here holds one value for
// each axis.
engine::Vector3ArrayTweener TweenShortcuts::DOShakePosition(engine::Transform* target, float duration,
                                                            engine::Vector3 strength, int vibrato, float randomness,
                                                            bool snapping, bool fadeOut) {
    return engine::DOShakePosition(target, duration, strength, vibrato, randomness, snapping, fadeOut);
}
// With no snapping flag, fadeOut is the sixth argument here and in DOShakeScale. DOShakePosition
// on a Transform has snapping in that place and fadeOut seventh.
engine::Vector3ArrayTweener TweenShortcuts::DOShakeRotation(engine::Transform* target, float duration, float strength,
                                                            int vibrato, float randomness, bool fadeOut) {
    return engine::DOShakeRotation(target, duration, strength, vibrato, randomness, fadeOut);
}
engine::Vector3ArrayTweener TweenShortcuts::DOShakeRotation(engine::Transform* target, float duration,
                                                            engine::Vector3 strength, int vibrato, float randomness,
                                                            bool fadeOut) {
    return engine::DOShakeRotation(target, duration, strength, vibrato, randomness, fadeOut);
}
engine::Vector3ArrayTweener TweenShortcuts::DOShakeScale(engine::Transform* target, float duration, float strength,
                                                         int vibrato, float randomness, bool fadeOut) {
    return engine::DOShakeScale(target, duration, strength, vibrato, randomness, fadeOut);
}
// byValue is a change, not a place to reach. Two such tweens by (1, 0, 0) and (0, 2, 0) that
// overlap and both finish move the transform by (1, 2, 0) in total, whereas two overlapping DOMove
// tweens would overwrite each other's position.
engine::Tweener TweenShortcuts::DOBlendableMoveBy(engine::Transform* target, engine::Vector3 byValue, float duration,
                                                  bool snapping) {
    return engine::DOBlendableMoveBy(target, byValue, duration, snapping);
}
engine::Tweener TweenShortcuts::DOBlendableLocalMoveBy(engine::Transform* target, engine::Vector3 byValue,
                                                       float duration, bool snapping) {
    return engine::DOBlendableLocalMoveBy(target, byValue, duration, snapping);
}
engine::Tweener TweenShortcuts::DOBlendableRotateBy(engine::Transform* target, engine::Vector3 byValue, float duration,
                                                    engine::RotateMode mode) {
    return engine::DOBlendableRotateBy(target, byValue, duration, mode);
}
engine::Tweener TweenShortcuts::DOBlendableLocalRotateBy(engine::Transform* target, engine::Vector3 byValue,
                                                         float duration, engine::RotateMode mode) {
    return engine::DOBlendableLocalRotateBy(target, byValue, duration, mode);
}
// The change is added to the scale and doesn't multiply it: with an x scale of 2, a byValue x of
// 0.5 ends at 2.5, not at 1.
engine::Tweener TweenShortcuts::DOBlendableScaleBy(engine::Transform* target, engine::Vector3 byValue, float duration) {
    return engine::DOBlendableScaleBy(target, byValue, duration);
}
engine::FloatTweener TweenShortcuts::DOAspect(engine::Camera* target, float endValue, float duration) {
    return engine::DOAspect(target, endValue, duration);
}
// DOColor is one name for three target types, Camera, Light and Material. A literal nullptr fits
// them equally well, so a call with it doesn't compile; a typed null pointer does compile and is
// passed on to the engine.
engine::ColorTweener TweenShortcuts::DOColor(engine::Camera* target, engine::Color endValue, float duration) {
    return engine::DOColor(target, endValue, duration);
}
engine::FloatTweener TweenShortcuts::DOFarClipPlane(engine::Camera* target, float endValue, float duration) {
    return engine::DOFarClipPlane(target, endValue, duration);
}
engine::FloatTweener TweenShortcuts::DOFieldOfView(engine::Camera* target, float endValue, float duration) {
    return engine::DOFieldOfView(target, endValue, duration);
}
engine::FloatTweener TweenShortcuts::DONearClipPlane(engine::Camera* target, float endValue, float duration) {
    return engine::DONearClipPlane(target, endValue, duration);
}
engine::FloatTweener TweenShortcuts::DOOrthoSize(engine::Camera* target, float endValue, float duration) {
    return engine::DOOrthoSize(target, endValue, duration);
}
engine::RectTweener TweenShortcuts::DOPixelRect(engine::Camera* target, engine::Rect endValue, float duration) {
    return engine::DOPixelRect(target, endValue, duration);
}
engine::RectTweener TweenShortcuts::DORect(engine::Camera* target, engine::Rect endValue, float duration) {
    return engine::DORect(target, endValue, duration);
}
// A camera shake has no snapping flag, so the sixth argument changes its meaning with the target
// type. In DOShakePosition(t, 0.5f, 1.0f, 10, 90.0f, false) the last value turns fadeOut off for a
// Camera, but for a Transform it sets snapping and leaves fadeOut at its default of true.
engine::Vector3ArrayTweener TweenShortcuts::DOShakePosition(engine::Camera* target, float duration, float strength,
                                                            int vibrato, float randomness, bool fadeOut) {
    return engine::DOShakePosition(target, duration, strength, vibrato, randomness, fadeOut);
}
engine::Vector3ArrayTweener TweenShortcuts::DOShakePosition(engine::Camera* target, float duration,
                                                            engine::Vector3 strength, int vibrato, float randomness,
                                                            bool fadeOut) {
    return engine::DOShakePosition(target, duration, strength, vibrato, randomness, fadeOut);
}
engine::ColorTweener TweenShortcuts::DOColor(engine::Light* target, engine::Color endValue, float duration) {
    return engine::DOColor(target, endValue, duration);
}
engine::FloatTweener TweenShortcuts::DOIntensity(engine::Light* target, float endValue, float duration) {
    return engine::DOIntensity(target, endValue, duration);
}
engine::FloatTweener TweenShortcuts::DOShadowStrength(engine::Light* target, float endValue, float duration) {
    return engine::DOShadowStrength(target, endValue, duration);
}
// Takes an endValue where the blendable transform calls take a byValue, so pass the colour wanted
// at the end and not a difference.
engine::Tweener TweenShortcuts::DOBlendableColor(engine::Light* target, engine::Color endValue, float duration) {
    return engine::DOBlendableColor(target, endValue, duration);
}
engine::ColorTweener TweenShortcuts::DOColor(engine::Material* target, engine::Color endValue, float duration) {
    return engine::DOColor(target, endValue, duration);
}
// property stands between the end value and the duration, so naming it means using this separate
// overload and not adding a last argument. The string is passed on by reference with no copy made
// here; a literal from the caller becomes a temporary that lives until the end of the calling
// expression.
engine::ColorTweener TweenShortcuts::DOColor(engine::Material* target, engine::Color endValue,
                                             const std::string& property, float duration) {
    return engine::DOColor(target, endValue, property, duration);
}
// Takes one float but returns a ColorTweener, since what is tweened is a colour of which the alpha
// changes.
engine::ColorTweener TweenShortcuts::DOFade(engine::Material* target, float endValue, float duration) {
    return engine::DOFade(target, endValue, duration);
}
engine::ColorTweener TweenShortcuts::DOFade(engine::Material* target, float endValue, const std::string& property,
                                            float duration) {
    return engine::DOFade(target, endValue, property, duration);
}
// DOFloat and DOVector have no form without a property name. The fallback to the main colour or
// main texture exists just for the colour, fade, offset and tiling calls.
engine::FloatTweener TweenShortcuts::DOFloat(engine::Material* target, float endValue, const std::string& property,
                                             float duration) {
    return engine::DOFloat(target, endValue, property, duration);
}
engine::Vector2Tweener TweenShortcuts::DOOffset(engine::Material* target, engine::Vector2 endValue, float duration) {
    return engine::DOOffset(target, endValue, duration);
}
engine::Vector2Tweener TweenShortcuts::DOOffset(engine::Material* target, engine::Vector2 endValue,
                                                const std::string& property, float duration) {
    return engine::DOOffset(target, endValue, property, duration);
}
// Offset and tiling share the Vector2 type but not the neutral value: (0, 0) leaves a texture in
// place as an offset, while as a tiling that takes (1, 1). A tiling of (0, 0) shrinks the sampled
// area to a single point.
engine::Vector2Tweener TweenShortcuts::DOTiling(engine::Material* target, engine::Vector2 endValue, float duration) {
    return engine::DOTiling(target, endValue, duration);
}
engine::Vector2Tweener TweenShortcuts::DOTiling(engine::Material* target, engine::Vector2 endValue,
                                                const std::string& property, float duration) {
    return engine::DOTiling(target, endValue, property, duration);
}
engine::Vector4Tweener TweenShortcuts::DOVector(engine::Material* target, engine::Vector4 endValue,
                                                const std::string& property, float duration) {
    return engine::DOVector(target, endValue, property, duration);
}
engine::Tweener TweenShortcuts::DOBlendableColor(engine::Material* target, engine::Color endValue, float duration) {
    return engine::DOBlendableColor(target, endValue, duration);
}
engine::Tweener TweenShortcuts::DOBlendableColor(engine::Material* target, engine::Color endValue,
                                                 const std::string& property, float duration) {
    return engine::DOBlendableColor(target, endValue, property, duration);
}
// The widths and the duration are three floats in a row, so their order is up to the caller.
// DOResize(trail, 1.0f, 0.0f, 0.5f) ends with a start width of 1 and an end width of 0 after half
// a second. Both widths travel as one Vector2 value, hence the return type, and so share one
// duration.
engine::Vector2Tweener TweenShortcuts::DOResize(engine::TrailRenderer* target, float toStartWidth, float toEndWidth,
                                                float duration) {
    return engine::DOResize(target, toStartWidth, toEndWidth, duration);
}
engine::FloatTweener TweenShortcuts::DOTime(engine::TrailRenderer* target, float endValue, float duration) {
    return engine::DOTime(target, endValue, duration);
}
engine::FloatTweener TweenShortcuts::DOPitch(engine::AudioSource* target, float endValue, float duration) {
    return engine::DOPitch(target, endValue, duration);
}
// The target is the handle of a tween, taken by const reference, and not a pointer to an engine
// object. The result is a second tween that changes the speed of the first, so keep the two apart
// when storing them. At a time scale of 0.5 a two second tween takes four seconds.
engine::FloatTweener TweenShortcuts::DOTimeScale(const engine::TweenHandle& target, float endValue, float duration) {
    return engine::DOTimeScale(target, endValue, duration);
}
// Each control call exists for Component and for Material. A pointer to a class derived from
// Component converts to this overload, and the engine is then called with the static type
// Component*, whatever the object really is. A result of 0 means that no tween was reached.
int TweenShortcuts::DOComplete(engine::Component* target, bool withCallbacks) {
    return engine::DOComplete(target, withCallbacks);
}
int TweenShortcuts::DOComplete(engine::Material* target, bool withCallbacks) {
    return engine::DOComplete(target, withCallbacks);
}
// complete decides where the property is left: with false it stays at the value the tween had
// reached, with true it is first brought to the end value.
int TweenShortcuts::DOKill(engine::Component* target, bool complete) { return engine::DOKill(target, complete); }
int TweenShortcuts::DOKill(engine::Material* target, bool complete) { return engine::DOKill(target, complete); }
int TweenShortcuts::DOFlip(engine::Component* target) { return engine::DOFlip(target); }
int TweenShortcuts::DOFlip(engine::Material* target) { return engine::DOFlip(target); }
// to is a position in the tween's time, not a value of the property: 1.0f in a two second tween
// without loops is its halfway point.
int TweenShortcuts::DOGoto(engine::Component* target, float to, bool andPlay) {
    return engine::DOGoto(target, to, andPlay);
}
int TweenShortcuts::DOGoto(engine::Material* target, float to, bool andPlay) {
    return engine::DOGoto(target, to, andPlay);
}
int TweenShortcuts::DOPause(engine::Component* target) { return engine::DOPause(target); }
int TweenShortcuts::DOPause(engine::Material* target) { return engine::DOPause(target); }
int TweenShortcuts::DOPlay(engine::Component* target) { return engine::DOPlay(target); }
int TweenShortcuts::DOPlay(engine::Material* target) { return engine::DOPlay(target); }
int TweenShortcuts::DOPlayBackwards(engine::Component* target) { return engine::DOPlayBackwards(target); }
int TweenShortcuts::DOPlayBackwards(engine::Material* target) { return engine::DOPlayBackwards(target); }
int TweenShortcuts::DOPlayForward(engine::Component* target) { return engine::DOPlayForward(target); }
int TweenShortcuts::DOPlayForward(engine::Material* target) { return engine::DOPlayForward(target); }
// The bool of a control call differs in meaning from one to the next: withCallbacks in DOComplete,
// complete in DOKill, andPlay in DOGoto, includeDelay here and in DORewind. A flag carried over
// from one call to another compiles but asks for something else.
int TweenShortcuts::DORestart(engine::Component* target, bool includeDelay) {
    return engine::DORestart(target, includeDelay);
}
int TweenShortcuts::DORestart(engine::Material* target, bool includeDelay) {
    return engine::DORestart(target, includeDelay);
}
int TweenShortcuts::DORewind(engine::Component* target, bool includeDelay) {
    return engine::DORewind(target, includeDelay);
}
int TweenShortcuts::DORewind(engine::Material* target, bool includeDelay) {
    return engine::DORewind(target, includeDelay);
}
int TweenShortcuts::DOSmoothRewind(engine::Component* target) { return engine::DOSmoothRewind(target); }
int TweenShortcuts::DOSmoothRewind(engine::Material* target) { return engine::DOSmoothRewind(target); }
// Works from the current state of each tween reached. With one playing and one paused, the call
// swaps them and doesn't bring them into step; DOPause or DOPlay does that.
int TweenShortcuts::DOTogglePause(engine::Component* target) { return engine::DOTogglePause(target); }
int TweenShortcuts::DOTogglePause(engine::Material* target) { return engine::DOTogglePause(target); }

}  // namespace velko
