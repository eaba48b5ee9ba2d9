/*
 * Declares a set of static functions and no data, so nothing is kept here between calls. A call
 * that creates a tween finds its overload by the static type of the target and, for scale and
 * shake strength, by the type of the value as well. The caller can hold the returned tweener or
 * sequence, or drop it and reach the tween later by giving the same target to the control
 * functions. Arguments left out take the defaults written here, and these are passed on
 * explicitly, so the library's own defaults don't come into play.
 */
#pragma once
// Tweens of engine objects' properties, in plain static forms the scripts reach: the first argument is the
// object (a null one is a clear error), then the end value, the duration in seconds and the options. Each member
// passes its arguments to the tweening library's shortcut of the same name and returns its result (the tween,
// the sequence, or for the controls the number of tweens reached).

#include <string>
#include <vector>

#include "engine/tween/Shortcuts.h"

namespace velko {

// Default arguments belong in these declarations alone: repeating one in a definition is a compile
// error, and a changed default reaches a caller only when that caller is compiled again. Overloads
// of one name form a single set, so a new one must not fit an existing call as well as the
// overload that call uses now.
class TweenShortcuts {
public:
    // Transforms: position.
    static engine::Vector3Tweener DOMove(engine::Transform* target, engine::Vector3 endValue, float duration,
                                         bool snapping = false);
    // The one-axis forms tween just the named coordinate, so DOMoveX and DOMoveY can run on one
    // transform at the same time.
    static engine::Vector3Tweener DOMoveX(engine::Transform* target, float endValue, float duration,
                                          bool snapping = false);
    static engine::Vector3Tweener DOMoveY(engine::Transform* target, float endValue, float duration,
                                          bool snapping = false);
    static engine::Vector3Tweener DOMoveZ(engine::Transform* target, float endValue, float duration,
                                          bool snapping = false);
    // Local forms take a Transform, with DOLocalPath as the exception that also accepts a
    // Rigidbody.
    static engine::Vector3Tweener DOLocalMove(engine::Transform* target, engine::Vector3 endValue, float duration,
                                              bool snapping = false);
    static engine::Vector3Tweener DOLocalMoveX(engine::Transform* target, float endValue, float duration,
                                               bool snapping = false);
    static engine::Vector3Tweener DOLocalMoveY(engine::Transform* target, float endValue, float duration,
                                               bool snapping = false);
    static engine::Vector3Tweener DOLocalMoveZ(engine::Transform* target, float endValue, float duration,
                                               bool snapping = false);
    // Jumps to endValue: numJumps hops of jumpPower height while moving there in a straight line. A sequence.
    static engine::Sequence DOJump(engine::Transform* target, engine::Vector3 endValue, float jumpPower, int numJumps,
                                   float duration, bool snapping = false);
    // jumpPower is the height of a single hop: 2 with numJumps 3 gives three hops of height 2, not
    // a total of 2 or 6.
    static engine::Sequence DOLocalJump(engine::Transform* target, engine::Vector3 endValue, float jumpPower,
                                        int numJumps, float duration, bool snapping = false);
    // Along waypoints from the current position (waypoint 0).
    static engine::PathTweener DOPath(engine::Transform* target, std::vector<engine::Vector3> path, float duration,
                                      engine::PathType pathType = engine::PathType::Linear,
                                      engine::PathMode pathMode = engine::PathMode::Full3D, int resolution = 10);
    // path lists the points to travel to and leaves out the start. With three points, path[0] is
    // waypoint 1 and path[2] is waypoint 3; putting the current position first would add a leg of
    // no length.
    static engine::PathTweener DOLocalPath(engine::Transform* target, std::vector<engine::Vector3> path, float duration,
                                           engine::PathType pathType = engine::PathType::Linear,
                                           engine::PathMode pathMode = engine::PathMode::Full3D, int resolution = 10);
    // Rigid bodies: the tween moves the body at the fixed steps, not the transform (TweenShortcutsPhysics.cpp).
    static engine::Vector3Tweener DOMove(engine::Rigidbody* target, engine::Vector3 endValue, float duration,
                                         bool snapping = false);
    // The pointer type alone decides what is driven. A Transform* of the same object compiles just
    // as well but writes the transform, so pass the Rigidbody* when the motion should go through
    // physics.
    static engine::Vector3Tweener DOMoveX(engine::Rigidbody* target, float endValue, float duration,
                                          bool snapping = false);
    static engine::Vector3Tweener DOMoveY(engine::Rigidbody* target, float endValue, float duration,
                                          bool snapping = false);
    static engine::Vector3Tweener DOMoveZ(engine::Rigidbody* target, float endValue, float duration,
                                          bool snapping = false);
    static engine::Sequence DOJump(engine::Rigidbody* target, engine::Vector3 endValue, float jumpPower, int numJumps,
                                   float duration, bool snapping = false);
    static engine::RotationTweener DORotate(engine::Rigidbody* target, engine::Vector3 endValue, float duration,
                                            engine::RotateMode mode = engine::RotateMode::Fast);
    // Defaults fill in from the right, so a custom up vector needs axisConstraint written out too,
    // as in DOLookAt(body, point, 1.0f, engine::AxisConstraint::None, myUp). The default up is
    // read anew at each call that omits it.
    static engine::Tweener DOLookAt(engine::Rigidbody* target, engine::Vector3 towards, float duration,
                                    engine::AxisConstraint axisConstraint = engine::AxisConstraint::None,
                                    engine::Vector3 up = engine::Vector3::up);
    // Changing resolution means giving pathType and pathMode as well, since both stand before it.
    static engine::PathTweener DOPath(engine::Rigidbody* target, std::vector<engine::Vector3> path, float duration,
                                      engine::PathType pathType = engine::PathType::Linear,
                                      engine::PathMode pathMode = engine::PathMode::Full3D, int resolution = 10);
    static engine::PathTweener DOLocalPath(engine::Rigidbody* target, std::vector<engine::Vector3> path,
                                           float duration, engine::PathType pathType = engine::PathType::Linear,
                                           engine::PathMode pathMode = engine::PathMode::Full3D, int resolution = 10);
    // Transforms: rotation.
    static engine::RotationTweener DORotate(engine::Transform* target, engine::Vector3 endValue, float duration,
                                            engine::RotateMode mode = engine::RotateMode::Fast);
    // The default mode Fast takes the shortest way round: from 0 to 350 degrees about one axis it
    // turns back by 10. FastBeyond360 goes through the whole 350.
    static engine::RotationTweener DOLocalRotate(engine::Transform* target, engine::Vector3 endValue, float duration,
                                                 engine::RotateMode mode = engine::RotateMode::Fast);
    static engine::QuaternionTweener DORotateQuaternion(engine::Transform* target, engine::Quaternion endValue,
                                                        float duration);
    static engine::QuaternionTweener DOLocalRotateQuaternion(engine::Transform* target, engine::Quaternion endValue,
                                                             float duration);
    // Turns the transform's forward towards a world point; axisConstraint keeps the turn to one axis.
    static engine::Tweener DOLookAt(engine::Transform* target, engine::Vector3 towards, float duration,
                                    engine::AxisConstraint axisConstraint = engine::AxisConstraint::None,
                                    engine::Vector3 up = engine::Vector3::up);
    // Transforms: scale.
    static engine::Vector3Tweener DOScale(engine::Transform* target, float endValue, float duration);
    // For a scale that differs by axis. The float form gives one value to the three axes, so
    // DOScale(t, 2.0f) ends where this form ends with (2, 2, 2).
    static engine::Vector3Tweener DOScale(engine::Transform* target, engine::Vector3 endValue, float duration);
    static engine::Vector3Tweener DOScaleX(engine::Transform* target, float endValue, float duration);
    static engine::Vector3Tweener DOScaleY(engine::Transform* target, float endValue, float duration);
    static engine::Vector3Tweener DOScaleZ(engine::Transform* target, float endValue, float duration);
    // Transforms: punches and shakes of the local position, rotation (Euler angles) and scale.
    static engine::Vector3ArrayTweener DOPunchPosition(engine::Transform* target, engine::Vector3 punch, float duration,
                                                       int vibrato = 10, float elasticity = 1.0f,
                                                       bool snapping = false);
    // A punch swings back to the value it started from, so punch is the direction and size of the
    // kick and not an end value.
    static engine::Vector3ArrayTweener DOPunchRotation(engine::Transform* target, engine::Vector3 punch, float duration,
                                                       int vibrato = 10, float elasticity = 1.0f);
    static engine::Vector3ArrayTweener DOPunchScale(engine::Transform* target, engine::Vector3 punch, float duration,
                                                    int vibrato = 10, float elasticity = 1.0f);
    // This form's strength has a default and the Vector3 form's has none. With a default in both,
    // DOShakePosition(t, 0.5f) would fit the two equally and no longer compile.
    static engine::Vector3ArrayTweener DOShakePosition(engine::Transform* target, float duration, float strength = 1.0f,
                                                       int vibrato = 10, float randomness = 90.0f,
                                                       bool snapping = false, bool fadeOut = true);
    static engine::Vector3ArrayTweener DOShakePosition(engine::Transform* target, float duration,
                                                       engine::Vector3 strength, int vibrato = 10,
                                                       float randomness = 90.0f, bool snapping = false,
                                                       bool fadeOut = true);
    // Strength is an angle in degrees and defaults to 90, while the position and scale shakes of a
    // Transform default to 1. Take care not to carry a strength over from one kind to the other.
    static engine::Vector3ArrayTweener DOShakeRotation(engine::Transform* target, float duration,
                                                       float strength = 90.0f, int vibrato = 10,
                                                       float randomness = 90.0f, bool fadeOut = true);
    static engine::Vector3ArrayTweener DOShakeRotation(engine::Transform* target, float duration,
                                                       engine::Vector3 strength, int vibrato = 10,
                                                       float randomness = 90.0f, bool fadeOut = true);
    // To turn fadeOut off, the values before it must be written out: DOShakeScale(t, 0.5f, 1.0f,
    // 10, 90.0f, false). The shorter DOShakeScale(t, 0.5f, false) also compiles, but there false
    // converts to a strength of 0.
    static engine::Vector3ArrayTweener DOShakeScale(engine::Transform* target, float duration, float strength = 1.0f,
                                                    int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);
    // Transforms: blendable tweens add their change to whatever else moves the property, so several run together.
    static engine::Tweener DOBlendableMoveBy(engine::Transform* target, engine::Vector3 byValue, float duration,
                                             bool snapping = false);
    static engine::Tweener DOBlendableLocalMoveBy(engine::Transform* target, engine::Vector3 byValue, float duration,
                                                  bool snapping = false);
    // Fast, FastBeyond360 and WorldAxisAdd turn about the world axes, LocalAxisAdd about the local ones.
    static engine::Tweener DOBlendableRotateBy(engine::Transform* target, engine::Vector3 byValue, float duration,
                                               engine::RotateMode mode = engine::RotateMode::Fast);
    static engine::Tweener DOBlendableLocalRotateBy(engine::Transform* target, engine::Vector3 byValue, float duration,
                                                    engine::RotateMode mode = engine::RotateMode::Fast);
    static engine::Tweener DOBlendableScaleBy(engine::Transform* target, engine::Vector3 byValue, float duration);
    // Cameras.
    static engine::FloatTweener DOAspect(engine::Camera* target, float endValue, float duration);
    // The background colour.
    static engine::ColorTweener DOColor(engine::Camera* target, engine::Color endValue, float duration);
    // The near and far planes are tweened separately, so when both run at once choose values that
    // keep near below far the whole way.
    static engine::FloatTweener DOFarClipPlane(engine::Camera* target, float endValue, float duration);
    static engine::FloatTweener DOFieldOfView(engine::Camera* target, float endValue, float duration);
    static engine::FloatTweener DONearClipPlane(engine::Camera* target, float endValue, float duration);
    // Shows while the camera is orthographic, just as DOFieldOfView shows while it is in
    // perspective.
    static engine::FloatTweener DOOrthoSize(engine::Camera* target, float endValue, float duration);
    // Shares the Rect type with DORect but not the units, which are pixels here and fractions of
    // the screen there. A width of 1 is one pixel in this call and the full width in the other.
    static engine::RectTweener DOPixelRect(engine::Camera* target, engine::Rect endValue, float duration);
    static engine::RectTweener DORect(engine::Camera* target, engine::Rect endValue, float duration);
    // Shakes the camera's local position (in its view plane for the uniform form).
    static engine::Vector3ArrayTweener DOShakePosition(engine::Camera* target, float duration, float strength = 3.0f,
                                                       int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);
    // A call without a strength goes to the uniform form, with 3 for a Camera and 1 for a
    // Transform. Changing the target from one to the other therefore changes the size of a default
    // shake threefold.
    static engine::Vector3ArrayTweener DOShakePosition(engine::Camera* target, float duration, engine::Vector3 strength,
                                                       int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);
    // Lights.
    static engine::ColorTweener DOColor(engine::Light* target, engine::Color endValue, float duration);
    static engine::FloatTweener DOIntensity(engine::Light* target, float endValue, float duration);
    static engine::FloatTweener DOShadowStrength(engine::Light* target, float endValue, float duration);
    static engine::Tweener DOBlendableColor(engine::Light* target, engine::Color endValue, float duration);
    // Materials: the main colour "_Color" and main texture "_MainTex", or a named property.
    static engine::ColorTweener DOColor(engine::Material* target, engine::Color endValue, float duration);
    // The name must be that of a colour property of the material's shader. Without it the call
    // goes to the overload above and tweens "_Color".
    static engine::ColorTweener DOColor(engine::Material* target, engine::Color endValue, const std::string& property,
                                        float duration);
    // The end alpha comes first and the seconds second, both as floats. DOFade(m, 0.0f, 2.0f)
    // fades out over two seconds, while the swapped DOFade(m, 2.0f, 0.0f) compiles and asks for an
    // alpha of 2 in no time.
    static engine::ColorTweener DOFade(engine::Material* target, float endValue, float duration);
    static engine::ColorTweener DOFade(engine::Material* target, float endValue, const std::string& property,
                                       float duration);
    static engine::FloatTweener DOFloat(engine::Material* target, float endValue, const std::string& property,
                                        float duration);
    static engine::Vector2Tweener DOOffset(engine::Material* target, engine::Vector2 endValue, float duration);
    static engine::Vector2Tweener DOOffset(engine::Material* target, engine::Vector2 endValue,
                                           const std::string& property, float duration);
    static engine::Vector2Tweener DOTiling(engine::Material* target, engine::Vector2 endValue, float duration);
    static engine::Vector2Tweener DOTiling(engine::Material* target, engine::Vector2 endValue,
                                           const std::string& property, float duration);
    static engine::Vector4Tweener DOVector(engine::Material* target, engine::Vector4 endValue,
                                           const std::string& property, float duration);
    static engine::Tweener DOBlendableColor(engine::Material* target, engine::Color endValue, float duration);
    static engine::Tweener DOBlendableColor(engine::Material* target, engine::Color endValue,
                                            const std::string& property, float duration);
    // Trail renderers: both widths at once, and how long points stay.
    static engine::Vector2Tweener DOResize(engine::TrailRenderer* target, float toStartWidth, float toEndWidth,
                                           float duration);
    // Both floats are times: endValue is the lifetime of the trail's points to arrive at, duration
    // how long the change takes. DOTime(trail, 0.0f, 1.0f) shrinks the lifetime to 0 over one
    // second.
    static engine::FloatTweener DOTime(engine::TrailRenderer* target, float endValue, float duration);
    // Audio.
    static engine::FloatTweener DOPitch(engine::AudioSource* target, float endValue, float duration);
    // A tween's own time scale.
    static engine::FloatTweener DOTimeScale(const engine::TweenHandle& target, float endValue, float duration);
    // Controls of every tween whose target (or id) is the object; each returns how many it reached.
    static int DOComplete(engine::Component* target, bool withCallbacks = false);
    // Tweens are matched by their target, so one made on a Material is reached through that
    // Material and not through the Transform of the object that shows it, unless the Transform was
    // set as its id.
    static int DOComplete(engine::Material* target, bool withCallbacks = false);
    static int DOKill(engine::Component* target, bool complete = false);
    // With a Component and a Material form side by side, DOKill(nullptr) is ambiguous and doesn't
    // compile. The same holds for the other control pairs.
    static int DOKill(engine::Material* target, bool complete = false);
    static int DOFlip(engine::Component* target);
    static int DOFlip(engine::Material* target);
    // Without andPlay the tweens reached are left paused at the new position, so pass true or call
    // DOPlay afterwards to let them run on.
    static int DOGoto(engine::Component* target, float to, bool andPlay = false);
    static int DOGoto(engine::Material* target, float to, bool andPlay = false);
    static int DOPause(engine::Component* target);
    static int DOPause(engine::Material* target);
    static int DOPlay(engine::Component* target);
    static int DOPlay(engine::Material* target);
    // DOPlayBackwards and DOPlayForward set a direction and play, so repeating one keeps that
    // direction. DOFlip reverses whichever direction is current, so two calls cancel out.
    static int DOPlayBackwards(engine::Component* target);
    static int DOPlayBackwards(engine::Material* target);
    static int DOPlayForward(engine::Component* target);
    static int DOPlayForward(engine::Material* target);
    // With includeDelay left at true, a tween of two seconds with a delay of one second ends three
    // seconds after DORestart at normal speed; with false it ends after two.
    static int DORestart(engine::Component* target, bool includeDelay = true);
    static int DORestart(engine::Material* target, bool includeDelay = true);
    static int DORewind(engine::Component* target, bool includeDelay = true);
    static int DORewind(engine::Material* target, bool includeDelay = true);
    // Plays the tween back to its start, where DORewind jumps there at once and pauses. It has no
    // includeDelay flag.
    static int DOSmoothRewind(engine::Component* target);
    static int DOSmoothRewind(engine::Material* target);
    static int DOTogglePause(engine::Component* target);
    static int DOTogglePause(engine::Material* target);
};

}  // namespace velko
