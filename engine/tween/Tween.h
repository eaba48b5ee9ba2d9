#pragma once
// Handles to tweens and sequences.
//
//   engine::FloatTweener t = engine::Tweens::To([&] { return v; }, [&](float x) { v = x; }, 10.0f, 2.0f);
//   t.SetEase(engine::Ease::OutBack).SetLoops(2, engine::LoopType::Yoyo).OnComplete([] { ... });
//   engine::Sequence s = engine::Tweens::NewSequence();
//   s.Append(t).AppendInterval(1.0f).AppendCallback([] { ... });
//   co_await s.WaitForCompletion();                       // in a routine
//
// A handle is a value (slot and generation). Once its tween is killed - by Kill, by completing with auto-kill,
// by a destroyed target - every handle to it reads as inactive: controls and settings do nothing, queries
// answer 0 or false, even after the tween's memory serves a new tween. Controls on a tween nested in a
// sequence throw std::logic_error (control the sequence). Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Vector3.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"

namespace engine {

class Transform;
class TweenParams;
class TweenWait;
class TweenManager;
namespace detail {
class TweenCore;
class TweenerCore;
}  // namespace detail

// Library-internal: a handle of type H to a live core.
template <class H>
H MakeHandle(const detail::TweenCore& core);

// Controls and queries common to every handle.
class TweenHandle {
public:
    TweenHandle() = default;

    // Alive: not killed yet.
    bool IsActive() const;
    explicit operator bool() const { return IsActive(); }
    // The kind the tween was made as (kept by the handle, also once the tween is gone).
    TweenKind GetKind() const { return m_kind; }
    bool IsSequence() const { return m_kind == TweenKind::Sequence; }
    // Nested in a sequence.
    bool IsNested() const;

    // Controls.
    // Sends the tween to its end (OnComplete fires; with callbacks, a sequence's inner callbacks fire too).
    // Nothing for endless loops.
    void Complete() const { Complete(false); }
    void Complete(bool withCallbacks) const;
    // Reverses the direction of play.
    void Flip() const;
    // Reads the start values now instead of at the first step.
    void ForceInit() const;
    // Jumps to a time (loops included, delay skipped), then plays or pauses.
    void Goto(float to, bool andPlay = false) const;
    // Path tweens: jumps to a waypoint (0 is the start point); std::logic_error for other kinds.
    void GotoWaypoint(int waypointIndex, bool andPlay = false) const;
    // With complete: sets the end value and fires OnComplete first. OnKill fires.
    void Kill(bool complete = false) const;
    void Pause() const;
    void Play() const;
    void PlayBackwards() const;
    void PlayForward() const;
    void Restart(bool includeDelay = true, float changeDelayTo = -1.0f) const;
    // Back to the start, paused; OnRewind fires unless it was at the start already.
    void Rewind(bool includeDelay = true) const;
    // Plays backwards to the start (then OnRewind).
    void SmoothRewind() const;
    void TogglePause() const;

    // Queries (0 or false for a killed tween).
    int CompletedLoops() const;
    float Delay() const;
    // Loops included: infinity for endless loops. 0 for a speed-based tween before its start.
    float Duration(bool includeLoops = true) const;
    float Elapsed(bool includeLoops = true) const;
    float ElapsedPercentage(bool includeLoops = true) const;
    // Percentage of the current loop as played: a yoyo loop running back goes from 1 to 0.
    float ElapsedDirectionalPercentage() const;
    bool IsBackwards() const;
    bool IsComplete() const;
    bool IsInitialized() const;
    bool IsPlaying() const;
    int Loops() const;
    // Path tweens (the path is built from the current position when needed); std::logic_error for other kinds.
    Vector3 PathGetPoint(float pathPercentage) const;
    std::vector<Vector3> PathGetDrawPoints(int subdivisionsXSegment = 10) const;
    float PathLength() const;
    // The tween's own time scale (1 by default).
    float GetTimeScale() const;
    void SetTimeScale(float scale) const;
    const TweenId& GetId() const;
    Object* GetTarget() const;

