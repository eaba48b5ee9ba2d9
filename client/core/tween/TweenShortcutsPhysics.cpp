// The rigid-body forms of the position and rotation shortcuts.

#include "client/core/tween/TweenShortcuts.h"

#include <utility>

namespace velko {

// Nothing is tested here: a null body or a negative duration reaches engine::DOMove as given, and
// that function decides what happens.
engine::Vector3Tweener TweenShortcuts::DOMove(engine::Rigidbody* target, engine::Vector3 endValue, float duration,
                                              bool snapping) {
    // The engine:: qualifier is required. Inside the class, an unqualified DOMove finds this
    // member first and would call itself without end; the same holds for the forwarding calls
    // below.
    return engine::DOMove(target, endValue, duration, snapping);
}
// endValue is a single coordinate, yet the result is still a Vector3Tweener, the same handle type
// DOMove returns.
engine::Vector3Tweener TweenShortcuts::DOMoveX(engine::Rigidbody* target, float endValue, float duration,
                                               bool snapping) {
    return engine::DOMoveX(target, endValue, duration, snapping);
}
engine::Vector3Tweener TweenShortcuts::DOMoveY(engine::Rigidbody* target, float endValue, float duration,
                                               bool snapping) {
    return engine::DOMoveY(target, endValue, duration, snapping);
}
engine::Vector3Tweener TweenShortcuts::DOMoveZ(engine::Rigidbody* target, float endValue, float duration,
                                               bool snapping) {
    return engine::DOMoveZ(target, endValue, duration, snapping);
}
// Returns a Sequence, not a tweener. jumpPower, numJumps and duration convert to one another
// implicitly, so arguments in the wrong order still compile; keep them in step with
// engine::DOJump.
engine::Sequence TweenShortcuts::DOJump(engine::Rigidbody* target, engine::Vector3 endValue, float jumpPower,
                                        int numJumps, float duration, bool snapping) {
    return engine::DOJump(target, endValue, jumpPower, numJumps, duration, snapping);
}
engine::RotationTweener TweenShortcuts::DORotate(engine::Rigidbody* target, engine::Vector3 endValue, float duration,
                                                 engine::RotateMode mode) {
    return engine::DORotate(target, endValue, duration, mode);
}
// towards and up are both Vector3, so swapping them compiles too.
engine::Tweener TweenShortcuts::DOLookAt(engine::Rigidbody* target, engine::Vector3 towards, float duration,
                                         engine::AxisConstraint axisConstraint, engine::Vector3 up) {
    return engine::DOLookAt(target, towards, duration, axisConstraint, up);
}
engine::PathTweener TweenShortcuts::DOPath(engine::Rigidbody* target, std::vector<engine::Vector3> path,
                                           float duration, engine::PathType pathType, engine::PathMode pathMode,
                                           int resolution) {
    // path is already this function's own copy. Moving it passes the point buffer on without
    // copying again, so path must not be read after this line.
    return engine::DOPath(target, std::move(path), duration, pathType, pathMode, resolution);
}
engine::PathTweener TweenShortcuts::DOLocalPath(engine::Rigidbody* target, std::vector<engine::Vector3> path,
                                                float duration, engine::PathType pathType, engine::PathMode pathMode,
                                                int resolution) {
    return engine::DOLocalPath(target, std::move(path), duration, pathType, pathMode, resolution);
}

}  // namespace velko
