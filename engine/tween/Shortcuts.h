#pragma once
// Tweens of engine objects' properties, with the object as the tween's target (so Tweens::Kill(object) and the
// DO... controls below find them, and a destroyed object kills its tweens before they write). A null object
// throws std::invalid_argument. Durations are seconds.
//
//   engine::DOMove(transform, {0, 5, 0}, 1.0f).SetEase(engine::Ease::OutBack);
//   engine::DOColor(material, engine::Color::red, "_TintColor", 0.5f);
//   engine::DOKill(transform, true);   // completes, then kills, the transform's tweens

#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Quaternion.h"
#include "engine/base/Rect.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/base/Vector4.h"
#include "engine/tween/Tween.h"

namespace engine {

class AudioSource;
class Camera;
class Component;
class Light;
class Material;
class Rigidbody;
class TrailRenderer;
class Transform;

// Transforms: position.
Vector3Tweener DOMove(Transform* target, Vector3 endValue, float duration, bool snapping = false);
// Rigid-body forms: they move the body (MovePosition / MoveRotation at the next fixed step), not the transform.
Vector3Tweener DOMove(Rigidbody* target, Vector3 endValue, float duration, bool snapping = false);
Vector3Tweener DOMoveX(Rigidbody* target, float endValue, float duration, bool snapping = false);
Vector3Tweener DOMoveY(Rigidbody* target, float endValue, float duration, bool snapping = false);
Vector3Tweener DOMoveZ(Rigidbody* target, float endValue, float duration, bool snapping = false);
Sequence DOJump(Rigidbody* target, Vector3 endValue, float jumpPower, int numJumps, float duration,
                bool snapping = false);
RotationTweener DORotate(Rigidbody* target, Vector3 endValue, float duration, RotateMode mode = RotateMode::Fast);
Tweener DOLookAt(Rigidbody* target, Vector3 towards, float duration, AxisConstraint axisConstraint = AxisConstraint::None,
                 Vector3 up = Vector3::up);
// Local paths are in the space of the body's parent transform.
PathTweener DOPath(Rigidbody* target, std::vector<Vector3> path, float duration, PathType pathType = PathType::Linear,
                   PathMode pathMode = PathMode::Full3D, int resolution = 10);
PathTweener DOLocalPath(Rigidbody* target, std::vector<Vector3> path, float duration,
                        PathType pathType = PathType::Linear, PathMode pathMode = PathMode::Full3D,
                        int resolution = 10);
Vector3Tweener DOMoveX(Transform* target, float endValue, float duration, bool snapping = false);
Vector3Tweener DOMoveY(Transform* target, float endValue, float duration, bool snapping = false);
Vector3Tweener DOMoveZ(Transform* target, float endValue, float duration, bool snapping = false);
Vector3Tweener DOLocalMove(Transform* target, Vector3 endValue, float duration, bool snapping = false);
Vector3Tweener DOLocalMoveX(Transform* target, float endValue, float duration, bool snapping = false);
Vector3Tweener DOLocalMoveY(Transform* target, float endValue, float duration, bool snapping = false);
Vector3Tweener DOLocalMoveZ(Transform* target, float endValue, float duration, bool snapping = false);
// Jumps to endValue: numJumps hops of jumpPower height while moving there in a straight line. A sequence.
Sequence DOJump(Transform* target, Vector3 endValue, float jumpPower, int numJumps, float duration,
                bool snapping = false);
Sequence DOLocalJump(Transform* target, Vector3 endValue, float jumpPower, int numJumps, float duration,
                     bool snapping = false);
// Along waypoints from the current position (waypoint 0).
PathTweener DOPath(Transform* target, std::vector<Vector3> path, float duration, PathType pathType = PathType::Linear,
                   PathMode pathMode = PathMode::Full3D, int resolution = 10);
PathTweener DOLocalPath(Transform* target, std::vector<Vector3> path, float duration,
                        PathType pathType = PathType::Linear, PathMode pathMode = PathMode::Full3D,
                        int resolution = 10);

// Transforms: rotation.
RotationTweener DORotate(Transform* target, Vector3 endValue, float duration, RotateMode mode = RotateMode::Fast);
RotationTweener DOLocalRotate(Transform* target, Vector3 endValue, float duration, RotateMode mode = RotateMode::Fast);
QuaternionTweener DORotateQuaternion(Transform* target, Quaternion endValue, float duration);
QuaternionTweener DOLocalRotateQuaternion(Transform* target, Quaternion endValue, float duration);
// Turns the transform's forward towards a world point; axisConstraint keeps the turn to one axis.
Tweener DOLookAt(Transform* target, Vector3 towards, float duration,
                 AxisConstraint axisConstraint = AxisConstraint::None, Vector3 up = Vector3::up);

// Transforms: scale.
Vector3Tweener DOScale(Transform* target, float endValue, float duration);
Vector3Tweener DOScale(Transform* target, Vector3 endValue, float duration);
Vector3Tweener DOScaleX(Transform* target, float endValue, float duration);
Vector3Tweener DOScaleY(Transform* target, float endValue, float duration);
Vector3Tweener DOScaleZ(Transform* target, float endValue, float duration);

// Transforms: punches and shakes of the local position, rotation (Euler angles) and scale.
Vector3ArrayTweener DOPunchPosition(Transform* target, Vector3 punch, float duration, int vibrato = 10,
                                    float elasticity = 1.0f, bool snapping = false);
Vector3ArrayTweener DOPunchRotation(Transform* target, Vector3 punch, float duration, int vibrato = 10,
                                    float elasticity = 1.0f);
Vector3ArrayTweener DOPunchScale(Transform* target, Vector3 punch, float duration, int vibrato = 10,
                                 float elasticity = 1.0f);
Vector3ArrayTweener DOShakePosition(Transform* target, float duration, float strength = 1.0f, int vibrato = 10,
                                    float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
Vector3ArrayTweener DOShakePosition(Transform* target, float duration, Vector3 strength, int vibrato = 10,
                                    float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
Vector3ArrayTweener DOShakeRotation(Transform* target, float duration, float strength = 90.0f, int vibrato = 10,
                                    float randomness = 90.0f, bool fadeOut = true);
Vector3ArrayTweener DOShakeRotation(Transform* target, float duration, Vector3 strength, int vibrato = 10,
                                    float randomness = 90.0f, bool fadeOut = true);
Vector3ArrayTweener DOShakeScale(Transform* target, float duration, float strength = 1.0f, int vibrato = 10,
                                 float randomness = 90.0f, bool fadeOut = true);

// Transforms: blendable tweens add their change to whatever else moves the property, so several run together.
Tweener DOBlendableMoveBy(Transform* target, Vector3 byValue, float duration, bool snapping = false);
Tweener DOBlendableLocalMoveBy(Transform* target, Vector3 byValue, float duration, bool snapping = false);
// Fast, FastBeyond360 and WorldAxisAdd turn about the world axes, LocalAxisAdd about the local ones.
Tweener DOBlendableRotateBy(Transform* target, Vector3 byValue, float duration, RotateMode mode = RotateMode::Fast);
Tweener DOBlendableLocalRotateBy(Transform* target, Vector3 byValue, float duration,
                                 RotateMode mode = RotateMode::Fast);
Tweener DOBlendableScaleBy(Transform* target, Vector3 byValue, float duration);

// Cameras.
FloatTweener DOAspect(Camera* target, float endValue, float duration);
// The background colour.
ColorTweener DOColor(Camera* target, Color endValue, float duration);
FloatTweener DOFarClipPlane(Camera* target, float endValue, float duration);
FloatTweener DOFieldOfView(Camera* target, float endValue, float duration);
FloatTweener DONearClipPlane(Camera* target, float endValue, float duration);
FloatTweener DOOrthoSize(Camera* target, float endValue, float duration);
RectTweener DOPixelRect(Camera* target, Rect endValue, float duration);
RectTweener DORect(Camera* target, Rect endValue, float duration);
// Shakes the camera's local position (in its view plane for the uniform form).
Vector3ArrayTweener DOShakePosition(Camera* target, float duration, float strength = 3.0f, int vibrato = 10,
                                    float randomness = 90.0f, bool fadeOut = true);
Vector3ArrayTweener DOShakePosition(Camera* target, float duration, Vector3 strength, int vibrato = 10,
                                    float randomness = 90.0f, bool fadeOut = true);

// Lights.
ColorTweener DOColor(Light* target, Color endValue, float duration);
FloatTweener DOIntensity(Light* target, float endValue, float duration);
FloatTweener DOShadowStrength(Light* target, float endValue, float duration);
Tweener DOBlendableColor(Light* target, Color endValue, float duration);

// Materials: the main colour "_Color" and main texture "_MainTex", or a named property.
ColorTweener DOColor(Material* target, Color endValue, float duration);
ColorTweener DOColor(Material* target, Color endValue, const std::string& property, float duration);
ColorTweener DOFade(Material* target, float endValue, float duration);
ColorTweener DOFade(Material* target, float endValue, const std::string& property, float duration);
FloatTweener DOFloat(Material* target, float endValue, const std::string& property, float duration);
Vector2Tweener DOOffset(Material* target, Vector2 endValue, float duration);
Vector2Tweener DOOffset(Material* target, Vector2 endValue, const std::string& property, float duration);
Vector2Tweener DOTiling(Material* target, Vector2 endValue, float duration);
Vector2Tweener DOTiling(Material* target, Vector2 endValue, const std::string& property, float duration);
Vector4Tweener DOVector(Material* target, Vector4 endValue, const std::string& property, float duration);
Tweener DOBlendableColor(Material* target, Color endValue, float duration);
Tweener DOBlendableColor(Material* target, Color endValue, const std::string& property, float duration);

// Trail renderers: start and end width together (x start, y end), and the seconds a point stays. Non-finite end
// values, and a negative time, throw std::invalid_argument.
Vector2Tweener DOResize(TrailRenderer* target, float toStartWidth, float toEndWidth, float duration);
FloatTweener DOTime(TrailRenderer* target, float endValue, float duration);

// Audio.
FloatTweener DOPitch(AudioSource* target, float endValue, float duration);

// A tween's own time scale.
FloatTweener DOTimeScale(const TweenHandle& target, float endValue, float duration);

// Controls of every tween whose target (or id) is the object; each returns how many it reached.
int DOComplete(Component* target, bool withCallbacks = false);
int DOComplete(Material* target, bool withCallbacks = false);
int DOKill(Component* target, bool complete = false);
int DOKill(Material* target, bool complete = false);
int DOFlip(Component* target);
int DOFlip(Material* target);
int DOGoto(Component* target, float to, bool andPlay = false);
int DOGoto(Material* target, float to, bool andPlay = false);
int DOPause(Component* target);
int DOPause(Material* target);
int DOPlay(Component* target);
int DOPlay(Material* target);
int DOPlayBackwards(Component* target);
int DOPlayBackwards(Material* target);
int DOPlayForward(Component* target);
int DOPlayForward(Material* target);
int DORestart(Component* target, bool includeDelay = true);
int DORestart(Material* target, bool includeDelay = true);
int DORewind(Component* target, bool includeDelay = true);
int DORewind(Material* target, bool includeDelay = true);
int DOSmoothRewind(Component* target);
int DOSmoothRewind(Material* target);
int DOTogglePause(Component* target);
int DOTogglePause(Material* target);

}  // namespace engine