    // Waits for routines (co_await): each is done at once when the tween is already gone.
    TweenWait WaitForCompletion() const;
    TweenWait WaitForElapsedLoops(int elapsedLoops) const;
    TweenWait WaitForKill() const;
    TweenWait WaitForPosition(float position) const;
    TweenWait WaitForRewind() const;
    TweenWait WaitForStart() const;

    bool operator==(const TweenHandle& other) const {
        return m_slot == other.m_slot && m_generation == other.m_generation;
    }
    std::uint32_t Slot() const { return m_slot; }
    std::uint32_t Generation() const { return m_generation; }

protected:
    friend class TweenManager;
    friend class Tweens;
    template <class H>
    friend H MakeHandle(const detail::TweenCore& core);

    TweenHandle(std::uint32_t slot, std::uint32_t generation, TweenKind kind)
        : m_slot(slot), m_generation(generation), m_kind(kind) {}

    detail::TweenCore* Core() const;
    detail::TweenerCore* TweenerCoreOf() const;
    // The core for a control: null when killed, std::logic_error when nested.
    detail::TweenCore* ControlCore(const char* what) const;

    void DoSetAutoKill(bool v) const;
    void DoSetId(TweenId id) const;
    void DoSetTarget(Object* target) const;
    void DoSetLoops(int loops) const;
    void DoSetLoops(int loops, LoopType type) const;
    void DoSetEase(Ease ease) const;
    void DoSetEase(Ease ease, float overshoot) const;
    void DoSetEase(Ease ease, float amplitude, float period) const;
    void DoSetEase(const AnimationCurve& curve) const;
    void DoSetEase(EaseFunction function) const;
    void DoSetRecyclable(bool v) const;
    void DoSetUpdate(bool independent) const;
    void DoSetUpdate(UpdateType type, bool independent) const;
    void DoSetDelay(float delay) const;
    void DoSetRelative(bool v) const;
    void DoSetSpeedBased(bool v) const;
    void DoSetAs(const TweenHandle& other) const;
    void DoSetAs(const TweenParams& params) const;
    void DoFrom(bool isRelative) const;
    enum class CallbackSlot { Complete, Kill, Pause, Play, Rewind, Start, StepComplete, Update };
    void DoOn(CallbackSlot slot, TweenCallback callback) const;
    void DoOnWaypointChange(TweenCallbackInt callback) const;
    // Kind options.
    void DoSetFlagOption(bool flag) const;
    void DoSetAxisOption(AxisConstraint axis, bool snapping) const;
    void DoSetStringOptions(bool richTextEnabled, ScrambleMode mode, std::string chars) const;
    void DoSetPathOptions(bool closePath, AxisConstraint lockPosition, AxisConstraint lockRotation) const;
    void DoSetLookAt(int how, float lookAhead, Vector3 position, Transform* transform, Vector3 forward,
                     Vector3 up) const;

