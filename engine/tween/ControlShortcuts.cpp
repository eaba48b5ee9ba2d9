/*
 * Lets a component or a material serve as the key for controlling tweens: these overloads pass the
 * pointer through NotNull, convert it to Object* and forward to the matching Tweens control,
 * returning its int unchanged. DOTimeScale stands apart, as it creates a tween that drives another
 * tween's time scale.
 */
#include <memory>

#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/tween/ShortcutSupport.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/Tweens.h"

namespace engine {

using detail::NotNull;

FloatTweener DOTimeScale(const TweenHandle& target, float endValue, float duration) {
    const Tween t(target);
    // Both lambdas hold their own copy of the handle, because they are called after this function
    // has returned and the caller's reference may be gone.
    return Tweens::To([t] { return t.GetTimeScale(); }, [t](float v) { t.SetTimeScale(v); }, endValue, duration);
}

namespace {
// Converting to Object* here sends components and materials to the same Tweens overload.
Object* Key(Component* c, const char* what) { return NotNull(c, what); }
Object* Key(Material* m, const char* what) { return NotNull(m, what); }
}  // namespace

// Defines the component and material overloads of a control that takes nothing but its target.
// DOFlip with Flip yields two DOFlip functions that call Tweens::Flip, and #Name passes "DOFlip"
// to NotNull.
#define GC_TWEEN_CONTROL_PAIR(Name, Call)                                    \
    int Name(Component* target) { return Tweens::Call(Key(target, #Name)); } \
    int Name(Material* target) { return Tweens::Call(Key(target, #Name)); }

GC_TWEEN_CONTROL_PAIR(DOFlip, Flip)
GC_TWEEN_CONTROL_PAIR(DOPause, Pause)
GC_TWEEN_CONTROL_PAIR(DOPlay, Play)
GC_TWEEN_CONTROL_PAIR(DOPlayBackwards, PlayBackwards)
GC_TWEEN_CONTROL_PAIR(DOPlayForward, PlayForward)
GC_TWEEN_CONTROL_PAIR(DOSmoothRewind, SmoothRewind)
GC_TWEEN_CONTROL_PAIR(DOTogglePause, TogglePause)
#undef GC_TWEEN_CONTROL_PAIR

int DOComplete(Component* target, bool withCallbacks) {
    // The controls from here on take an extra argument, which the macro has no place for, so they
    // are written out.
    return Tweens::Complete(Key(target, "DOComplete"), withCallbacks);
}
int DOComplete(Material* target, bool withCallbacks) {
    return Tweens::Complete(Key(target, "DOComplete"), withCallbacks);
}
int DOKill(Component* target, bool complete) { return Tweens::Kill(Key(target, "DOKill"), complete); }
int DOKill(Material* target, bool complete) { return Tweens::Kill(Key(target, "DOKill"), complete); }
int DOGoto(Component* target, float to, bool andPlay) { return Tweens::Goto(Key(target, "DOGoto"), to, andPlay); }
int DOGoto(Material* target, float to, bool andPlay) { return Tweens::Goto(Key(target, "DOGoto"), to, andPlay); }
int DORestart(Component* target, bool includeDelay) { return Tweens::Restart(Key(target, "DORestart"), includeDelay); }
int DORestart(Material* target, bool includeDelay) { return Tweens::Restart(Key(target, "DORestart"), includeDelay); }
int DORewind(Component* target, bool includeDelay) { return Tweens::Rewind(Key(target, "DORewind"), includeDelay); }
int DORewind(Material* target, bool includeDelay) { return Tweens::Rewind(Key(target, "DORewind"), includeDelay); }

}  // namespace engine
