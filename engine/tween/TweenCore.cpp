/*
 * Runs a tween's clock and turns elapsed time into a loop, a position in that loop and the
 * callbacks due on the way. Playback enters through AdvanceSlow, jumps through MoveToElapsed and
 * children of a sequence through GotoNested; these work out a destination and hand it to MoveTo,
 * which alone walks across loop ends. MoveTo writes values through the virtual ApplyState, which
 * for value tweens eases the time and calls ApplyValue. Start values are captured once, before the
 * first move. A setter or callback may kill the tween at nearly any step, so killed is tested
 * again after such calls.
 */
#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>

#include "engine/base/Debug.h"
#include "engine/base/Exceptions.h"
#include "engine/tween/TweenManager.h"

namespace engine::detail {

// Call it only from inside a catch block: the bare throw rethrows the exception being handled to
// find its type, and with none in flight it would end the process.
void LogTweenException(const char* what) noexcept {
    try {
        try {
            throw;
        } catch (const std::exception& e) {
            const ExceptionDescription d = DescribeException(e);
            Debug::LogException(std::string(what) + ": " + d.message, d.stackTrace);
        } catch (...) {
            Debug::LogException(std::string(what) + ": unknown exception", {});
        }
    } catch (...) {
        // Logging itself failed (out of memory): nothing more can be done.
    }
}

void Invoke(const TweenCallback& callback) noexcept {
    if (!callback) return;
    try {
        callback();
    } catch (...) {
        LogTweenException("tween callback");
    }
}

void Invoke(const TweenCallbackInt& callback, int value) noexcept {
    if (!callback) return;
    try {
        callback(value);
    } catch (...) {
        LogTweenException("tween callback");
    }
}

float TweenCore::FullDuration() const {
    if (Infinite()) return std::numeric_limits<float>::infinity();
    return duration * static_cast<float>(loops);
}

// A completed tween rests at loopIndex = loops - 1 and position = duration, so 3 loops of 2 s give
// 2 * 2 + 2 = 6, the same as FullDuration.
float TweenCore::ElapsedTime(bool includeLoops) const {
    if (!includeLoops) return position;
    return static_cast<float>(loopIndex) * duration + position;
}

// Needs the extras block, which the ease setters create before they raise customEase. An ease
// function works in seconds, so n is scaled by duration; a curve is sampled over its own time
// range, so with keys from 1 to 3, n = 0.5 reads it at 2.
float TweenCore::CustomEaseProgress(float n) const {
    const TweenExtras& x = *m_extras;
    if (x.easeFunction) return x.easeFunction(n * duration, duration, overshootOrAmplitude, period);
    if (x.easeCurve) {
        const float a = x.easeCurve->StartTime(), b = x.easeCurve->EndTime();
        return x.easeCurve->Evaluate(a + n * (b - a));
    }
    return Eases::Evaluate(ease, n, overshootOrAmplitude, period);
}

// Replaces the whole ease setup: a curve or function is dropped, and overshoot and period return
// to defaults, so custom values for those must be set after this call.
void TweenCore::SetEase(Ease e) {
    ease = e;
    overshootOrAmplitude = Eases::DefaultOvershootOrAmplitude(Eases::Resolve(e));
    period = 0.0f;
    if (m_extras) {
        m_extras->easeCurve.reset();
        m_extras->easeFunction = nullptr;
    }
    customEase = false;
}

void TweenCore::SetEaseCurve(std::shared_ptr<const AnimationCurve> curve) {
    SetEase(Ease::Unset);
    Extras().easeCurve = std::move(curve);
    // A null curve leaves the flag false, and EaseProgress then uses the Unset ease that SetEase
    // has just stored.
    customEase = m_extras->easeCurve != nullptr;
}

void TweenCore::SetEaseFunction(EaseFunction function) {
    SetEase(Ease::Unset);
    Extras().easeFunction = std::move(function);
    customEase = static_cast<bool>(m_extras->easeFunction);
}

void TweenCore::SetTarget(Ref<Object> target) {
    // Remembers that a target was given, so TargetLost can tell a destroyed target from a tween
    // that never had one. Read before the reference is moved from.
    hasTarget = target.Identity() != nullptr;
    if (hasTarget || m_extras) Extras().target = std::move(target);
}

void TweenCore::SetCallback(TweenCallback TweenExtras::*which, TweenCallback callback) {
    if (!callback && !m_extras) return;
    Extras().*which = std::move(callback);
    // Mirrors onUpdate in a flag, so a step can skip the extras block when there is nothing to
    // call.
    if (which == &TweenExtras::onUpdate) hasUpdateCallback = static_cast<bool>(m_extras->onUpdate);
}

bool TweenCore::StartupNow() {
    if (killed || failed) return false;
    bool ok = false;
    try {
        ok = DoStartup();
    } catch (...) {
        LogTweenException("tween startup");
        ok = false;
    }
    if (!ok) {
        // A nested tween is only marked failed, which makes GotoNested pass over it while its
        // sequence plays on; a root tween is killed.
        if (parent) {
            failed = true;
        } else {
            TweenManager::Instance().Kill(*this, true);
        }
        return false;
    }
    startupDone = true;
    return true;
}

// From loop 0 to loop 2 at 0.5 with duration 1, this applies the end of loop 0, the end of loop 1,
// then loop 2 at 0.5, with OnStepComplete after each loop end if the mode fires it.
bool TweenCore::MoveTo(int toLoop, float toPosition, bool toComplete, GotoMode mode) {
    if (!Startup()) return false;
    const bool fires = FiresInternal(mode);
    const bool wasComplete = complete;
    if (!Infinite()) {
        // Callers may pass loops itself as the target; it becomes the end of the last loop, so
        // loopIndex stays below loops.
        if (toLoop >= loops) toComplete = true;
        if (toComplete) {
            toLoop = loops - 1;
            toPosition = duration;
        }
    }
    if (toLoop < 0) {
        toLoop = 0;
        toPosition = 0.0f;
    }
    started = true;
    if (complete && !toComplete) complete = false;
    while (loopIndex < toLoop) {
        ApplyState(loopIndex, duration, mode);
        if (killed) return false;
        // The counters move on before the callback, which therefore sees the new loop at position
        // 0.
        ++loopIndex;
        position = 0.0f;
        if (fires) {
            Fire(&TweenExtras::onStepComplete);
            if (killed) return false;
        }
        EnterLoop(loopIndex, true);
        if (killed) return false;
    }
    while (loopIndex > toLoop) {
        ApplyState(loopIndex, 0.0f, mode);
        if (killed) return false;
        --loopIndex;
        position = duration;
        if (fires) {
            Fire(&TweenExtras::onStepComplete);
            if (killed) return false;
        }
        EnterLoop(loopIndex, false);
        if (killed) return false;
    }
    ApplyState(toLoop, toPosition, mode);
    if (killed) return false;
    position = toPosition;
    complete = toComplete;
    if (mode == GotoMode::Playback && hasUpdateCallback) {
        Fire(&TweenExtras::onUpdate);
        if (killed) return false;
    }
    // wasComplete keeps a second move to the end from firing again. The last loop's OnStepComplete
    // belongs here, because the walk above stops at loops - 1.
    if (toComplete && !wasComplete) {
        if (fires) {
            Fire(&TweenExtras::onStepComplete);
            if (killed) return false;
        }
        if (mode != GotoMode::Silent) {
            Fire(&TweenExtras::onComplete);
            if (killed) return false;
        }
        // A callback may have moved it away again (Restart from OnComplete): only a tween still at its end stops.
        if (!parent && complete) {
            // Nested tweens are left to their sequence. OnKill fires even in Silent mode, and
            // false tells the caller that the tween is dead. Without autoKill the tween stays at
            // its end, paused.
            if (autoKill) {
                TweenManager::Instance().Kill(*this, true);
                return false;
            }
            if (playing) {
                playing = false;
                if (mode != GotoMode::Silent) {
                    Fire(&TweenExtras::onPause);
                    if (killed) return false;
                }
            }
        }
    }
    return true;
}

bool TweenCore::MoveToElapsed(float elapsed, GotoMode mode) {
    // Written as a negation so that NaN also goes to the start.
    if (!(elapsed > 0.0f)) return MoveTo(0, 0.0f, false, mode);
    if (!Infinite() && elapsed >= FullDuration()) return MoveTo(loops, duration, true, mode);
    // Only an endless tween gets here with zero duration: a finite one has a full duration of 0
    // and was completed above.
    if (duration <= 0.0f) return MoveTo(0, 0.0f, false, mode);
    const float whole = std::floor(elapsed / duration);
    // Clamped before the cast, since converting a float beyond the int range is undefined. With
    // duration 2 and 3 loops, elapsed 5 gives loop 2 at position 1.
    int loop = whole >= static_cast<float>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max() - 1
                                                                            : static_cast<int>(whole);
    float pos = elapsed - static_cast<float>(loop) * duration;
    if (pos < 0.0f) pos = 0.0f;
    if (pos > duration) pos = duration;
    return MoveTo(loop, pos, false, mode);
}

bool TweenCore::AdvanceSlow(float dt) {
    // Comes first, so that a tween whose target has gone runs neither its startup nor its OnStart.
    if (TargetLost()) {
        TweenManager::Instance().Kill(*this, true);
        return false;
    }
    if (!delayComplete) {
        if (backwards) return true;  // nothing before the start to go back to
        elapsedDelay += dt;
        if (elapsedDelay < delay) return true;
        // Time left over from the delay moves the tween in this same step: delay 0.5, 0.4 already
        // waited and dt 0.2 leave 0.1.
        dt = elapsedDelay - delay;
        elapsedDelay = delay;
        delayComplete = true;
    }
    if (!Startup()) return false;
    // MoveTo also sets started, so a tween that was jumped before it first played does not fire
    // OnStart here.
    if (!started) {
        started = true;
        Fire(&TweenExtras::onStart);
        if (killed) return false;
    }
    if (playPending) {
        playPending = false;
        Fire(&TweenExtras::onPlay);
        if (killed) return false;
    }
    if (!playing) return true;  // paused by its own OnStart or OnPlay
    // Read only after the callbacks above, which may have moved the tween.
    int toLoop = loopIndex;
    float toPos = position;
    bool toComplete = false;
    if (!backwards) {
        if (complete) return true;
        if (duration <= 0.0f) {
            // A zero-length loop ends in every step.
            if (Infinite())
                ++toLoop;
            else
                toComplete = true;
        } else {
            toPos = position + dt;
            if (toPos >= duration) {
                // With duration 1, position 0.8 and dt 2.5, toPos is 3.3 and three loop ends are
                // crossed: loop 0 becomes loop 3 at 0.3.
                const double crossed = std::floor(static_cast<double>(toPos) / duration);
                if (!Infinite() && loopIndex + crossed >= loops) {
                    toComplete = true;
                } else {
                    // A step that ends more loops than that (a tiny duration) skips the earlier ones unseen.
                    constexpr double kMaxLoopsPerStep = 1000.0;
                    // Crossing 2500 ends moves loopIndex on by 1500 directly and leaves MoveTo
                    // 1000 to walk. The limit below keeps endless tweens from overflowing int.
                    const double skipped = crossed > kMaxLoopsPerStep ? crossed - kMaxLoopsPerStep : 0.0;
                    const double limit = std::numeric_limits<int>::max() / 2;
                    loopIndex = static_cast<int>(std::min<double>(loopIndex + skipped, limit));
                    toLoop = static_cast<int>(std::min<double>(loopIndex + crossed - skipped, limit));
                    toPos = static_cast<float>(static_cast<double>(toPos) - crossed * duration);
                    if (toPos < 0.0f) toPos = 0.0f;
                    // Rounding back to float can land exactly on duration, which would be the end
                    // of a loop and not a position inside it.
                    if (toPos >= duration) toPos = 0.0f;
                }
            }
        }
    } else {
        if (duration <= 0.0f) {
            toLoop = 0;
            toPos = 0.0f;
        } else {
            toPos = position - dt;
            if (toPos < 0.0f) {
                // Rounds up because any time below 0 already lies in the previous loop: at loop 3,
                // position 0.3, dt 1.5 and duration 1, toPos is -1.2, two loops are crossed and
                // the result is loop 1 at 0.8.
                const double crossed = std::ceil(-static_cast<double>(toPos) / duration);
                if (crossed > loopIndex) {
                    toLoop = 0;
                    toPos = 0.0f;
                } else {
                    toLoop = loopIndex - static_cast<int>(crossed);
                    toPos = static_cast<float>(toPos + crossed * duration);
                }
            }
        }
    }
    if (!MoveTo(toLoop, toPos, toComplete, GotoMode::Playback)) return false;
    // Playing backwards ends at the very start; the tween pauses and is not killed, whatever
    // autoKill says.
    if (backwards && AtStart()) {
        playing = false;
        ++rewindCount;
        Fire(&TweenExtras::onRewind);
        if (killed) return false;
    }
    return true;
}

void TweenCore::StepWithinLoop(float to) {
    ApplyState(loopIndex, to, GotoMode::Playback);
    FinishStepWithinLoop(to);
}

// Every path returns true, even when the child fails or is killed. With delay 1, duration 2 and 3
// loops the span is 7, and local 4.5 gives 3.5 s of play: loop 1 at 1.5.
bool TweenCore::GotoNested(float local, GotoMode mode) {
    if (failed || killed) return true;
    const float span = NestedSpan();
    float e = local - delay;
    // Not reached yet: a tween that never started keeps its start values uncaptured.
    if (!startupDone && e <= 0.0f && local < span) return true;
    // A child that has already started is clamped to its start, so a sequence moving back past it
    // restores the start value.
    if (e < 0.0f) e = 0.0f;
    if (!Startup()) return true;
    bool toComplete = local >= span;
    int toLoop = 0;
    float toPos = 0.0f;
    if (toComplete) {
        toLoop = loops - 1;
        toPos = duration;
    } else if (duration > 0.0f) {
        toLoop = static_cast<int>(std::floor(e / duration));
        toPos = e - static_cast<float>(toLoop) * duration;
        if (toPos < 0.0f) toPos = 0.0f;
        if (toPos > duration) toPos = duration;
        // The division can round up to loops although local is still below the span.
        if (toLoop >= loops) {
            toComplete = true;
            toLoop = loops - 1;
            toPos = duration;
        }
    }
    // A child already in place is neither written nor fired again. The started test lets a fresh
    // child at loop 0, position 0 through, so its first value is written.
    if (startupDone && started && toComplete == complete && toLoop == loopIndex && toPos == position) return true;
    if (!started && FiresInternal(mode)) {
        started = true;
        Fire(&TweenExtras::onStart);
        if (killed) return true;
    }
    MoveTo(toLoop, toPos, toComplete, mode);
    return true;
}

// Prepares a core for its next use from the pool. Every setting and playback field must return to
// its default here, or it leaks into the next tween; slot is left, as AcquireSlot assigns it.
void TweenCore::Reset() {
    killed = false;
    parent = nullptr;
    listIndex = -1;
    autoKill = true;
    recyclable = true;
    relative = false;
    speedBased = false;
    independent = false;
    updateType = UpdateType::Normal;
    timeScale = 1.0f;
    delay = 0.0f;
    duration = 0.0f;
    loops = 1;
    loopType = LoopType::Restart;
    // Also restores overshoot, period and customEase, which is why they have no lines of their
    // own.
    SetEase(Ease::Unset);
    // The extras block stays allocated for the core's next use.
    if (m_extras) *m_extras = TweenExtras();
    hasTarget = false;
    hasUpdateCallback = false;
    startupDone = false;
    started = false;
    playing = true;
    backwards = false;
    complete = false;
    delayComplete = true;
    playPending = true;
    failed = false;
    elapsedDelay = 0.0f;
    loopIndex = 0;
    position = 0.0f;
    rewindCount = 0;
    snapping = false;
}

// Tweeners.

bool TweenerCore::DoStartup() {
    CaptureStart();
    // Until now duration held the speed: a distance of 10 at speed 4 becomes 2.5 s. startupDone
    // keeps the conversion from running twice. Nested tweens are not converted here.
    if (speedBased && !parent) {
        const float speed = duration;
        const float distance = Distance();
        duration = speed > 0.0f ? distance / speed : 0.0f;
        // An infinite or NaN distance makes the tween instant.
        if (!std::isfinite(duration)) duration = 0.0f;
    }
    return true;
}

void TweenerCore::ApplyState(int loop, float time, GotoMode mode) {
    try {
        float progress = 0.0f;
        int increments = 0;
        if (PrepareStep(loop, time, progress, increments)) ApplyValue(progress, increments, mode);
    } catch (...) {
        StepFailed();
    }
}

void TweenerCore::LoseTarget() {
    // A destroyed target is never written: a root tween dies, a nested one is left alone.
    if (parent)
        failed = true;
    else
        TweenManager::Instance().Kill(*this, true);
}

void TweenerCore::StepFailed() noexcept {
    // Must run inside the catch block, because the logger rethrows the current exception.
    LogTweenException("tween setter");
    if (parent)
        failed = true;
    else
        TweenManager::Instance().Kill(*this, true);
}

// The default for kinds that do not override From; the exception reaches the caller.
void TweenerCore::From(bool) { throw std::logic_error("this kind of tween has no From"); }

void TweenerCore::Reset() {
    // The base part first, then the options. A new option needs a line here, or a pooled core
    // carries the old value into its next tween.
    TweenCore::Reset();
    axisConstraint = AxisConstraint::None;
    alphaOnly = false;
    useShortest360Route = true;
    rotateMode = RotateMode::Fast;
    richTextEnabled = false;
    scrambleMode = ScrambleMode::None;
}

}  // namespace engine::detail