    std::uint32_t m_slot = 0;
    std::uint32_t m_generation = 0;
    TweenKind m_kind = TweenKind::Count;
};

// Settings, chained: each returns the handle it was called on.
template <class Self>
class TweenSettings : public TweenHandle {
public:
    Self& SetAutoKill(bool autoKillOnCompletion = true) {
        DoSetAutoKill(autoKillOnCompletion);
        return self();
    }
    Self& SetId(TweenId id) {
        DoSetId(std::move(id));
        return self();
    }
    // The object the tween animates: a destroyed target kills the tween before it writes; Kill(target) finds it.
    Self& SetTarget(Object* target) {
        DoSetTarget(target);
        return self();
    }
    // -1 (or any negative count): endless; 0 counts as 1. std::logic_error for a nested tween.
    Self& SetLoops(int loops) {
        DoSetLoops(loops);
        return self();
    }
    Self& SetLoops(int loops, LoopType loopType) {
        DoSetLoops(loops, loopType);
        return self();
    }
    // std::invalid_argument for an ease outside the table.
    Self& SetEase(Ease ease) {
        DoSetEase(ease);
        return self();
    }
    Self& SetEase(Ease ease, float overshoot) {
        DoSetEase(ease, overshoot);
        return self();
    }
    Self& SetEase(Ease ease, float amplitude, float period) {
        DoSetEase(ease, amplitude, period);
        return self();
    }
    Self& SetEase(const AnimationCurve& curve) {
        DoSetEase(curve);
        return self();
    }
    Self& SetEase(EaseFunction function) {
        DoSetEase(std::move(function));
        return self();
    }
    Self& SetRecyclable(bool recyclable = true) {
        DoSetRecyclable(recyclable);
        return self();
    }
    Self& SetUpdate(bool isIndependentUpdate) {
        DoSetUpdate(isIndependentUpdate);
        return self();
    }
    Self& SetUpdate(UpdateType updateType, bool isIndependentUpdate = false) {
        DoSetUpdate(updateType, isIndependentUpdate);
        return self();
    }
    // std::invalid_argument for a negative delay; std::logic_error for a nested tween.
    Self& SetDelay(float delay) {
        DoSetDelay(delay);
        return self();
    }
    // The end value is an offset from the start value.
    Self& SetRelative(bool isRelative = true) {
        DoSetRelative(isRelative);
        return self();
    }
    // The duration is a speed (units per second). Ignored for tweens nested in a sequence.
    Self& SetSpeedBased(bool isSpeedBased = true) {
        DoSetSpeedBased(isSpeedBased);
        return self();
    }
    // Takes the other tween's settings and callbacks (not its values or target).
    Self& SetAs(const TweenHandle& asTween) {
        DoSetAs(asTween);
        return self();
    }
    Self& SetAs(const TweenParams& params) {
        DoSetAs(params);
        return self();
    }
    // Tweeners: runs from the end value (or current plus it) to the current value, which is set at once.
    // std::logic_error for sequences and tweens that have started.
    Self& From(bool isRelative = false) {
        DoFrom(isRelative);
        return self();
    }

    Self& OnComplete(TweenCallback c) { return On(CallbackSlot::Complete, std::move(c)); }
    Self& OnKill(TweenCallback c) { return On(CallbackSlot::Kill, std::move(c)); }
    Self& OnPause(TweenCallback c) { return On(CallbackSlot::Pause, std::move(c)); }
    Self& OnPlay(TweenCallback c) { return On(CallbackSlot::Play, std::move(c)); }
    Self& OnRewind(TweenCallback c) { return On(CallbackSlot::Rewind, std::move(c)); }
    Self& OnStart(TweenCallback c) { return On(CallbackSlot::Start, std::move(c)); }
    Self& OnStepComplete(TweenCallback c) { return On(CallbackSlot::StepComplete, std::move(c)); }
    Self& OnUpdate(TweenCallback c) { return On(CallbackSlot::Update, std::move(c)); }
    // Path tweens: the index of each waypoint reached (0 is the start point).
    Self& OnWaypointChange(TweenCallbackInt c) {
        DoOnWaypointChange(std::move(c));
        return self();
    }

protected:
    TweenSettings() = default;
    TweenSettings(std::uint32_t slot, std::uint32_t generation, TweenKind kind) : TweenHandle(slot, generation, kind) {}
    Self& self() { return static_cast<Self&>(*this); }
    Self& On(CallbackSlot slot, TweenCallback c) {
        DoOn(slot, std::move(c));
        return self();
    }
};

// Any tween or sequence.
class Tween final : public TweenSettings<Tween> {
public:
    Tween() = default;
    Tween(const TweenHandle& handle) : TweenSettings(handle.Slot(), handle.Generation(), handle.GetKind()) {}

private:
    template <class H>
    friend H MakeHandle(const detail::TweenCore& core);
    Tween(std::uint32_t slot, std::uint32_t generation, TweenKind kind) : TweenSettings(slot, generation, kind) {}
};

// Any value tween (not a sequence). Made from a sequence handle it is an empty handle.
class Tweener final : public TweenSettings<Tweener> {
public:
    Tweener() = default;
    Tweener(const TweenHandle& handle)
        : TweenSettings(handle.IsSequence() ? 0 : handle.Slot(), handle.IsSequence() ? 0 : handle.Generation(),
                        handle.IsSequence() ? TweenKind::Count : handle.GetKind()) {}

private:
    template <class H>
    friend H MakeHandle(const detail::TweenCore& core);
    Tweener(std::uint32_t slot, std::uint32_t generation, TweenKind kind) : TweenSettings(slot, generation, kind) {}
};

// A value tween of one kind, with that kind's options.
template <TweenKind K>
class TweenerOf final : public TweenSettings<TweenerOf<K>> {
public:
    static constexpr bool HasSnapping = K == TweenKind::Float || K == TweenKind::Double || K == TweenKind::Vector2 ||
                                        K == TweenKind::Vector3 || K == TweenKind::Vector4 || K == TweenKind::Rect ||
                                        K == TweenKind::Vector3Array;
    static constexpr bool HasAxis =
        K == TweenKind::Vector2 || K == TweenKind::Vector3 || K == TweenKind::Vector4 || K == TweenKind::Vector3Array;

