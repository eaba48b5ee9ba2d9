// Shortcuts on trail renderers: their start and end widths together, and how long their points stay.

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/particles/TrailRenderer.h"
#include "engine/tween/ShortcutSupport.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/Tweens.h"

namespace engine {

using detail::Access;
using detail::NotNull;
using detail::Targeted;

namespace {

// Refuses NaN and both infinities; `what` is the shortcut's name and opens the message.
void CheckFinite(float v, const char* what) {
    if (!std::isfinite(v)) throw std::invalid_argument(std::string(what) + ": the end value is not finite");
}

}  // namespace

Vector2Tweener DOResize(TrailRenderer* target, float toStartWidth, float toEndWidth, float duration) {
    // All arguments are checked before the accessors and the tween are made, so a refused call
    // leaves nothing running.
    NotNull(target, "DOResize");
    CheckFinite(toStartWidth, "DOResize");
    CheckFinite(toEndWidth, "DOResize");
    // Both widths travel as one Vector2, start in x and end in y, so a single tween with one ease
    // and one duration drives them together.
    auto [get, set] = Access<TrailRenderer, Vector2>(
        target, [](TrailRenderer& t) { return Vector2(t.GetStartWidth(), t.GetEndWidth()); },
        [](TrailRenderer& t, Vector2 w) {
            t.SetStartWidth(w.x);
            t.SetEndWidth(w.y);
        });
    return Targeted(Tweens::To<Vector2>(std::move(get), std::move(set), {toStartWidth, toEndWidth}, duration),
                    target);
}

FloatTweener DOTime(TrailRenderer* target, float endValue, float duration) {
    NotNull(target, "DOTime");
    CheckFinite(endValue, "DOTime");
    // Needs the finite check before it, because NaN < 0 is false and would pass here. Zero is
    // allowed.
    if (endValue < 0.0f) throw std::invalid_argument("DOTime: the end value is negative");
    // An ease that overshoots below 0 holds the trail at 0 rather than ending the tween.
    auto [get, set] = Access<TrailRenderer, float>(
        target, [](TrailRenderer& t) { return t.GetTime(); },
        [](TrailRenderer& t, float v) { t.SetTime(std::max(v, 0.0f)); });
    return Targeted(Tweens::To<float>(std::move(get), std::move(set), endValue, duration), target);
}

}  // namespace engine
