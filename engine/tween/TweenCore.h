#pragma once
// The tween objects behind the handles (library-internal; use Tween.h). A core is owned by the manager's slot
// table; handles reach it through (slot, generation). Cores are pooled by kind and reset between uses.

#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/base/Object.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"

namespace engine {

class TweenManager;

namespace detail {

// How a move fires callbacks. Playback: all of them (a playing tween); JumpWithCallbacks: all but OnUpdate
// (Complete with callbacks); Jump: only the tween's own OnComplete (Goto, Complete); Silent: none (rewinds).
enum class GotoMode : std::uint8_t { Playback, JumpWithCallbacks, Jump, Silent };

inline bool FiresInternal(GotoMode m) { return m == GotoMode::Playback || m == GotoMode::JumpWithCallbacks; }
// Children of a sequence that jumps move silently.
inline GotoMode ChildMode(GotoMode m) { return m == GotoMode::Jump ? GotoMode::Silent : m; }

// Runs a callback; an exception is logged and swallowed, so one faulty script never stops the tween clock.
void Invoke(const TweenCallback& callback) noexcept;
void Invoke(const TweenCallbackInt& callback, int value) noexcept;
void LogTweenException(const char* what) noexcept;

class SequenceCore;

// What a step rarely reads: kept apart so the fields every step reads share a few cache lines.
struct TweenExtras {
    std::shared_ptr<const AnimationCurve> easeCurve;
    EaseFunction easeFunction;
    TweenId id;
    Ref<Object> target;
    TweenCallback onComplete, onKill, onPause, onPlay, onRewind, onStart, onStepComplete, onUpdate;
    TweenCallbackInt onWaypointChange;
};

// The playback flags a step tests, in eight bytes, so that the common-step test reads them as one word.
struct StepFlags {
    bool killed = false;
    bool playing = true;
    bool backwards = false;
    bool complete = false;
    bool delayComplete = true;
    bool started = false;     // has moved at least once (OnStart fired when it was playing)
    bool playPending = true;  // OnPlay due when playback next moves
    bool hasTarget = false;
};

class TweenCore : public StepFlags {
public:
    explicit TweenCore(TweenKind kind_) : kind(kind_) {}
    virtual ~TweenCore() = default;
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    // Read by every step: first, together (the playback flags are in StepFlags, just after the vtable).
    const TweenKind kind;
    bool startupDone = false;
    bool failed = false;  // a nested tween whose getter or setter threw: left alone
    bool hasUpdateCallback = false;
    bool customEase = false;  // an ease curve or function in the extras
    bool independent = false;
    bool snapping = false;  // value tweens: round to whole numbers
    UpdateType updateType = UpdateType::Normal;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::Unset;
    float timeScale = 1.0f;
    float duration = 0.0f;  // one loop; for a speed-based tween the speed until its startup
    float position = 0.0f;  // time in the current loop, 0..duration
    int loopIndex = 0;      // loop being played; loops - 1 once complete
    int loops = 1;          // -1: endless
    float overshootOrAmplitude = Eases::DefaultOvershoot;
    float period = 0.0f;
    float delay = 0.0f;
    float elapsedDelay = 0.0f;
    SequenceCore* parent = nullptr;

    // Registration (kept by the manager).
    std::uint32_t slot = 0;
    int listIndex = -1;  // in the manager's list of updateType, root tweens only
    std::uint32_t rewindCount = 0;

    // Settings read at startup or on events.
    bool autoKill = true;
    bool recyclable = true;
    bool relative = false;
    bool speedBased = false;

    bool IsSequence() const { return kind == TweenKind::Sequence; }
    bool Infinite() const { return loops < 0; }
    int CompletedLoops() const { return complete ? loops : loopIndex; }
    bool AtStart() const { return loopIndex == 0 && position <= 0.0f && !complete; }
    bool TargetLost() const { return hasTarget && (!m_extras || m_extras->target.IsNull()); }
    // Length with loops (infinity for endless ones), delay excluded.
    float FullDuration() const;
    float ElapsedTime(bool includeLoops) const;
    // Progress at normalised time n (0..1) through the ease, curve or function.
    [[gnu::always_inline]] float EaseProgress(float n) const {
        if (customEase) return CustomEaseProgress(n);
        // The default ease and linear inline: they are what most of a frame's tweens evaluate.
        if (ease == Ease::Unset || ease == Ease::OutQuad) return -n * (n - 2.0f);
        if (ease == Ease::Linear) return n;
        return Eases::Evaluate(ease, n, overshootOrAmplitude, period);
    }

    void SetEase(Ease e);
    void SetEaseCurve(std::shared_ptr<const AnimationCurve> curve);
    void SetEaseFunction(EaseFunction function);
    void SetTarget(Ref<Object> target);
    void SetCallback(TweenCallback TweenExtras::*which, TweenCallback callback);

    // The rarely read part, made when first written.
    TweenExtras& Extras() {
        if (!m_extras) m_extras = std::make_unique<TweenExtras>();
        return *m_extras;
    }
    const TweenExtras* ExtrasOrNull() const { return m_extras.get(); }
    bool HasId(const TweenId& id) const { return m_extras && m_extras->id == id; }
    bool HasTarget(const Ref<Object>& object) const { return hasTarget && m_extras && m_extras->target == object; }
    void Fire(TweenCallback TweenExtras::*which) const noexcept {
        if (m_extras) Invoke(m_extras.get()->*which);
    }