    TweenerOf() = default;
    // Empty when the handle is of another kind.
    explicit TweenerOf(const TweenHandle& handle)
        : TweenSettings<TweenerOf<K>>(handle.GetKind() == K ? handle.Slot() : 0,
                                      handle.GetKind() == K ? handle.Generation() : 0,
                                      handle.GetKind() == K ? K : TweenKind::Count) {}

    // Snapping to whole numbers; for colours alpha only; for Euler rotations the shortest route (default on).
    TweenerOf& SetOptions(bool flag) requires(HasSnapping || K == TweenKind::Color || K == TweenKind::Rotation) {
        this->DoSetFlagOption(flag);
        return *this;
    }
    // Only the given axis moves.
    TweenerOf& SetOptions(AxisConstraint axisConstraint, bool snapping = false) requires(HasAxis) {
        this->DoSetAxisOption(axisConstraint, snapping);
        return *this;
    }
    // Texts: rich-text tags count as no characters; characters not reached yet show scrambled.
    TweenerOf& SetOptions(bool richTextEnabled, ScrambleMode scrambleMode,
                          std::string scrambleChars = {}) requires(K == TweenKind::String) {
        this->DoSetStringOptions(richTextEnabled, scrambleMode, std::move(scrambleChars));
        return *this;
    }
    TweenerOf& SetOptions(bool richTextEnabled) requires(K == TweenKind::String) {
        this->DoSetStringOptions(richTextEnabled, ScrambleMode::None, {});
        return *this;
    }
    // Paths: closed loop back to the start; axes whose position or rotation stays as it is.
    TweenerOf& SetOptions(bool closePath, AxisConstraint lockPosition = AxisConstraint::None,
                          AxisConstraint lockRotation = AxisConstraint::None) requires(K == TweenKind::Path) {
        this->DoSetPathOptions(closePath, lockPosition, lockRotation);
        return *this;
    }
    TweenerOf& SetOptions(AxisConstraint lockPosition,
                          AxisConstraint lockRotation = AxisConstraint::None) requires(K == TweenKind::Path) {
        this->DoSetPathOptions(false, lockPosition, lockRotation);
        return *this;
    }
    // Paths of transforms: turn the transform along the path (lookAhead: a percentage ahead on the path), towards
    // a point, or towards another transform. forwardDirection is the object's own forward axis.
    TweenerOf& SetLookAt(float lookAhead, Vector3 forwardDirection = Vector3::forward,
                         Vector3 up = Vector3::up) requires(K == TweenKind::Path) {
        this->DoSetLookAt(0, lookAhead, {}, nullptr, forwardDirection, up);
        return *this;
    }
    TweenerOf& SetLookAt(Vector3 lookAtPosition, Vector3 forwardDirection = Vector3::forward,
                         Vector3 up = Vector3::up) requires(K == TweenKind::Path) {
        this->DoSetLookAt(1, 0.0f, lookAtPosition, nullptr, forwardDirection, up);
        return *this;
    }
    TweenerOf& SetLookAt(Transform* lookAtTransform, Vector3 forwardDirection = Vector3::forward,
                         Vector3 up = Vector3::up) requires(K == TweenKind::Path) {
        this->DoSetLookAt(2, 0.0f, {}, lookAtTransform, forwardDirection, up);
        return *this;
    }

private:
    friend class Tweens;
    template <class H>
    friend H MakeHandle(const detail::TweenCore& core);
    TweenerOf(std::uint32_t slot, std::uint32_t generation, TweenKind kind)
        : TweenSettings<TweenerOf<K>>(slot, generation, kind) {}
};

using FloatTweener = TweenerOf<TweenKind::Float>;
using DoubleTweener = TweenerOf<TweenKind::Double>;
using IntTweener = TweenerOf<TweenKind::Int>;
using LongTweener = TweenerOf<TweenKind::Long>;
using UintTweener = TweenerOf<TweenKind::Uint>;
using UlongTweener = TweenerOf<TweenKind::Ulong>;
using StringTweener = TweenerOf<TweenKind::String>;
using ColorTweener = TweenerOf<TweenKind::Color>;
using QuaternionTweener = TweenerOf<TweenKind::Quaternion>;
using RotationTweener = TweenerOf<TweenKind::Rotation>;
using RectTweener = TweenerOf<TweenKind::Rect>;
using RectOffsetTweener = TweenerOf<TweenKind::RectOffset>;
using Vector2Tweener = TweenerOf<TweenKind::Vector2>;
using Vector3Tweener = TweenerOf<TweenKind::Vector3>;
using Vector4Tweener = TweenerOf<TweenKind::Vector4>;
using Vector3ArrayTweener = TweenerOf<TweenKind::Vector3Array>;
using PathTweener = TweenerOf<TweenKind::Path>;

// A timeline of tweens, intervals and callbacks. Built before it starts (its first step); building later, nesting
// a tween twice, nesting a sequence in itself, or nesting a killed tween throws. A nested tween is driven by the
// sequence only: its endless loops count as one, and its update settings and speed-based flag are ignored.
class Sequence final : public TweenSettings<Sequence> {
public:
    Sequence() = default;
    // Empty when the handle is not a sequence.
    explicit Sequence(const TweenHandle& handle)
        : TweenSettings(handle.IsSequence() ? handle.Slot() : 0, handle.IsSequence() ? handle.Generation() : 0,
                        handle.IsSequence() ? TweenKind::Sequence : TweenKind::Count) {}

    // At the end.
    Sequence& Append(const TweenHandle& tween);
    Sequence& AppendCallback(TweenCallback callback);
    Sequence& AppendInterval(float interval);
    // At a time (which may lie beyond the end).
    Sequence& Insert(float atPosition, const TweenHandle& tween);
    Sequence& InsertCallback(float atPosition, TweenCallback callback);
    // At the start time of the last tween, callback or interval added.
    Sequence& Join(const TweenHandle& tween);
    // At the start, moving everything else later by its length.
    Sequence& Prepend(const TweenHandle& tween);
    Sequence& PrependCallback(TweenCallback callback);
    Sequence& PrependInterval(float interval);

private:
    friend class Tweens;
    template <class H>
    friend H MakeHandle(const detail::TweenCore& core);
    Sequence(std::uint32_t slot, std::uint32_t generation, TweenKind kind) : TweenSettings(slot, generation, kind) {}
};

}  // namespace engine
