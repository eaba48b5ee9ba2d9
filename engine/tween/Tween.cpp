/*
 * Carries out the calls made on tween handles by finding the core behind the handle and changing
 * its state. A handle is a slot and a generation, so a call on a tween that is gone finds no core
 * and mostly does nothing or returns a default. Playback controls go through ControlCore, which
 * refuses tweens nested in a sequence, whereas settings and queries use Core directly. Methods
 * that move, start up or kill a tween hold a TweenManager::Busy while they work. The Sequence
 * methods at the end check the child, take it over from the manager and place it on the timeline,
 * which is open to change only until the sequence starts or is nested.
 */
#include "engine/tween/Tween.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/tween/SequenceCore.h"
#include "engine/tween/TweenInternal.h"
#include "engine/tween/TweenParams.h"
#include "engine/tween/TweenWait.h"
#include "engine/tween/ValueCores.h"

namespace engine {

using detail::GotoMode;
using detail::TweenCore;

namespace {

TweenManager& Manager() { return TweenManager::Instance(); }

// An enum can be cast from a number outside its list, so the value is tested before a core stores
// it.
void CheckEase(Ease ease) {
    if (!Eases::IsValid(ease)) {
        throw std::invalid_argument("unknown ease number " + std::to_string(static_cast<int>(ease)));
    }
}

// Guards the settings that decide how long a tween lasts. A sequence lays out its timeline from
// that length when the child goes in, so it must not change afterwards.
void CheckTiming(const TweenCore& core, const char* what) {
    if (core.parent) throw std::logic_error(std::string(what) + ": the tween is nested in a sequence");
}

// Callers return early on a dead handle, so in practice the throw reports a tween of another kind.
detail::PathCore& PathOf(TweenCore* core, const char* what) {
    if (!core || core->kind != TweenKind::Path) throw std::logic_error(std::string(what) + " needs a path tween");
    return static_cast<detail::PathCore&>(*core);
}

}  // namespace

// Lookups.

TweenCore* TweenHandle::Core() const { return Manager().Find(m_slot, m_generation); }

// Yields null for sequences too, which makes the option setters quietly skip them. The cast relies
// on cores other than sequences being TweenerCores.
detail::TweenerCore* TweenHandle::TweenerCoreOf() const {
    TweenCore* c = Core();
    if (!c || c->IsSequence()) return nullptr;
    return static_cast<detail::TweenerCore*>(c);
}

// Null means the tween is gone and the caller should do nothing; a nested tween throws, as its
// time belongs to the parent.
TweenCore* TweenHandle::ControlCore(const char* what) const {
    TweenCore* c = Core();
    if (c && c->parent) {
        throw std::logic_error(std::string(what) + ": the tween is nested in a sequence; control the sequence");
    }
    return c;
}

bool TweenHandle::IsActive() const { return Core() != nullptr; }

bool TweenHandle::IsNested() const {
    const TweenCore* c = Core();
    return c && c->parent;
}

// Controls.

void TweenHandle::Complete(bool withCallbacks) const {
    TweenManager::Busy busy(Manager());
    TweenCore* c = ControlCore("Complete");
    // Endless loops have no end to jump to, and a tween already complete must not finish twice.
    if (!c || c->Infinite() || c->complete) return;
    // Marks the delay as used up, so a tween completed while still waiting does not go on waiting.
    c->delayComplete = true;
    c->elapsedDelay = c->delay;
    // The arguments are a loop count, a position inside the loop and the complete flag. For 3
    // loops of 2 seconds this is MoveTo(3, 2, true), the end of the last loop.
    c->MoveTo(c->loops, c->duration, true, withCallbacks ? GotoMode::JumpWithCallbacks : GotoMode::Jump);
}

// Changes the direction alone; a paused tween stays paused.
void TweenHandle::Flip() const {
    if (TweenCore* c = ControlCore("Flip")) c->backwards = !c->backwards;
}

void TweenHandle::ForceInit() const {
    TweenManager::Busy busy(Manager());
    if (TweenCore* c = ControlCore("ForceInit")) c->Startup();
}

void TweenHandle::Goto(float to, bool andPlay) const {
    TweenManager::Busy busy(Manager());
    TweenCore* c = ControlCore("Goto");
    if (!c) return;
    // Start values are needed before a position can be applied. If startup fails there is nothing
    // to move.
    if (!c->Startup()) return;
    // Written as a negated test so that NaN, for which every comparison is false, ends up at 0
    // along with the negatives.
    if (!(to > 0.0f)) to = 0.0f;
    c->delayComplete = true;
    c->elapsedDelay = c->delay;
    if (andPlay) {
        if (!c->playing) {
            c->playing = true;
            c->playPending = true;
        }
    } else if (c->playing) {
        c->playing = false;
        c->Fire(&detail::TweenExtras::onPause);
        // The pause callback is user code and may kill this very tween, so the core is checked
        // before it is moved.
        if (c->killed) return;
    }
    c->MoveToElapsed(to, GotoMode::Jump);
}

// Waypoints are known as a share of the path, while Goto wants a time, so the ease has to be
// inverted first. The result falls within the first loop.
void TweenHandle::GotoWaypoint(int waypointIndex, bool andPlay) const {
    TweenManager::Busy busy(Manager());
    TweenCore* c = ControlCore("GotoWaypoint");
    if (!c) return;
    detail::PathCore& path = PathOf(c, "GotoWaypoint");
    if (!c->Startup()) return;
    const float target = path.Path().WaypointPercentage(waypointIndex);
    // The time whose eased progress reaches the waypoint (eases rise, so halve the interval).
    float lo = 0.0f, hi = 1.0f;
    // Each round halves the interval, and 40 of them go below what a float can tell apart. The
    // answer is taken from hi: with a linear ease, a waypoint at 0.5 and a duration of 4, the call
    // becomes Goto(2).
    for (int i = 0; i < 40; ++i) {
        const float mid = 0.5f * (lo + hi);
        if (c->EaseProgress(mid) < target)
            lo = mid;
        else
            hi = mid;
    }
    Goto(hi * c->duration, andPlay);
}

void TweenHandle::Kill(bool complete) const {
    TweenManager::Busy busy(Manager());
    TweenCore* c = ControlCore("Kill");
    if (!c) return;
    // An endless or already completed tween skips the jump and is simply killed.
    if (complete && !c->Infinite() && !c->complete) {
        c->delayComplete = true;
        c->MoveTo(c->loops, c->duration, true, GotoMode::Jump);
        if (c->killed) return;  // auto-kill did it
    }
    Manager().Kill(*c, true);
}

void TweenHandle::Pause() const {
    TweenManager::Busy busy(Manager());
    TweenCore* c = ControlCore("Pause");
    // Already paused tweens leave here, so onPause fires once per actual pause.
    if (!c || !c->playing) return;
    c->playing = false;
    c->Fire(&detail::TweenExtras::onPause);
}

void TweenHandle::Play() const {
    TweenCore* c = ControlCore("Play");
    if (!c || c->playing) return;
    // Refuses to play where no way is left: forward from the end, or backward from the start.
    if (!c->backwards && c->complete) return;
    if (c->backwards && c->AtStart()) return;
    c->playing = true;
    c->playPending = true;
}

void TweenHandle::PlayBackwards() const {
    TweenCore* c = ControlCore("PlayBackwards");
    if (!c) return;
    // Set before Play, whose tests depend on the direction; a completed tween is thereby allowed
    // to run back. If the tween is playing already, Play returns at once and just the direction
    // has changed.
    c->backwards = true;
    Play();
}

void TweenHandle::PlayForward() const {
    TweenCore* c = ControlCore("PlayForward");
    if (!c) return;
    c->backwards = false;
    Play();
}

void TweenHandle::Restart(bool includeDelay, float changeDelayTo) const {
    TweenManager::Busy busy(Manager());
    TweenCore* c = ControlCore("Restart");
    if (!c) return;
    // A negative changeDelayTo means the present delay is kept.
    if (changeDelayTo >= 0.0f) c->delay = changeDelayTo;
    c->backwards = false;
    // Before startup no start values exist and the property is untouched, so there is nothing to
    // put back.
    if (c->startupDone) {
        c->MoveTo(0, 0.0f, false, GotoMode::Silent);
        if (c->killed) return;
    }
    c->complete = false;
    // With a delay of 1 and includeDelay, the wait begins again from 0. Without it, the wait
    // counts as over at once.
    c->elapsedDelay = includeDelay ? 0.0f : c->delay;
    c->delayComplete = !includeDelay || c->delay <= 0.0f;
    c->playing = true;
    c->playPending = true;
}

void TweenHandle::Rewind(bool includeDelay) const {
    TweenManager::Busy busy(Manager());
    TweenCore* c = ControlCore("Rewind");
    if (!c) return;
    // Has to be read before the state below is reset. A tween with part of its delay spent counts
    // as not rewound when the delay is included.
    const bool wasRewound = c->AtStart() && (!includeDelay || c->elapsedDelay <= 0.0f);
    c->playing = false;
    c->backwards = false;
    if (c->startupDone) {
        c->MoveTo(0, 0.0f, false, GotoMode::Silent);
        if (c->killed) return;
    }
    c->complete = false;
    // Without includeDelay the progress of the delay is left as it was.
    if (includeDelay) {
        c->elapsedDelay = 0.0f;
        c->delayComplete = c->delay <= 0.0f;
    }
    c->playPending = true;
    // Rewinding a tween that already stood at its start neither raises the count nor fires the
    // callback. The count goes up first, so a wait polled inside onRewind sees it.
    if (!wasRewound) {
        ++c->rewindCount;
        c->Fire(&detail::TweenExtras::onRewind);
    }
}

// Plays back to the start at the tween's own pace. With no way to travel it falls back to an
// immediate Rewind that leaves the delay alone.
void TweenHandle::SmoothRewind() const {
    TweenCore* c = ControlCore("SmoothRewind");
    if (!c) return;
    if (!c->startupDone || c->AtStart()) {
        Rewind(false);
        return;
    }
    c->backwards = true;
    if (!c->playing) {
        c->playing = true;
        c->playPending = true;
    }
}

void TweenHandle::TogglePause() const {
    TweenCore* c = ControlCore("TogglePause");
    if (!c) return;
    if (c->playing)
        Pause();
    else
        Play();
}

// Queries.

int TweenHandle::CompletedLoops() const {
    const TweenCore* c = Core();
    return c ? c->CompletedLoops() : 0;
}

float TweenHandle::Delay() const {
    const TweenCore* c = Core();
    return c ? c->delay : 0.0f;
}

float TweenHandle::Duration(bool includeLoops) const {
    const TweenCore* c = Core();
    if (!c) return 0.0f;
    // A speed-based tween learns its real time at startup, so until then 0 is reported rather than
    // a misleading number.
    if (c->speedBased && !c->startupDone && !c->parent) return 0.0f;
    return includeLoops ? c->FullDuration() : c->duration;
}

float TweenHandle::Elapsed(bool includeLoops) const {
    const TweenCore* c = Core();
    return c ? c->ElapsedTime(includeLoops) : 0.0f;
}

// Endless tweens have no total, so they report the current loop even when loops are asked for. A
// zero length would divide by zero; it counts as 0 or 1 depending on completion.
float TweenHandle::ElapsedPercentage(bool includeLoops) const {
    const TweenCore* c = Core();
    if (!c) return 0.0f;
    if (includeLoops && !c->Infinite()) {
        const float full = c->FullDuration();
        if (full <= 0.0f) return c->complete ? 1.0f : 0.0f;
        return c->ElapsedTime(true) / full;
    }
    if (c->duration <= 0.0f) return c->complete ? 1.0f : 0.0f;
    return c->position / c->duration;
}

// Follows the value instead of the clock. In an odd Yoyo loop, position 0.5 of 2 seconds gives p =
// 0.25 and returns 0.75, because that loop runs back.
float TweenHandle::ElapsedDirectionalPercentage() const {
    const TweenCore* c = Core();
    if (!c) return 0.0f;
    const float p = c->duration > 0.0f ? c->position / c->duration : (c->complete ? 1.0f : 0.0f);
    return c->loopType == LoopType::Yoyo && (c->loopIndex & 1) ? 1.0f - p : p;
}

bool TweenHandle::IsBackwards() const {
    const TweenCore* c = Core();
    return c && c->backwards;
}

bool TweenHandle::IsComplete() const {
    const TweenCore* c = Core();
    return c && c->complete;
}

bool TweenHandle::IsInitialized() const {
    const TweenCore* c = Core();
    return c && c->startupDone;
}

// A nested tween reports false even while its sequence is running; ask the sequence instead.
bool TweenHandle::IsPlaying() const {
    const TweenCore* c = Core();
    return c && c->playing && !c->parent;
}

int TweenHandle::Loops() const {
    const TweenCore* c = Core();
    return c ? c->loops : 0;
}

// Starts the tween up if needed, because the path is not ready earlier. A nested path tween is
// allowed here, as its timeline is not moved.
Vector3 TweenHandle::PathGetPoint(float pathPercentage) const {
    TweenManager::Busy busy(Manager());
    TweenCore* c = Core();
    if (!c) return Vector3::zero;
    detail::PathCore& path = PathOf(c, "PathGetPoint");
    if (!c->Startup()) return Vector3::zero;
    return path.Path().PointAt(pathPercentage);
}

std::vector<Vector3> TweenHandle::PathGetDrawPoints(int subdivisionsXSegment) const {
    TweenManager::Busy busy(Manager());
    TweenCore* c = Core();
    if (!c) return {};
    detail::PathCore& path = PathOf(c, "PathGetDrawPoints");
    if (!c->Startup()) return {};
    return path.Path().DrawPoints(subdivisionsXSegment);
}

float TweenHandle::PathLength() const {
    TweenManager::Busy busy(Manager());
    TweenCore* c = Core();
    if (!c) return 0.0f;
    detail::PathCore& path = PathOf(c, "PathLength");
    if (!c->Startup()) return 0.0f;
    return path.Path().Length();
}

float TweenHandle::GetTimeScale() const {
    const TweenCore* c = Core();
    return c ? c->timeScale : 0.0f;
}

// Not finite throws, while a negative scale becomes 0: -2 stops the tween instead of reversing it,
// which is the job of the backwards flag. Nested tweens are accepted.
void TweenHandle::SetTimeScale(float scale) const {
    if (!std::isfinite(scale)) throw std::invalid_argument("a tween time scale must be a finite number");
    if (TweenCore* c = Core()) c->timeScale = scale < 0.0f ? 0.0f : scale;
}

// Returns a reference, hence the static empty id for tweens without one. Otherwise it points into
// the core's extras, so copy it if it must outlive the tween.
const TweenId& TweenHandle::GetId() const {
    static const TweenId none;
    const TweenCore* c = Core();
    const detail::TweenExtras* x = c ? c->ExtrasOrNull() : nullptr;
    return x ? x->id : none;
}

Object* TweenHandle::GetTarget() const {
    const TweenCore* c = Core();
    const detail::TweenExtras* x = c ? c->ExtrasOrNull() : nullptr;
    return x && c->hasTarget ? x->target.Get() : nullptr;
}

// Waits.

TweenWait TweenHandle::WaitForCompletion() const { return {Tween(*this), TweenWait::Kind::Completion}; }
TweenWait TweenHandle::WaitForElapsedLoops(int elapsedLoops) const {
    return {Tween(*this), TweenWait::Kind::ElapsedLoops, elapsedLoops};
}
TweenWait TweenHandle::WaitForKill() const { return {Tween(*this), TweenWait::Kind::Kill}; }
TweenWait TweenHandle::WaitForPosition(float position) const {
    return {Tween(*this), TweenWait::Kind::Position, 0, position};
}
TweenWait TweenHandle::WaitForRewind() const { return {Tween(*this), TweenWait::Kind::Rewind}; }
TweenWait TweenHandle::WaitForStart() const { return {Tween(*this), TweenWait::Kind::Start}; }

// Notes the rewind count at creation, so that the wait answers to rewinds that happen later and
// not to earlier ones.
TweenWait::TweenWait(Tween tween, Kind kind, int loops, float position)
    : m_tween(tween), m_kind(kind), m_loops(loops), m_position(position), m_rewindsAtStart(0) {
    if (const TweenCore* c = TweenManager::Instance().Find(tween.Slot(), tween.Generation())) {
        m_rewindsAtStart = c->rewindCount;
    }
}

bool TweenWait::IsDone() const {
    const TweenCore* c = TweenManager::Instance().Find(m_tween.Slot(), m_tween.Generation());
    // A tween that is gone satisfies every kind of wait, so nothing waits forever on a killed one.
    if (!c) return true;
    switch (m_kind) {
        case Kind::Completion:
            return c->complete;
        case Kind::ElapsedLoops:
            return c->CompletedLoops() >= m_loops;
        // Still found, therefore not killed; the test above is what ends this wait.
        case Kind::Kill:
            return false;
        case Kind::Position:
            // Completion counts as well, since a position beyond the full length would not be
            // reached otherwise.
            return c->complete || c->ElapsedTime(true) >= m_position;
        case Kind::Rewind:
            return c->rewindCount != m_rewindsAtStart;
        case Kind::Start:
            return c->started;
    }
    return true;
}

// Settings.

void TweenHandle::DoSetAutoKill(bool v) const {
    if (TweenCore* c = Core()) c->autoKill = v;
}

void TweenHandle::DoSetId(TweenId id) const {
    if (TweenCore* c = Core()) c->Extras().id = std::move(id);
}

void TweenHandle::DoSetTarget(Object* target) const {
    if (TweenCore* c = Core()) c->SetTarget(Ref<Object>(target));
}

void TweenHandle::DoSetLoops(int loops) const {
    TweenCore* c = Core();
    if (!c) return;
    CheckTiming(*c, "SetLoops");
    // Any negative count is stored as -1 for endless, and 0 becomes 1: -5 gives -1, 0 gives 1, 3
    // stays 3.
    c->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
}

void TweenHandle::DoSetLoops(int loops, LoopType type) const {
    // Tested before the loop count is set, so a bad type leaves the tween as it was.
    if (static_cast<int>(type) < 0 || static_cast<int>(type) > 2) {
        throw std::invalid_argument("unknown loop type " + std::to_string(static_cast<int>(type)));
    }
    DoSetLoops(loops);
    if (TweenCore* c = Core()) c->loopType = type;
}

void TweenHandle::DoSetEase(Ease ease) const {
    CheckEase(ease);
    if (TweenCore* c = Core()) c->SetEase(ease);
}

void TweenHandle::DoSetEase(Ease ease, float overshoot) const {
    CheckEase(ease);
    if (TweenCore* c = Core()) {
        c->SetEase(ease);
        // Written after SetEase, so the caller's value is the one that stays.
        c->overshootOrAmplitude = overshoot;
    }
}

void TweenHandle::DoSetEase(Ease ease, float amplitude, float period) const {
    CheckEase(ease);
    if (TweenCore* c = Core()) {
        c->SetEase(ease);
        c->overshootOrAmplitude = amplitude;
        c->period = period;
    }
}

void TweenHandle::DoSetEase(const AnimationCurve& curve) const {
    // The tween gets its own copy of the curve; replacing the caller's curve later has no effect
    // on it.
    if (TweenCore* c = Core()) c->SetEaseCurve(std::make_shared<const AnimationCurve>(curve));
}

void TweenHandle::DoSetEase(EaseFunction function) const {
    // Fails at the call that passed the empty function instead of during a later update.
    if (!function) throw std::invalid_argument("SetEase: the ease function must not be empty");
    if (TweenCore* c = Core()) c->SetEaseFunction(std::move(function));
}

void TweenHandle::DoSetRecyclable(bool v) const {
    if (TweenCore* c = Core()) c->recyclable = v;
}

void TweenHandle::DoSetUpdate(bool independent) const {
    if (TweenCore* c = Core()) c->independent = independent;
}

void TweenHandle::DoSetUpdate(UpdateType type, bool independent) const {
    if (static_cast<int>(type) < 0 || static_cast<int>(type) > 2) {
        throw std::invalid_argument("unknown update type " + std::to_string(static_cast<int>(type)));
    }
    TweenCore* c = Core();
    if (!c) return;
    c->independent = independent;
    if (c->parent) {
        c->updateType = type;  // the sequence decides while nested
        return;
    }
    // The manager lists tweens by update type, so the type is changed through Relist and not by
    // assigning the field.
    Manager().Relist(*c, type);
}

void TweenHandle::DoSetDelay(float delay) const {
    // The negated comparison also rejects NaN, and isfinite catches infinity.
    if (!(delay >= 0.0f) || !std::isfinite(delay)) throw std::invalid_argument("a tween delay must be 0 or more");
    TweenCore* c = Core();
    if (!c) return;
    CheckTiming(*c, "SetDelay");
    c->delay = delay;
    // A tween that has not started waits the new delay from the beginning. Once started, its delay
    // state is left alone.
    if (!c->started) {
        c->elapsedDelay = 0.0f;
        c->delayComplete = delay <= 0.0f;
    }
}

void TweenHandle::DoSetRelative(bool v) const {
    if (TweenCore* c = Core()) c->relative = v;
}

void TweenHandle::DoSetSpeedBased(bool v) const {
    TweenCore* c = Core();
    if (!c) return;
    CheckTiming(*c, "SetSpeedBased");
    // Ignored after startup, when the duration has already been settled.
    if (!c->startupDone) c->speedBased = v;
}

void TweenHandle::DoSetAs(const TweenHandle& other) const {
    TweenCore* c = Core();
    const TweenCore* o = other.Core();
    // Besides dead handles, copying a tween onto itself stops here.
    if (!c || !o || c == o) return;
    c->timeScale = o->timeScale;
    c->autoKill = o->autoKill;
    c->recyclable = o->recyclable;
    c->relative = o->relative;
    c->ease = o->ease;
    c->overshootOrAmplitude = o->overshootOrAmplitude;
    c->period = o->period;
    c->customEase = o->customEase;
    // Copied together with the extras below, which hold the callbacks the flag speaks of.
    c->hasUpdateCallback = o->hasUpdateCallback;
    if (const detail::TweenExtras* from = o->ExtrasOrNull()) {
        // Everything but the target, which stays the tween's own.
        detail::TweenExtras& to = c->Extras();
        Ref<Object> target = to.target;
        to = *from;
        // The source has no extras, so old callbacks and the id are cleared to match it, again
        // sparing the target.
        to.target = target;
    } else if (c->ExtrasOrNull()) {
        detail::TweenExtras& to = c->Extras();
        Ref<Object> target = to.target;
        to = detail::TweenExtras();
        to.target = target;
    }
    // Loops, delay and speed would throw on a nested tween, so the timing and update settings are
    // left out for one. The other settings above still apply.
    if (!c->parent) {
        DoSetLoops(o->loops, o->loopType);
        DoSetDelay(o->delay);
        DoSetSpeedBased(o->speedBased);
        DoSetUpdate(o->updateType, o->independent);
    }
}

// Applies just the fields that were filled in and goes through the checking setters where there is
// one to run.
void TweenHandle::DoSetAs(const TweenParams& p) const {
    TweenCore* c = Core();
    if (!c) return;
    if (p.autoKill) c->autoKill = *p.autoKill;
    if (p.id) c->Extras().id = *p.id;
    if (p.hasTarget) c->SetTarget(p.target);
    // A count without a type keeps the tween's current loop type, and a type without a count keeps
    // its current loops.
    if (p.loops)
        DoSetLoops(*p.loops, p.loopType.value_or(c->loopType));
    else if (p.loopType)
        DoSetLoops(c->loops, *p.loopType);
    // Overshoot and period count only together with an ease. The curve and then the function come
    // after it, so if several are given the last one applied wins.
    if (p.ease) {
        DoSetEase(*p.ease);
        if (p.overshootOrAmplitude) c->overshootOrAmplitude = *p.overshootOrAmplitude;
        if (p.period) c->period = *p.period;
    }
    if (p.easeCurve) DoSetEase(*p.easeCurve);
    if (p.easeFunction) DoSetEase(p.easeFunction);
    if (p.recyclable) c->recyclable = *p.recyclable;
    if (p.updateType)
        DoSetUpdate(*p.updateType, p.independent.value_or(c->independent));
    else if (p.independent)
        c->independent = *p.independent;
    if (p.delay) DoSetDelay(*p.delay);
    if (p.relative) c->relative = *p.relative;
    if (p.speedBased) DoSetSpeedBased(*p.speedBased);
    using X = detail::TweenExtras;
    // An empty callback is skipped, so parameters can replace a callback but not remove one.
    if (p.onComplete) c->SetCallback(&X::onComplete, p.onComplete);
    if (p.onKill) c->SetCallback(&X::onKill, p.onKill);
    if (p.onPause) c->SetCallback(&X::onPause, p.onPause);
    if (p.onPlay) c->SetCallback(&X::onPlay, p.onPlay);
    if (p.onRewind) c->SetCallback(&X::onRewind, p.onRewind);
    if (p.onStart) c->SetCallback(&X::onStart, p.onStart);
    if (p.onStepComplete) c->SetCallback(&X::onStepComplete, p.onStepComplete);
    if (p.onUpdate) c->SetCallback(&X::onUpdate, p.onUpdate);
    if (p.onWaypointChange) c->Extras().onWaypointChange = p.onWaypointChange;
}

// Sequences are turned away before the cast, which would be wrong for them.
void TweenHandle::DoFrom(bool isRelative) const {
    TweenManager::Busy busy(Manager());
    TweenCore* c = Core();
    if (!c) return;
    if (c->IsSequence()) throw std::logic_error("From: sequences have no values of their own");
    static_cast<detail::TweenerCore*>(c)->From(isRelative);
}

void TweenHandle::DoOn(CallbackSlot slot, TweenCallback callback) const {
    TweenCore* c = Core();
    if (!c) return;
    using X = detail::TweenExtras;
    // Indexed by the number of the CallbackSlot, so this order must match the enum; a new slot
    // needs its entry at the same place.
    static constexpr TweenCallback X::*slots[] = {&X::onComplete, &X::onKill,  &X::onPause,        &X::onPlay,
                                                  &X::onRewind,   &X::onStart, &X::onStepComplete, &X::onUpdate};
    c->SetCallback(slots[static_cast<int>(slot)], std::move(callback));
}

void TweenHandle::DoOnWaypointChange(TweenCallbackInt callback) const {
    if (TweenCore* c = Core()) c->Extras().onWaypointChange = std::move(callback);
}

// One flag serves several value types: alpha only for colors, the shortest way round for
// rotations, snapping for the rest.
void TweenHandle::DoSetFlagOption(bool flag) const {
    detail::TweenerCore* c = TweenerCoreOf();
    if (!c) return;
    if (c->kind == TweenKind::Color)
        c->alphaOnly = flag;
    else if (c->kind == TweenKind::Rotation)
        c->useShortest360Route = flag;
    else
        c->snapping = flag;
}

void TweenHandle::DoSetAxisOption(AxisConstraint axis, bool snapping) const {
    if (detail::TweenerCore* c = TweenerCoreOf()) {
        c->axisConstraint = axis;
        c->snapping = snapping;
    }
}

// The mode is checked even if the handle is dead or the tween is not a string tween; past that
// check, such calls are ignored.
void TweenHandle::DoSetStringOptions(bool richTextEnabled, ScrambleMode mode, std::string chars) const {
    if (static_cast<int>(mode) < 0 || static_cast<int>(mode) > 5) throw std::invalid_argument("unknown scramble mode");
    detail::TweenerCore* c = TweenerCoreOf();
    if (!c || c->kind != TweenKind::String) return;
    c->richTextEnabled = richTextEnabled;
    c->scrambleMode = mode;
    static_cast<detail::StringCore*>(c)->scrambleChars = std::move(chars);
}

void TweenHandle::DoSetPathOptions(bool closePath, AxisConstraint lockPosition, AxisConstraint lockRotation) const {
    TweenCore* c = Core();
    if (!c) return;
    auto& path = PathOf(c, "SetOptions");
    // Closing changes the shape of the path, which is fixed at startup. The locks may be changed
    // while it runs.
    if (!c->startupDone) path.closePath = closePath;
    path.lockPosition = lockPosition;
    path.lockRotation = lockRotation;
}

void TweenHandle::DoSetLookAt(int how, float lookAhead, Vector3 position, Transform* transform, Vector3 forward,
                              Vector3 up) const {
    TweenCore* c = Core();
    if (!c) return;
    auto& path = PathOf(c, "SetLookAt");
    using L = detail::PathCore::LookAt;
    // 0 looks ahead along the path, 1 at a fixed point, anything else at a transform.
    path.lookAt = how == 0 ? L::Ahead : (how == 1 ? L::Position : L::Transform);
    // A small minimum keeps the point ahead apart from the current one, so there is a direction to
    // look in.
    path.lookAhead = lookAhead < 0.0001f ? 0.0001f : lookAhead;
    path.lookAtPosition = position;
    path.lookAtTransform = Ref<Transform>(transform);
    // Must follow the assignment above, which would otherwise choose Transform with nothing to
    // look at.
    if (how == 2 && !transform) path.lookAt = L::None;
    // A zero vector has no direction, so the default axis steps in; the same goes for up.
    path.forwardDirection = forward.sqrMagnitude() > 0.0f ? forward : Vector3::forward;
    path.up = up.sqrMagnitude() > 0.0f ? up : Vector3::up;
}

// Sequences.

namespace {

// Returns null for a dead handle, which lets a chain of calls run on without effect, and throws
// when the sequence can no longer be changed.
detail::SequenceCore* Building(const TweenHandle& handle, detail::TweenCore* core) {
    (void)handle;
    if (!core) return nullptr;
    auto* s = static_cast<detail::SequenceCore*>(core);
    if (s->startupDone || s->started) throw std::logic_error("a sequence cannot change once it has started");
    if (s->parent) throw std::logic_error("a sequence cannot change once it is nested in another");
    return s;
}

TweenCore& Nestable(detail::SequenceCore& seq, const TweenHandle& tween) {
    TweenCore* t = TweenManager::Instance().Find(tween.Slot(), tween.Generation());
    if (!t) throw std::invalid_argument("cannot nest a killed or empty tween in a sequence");
    if (t->parent) throw std::logic_error("the tween is already nested in a sequence");
    // Prevents cycles: if seq were somewhere inside t, each would end up driving the other.
    if (t->IsSequence() && static_cast<detail::SequenceCore*>(t)->Contains(seq)) {
        throw std::logic_error("a sequence cannot be nested in itself");
    }
    return *t;
}

// Hands the tween from the manager to the sequence. It has to run before the insert, because the
// changes to loops and speed affect how much of the timeline the child takes.
void Adopt(detail::SequenceCore& seq, TweenCore& t) {
    // Off the manager's list, the child is moved by its sequence alone and not updated twice per
    // frame.
    TweenManager::Instance().Unlist(t);
    t.parent = &seq;
    // An endless child would give the sequence no end, so it plays once.
    if (t.Infinite()) t.loops = 1;
    // Layout needs a time now, before startup could turn a speed into one, so the number given is
    // taken as a duration.
    if (!t.startupDone) t.speedBased = false;
    t.playing = false;
}

}  // namespace

Sequence& Sequence::Append(const TweenHandle& tween) {
    TweenManager::Busy busy(TweenManager::Instance());
    detail::SequenceCore* s = Building(*this, Core());
    if (!s) return *this;
    TweenCore& t = Nestable(*s, tween);
    Adopt(*s, t);
    // Kept aside because inserting can lengthen the sequence. With 3 seconds present the tween
    // starts at 3, and a following Join starts there too.
    const float at = s->duration;
    s->Insert(at, t);
    s->lastInsertTime = at;
    return *this;
}

Sequence& Sequence::AppendCallback(TweenCallback callback) {
    detail::SequenceCore* s = Building(*this, Core());
    if (!s) return *this;
    const float at = s->duration;
    s->InsertCallback(at, std::move(callback));
    s->lastInsertTime = at;
    return *this;
}

Sequence& Sequence::AppendInterval(float interval) {
    detail::CheckDuration(interval);
    detail::SequenceCore* s = Building(*this, Core());
    if (!s) return *this;
    // Set to the old end, before extending. At duration 2, an interval of 1 makes the next Join
    // start at 2, while the next Append starts at 3.
    s->lastInsertTime = s->duration;
    s->Extend(interval);
    return *this;
}

Sequence& Sequence::Insert(float atPosition, const TweenHandle& tween) {
    detail::CheckDuration(atPosition);
    TweenManager::Busy busy(TweenManager::Instance());
    detail::SequenceCore* s = Building(*this, Core());
    if (!s) return *this;
    // Checked before Adopt, so a refused tween keeps its place in the manager and goes on as
    // before.
    TweenCore& t = Nestable(*s, tween);
    Adopt(*s, t);
    s->Insert(atPosition, t);
    s->lastInsertTime = atPosition;
    return *this;
}

Sequence& Sequence::InsertCallback(float atPosition, TweenCallback callback) {
    detail::CheckDuration(atPosition);
    detail::SequenceCore* s = Building(*this, Core());
    if (!s) return *this;
    s->InsertCallback(atPosition, std::move(callback));
    s->lastInsertTime = atPosition;
    return *this;
}

Sequence& Sequence::Join(const TweenHandle& tween) {
    TweenManager::Busy busy(TweenManager::Instance());
    detail::SequenceCore* s = Building(*this, Core());
    if (!s) return *this;
    TweenCore& t = Nestable(*s, tween);
    Adopt(*s, t);
    // Leaves lastInsertTime alone, so several Joins in a row line up with the same earlier insert.
    s->Insert(s->lastInsertTime, t);
    return *this;
}

Sequence& Sequence::Prepend(const TweenHandle& tween) {
    TweenManager::Busy busy(TweenManager::Instance());
    detail::SequenceCore* s = Building(*this, Core());
    if (!s) return *this;
    TweenCore& t = Nestable(*s, tween);
    Adopt(*s, t);
    // Shifting comes before inserting, or the new tween would move too. A child of 1.5 seconds
    // pushes what stood at 0 to 1.5 and then takes its place at 0.
    s->Shift(t.NestedSpan());
    s->Insert(0.0f, t);
    s->lastInsertTime = 0.0f;
    return *this;
}

Sequence& Sequence::PrependCallback(TweenCallback callback) {
    detail::SequenceCore* s = Building(*this, Core());
    if (!s) return *this;
    // Nothing is shifted, as a callback takes up no time.
    s->InsertCallback(0.0f, std::move(callback));
    s->lastInsertTime = 0.0f;
    return *this;
}

Sequence& Sequence::PrependInterval(float interval) {
    detail::CheckDuration(interval);
    detail::SequenceCore* s = Building(*this, Core());
    if (!s) return *this;
    s->Shift(interval);
    // A following Join starts at 0, inside the new gap, and not with the tweens that were moved
    // back.
    s->lastInsertTime = 0.0f;
    return *this;
}

}  // namespace engine
