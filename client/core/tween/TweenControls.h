#pragma once
// Controlling and querying one tween, in plain static forms the scripts reach. Each member passes its arguments
// to the tweening library's operation of the same name; a killed tween's handle is safe to pass (controls do
// nothing, queries answer 0 or false). The waits return objects a frame-stepped routine can co_await.

#include <vector>

#include "engine/tween/Tween.h"
#include "engine/tween/TweenWait.h"

namespace velko {

class TweenControls {
public:
    static void Complete(engine::Tween t);
    static void Complete(engine::Tween t, bool withCallbacks);
    static int CompletedLoops(engine::Tween t);
    static float Delay(engine::Tween t);
    static float Duration(engine::Tween t, bool includeLoops = true);
    static float Elapsed(engine::Tween t, bool includeLoops = true);
    static float ElapsedDirectionalPercentage(engine::Tween t);
    static float ElapsedPercentage(engine::Tween t, bool includeLoops = true);
    static void Flip(engine::Tween t);
    static void ForceInit(engine::Tween t);
    static void Goto(engine::Tween t, float to, bool andPlay = false);
    static void GotoWaypoint(engine::Tween t, int waypointIndex, bool andPlay = false);
    static bool IsActive(engine::Tween t);
    static bool IsBackwards(engine::Tween t);
    static bool IsComplete(engine::Tween t);
    static bool IsInitialized(engine::Tween t);
    static bool IsPlaying(engine::Tween t);
    static void Kill(engine::Tween t, bool complete = false);
    static int Loops(engine::Tween t);
    static std::vector<engine::Vector3> PathGetDrawPoints(engine::Tween t, int subdivisionsXSegment = 10);
    static engine::Vector3 PathGetPoint(engine::Tween t, float pathPercentage);
    static float PathLength(engine::Tween t);
    static void Pause(engine::Tween t);
    static void Play(engine::Tween t);
    static void PlayBackwards(engine::Tween t);
    static void PlayForward(engine::Tween t);
    static void Restart(engine::Tween t, bool includeDelay = true, float changeDelayTo = -1.0f);
    static void Rewind(engine::Tween t, bool includeDelay = true);
    static void SmoothRewind(engine::Tween t);
    static void TogglePause(engine::Tween t);

    static engine::TweenWait WaitForCompletion(engine::Tween t);
    static engine::TweenWait WaitForElapsedLoops(engine::Tween t, int elapsedLoops);
    static engine::TweenWait WaitForKill(engine::Tween t);
    static engine::TweenWait WaitForPosition(engine::Tween t, float position);
    static engine::TweenWait WaitForRewind(engine::Tween t);
    static engine::TweenWait WaitForStart(engine::Tween t);
};

}  // namespace velko
