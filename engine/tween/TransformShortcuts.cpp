/*
 * Builds the tweens that change a Transform's position, rotation and scale, either toward an end
 * value or by adding an amount to it. The DO functions pick a getter and setter for world or local
 * space and hand them to a Tweens factory or to a shared builder. Jumps, look-at turns and
 * blendable changes run on a FunctionCore instead: its capture lambda records the starting state,
 * its apply lambda writes a step, and the two share that state through a shared_ptr. The finished
 * handle is tied to the object it animates before it is returned.
 */
#include <cmath>
#include <memory>

#include "engine/scene/Transform.h"
#include "engine/tween/SequenceCore.h"
#include "engine/tween/ShortcutSupport.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/TweenInternal.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/ValueCores.h"

namespace engine {

using detail::Access;
using detail::NotNull;
using detail::Targeted;

namespace {

// Callers unpack the result into a getter and a setter. The accessors below follow the same shape
// and differ in the property they touch.
auto Position(Transform* t) {
    return Access<Transform, Vector3>(
        t, [](Transform& x) { return x.GetPosition(); }, [](Transform& x, Vector3 v) { x.SetPosition(v); });
}
auto LocalPosition(Transform* t) {
    return Access<Transform, Vector3>(
        t, [](Transform& x) { return x.GetLocalPosition(); }, [](Transform& x, Vector3 v) { x.SetLocalPosition(v); });
}
auto Rotation(Transform* t) {
    return Access<Transform, Quaternion>(
        t, [](Transform& x) { return x.GetRotation(); }, [](Transform& x, Quaternion q) { x.SetRotation(q); });
}
auto LocalRotation(Transform* t) {
    return Access<Transform, Quaternion>(
        t, [](Transform& x) { return x.GetLocalRotation(); },
        [](Transform& x, Quaternion q) { x.SetLocalRotation(q); });
}
// Reads Euler angles but writes a quaternion, so that Vector3 punches and shakes can drive a
// rotation. Several angle triples describe one rotation, so the angles read back may differ from
// those last written.
auto LocalEuler(Transform* t) {
    return Access<Transform, Vector3>(
        t, [](Transform& x) { return x.GetLocalEulerAngles(); },
        [](Transform& x, Vector3 v) { x.SetLocalRotation(Quaternion::Euler(v)); });
}
auto LocalScale(Transform* t) {
    return Access<Transform, Vector3>(
        t, [](Transform& x) { return x.GetLocalScale(); }, [](Transform& x, Vector3 v) { x.SetLocalScale(v); });
}

// Expects t to be checked already, since DOMove and DOLocalMove run NotNull while building the
// argument. The local flag decides which property is both read and written.
Vector3Tweener Move(Transform* t, bool local, Vector3 end, float duration, bool snapping, AxisConstraint axis) {
    auto [get, set] = local ? LocalPosition(t) : Position(t);
    return detail::MoveWith(std::move(get), std::move(set), t, end, duration, snapping, axis);
}

Vector3Tweener MoveAxis(Transform* t, bool local, AxisConstraint axis, float end, float duration, bool snapping,
                        const char* what) {
    // The check sits here rather than in the per-axis callers, so what has to carry the public
    // function's name.
    NotNull(t, what);
    auto [get, set] = local ? LocalPosition(t) : Position(t);
    return detail::MoveAxisWith(std::move(get), std::move(set), t, axis, end, duration, snapping);
}

Sequence Jump(Transform* t, bool local, Vector3 end, float jumpPower, int numJumps, float duration, bool snapping) {
    auto [get, set] = local ? LocalPosition(t) : Position(t);
    return detail::JumpWith(std::move(get), std::move(set), t, end, jumpPower, numJumps, duration, snapping);
}

}  // namespace

Vector3Tweener detail::MoveWith(TweenGetter<Vector3> get, TweenSetter<Vector3> set, Object* target, Vector3 end,
                                float duration, bool snapping, AxisConstraint axis) {
    Vector3Tweener tw = Tweens::To<Vector3>(std::move(get), std::move(set), end, duration);
    // None means a move on the whole vector. Otherwise the constraint must reach the tween,
    // because the end vector built by MoveAxisWith has a meaningful value in one component.
    if (axis != AxisConstraint::None)
        tw.SetOptions(axis, snapping);
    else
        tw.SetOptions(snapping);
    return Targeted(tw, target);
}

// Turns a single number into a vector end plus a constraint: axis Y with end 5 sets v.y to 5 and
// leaves x and z at their defaults. The tests are for equality, so pass exactly one axis; a
// combination would match none of them and end would be lost.
Vector3Tweener detail::MoveAxisWith(TweenGetter<Vector3> get, TweenSetter<Vector3> set, Object* target,
                                    AxisConstraint axis, float end, float duration, bool snapping) {
    Vector3 v;
    if (axis == AxisConstraint::X) v.x = end;
    if (axis == AxisConstraint::Y) v.y = end;
    if (axis == AxisConstraint::Z) v.z = end;
    return MoveWith(std::move(get), std::move(set), target, v, duration, snapping, axis);
}

// The end is given as Euler angles while the property is a quaternion; mode goes along to say how
// those angles are to be read.
RotationTweener detail::RotateWith(TweenGetter<Quaternion> get, TweenSetter<Quaternion> set, Object* target,
                                   Vector3 end, float duration, RotateMode mode) {
    RotationTweener tw = Tweens::To(std::move(get), std::move(set), end, duration);
    // The factory takes no mode, so it is written straight into the core. A handle holds a slot
    // and a generation rather than a pointer, hence the lookup.
    if (auto* core = TweenManager::Instance().Find(tw.Slot(), tw.Generation())) {
        static_cast<detail::TweenerCore*>(core)->rotateMode = mode;
    }
    return Targeted(tw, target);
}

Sequence detail::JumpWith(TweenGetter<Vector3> get, TweenSetter<Vector3> set, Object* t, Vector3 end,
                          float jumpPower, int numJumps, float duration, bool snapping) {
    // Runs before Create, so a throw here leaves no half-built core in the manager.
    detail::CheckDuration(duration);
    // Zero or negative counts become one hop; with zero, u below would stay 0 and the object would
    // slide without leaving the line.
    if (numJumps < 1) numJumps = 1;
    auto* core = TweenManager::Instance().Create<detail::FunctionCore>(TweenKind::Custom);
    // Shared because capture fills it later, when the tween starts, while apply and distance read
    // it. The lambdas hold copies of the pointer, which keep the vector alive as long as they
    // exist.
    auto start = std::make_shared<Vector3>();
    core->capture = [start, get = get] { *start = get(); };
    // The loop increment is ignored, so a repeat covers the same stretch from start to end.
    core->apply = [start, set = set, end, jumpPower, numJumps, snapping](float p, int) {
        Vector3 v = Vector3::LerpUnclamped(*start, end, p);
        // One parabola per hop, rising and falling like an out-quad then an in-quad.
        float u = p * static_cast<float>(numJumps);
        float hop = 0.0f;
        // With 2 jumps, p = 0.25 gives u = 0.5 and hop = 1, the peak; p = 0.5 gives u = 1, which
        // floors to 0, a landing; p = 0.625 gives 0.25 and hop = 0.75. Outside 0 to 1 there is no
        // hop, just the straight line continued.
        if (u > 0.0f && p < 1.0f) {
            u -= std::floor(u);
            hop = 4.0f * u * (1.0f - u);
        }
        // The height is added on top of the line from start to end, so a jump to a higher or lower
        // point still finishes exactly at end.
        v.y += jumpPower * hop;
        // Rounds after the hop is added, so the height snaps to whole units as well.
        if (snapping) v = {std::round(v.x), std::round(v.y), std::round(v.z)};
        set(v);
    };
    // Straight-line length; the arcs do not count. It reads start, so it means something only
    // after capture has run.
    core->distance = [start, end] { return Vector3::Distance(*start, end); };
    core->duration = duration;
    Tweener hops = MakeHandle<Tweener>(*core);
    // The parabola already shapes the rise and fall, and another ease on this inner tween would
    // distort the timing of the hops.
    hops.SetEase(Ease::Linear).SetTarget(t);
    Sequence s = Tweens::NewSequence();
    // Once appended, the inner tween refuses direct control, so callers work through the sequence.
    // Both carry the target, as the sequence is the handle they receive.
    s.Append(hops).SetTarget(t);
    return s;
}

namespace {

PathTweener PathOf(Transform* t, bool local, std::vector<Vector3> path, float duration, PathType type, PathMode mode,
                   int resolution) {
    auto [get, set] = local ? LocalPosition(t) : Position(t);
    PathTweener tw = Tweens::ToPath(std::move(get), std::move(set), std::move(path), duration, type, mode, resolution);
    // The accessors know nothing but a position. Turning the object along the path needs the
    // transform itself, and the core must also know which space the points are in.
    if (auto* core = TweenManager::Instance().Find(tw.Slot(), tw.Generation())) {
        auto* p = static_cast<detail::PathCore*>(core);
        p->orient = Ref<Transform>(t);
        p->localSpace = local;
    }
    return Targeted(tw, t);
}

// Blendable tweens add their own change to the property each step, so other tweens of it still count.
Tweener BlendMove(Transform* t, bool local, Vector3 by, float duration, bool snapping) {
    detail::CheckDuration(duration);
    Ref<Transform> ref(t);
    // The share of the movement this tween has put on the transform so far. Each step adds just
    // the difference from it.
    auto applied = std::make_shared<Vector3>();
    auto* core = TweenManager::Instance().Create<detail::FunctionCore>(TweenKind::Custom);
    // A fresh start has contributed nothing yet, so the total goes back to zero; a stale total
    // would make the first step jump.
    core->capture = [applied] { *applied = Vector3::zero; };
    core->apply = [ref, applied, by, local, snapping](float p, int increments) {
        Transform* x = ref.Get();
        // With the transform gone there is nothing to write, and the step ends before the total is
        // touched.
        if (!x) return;
        // The full amount due by now, finished increments included: by.x = 2, p = 0.25 and
        // increments = 1 give 2.5. If 2 was applied before, the step adds 0.5.
        Vector3 now = by * (p + static_cast<float>(increments));
        // Rounds the total and not the step. Totals of 0.4, 0.8 and 1.2 become 0, 1 and 1, so the
        // object moves by one; rounding steps of 0.4 would leave it standing still.
        if (snapping) now = {std::round(now.x), std::round(now.y), std::round(now.z)};
        const Vector3 delta = now - *applied;
        *applied = now;
        // The current value is read again at this moment, which keeps whatever other code wrote
        // since the last step. A falling p makes delta negative and takes the movement back.
        if (local)
            x->SetLocalPosition(x->GetLocalPosition() + delta);
        else
            x->SetPosition(x->GetPosition() + delta);
    };
    core->distance = [by] { return by.magnitude(); };
    core->duration = duration;
    return Targeted(MakeHandle<Tweener>(*core), t);
}

// The rotation counterpart of BlendMove: the share already given is a quaternion, and it is undone
// by multiplying with its inverse instead of subtracting.
Tweener BlendRotate(Transform* t, bool local, Vector3 by, float duration, RotateMode mode) {
    detail::CheckDuration(duration);
    Ref<Transform> ref(t);
    auto applied = std::make_shared<Quaternion>();
    // LocalAxisAdd is the one mode told apart here; the others share the second formula below.
    const bool aboutLocalAxes = mode == RotateMode::LocalAxisAdd;
    auto* core = TweenManager::Instance().Create<detail::FunctionCore>(TweenKind::Custom);
    core->capture = [applied] { *applied = Quaternion::identity; };
    core->apply = [ref, applied, by, local, aboutLocalAxes](float p, int increments) {
        Transform* x = ref.Get();
        if (!x) return;
        // Scales the angles before converting them, so turns beyond 360 degrees survive: by.y =
        // 720 at p = 0.75 is 540 degrees, the same pose as 180. Interpolating between two
        // quaternions would lose the extra turn.
        const Quaternion now = Quaternion::Euler(by * (p + static_cast<float>(increments)));
        const Quaternion current = local ? x->GetLocalRotation() : x->GetRotation();
        // Take back the last step's share and put the new one on.
        const Quaternion next = aboutLocalAxes ? current * Quaternion::Inverse(*applied) * now
                                               : now * Quaternion::Inverse(*applied) * current;
        *applied = now;
        if (local)
            x->SetLocalRotation(next);
        else
            x->SetRotation(next);
    };
    core->distance = [by] { return by.magnitude(); };
    core->duration = duration;
    return Targeted(MakeHandle<Tweener>(*core), t);
}

// Common end of the shake functions. Snapping is set afterwards because the factory has no
// parameter for it; rotation and scale callers pass false.
Vector3ArrayTweener Shake(Transform* t, std::pair<TweenGetter<Vector3>, TweenSetter<Vector3>> access, float duration,
                          Vector3 strength, int vibrato, float randomness, bool fadeOut, bool snapping) {
    Vector3ArrayTweener tw = Tweens::Shake(std::move(access.first), std::move(access.second), duration, strength,
                                           vibrato, randomness, fadeOut);
    tw.SetOptions(snapping);
    return Targeted(tw, t);
}

}  // namespace

Vector3Tweener DOMove(Transform* target, Vector3 endValue, float duration, bool snapping) {
    return Move(NotNull(target, "DOMove"), false, endValue, duration, snapping, AxisConstraint::None);
}
// The null check happens inside MoveAxis, which gets this function's name for it. The other
// per-axis moves work the same way.
Vector3Tweener DOMoveX(Transform* target, float endValue, float duration, bool snapping) {
    return MoveAxis(target, false, AxisConstraint::X, endValue, duration, snapping, "DOMoveX");
}
Vector3Tweener DOMoveY(Transform* target, float endValue, float duration, bool snapping) {
    return MoveAxis(target, false, AxisConstraint::Y, endValue, duration, snapping, "DOMoveY");
}
Vector3Tweener DOMoveZ(Transform* target, float endValue, float duration, bool snapping) {
    return MoveAxis(target, false, AxisConstraint::Z, endValue, duration, snapping, "DOMoveZ");
}
Vector3Tweener DOLocalMove(Transform* target, Vector3 endValue, float duration, bool snapping) {
    return Move(NotNull(target, "DOLocalMove"), true, endValue, duration, snapping, AxisConstraint::None);
}
Vector3Tweener DOLocalMoveX(Transform* target, float endValue, float duration, bool snapping) {
    return MoveAxis(target, true, AxisConstraint::X, endValue, duration, snapping, "DOLocalMoveX");
}
Vector3Tweener DOLocalMoveY(Transform* target, float endValue, float duration, bool snapping) {
    return MoveAxis(target, true, AxisConstraint::Y, endValue, duration, snapping, "DOLocalMoveY");
}
Vector3Tweener DOLocalMoveZ(Transform* target, float endValue, float duration, bool snapping) {
    return MoveAxis(target, true, AxisConstraint::Z, endValue, duration, snapping, "DOLocalMoveZ");
}

Sequence DOJump(Transform* target, Vector3 endValue, float jumpPower, int numJumps, float duration, bool snapping) {
    return Jump(NotNull(target, "DOJump"), false, endValue, jumpPower, numJumps, duration, snapping);
}
Sequence DOLocalJump(Transform* target, Vector3 endValue, float jumpPower, int numJumps, float duration,
                     bool snapping) {
    return Jump(NotNull(target, "DOLocalJump"), true, endValue, jumpPower, numJumps, duration, snapping);
}

// The waypoints are taken by value and moved down to the factory, so a caller that passes a
// temporary pays for no copy.
PathTweener DOPath(Transform* target, std::vector<Vector3> path, float duration, PathType pathType, PathMode pathMode,
                   int resolution) {
    return PathOf(NotNull(target, "DOPath"), false, std::move(path), duration, pathType, pathMode, resolution);
}
PathTweener DOLocalPath(Transform* target, std::vector<Vector3> path, float duration, PathType pathType,
                        PathMode pathMode, int resolution) {
    return PathOf(NotNull(target, "DOLocalPath"), true, std::move(path), duration, pathType, pathMode, resolution);
}

RotationTweener DORotate(Transform* target, Vector3 endValue, float duration, RotateMode mode) {
    auto [get, set] = Rotation(NotNull(target, "DORotate"));
    return detail::RotateWith(std::move(get), std::move(set), target, endValue, duration, mode);
}
RotationTweener DOLocalRotate(Transform* target, Vector3 endValue, float duration, RotateMode mode) {
    auto [get, set] = LocalRotation(NotNull(target, "DOLocalRotate"));
    return detail::RotateWith(std::move(get), std::move(set), target, endValue, duration, mode);
}
// Takes no RotateMode, as a quaternion end describes a pose and not a number of turns. Use
// DORotate for spins of more than a full circle.
QuaternionTweener DORotateQuaternion(Transform* target, Quaternion endValue, float duration) {
    auto [get, set] = Rotation(NotNull(target, "DORotateQuaternion"));
    return Targeted(Tweens::To<Quaternion>(std::move(get), std::move(set), endValue, duration), target);
}
QuaternionTweener DOLocalRotateQuaternion(Transform* target, Quaternion endValue, float duration) {
    auto [get, set] = LocalRotation(NotNull(target, "DOLocalRotateQuaternion"));
    return Targeted(Tweens::To<Quaternion>(std::move(get), std::move(set), endValue, duration), target);
}

Tweener DOLookAt(Transform* target, Vector3 towards, float duration, AxisConstraint axisConstraint, Vector3 up) {
    auto [get, set] = Rotation(NotNull(target, "DOLookAt"));
    Ref<Transform> ref(target);
    // The position is read through the Ref when the tween captures its start, not now, and falls
    // back to zero if the transform is gone by then.
    return detail::LookAtWith([ref] { return ref ? ref->GetPosition() : Vector3::zero; }, std::move(get),
                              std::move(set), target, towards, duration, axisConstraint, up);
}

// The direction is worked out in capture, so movement before the start counts, while movement
// during the turn does not change the end pose.
Tweener detail::LookAtWith(TweenGetter<Vector3> position, TweenGetter<Quaternion> get, TweenSetter<Quaternion> set,
                           Object* target, Vector3 towards, float duration, AxisConstraint axisConstraint,
                           Vector3 up) {
    detail::CheckDuration(duration);
    struct Turn {
        Quaternion from, to;
    };
    auto turn = std::make_shared<Turn>();
    auto* core = TweenManager::Instance().Create<detail::FunctionCore>(TweenKind::Custom);
    core->capture = [position, get, turn, towards, axisConstraint, up] {
        turn->from = get();
        const Vector3 dir = towards - position();
        // A point exactly at the object's position gives no direction to look in; the start
        // rotation then doubles as the end and nothing turns.
        Quaternion to = dir.sqrMagnitude() > 0.0f ? Quaternion::LookRotation(dir, up) : turn->from;
        // Takes the listed angles from the look rotation and keeps the starting ones elsewhere:
        // from (10, 0, 0) toward (30, 90, 0) with axis Y, the end is (10, 90, 0).
        if (axisConstraint != AxisConstraint::None) {
            const Vector3 a = turn->from.eulerAngles();
            const Vector3 b = to.eulerAngles();
            Vector3 e = a;
            if (HasAxis(axisConstraint, AxisConstraint::X)) e.x = b.x;
            if (HasAxis(axisConstraint, AxisConstraint::Y)) e.y = b.y;
            if (HasAxis(axisConstraint, AxisConstraint::Z)) e.z = b.z;
            to = Quaternion::Euler(e);
        }
        turn->to = to;
    };
    // Unclamped, so an ease that overshoots can swing past the end pose and return.
    core->apply = [set, turn](float p, int) { set(Quaternion::SlerpUnclamped(turn->from, turn->to, p)); };
    core->distance = [turn] { return Quaternion::Angle(turn->from, turn->to); };
    core->duration = duration;
    return Targeted(MakeHandle<Tweener>(*core), target);
}

Vector3Tweener DOScale(Transform* target, float endValue, float duration) {
    return DOScale(target, Vector3(endValue, endValue, endValue), duration);
}
Vector3Tweener DOScale(Transform* target, Vector3 endValue, float duration) {
    auto [get, set] = LocalScale(NotNull(target, "DOScale"));
    return Targeted(Tweens::To<Vector3>(std::move(get), std::move(set), endValue, duration), target);
}
// Hands the axis to ToAxis with a plain number, rather than building a vector as the per-axis
// moves do.
Vector3Tweener DOScaleX(Transform* target, float endValue, float duration) {
    auto [get, set] = LocalScale(NotNull(target, "DOScaleX"));
    return Targeted(Tweens::ToAxis(std::move(get), std::move(set), endValue, duration, AxisConstraint::X), target);
}
Vector3Tweener DOScaleY(Transform* target, float endValue, float duration) {
    auto [get, set] = LocalScale(NotNull(target, "DOScaleY"));
    return Targeted(Tweens::ToAxis(std::move(get), std::move(set), endValue, duration, AxisConstraint::Y), target);
}
Vector3Tweener DOScaleZ(Transform* target, float endValue, float duration) {
    auto [get, set] = LocalScale(NotNull(target, "DOScaleZ"));
    return Targeted(Tweens::ToAxis(std::move(get), std::move(set), endValue, duration, AxisConstraint::Z), target);
}

// Works on the local position, so a moving parent still carries the object along during the punch.
Vector3ArrayTweener DOPunchPosition(Transform* target, Vector3 punch, float duration, int vibrato, float elasticity,
                                    bool snapping) {
    auto [get, set] = LocalPosition(NotNull(target, "DOPunchPosition"));
    Vector3ArrayTweener tw = Tweens::Punch(std::move(get), std::move(set), punch, duration, vibrato, elasticity);
    tw.SetOptions(snapping);
    return Targeted(tw, target);
}
Vector3ArrayTweener DOPunchRotation(Transform* target, Vector3 punch, float duration, int vibrato, float elasticity) {
    auto [get, set] = LocalEuler(NotNull(target, "DOPunchRotation"));
    return Targeted(Tweens::Punch(std::move(get), std::move(set), punch, duration, vibrato, elasticity), target);
}
Vector3ArrayTweener DOPunchScale(Transform* target, Vector3 punch, float duration, int vibrato, float elasticity) {
    auto [get, set] = LocalScale(NotNull(target, "DOPunchScale"));
    return Targeted(Tweens::Punch(std::move(get), std::move(set), punch, duration, vibrato, elasticity), target);
}

Vector3ArrayTweener DOShakePosition(Transform* target, float duration, float strength, int vibrato, float randomness,
                                    bool snapping, bool fadeOut) {
    return DOShakePosition(target, duration, Vector3(strength, strength, strength), vibrato, randomness, snapping,
                           fadeOut);
}
// Here snapping comes before fadeOut, but Shake takes them the other way round. Both are bool, so
// the compiler will not notice a swap.
Vector3ArrayTweener DOShakePosition(Transform* target, float duration, Vector3 strength, int vibrato, float randomness,
                                    bool snapping, bool fadeOut) {
    return Shake(NotNull(target, "DOShakePosition"), LocalPosition(target), duration, strength, vibrato, randomness,
                 fadeOut, snapping);
}
Vector3ArrayTweener DOShakeRotation(Transform* target, float duration, float strength, int vibrato, float randomness,
                                    bool fadeOut) {
    return DOShakeRotation(target, duration, Vector3(strength, strength, strength), vibrato, randomness, fadeOut);
}
Vector3ArrayTweener DOShakeRotation(Transform* target, float duration, Vector3 strength, int vibrato, float randomness,
                                    bool fadeOut) {
    // The closing false is snapping, which is not offered for angles.
    return Shake(NotNull(target, "DOShakeRotation"), LocalEuler(target), duration, strength, vibrato, randomness,
                 fadeOut, false);
}
Vector3ArrayTweener DOShakeScale(Transform* target, float duration, float strength, int vibrato, float randomness,
                                 bool fadeOut) {
    return Shake(NotNull(target, "DOShakeScale"), LocalScale(target), duration, Vector3(strength, strength, strength),
                 vibrato, randomness, fadeOut, false);
}

Tweener DOBlendableMoveBy(Transform* target, Vector3 byValue, float duration, bool snapping) {
    return BlendMove(NotNull(target, "DOBlendableMoveBy"), false, byValue, duration, snapping);
}
Tweener DOBlendableLocalMoveBy(Transform* target, Vector3 byValue, float duration, bool snapping) {
    return BlendMove(NotNull(target, "DOBlendableLocalMoveBy"), true, byValue, duration, snapping);
}
Tweener DOBlendableRotateBy(Transform* target, Vector3 byValue, float duration, RotateMode mode) {
    return BlendRotate(NotNull(target, "DOBlendableRotateBy"), false, byValue, duration, mode);
}
Tweener DOBlendableLocalRotateBy(Transform* target, Vector3 byValue, float duration, RotateMode mode) {
    return BlendRotate(NotNull(target, "DOBlendableLocalRotateBy"), true, byValue, duration, mode);
}
// Same scheme as BlendMove, without snapping or a choice of space. The amount is added, not
// multiplied: a scale of (1, 1, 1) with byValue (1, 0, 0) ends at (2, 1, 1).
Tweener DOBlendableScaleBy(Transform* target, Vector3 byValue, float duration) {
    NotNull(target, "DOBlendableScaleBy");
    detail::CheckDuration(duration);
    Ref<Transform> ref(target);
    auto applied = std::make_shared<Vector3>();
    auto* core = TweenManager::Instance().Create<detail::FunctionCore>(TweenKind::Custom);
    core->capture = [applied] { *applied = Vector3::zero; };
    core->apply = [ref, applied, byValue](float p, int increments) {
        Transform* x = ref.Get();
        if (!x) return;
        const Vector3 now = byValue * (p + static_cast<float>(increments));
        // Must come before the total is updated, since the step is measured against the previous
        // one.
        x->SetLocalScale(x->GetLocalScale() + (now - *applied));
        *applied = now;
    };
    core->distance = [byValue] { return byValue.magnitude(); };
    core->duration = duration;
    return Targeted(MakeHandle<Tweener>(*core), target);
}

}  // namespace engine
