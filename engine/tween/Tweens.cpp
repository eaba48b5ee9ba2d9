/*
 * Builds tweens and steers them in bulk. The factories check their arguments, take a core from
 * TweenManager::Create, fill in its fields and return a handle. Checks come before Create because
 * Create already puts the core in the manager's list, where a later throw would leave it half
 * filled. The bulk controls hand a test and an action to ForEach, which visits a snapshot of the
 * root tweens and returns how many passed the test. The checking setters of TweenParams close the
 * file.
 */
#include "engine/tween/Tweens.h"

#include <cmath>
#include <stdexcept>

#include "engine/base/Mathf.h"
#include "engine/runtime/Random.h"
#include "engine/tween/SequenceCore.h"
#include "engine/tween/TweenInternal.h"
#include "engine/tween/TweenParams.h"
#include "engine/tween/ValueCores.h"

namespace engine {

namespace detail {

void CheckDuration(float duration) {
    // The negated comparison also catches NaN, for which every ordered comparison is false;
    // isfinite then catches infinity. Zero is accepted.
    if (!(duration >= 0.0f) || !std::isfinite(duration)) {
        throw std::invalid_argument("a tween duration must be a finite number of seconds, 0 or more");
    }
}

}  // namespace detail

namespace {

using detail::CheckDuration;
using detail::CheckFunction;

// K picks the pool and ValueCore<T, K> is the type that Create casts a pooled core to. The two
// must stay paired across all callers, or a reused core would be cast to the wrong class.
template <class T, TweenKind K>
detail::ValueCore<T, K>* NewValue(TweenGetter<T> getter, TweenSetter<T> setter, T end, float duration) {
    CheckFunction(getter, "a tween getter");
    CheckFunction(setter, "a tween setter");
    CheckDuration(duration);
    auto* core = TweenManager::Instance().Create<detail::ValueCore<T, K>>(K);
    core->getter = std::move(getter);
    core->setter = std::move(setter);
    core->endValue = end;
    core->duration = duration;
    return core;
}

// Shared by ToArray, Punch and Shake. ToArray passes the caller's end values with offsets false;
// the other two pass points swinging around zero with offsets true.
detail::Vector3ArrayCore* NewArray(TweenGetter<Vector3> getter, TweenSetter<Vector3> setter,
                                   std::vector<Vector3> points, std::vector<float> durations, bool offsets) {
    CheckFunction(getter, "a tween getter");
    CheckFunction(setter, "a tween setter");
    if (points.empty()) throw std::invalid_argument("ToArray needs at least one point");
    // Points and durations are matched by index, so the sizes have to agree.
    if (points.size() != durations.size()) throw std::invalid_argument("ToArray needs one duration per point");
    float total = 0.0f;
    for (float d : durations) {
        CheckDuration(d);
        total += d;
    }
    auto* core = TweenManager::Instance().Create<detail::Vector3ArrayCore>(TweenKind::Vector3Array);
    core->getter = std::move(getter);
    core->setter = std::move(setter);
    core->endValues = std::move(points);
    core->durations = std::move(durations);
    core->offsets = offsets;
    // The core's duration is the sum of its parts, so it has to be set along with them.
    core->duration = total;
    return core;
}

// Swings per tween: vibrato per second, at least two (out and back).
int SwingCount(int vibrato, float duration) {
    // A vibrato below 1 counts as 1. Vibrato 10 over 0.5 seconds gives 5 swings; vibrato 1 over 1
    // second gives 1, which is raised to 2.
    const float n = static_cast<float>(std::max(vibrato, 1)) * duration;
    // The cap comes before the cast, so a huge product cannot overflow the int, and it also bounds
    // the point lists built from the count.
    return n >= 2.0f ? static_cast<int>(std::min(n, 10000.0f)) : 2;
}

// Makes a list of random offsets that swing from side to side and end at zero, then leaves the
// playing to an array tween. The randomness is drawn here, once, so the stored points do not
// change afterwards.
Vector3ArrayTweener ShakeTween(TweenGetter<Vector3> getter, TweenSetter<Vector3> setter, float duration,
                               Vector3 strength, int vibrato, float randomness, bool ignoreZAxis, bool fadeOut) {
    // Checked here as well as in NewArray, because the count and the list sizes are worked out
    // from it first.
    CheckDuration(duration);
    const int count = SwingCount(vibrato, duration);
    // In degrees either side of a half turn: 0 reverses the direction exactly, 90 turns it by 90
    // to 270 degrees, and 180 allows any turn.
    randomness = Mathf::Clamp(randomness, 0.0f, 180.0f);
    std::vector<Vector3> points;
    std::vector<float> durations(static_cast<std::size_t>(count), duration / static_cast<float>(count));
    points.reserve(static_cast<std::size_t>(count));
    float angle = Random::Range(0.0f, 360.0f);
    // Without z the direction is a unit vector in the xy plane at the drawn angle; otherwise
    // forward is turned by a random pitch and yaw.
    Vector3 dir = ignoreZAxis ? Vector3(Mathf::Cos(angle * Mathf::Deg2Rad), Mathf::Sin(angle * Mathf::Deg2Rad), 0.0f)
                              : Quaternion::Euler(Random::Range(0.0f, 360.0f), Random::Range(0.0f, 360.0f), 0.0f) *
                                    Vector3::forward;
    // One point fewer than count, since the last place is kept for the return to zero.
    for (int i = 0; i < count - 1; ++i) {
        // With 5 swings the strength runs 1, 0.8, 0.6, 0.4, and the final zero completes the fade.
        const float fade = fadeOut ? static_cast<float>(count - i) / static_cast<float>(count) : 1.0f;
        if (i > 0) {
            // Each shake turns about half round from the last one, give or take the randomness.
            const float turn = 180.0f + Random::Range(-randomness, randomness);
            if (ignoreZAxis) {
                angle += turn;
                dir = Vector3(Mathf::Cos(angle * Mathf::Deg2Rad), Mathf::Sin(angle * Mathf::Deg2Rad), 0.0f);
            } else {
                // The cross product with a random direction gives an axis at right angles to dir,
                // so rotating about it swings dir by the full turn; a slanted axis would swing it
                // by less.
                Vector3 axis = Vector3::Cross(
                    dir, Quaternion::Euler(Random::Range(0.0f, 360.0f), Random::Range(0.0f, 360.0f), 0.0f) *
                             Vector3::forward);
                // Two nearly parallel directions give a cross product near zero, which is no
                // usable axis. Up serves instead, and if dir itself is vertical, right is
                // perpendicular to it.
                if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(dir, Vector3::up);
                if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::right;
                // Normalizing each time keeps rounding errors from changing the length over many
                // swings.
                dir = (Quaternion::AngleAxis(turn, axis) * dir).normalized();
            }
        }
        // Strength applies per axis, so a zero component keeps that axis still.
        points.push_back(Vector3::Scale(dir, strength) * fade);
    }
    points.push_back(Vector3::zero);
    auto* core = NewArray(std::move(getter), std::move(setter), std::move(points), std::move(durations), true);
    return MakeHandle<Vector3ArrayTweener>(*core);
}

// Global controls over a snapshot of the root tweens, so callbacks may kill or make tweens meanwhile.
template <class Match, class Act>
int ForEach(Match match, Act act) {
    TweenManager& m = TweenManager::Instance();
    // The action may kill the very tween it runs on; while this scope lives the core's memory is
    // kept, and the sweep waits for the outermost scope to end.
    TweenManager::Busy busy(m);
    int n = 0;
    for (const auto& [slot, generation] : m.RootHandles()) {
        // Looked up again for each handle, since an earlier action may have killed this tween. The
        // generation also rules out a newer tween in the same slot.
        detail::TweenCore* core = m.Find(slot, generation);
        if (!core || !match(*core)) continue;
        act(MakeHandle<Tween>(*core));
        ++n;
    }
    return n;
}

bool Matches(const detail::TweenCore& core, const TweenId& key) {
    // An empty key matches nothing, so it cannot pick up all the tweens that were given no id.
    if (key.IsNone()) return false;
    if (core.HasId(key)) return true;
    // An object key may match either the id or the target; numbers and texts are compared with the
    // id alone.
    if (const Ref<Object>* object = key.ObjectRef()) return core.HasTarget(*object);
    return false;
}

// The lambda keeps a reference to key, which is fine while ForEach runs within the caller's
// statement; it must not be stored for later.
auto By(const TweenId& key) {
    return [&key](const detail::TweenCore& core) { return Matches(core, key); };
}
auto Any() {
    return [](const detail::TweenCore&) { return true; };
}

}  // namespace

// type_identity_t keeps the getter and setter out of deduction, so T comes from endValue and plain
// lambdas can be passed.
template <TweenValue T>
TweenerFor<T> Tweens::To(TweenGetter<std::type_identity_t<T>> getter, TweenSetter<std::type_identity_t<T>> setter,
                         T endValue, float duration) {
    // Strings and quaternions have core classes of their own, so they cannot go through NewValue;
    // the string branch also moves its end value rather than copying it.
    if constexpr (std::is_same_v<T, std::string>) {
        CheckFunction(getter, "a tween getter");
        CheckFunction(setter, "a tween setter");
        CheckDuration(duration);
        auto* core = TweenManager::Instance().Create<detail::StringCore>(TweenKind::String);
        core->getter = std::move(getter);
        core->setter = std::move(setter);
        core->endValue = std::move(endValue);
        core->duration = duration;
        return MakeHandle<TweenerFor<T>>(*core);
    } else if constexpr (std::is_same_v<T, Quaternion>) {
        CheckFunction(getter, "a tween getter");
        CheckFunction(setter, "a tween setter");
        CheckDuration(duration);
        auto* core = TweenManager::Instance().Create<detail::QuaternionCore>(TweenKind::Quaternion);
        core->getter = std::move(getter);
        core->setter = std::move(setter);
        core->endValue = endValue;
        core->duration = duration;
        return MakeHandle<TweenerFor<T>>(*core);
    } else {
        // For the remaining types the kind follows from T, which keeps core class and pool in
        // step.
        constexpr TweenKind K = TweenerKind<T>::value;
        return MakeHandle<TweenerFor<T>>(*NewValue<T, K>(std::move(getter), std::move(setter), endValue, duration));
    }
}

// The template's body is in this file, so other files can link just the types instantiated here. A
// new value type needs its own line.
template FloatTweener Tweens::To<float>(TweenGetter<float>, TweenSetter<float>, float, float);
template DoubleTweener Tweens::To<double>(TweenGetter<double>, TweenSetter<double>, double, float);
template IntTweener Tweens::To<int>(TweenGetter<int>, TweenSetter<int>, int, float);
template LongTweener Tweens::To<std::int64_t>(TweenGetter<std::int64_t>, TweenSetter<std::int64_t>, std::int64_t,
                                              float);
template UintTweener Tweens::To<std::uint32_t>(TweenGetter<std::uint32_t>, TweenSetter<std::uint32_t>, std::uint32_t,
                                               float);
template UlongTweener Tweens::To<std::uint64_t>(TweenGetter<std::uint64_t>, TweenSetter<std::uint64_t>, std::uint64_t,
                                                float);
template StringTweener Tweens::To<std::string>(TweenGetter<std::string>, TweenSetter<std::string>, std::string, float);
template ColorTweener Tweens::To<Color>(TweenGetter<Color>, TweenSetter<Color>, Color, float);
template QuaternionTweener Tweens::To<Quaternion>(TweenGetter<Quaternion>, TweenSetter<Quaternion>, Quaternion, float);
template RectTweener Tweens::To<Rect>(TweenGetter<Rect>, TweenSetter<Rect>, Rect, float);
template RectOffsetTweener Tweens::To<RectOffset>(TweenGetter<RectOffset>, TweenSetter<RectOffset>, RectOffset, float);
template Vector2Tweener Tweens::To<Vector2>(TweenGetter<Vector2>, TweenSetter<Vector2>, Vector2, float);
template Vector3Tweener Tweens::To<Vector3>(TweenGetter<Vector3>, TweenSetter<Vector3>, Vector3, float);
template Vector4Tweener Tweens::To<Vector4>(TweenGetter<Vector4>, TweenSetter<Vector4>, Vector4, float);

// Reads and writes quaternions but takes its end as Euler angles, so it uses a separate core and
// kind instead of the quaternion one.
RotationTweener Tweens::To(TweenGetter<Quaternion> getter, TweenSetter<Quaternion> setter, Vector3 endValue,
                           float duration) {
    CheckFunction(getter, "a tween getter");
    CheckFunction(setter, "a tween setter");
    CheckDuration(duration);
    auto* core = TweenManager::Instance().Create<detail::RotationCore>(TweenKind::Rotation);
    core->getter = std::move(getter);
    core->setter = std::move(setter);
    core->endValue = endValue;
    core->duration = duration;
    return MakeHandle<RotationTweener>(*core);
}

FloatTweener Tweens::To(TweenSetter<float> setter, float startValue, float endValue, float duration) {
    CheckFunction(setter, "a tween setter");
    // There is nothing to read from, so the getter returns the captured start value on every call.
    // Naming float explicitly selects the template rather than this overload.
    return To<float>([startValue] { return startValue; }, std::move(setter), endValue, duration);
}

ColorTweener Tweens::ToAlpha(TweenGetter<Color> getter, TweenSetter<Color> setter, float endValue, float duration) {
    auto* core =
        NewValue<Color, TweenKind::Color>(std::move(getter), std::move(setter), Color(0, 0, 0, endValue), duration);
    core->alphaOnly = true;
    return MakeHandle<ColorTweener>(*core);
}

Vector3ArrayTweener Tweens::ToArray(TweenGetter<Vector3> getter, TweenSetter<Vector3> setter,
                                    std::vector<Vector3> endValues, std::vector<float> durations) {
    return MakeHandle<Vector3ArrayTweener>(
        *NewArray(std::move(getter), std::move(setter), std::move(endValues), std::move(durations), false));
}

Vector3Tweener Tweens::ToAxis(TweenGetter<Vector3> getter, TweenSetter<Vector3> setter, float endValue, float duration,
                              AxisConstraint axisConstraint) {
    Vector3 end;
    if (HasAxis(axisConstraint, AxisConstraint::X)) end.x = endValue;
    if (HasAxis(axisConstraint, AxisConstraint::Y)) end.y = endValue;
    if (HasAxis(axisConstraint, AxisConstraint::Z)) end.z = endValue;
    // No axis at all is treated as X, so the tween still has something to move. For X | Z and 5, x
    // and z both become 5 and the constraint stays as given.
    if (axisConstraint == AxisConstraint::None) {
        axisConstraint = AxisConstraint::X;
        end.x = endValue;
    }
    auto* core = NewValue<Vector3, TweenKind::Vector3>(std::move(getter), std::move(setter), end, duration);
    core->axisConstraint = axisConstraint;
    return MakeHandle<Vector3Tweener>(*core);
}

PathTweener Tweens::ToPath(TweenGetter<Vector3> getter, TweenSetter<Vector3> setter, std::vector<Vector3> waypoints,
                           float duration, PathType pathType, PathMode pathMode, int resolution) {
    CheckFunction(getter, "a tween getter");
    CheckFunction(setter, "a tween setter");
    CheckDuration(duration);
    // The start is not part of this list, so one waypoint is enough, while TweenPath counts the
    // start and asks for two.
    if (waypoints.empty()) throw std::invalid_argument("a path needs at least one waypoint");
    auto* core = TweenManager::Instance().Create<detail::PathCore>(TweenKind::Path);
    core->getter = std::move(getter);
    core->setter = std::move(setter);
    core->waypoints = std::move(waypoints);
    core->duration = duration;
    core->pathType = pathType;
    core->pathMode = pathMode;
    core->resolution = std::max(1, resolution);
    return MakeHandle<PathTweener>(*core);
}

// Swings along direction and back with shrinking reach. With 5 swings and elasticity 0.5 the
// factors are 1, -0.4, 0.6, -0.2 and 0.
Vector3ArrayTweener Tweens::Punch(TweenGetter<Vector3> getter, TweenSetter<Vector3> setter, Vector3 direction,
                                  float duration, int vibrato, float elasticity) {
    CheckDuration(duration);
    const int count = SwingCount(vibrato, duration);
    // Scales the backward swings alone: 0 returns to the start point between pushes, 1 swings back
    // as far as the decay allows.
    elasticity = Mathf::Clamp01(elasticity);
    std::vector<Vector3> points;
    std::vector<float> durations(static_cast<std::size_t>(count), duration / static_cast<float>(count));
    // SwingCount gives at least 2, so there is at least one push before the final zero.
    for (int i = 0; i < count - 1; ++i) {
        const float decay = static_cast<float>(count - i) / static_cast<float>(count);
        points.push_back(i % 2 == 0 ? direction * decay : direction * (-decay * elasticity));
    }
    points.push_back(Vector3::zero);
    return MakeHandle<Vector3ArrayTweener>(
        *NewArray(std::move(getter), std::move(setter), std::move(points), std::move(durations), true));
}

Vector3ArrayTweener Tweens::Shake(TweenGetter<Vector3> getter, TweenSetter<Vector3> setter, float duration,
                                  float strength, int vibrato, float randomness, bool ignoreZAxis, bool fadeOut) {
    // One strength serves all three axes; ignoreZAxis keeps z at zero through the direction, not
    // through the strength.
    return ShakeTween(std::move(getter), std::move(setter), duration, Vector3(strength, strength, strength), vibrato,
                      randomness, ignoreZAxis, fadeOut);
}

Vector3ArrayTweener Tweens::Shake(TweenGetter<Vector3> getter, TweenSetter<Vector3> setter, float duration,
                                  Vector3 strength, int vibrato, float randomness, bool fadeOut) {
    // This form has no ignoreZAxis; a zero z in strength holds that axis instead.
    return ShakeTween(std::move(getter), std::move(setter), duration, strength, vibrato, randomness, false, fadeOut);
}

Sequence Tweens::NewSequence() {
    auto* core = TweenManager::Instance().Create<detail::SequenceCore>(TweenKind::Sequence);
    return MakeHandle<Sequence>(*core);
}

// This and the controls below return the number of matching root tweens, 0 when none match.
int Tweens::Complete(const TweenId& key, bool withCallbacks) {
    return ForEach(By(key), [&](const Tween& t) { t.Complete(withCallbacks); });
}
int Tweens::CompleteAll(bool withCallbacks) {
    return ForEach(Any(), [&](const Tween& t) { t.Complete(withCallbacks); });
}
int Tweens::Flip(const TweenId& key) {
    return ForEach(By(key), [](const Tween& t) { t.Flip(); });
}
int Tweens::Goto(const TweenId& key, float to, bool andPlay) {
    return ForEach(By(key), [&](const Tween& t) { t.Goto(to, andPlay); });
}
int Tweens::Kill(const TweenId& key, bool complete) {
    return ForEach(By(key), [&](const Tween& t) { t.Kill(complete); });
}
int Tweens::KillAll(bool complete) {
    return ForEach(Any(), [&](const Tween& t) { t.Kill(complete); });
}
int Tweens::Pause(const TweenId& key) {
    return ForEach(By(key), [](const Tween& t) { t.Pause(); });
}
int Tweens::PauseAll() {
    return ForEach(Any(), [](const Tween& t) { t.Pause(); });
}
int Tweens::Play(const TweenId& key) {
    return ForEach(By(key), [](const Tween& t) { t.Play(); });
}
int Tweens::PlayAll() {
    return ForEach(Any(), [](const Tween& t) { t.Play(); });
}
int Tweens::PlayBackwards(const TweenId& key) {
    return ForEach(By(key), [](const Tween& t) { t.PlayBackwards(); });
}
int Tweens::PlayForward(const TweenId& key) {
    return ForEach(By(key), [](const Tween& t) { t.PlayForward(); });
}
int Tweens::Restart(const TweenId& key, bool includeDelay, float changeDelayTo) {
    return ForEach(By(key), [&](const Tween& t) { t.Restart(includeDelay, changeDelayTo); });
}
int Tweens::Restart(const TweenId& target, const TweenId& id, bool includeDelay, float changeDelayTo) {
    const Ref<Object>* object = target.ObjectRef();
    return ForEach(
        [&](const detail::TweenCore& core) {
            // Stricter than Matches: the tween must have both this target and this id. A target
            // key that is not an object, or an id that is none, restarts nothing.
            return object && core.HasTarget(*object) && !id.IsNone() && core.HasId(id);
        },
        [&](const Tween& t) { t.Restart(includeDelay, changeDelayTo); });
}
int Tweens::RestartAll(bool includeDelay) {
    return ForEach(Any(), [&](const Tween& t) { t.Restart(includeDelay); });
}
int Tweens::Rewind(const TweenId& key, bool includeDelay) {
    return ForEach(By(key), [&](const Tween& t) { t.Rewind(includeDelay); });
}
int Tweens::SmoothRewind(const TweenId& key) {
    return ForEach(By(key), [](const Tween& t) { t.SmoothRewind(); });
}
int Tweens::TogglePause(const TweenId& key) {
    return ForEach(By(key), [](const Tween& t) { t.TogglePause(); });
}

bool Tweens::IsTweening(const TweenId& key, bool alsoCheckIfIsPlaying) {
    // The action is empty because just the count matters; nested tweens are not seen here either.
    return ForEach(
               [&](const detail::TweenCore& core) {
                   return Matches(core, key) && (!alsoCheckIfIsPlaying || core.playing);
               },
               [](const Tween&) {}) > 0;
}

int Tweens::TotalActiveTweens() { return TweenManager::Instance().TotalActiveTweens(); }
int Tweens::TotalPlayingTweens() { return TweenManager::Instance().TotalPlayingTweens(); }

// Live tweens go without callbacks. With destroy the player hooks are removed too, and the next
// tween made attaches them again.
void Tweens::Clear(bool destroy) {
    TweenManager::Instance().Clear();
    if (destroy) TweenManager::Instance().Detach();
}

void Tweens::ClearCachedTweens() { TweenManager::Instance().ClearPools(); }

void Tweens::SetTweensCapacity(int tweenersCapacity, int sequencesCapacity) {
    TweenManager::Instance().SetCapacity(tweenersCapacity, sequencesCapacity);
}

// TweenParams.

TweenParams& TweenParams::SetEase(Ease value, std::optional<float> overshoot, std::optional<float> easePeriod) {
    // Checked before any field is written, so a throw leaves the earlier ease in place.
    if (!Eases::IsValid(value))
        throw std::invalid_argument("unknown ease number " + std::to_string(static_cast<int>(value)));
    ease = value;
    // Omitted values are stored as empty, which drops the overshoot and period of an earlier call.
    overshootOrAmplitude = overshoot;
    period = easePeriod;
    return *this;
}

TweenParams& TweenParams::SetDelay(float value) {
    // The negated test rejects NaN along with negative values, and infinity is refused as well;
    // delay keeps its old value on a throw.
    if (!(value >= 0.0f) || !std::isfinite(value)) throw std::invalid_argument("a tween delay must be 0 or more");
    delay = value;
    return *this;
}

}  // namespace engine
