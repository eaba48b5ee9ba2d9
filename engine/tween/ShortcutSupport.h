#pragma once
// Helpers of the shortcut sources (the library's and the client's UI shortcuts): guarded property access through
// weak handles.

#include <stdexcept>
#include <string>
#include <utility>

#include "engine/base/Object.h"
#include "engine/base/Quaternion.h"
#include "engine/base/Vector3.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenTypes.h"

namespace engine::detail {

template <class T>
T* NotNull(T* object, const char* what) {
    if (!object) throw std::invalid_argument(std::string(what) + ": the target object is null");
    return object;
}

// A getter and a setter of one property of an object held weakly: a destroyed object reads as T{} and is never
// written.
template <class Obj, class T, class Get, class Set>
std::pair<TweenGetter<T>, TweenSetter<T>> Access(Obj* object, Get get, Set set) {
    Ref<Obj> ref(object);
    TweenGetter<T> getter = [ref, get]() -> T {
        Obj* o = ref.Get();
        return o ? static_cast<T>(get(*o)) : T{};
    };
    TweenSetter<T> setter = [ref, set](T v) {
        if (Obj* o = ref.Get()) set(*o, v);
    };
    return {std::move(getter), std::move(setter)};
}

template <class H>
H Targeted(H handle, Object* target) {
    handle.SetTarget(target);
    return handle;
}

// The move, jump, rotate and look-at tweens over any position or rotation accessors (transforms and rigid bodies
// share them). MoveAxisWith moves along one axis only, the others keep their values.
Vector3Tweener MoveWith(TweenGetter<Vector3> get, TweenSetter<Vector3> set, Object* target, Vector3 end,
                        float duration, bool snapping, AxisConstraint axis);
Vector3Tweener MoveAxisWith(TweenGetter<Vector3> get, TweenSetter<Vector3> set, Object* target, AxisConstraint axis,
                            float end, float duration, bool snapping);
RotationTweener RotateWith(TweenGetter<Quaternion> get, TweenSetter<Quaternion> set, Object* target, Vector3 end,
                           float duration, RotateMode mode);
Sequence JumpWith(TweenGetter<Vector3> get, TweenSetter<Vector3> set, Object* target, Vector3 end, float jumpPower,
                  int numJumps, float duration, bool snapping);
Tweener LookAtWith(TweenGetter<Vector3> position, TweenGetter<Quaternion> get, TweenSetter<Quaternion> set,
                   Object* target, Vector3 towards, float duration, AxisConstraint axisConstraint, Vector3 up);

}  // namespace engine::detail
