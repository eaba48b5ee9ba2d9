/*
 * Forwards each call to the method of the same name on the handle, so member operations become
 * plain static functions. Handles arrive by value, yet the copy refers to the same tween, so a
 * pause or kill made through it shows to other holders of that handle. Nothing is stored or
 * checked on the way, so odd positions, indices or percentages reach the library unchanged.
 */
#include "client/core/tween/TweenControls.h"

namespace velko {

using engine::Tween;

// Uses the library's own form without an argument, so the library decides about callbacks; the
// overload below lets the caller decide.
void TweenControls::Complete(Tween t) { t.Complete(); }
void TweenControls::Complete(Tween t, bool withCallbacks) { t.Complete(withCallbacks); }
int TweenControls::CompletedLoops(Tween t) { return t.CompletedLoops(); }
float TweenControls::Delay(Tween t) { return t.Delay(); }
// Pass the same includeLoops here and to Elapsed when comparing the two, or the figures cover
// different spans.
float TweenControls::Duration(Tween t, bool includeLoops) { return t.Duration(includeLoops); }
float TweenControls::Elapsed(Tween t, bool includeLoops) { return t.Elapsed(includeLoops); }
float TweenControls::ElapsedDirectionalPercentage(Tween t) { return t.ElapsedDirectionalPercentage(); }
float TweenControls::ElapsedPercentage(Tween t, bool includeLoops) { return t.ElapsedPercentage(includeLoops); }
void TweenControls::Flip(Tween t) { t.Flip(); }
void TweenControls::ForceInit(Tween t) { t.ForceInit(); }
void TweenControls::Goto(Tween t, float to, bool andPlay) { t.Goto(to, andPlay); }
// The parameter is a general Tween, so the compiler does not check that it follows a path; the
// same holds for the Path queries below.
void TweenControls::GotoWaypoint(Tween t, int waypointIndex, bool andPlay) { t.GotoWaypoint(waypointIndex, andPlay); }
// Useful before other queries, since a 0 or false from them can also mean that the tween was
// killed.
bool TweenControls::IsActive(Tween t) { return t.IsActive(); }
bool TweenControls::IsBackwards(Tween t) { return t.IsBackwards(); }
bool TweenControls::IsComplete(Tween t) { return t.IsComplete(); }
bool TweenControls::IsInitialized(Tween t) { return t.IsInitialized(); }
bool TweenControls::IsPlaying(Tween t) { return t.IsPlaying(); }
void TweenControls::Kill(Tween t, bool complete) { t.Kill(complete); }
int TweenControls::Loops(Tween t) { return t.Loops(); }
std::vector<engine::Vector3> TweenControls::PathGetDrawPoints(Tween t, int subdivisionsXSegment) {
    return t.PathGetDrawPoints(subdivisionsXSegment);
}
engine::Vector3 TweenControls::PathGetPoint(Tween t, float pathPercentage) { return t.PathGetPoint(pathPercentage); }
float TweenControls::PathLength(Tween t) { return t.PathLength(); }
void TweenControls::Pause(Tween t) { t.Pause(); }
void TweenControls::Play(Tween t) { t.Play(); }
void TweenControls::PlayBackwards(Tween t) { t.PlayBackwards(); }
void TweenControls::PlayForward(Tween t) { t.PlayForward(); }
void TweenControls::Restart(Tween t, bool includeDelay, float changeDelayTo) { t.Restart(includeDelay, changeDelayTo); }
void TweenControls::Rewind(Tween t, bool includeDelay) { t.Rewind(includeDelay); }
void TweenControls::SmoothRewind(Tween t) { t.SmoothRewind(); }
void TweenControls::TogglePause(Tween t) { t.TogglePause(); }

engine::TweenWait TweenControls::WaitForCompletion(Tween t) { return t.WaitForCompletion(); }
engine::TweenWait TweenControls::WaitForElapsedLoops(Tween t, int elapsedLoops) {
    return t.WaitForElapsedLoops(elapsedLoops);
}
engine::TweenWait TweenControls::WaitForKill(Tween t) { return t.WaitForKill(); }
engine::TweenWait TweenControls::WaitForPosition(Tween t, float position) { return t.WaitForPosition(position); }
engine::TweenWait TweenControls::WaitForRewind(Tween t) { return t.WaitForRewind(); }
engine::TweenWait TweenControls::WaitForStart(Tween t) { return t.WaitForStart(); }

}  // namespace velko
