// Shortcuts on rigid bodies: the tween steps hand the body its next position or rotation (MovePosition,
// MoveRotation), so the physics step carries the body there and the transform follows.

#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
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

// Reads come from GetPosition but writes go through MovePosition, so a read straight after a write
// need not return the value just written.
auto Position(Rigidbody* b) {
    return Access<Rigidbody, Vector3>(
        b, [](Rigidbody& x) { return x.GetPosition(); }, [](Rigidbody& x, Vector3 v) { x.MovePosition(v); });
}
// The same split as Position, with quaternions: reads the current rotation, writes through
// MoveRotation.
auto Rotation(Rigidbody* b) {
    return Access<Rigidbody, Quaternion>(
        b, [](Rigidbody& x) { return x.GetRotation(); }, [](Rigidbody& x, Quaternion q) { x.MoveRotation(q); });
}
// In the parent transform's space (world space without a parent).
auto LocalPosition(Rigidbody* b) {
    // The parent is looked up on each read and write, not once at creation, so a body that is
    // reparented while its tween runs is handled in the new parent's space from then on. The body
    // must belong to a scene object.
    auto parentOf = [](const Rigidbody& x) { return x.GetSceneObject()->GetTransform()->GetParent(); };
    return Access<Rigidbody, Vector3>(
        b,
        [parentOf](Rigidbody& x) {
            const Transform* p = parentOf(x);
            // With an unrotated, unscaled parent at (10, 0, 0), a body at (12, 0, 0) reads as (2,
            // 0, 0).
            return p ? p->InverseTransformPoint(x.GetPosition()) : x.GetPosition();
        },
        [parentOf](Rigidbody& x, Vector3 v) {
            const Transform* p = parentOf(x);
            // The inverse of the getter, since MovePosition takes a world position: with the
            // parent above, writing (3, 0, 0) sends the body to (13, 0, 0).
            x.MovePosition(p ? p->TransformPoint(v) : v);
        });
}

// Shared by DOPath and DOLocalPath, which differ only in the space of the waypoints. The caller
// has already checked b.
PathTweener PathOf(Rigidbody* b, bool local, std::vector<Vector3> path, float duration, PathType type, PathMode mode,
                   int resolution) {
    // Both helpers return the same Access result type although their lambdas differ, which is what
    // lets the space be chosen at run time.
    auto [get, set] = local ? LocalPosition(b) : Position(b);
    // ToPath sees only the accessors and the path, all moved into it, so the body is handed
    // separately to Targeted.
    return Targeted(Tweens::ToPath(std::move(get), std::move(set), std::move(path), duration, type, mode, resolution),
                    b);
}

}  // namespace

Vector3Tweener DOMove(Rigidbody* target, Vector3 endValue, float duration, bool snapping) {
    // The pointer goes through NotNull before the accessors are built around it; the name passed
    // is the public function's. The other shortcuts here follow the same order.
    auto [get, set] = Position(NotNull(target, "DOMove"));
    return detail::MoveWith(std::move(get), std::move(set), target, endValue, duration, snapping,
                            AxisConstraint::None);
}
Vector3Tweener DOMoveX(Rigidbody* target, float endValue, float duration, bool snapping) {
    // The accessors still carry a whole Vector3; the constraint names the one axis that the single
    // float endValue is meant for. DOMoveY and DOMoveZ differ from this only in that axis.
    auto [get, set] = Position(NotNull(target, "DOMoveX"));
    return detail::MoveAxisWith(std::move(get), std::move(set), target, AxisConstraint::X, endValue, duration,
                                snapping);
}
Vector3Tweener DOMoveY(Rigidbody* target, float endValue, float duration, bool snapping) {
    auto [get, set] = Position(NotNull(target, "DOMoveY"));
    return detail::MoveAxisWith(std::move(get), std::move(set), target, AxisConstraint::Y, endValue, duration,
                                snapping);
}
Vector3Tweener DOMoveZ(Rigidbody* target, float endValue, float duration, bool snapping) {
    auto [get, set] = Position(NotNull(target, "DOMoveZ"));
    return detail::MoveAxisWith(std::move(get), std::move(set), target, AxisConstraint::Z, endValue, duration,
                                snapping);
}

Sequence DOJump(Rigidbody* target, Vector3 endValue, float jumpPower, int numJumps, float duration, bool snapping) {
    // The result is a Sequence, where the other shortcuts in this group return a single tweener.
    auto [get, set] = Position(NotNull(target, "DOJump"));
    return detail::JumpWith(std::move(get), std::move(set), target, endValue, jumpPower, numJumps, duration, snapping);
}

RotationTweener DORotate(Rigidbody* target, Vector3 endValue, float duration, RotateMode mode) {
    // The end value is a Vector3 while the body is read and written as a Quaternion, so RotateWith
    // receives both forms together with the mode.
    auto [get, set] = Rotation(NotNull(target, "DORotate"));
    return detail::RotateWith(std::move(get), std::move(set), target, endValue, duration, mode);
}

Tweener DOLookAt(Rigidbody* target, Vector3 towards, float duration, AxisConstraint axisConstraint, Vector3 up) {
    auto [get, set] = Rotation(NotNull(target, "DOLookAt"));
    // Looking at a point depends on where the body is, so the position getter is needed besides
    // the rotation pair. Only the rotation is written, but a structured binding has to name the
    // setter too. The target was checked on the line before.
    auto [position, unused] = Position(target);
    (void)unused;
    // The getter is passed rather than a position read here, so the helper decides when the body's
    // position is sampled.
    return detail::LookAtWith(std::move(position), std::move(get), std::move(set), target, towards, duration,
                              axisConstraint, up);
}

PathTweener DOPath(Rigidbody* target, std::vector<Vector3> path, float duration, PathType pathType,
                   PathMode pathMode, int resolution) {
    // The false selects world-space waypoints.
    return PathOf(NotNull(target, "DOPath"), false, std::move(path), duration, pathType, pathMode, resolution);
}
PathTweener DOLocalPath(Rigidbody* target, std::vector<Vector3> path, float duration, PathType pathType,
                        PathMode pathMode, int resolution) {
    // The true selects waypoints in the parent's space, or world space when there is no parent.
    return PathOf(NotNull(target, "DOLocalPath"), true, std::move(path), duration, pathType, pathMode, resolution);
}

}  // namespace engine