    // Captures start values once; false when it failed (a root tween is then killed).
    bool Startup() { return startupDone || StartupNow(); }
    // Moves to (loop, position) or to the end, firing callbacks as the mode says, loop by loop. False when
    // the tween was killed on the way.
    bool MoveTo(int toLoop, float toPosition, bool toComplete, GotoMode mode);
    // Moves to an elapsed time (loops included, delay excluded).
    bool MoveToElapsed(float elapsed, GotoMode mode);
    // Playing forward inside one loop, with nothing to start, to fire first or to finish (target or not).
    bool Steady() const {
        constexpr auto bits = [](const StepFlags& f) { return std::bit_cast<std::uint64_t>(f); };
        // Every flag as the common step needs it, and a mask that reads hasTarget as set.
        constexpr StepFlags steady{.killed = false, .playing = true, .backwards = false, .complete = false,
                                   .delayComplete = true, .started = true, .playPending = false, .hasTarget = true};
        constexpr StepFlags anyTarget{.killed = false, .playing = false, .backwards = false, .complete = false,
                                      .delayComplete = false, .started = false, .playPending = false,
                                      .hasTarget = true};
        static_assert(sizeof(StepFlags) == sizeof(std::uint64_t));
        return (bits(*this) | bits(anyTarget)) == bits(steady);
    }
    // One playback step of a root tween by dt seconds; nothing while it is paused. A caller that knows the
    // core's class names it as Core, and the common step inlines instead of going through the vtable.
    template <class Core = TweenCore>
    [[gnu::always_inline]] void Advance(float dt) {
        // The common step: inside the current loop, nothing to fire but OnUpdate.
        if (Steady() && (!hasTarget || !TargetLost())) {
            const float to = position + dt;
            if (to < duration) {
                if constexpr (std::is_same_v<Core, TweenCore>)
                    StepWithinLoop(to);
                else
                    static_cast<Core*>(this)->Core::StepWithinLoop(to);
                return;
            }
        }
        if (playing) AdvanceSlow(dt);
    }
    // A nested tween's time inside its sequence: local is the time since its insertion point (delay included).
    bool GotoNested(float local, GotoMode mode);
    // Full length inside a sequence: delay plus all loops.
    float NestedSpan() const { return delay + FullDuration(); }

    virtual void Reset();

protected:
    virtual bool DoStartup() = 0;
    virtual void ApplyState(int loop, float time, GotoMode mode) = 0;
    // The common playback step to `to` (0 < to < duration) in the current loop, then OnUpdate; the target is
    // known to be alive.
    virtual void StepWithinLoop(float to);
    // What every common step does once the value is set: the new position, then OnUpdate.
    [[gnu::always_inline]] void FinishStepWithinLoop(float to) {
        if (killed) return;
        position = to;
        if (hasUpdateCallback) Fire(&TweenExtras::onUpdate);
    }
    // Eased progress at normalised time n of a loop, and the loops an incremental tween has added.
    [[gnu::always_inline]] float LoopProgress(int loop, float n, int& increments) const {
        increments = 0;
        if (loopType != LoopType::Restart) [[unlikely]] {
            if (loopType == LoopType::Yoyo) {
                if (loop & 1) n = 1.0f - n;
            } else if (loopType == LoopType::Incremental) {
                increments = loop;
            }
        }
        return EaseProgress(n);
    }
    // A sequence re-seats its children at a loop start or end.
    virtual void EnterLoop(int loop, bool atStart) {
        (void)loop;
        (void)atStart;
    }

private:
    bool StartupNow();
    float CustomEaseProgress(float n) const;
    bool AdvanceSlow(float dt);

    std::unique_ptr<TweenExtras> m_extras;
};

// Value tweens: a getter, a setter and the options of their kind.
class TweenerCore : public TweenCore {
public:
    using TweenCore::TweenCore;

    // Options (each kind reads the ones it has; snapping is in the base's first cache line).
    AxisConstraint axisConstraint = AxisConstraint::None;
    bool alphaOnly = false;
    bool useShortest360Route = true;
    RotateMode rotateMode = RotateMode::Fast;
    bool richTextEnabled = false;
    ScrambleMode scrambleMode = ScrambleMode::None;

    // Turns the tween round: from the given value (or current plus it) to the current one, applied at once.
    virtual void From(bool isRelative);
    // Distance covered, for speed-based durations.
    virtual float Distance() const { return 0.0f; }

    void Reset() override;

protected:
    void ApplyState(int loop, float time, GotoMode mode) override;
    bool DoStartup() final;
    // The common part of a value step: the eased progress and the increments of an incremental loop. False
    // when the target is gone (the tween is then dealt with).
    [[gnu::always_inline]] bool PrepareStep(int loop, float time, float& progress, int& increments) {
        if (hasTarget && TargetLost()) {
            LoseTarget();
            return false;
        }
        progress = LoopProgress(loop, duration > 0.0f ? time / duration : 1.0f, increments);
        return true;
    }
    void LoseTarget();
    // A getter, setter or ease threw: logged, and the tween killed (or left alone when nested).
    void StepFailed() noexcept;
    // Reads the start value and computes the change.
    virtual void CaptureStart() = 0;
    virtual void ApplyValue(float progress, int increments, GotoMode mode) = 0;
};

}  // namespace detail
}  // namespace engine
