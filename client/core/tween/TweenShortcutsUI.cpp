/*
 * Builds tweens that read and write a widget's colour or one of its float properties through a
 * getter and a setter. Each shortcut checks its widget with NotNull, wraps the accessors with
 * Access, hands them to a Tweens factory and ties the result to the widget with Targeted. Colour
 * and FloatOf hold the shared steps, while DOFade takes its own path because it animates alpha
 * through the same whole-colour accessors.
 */
#include "client/core/tween/TweenShortcutsUI.h"

#include <utility>

#include "engine/tween/ShortcutSupport.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace velko {

namespace {

using engine::detail::Access;
using engine::detail::NotNull;
using engine::detail::Targeted;

// A destroyed graphic reads as clear and is never written.
auto ColourOf(engine::Graphic* g) {
    // Neither lambda captures g. Both receive the graphic from Access, so they never touch a
    // stored raw pointer of their own.
    return Access<engine::Graphic, engine::Color>(
        g, [](const engine::Graphic& x) { return x.GetColor(); },
        [](engine::Graphic& x, engine::Color c) { x.SetColor(c); });
}

engine::ColorTweener Colour(engine::Graphic* g, engine::Color endValue, float duration) {
    auto [get, set] = ColourOf(g);
    return Targeted(engine::Tweens::To<engine::Color>(std::move(get), std::move(set), endValue, duration), g);
}

// A float property of a widget: a destroyed widget reads as 0 and is never written.
template <class T, class Get, class Set>
engine::FloatTweener FloatOf(T* target, Get get, Set set, float endValue, float duration) {
    // get and set are member pointers captured by value, because the lambdas run on later tween
    // steps, long after this call has returned.
    auto [getter, setter] = Access<T, float>(
        target, [get](const T& x) { return (x.*get)(); }, [set](T& x, float v) { (x.*set)(v); });
    return Targeted(engine::Tweens::To<float>(std::move(getter), std::move(setter), endValue, duration), target);
}

}  // namespace

engine::ColorTweener TweenShortcutsUI::DOTextColor(engine::Text* target, engine::Color endValue, float duration) {
    return Colour(NotNull(target, "DOTextColor"), endValue, duration);
}

engine::ColorTweener TweenShortcutsUI::DoImgColor(engine::Image* target, engine::Color endValue, float duration) {
    return Colour(NotNull(target, "DoImgColor"), endValue, duration);
}

engine::FloatTweener TweenShortcutsUI::DOFillAmount(engine::Image* target, float endValue, float duration) {
    // endValue is not clamped on the way in. With 2, the tween still heads for 2 and the image
    // stays at 1 once the running value has passed it.
    return FloatOf(NotNull(target, "DOFillAmount"), &engine::Image::GetFillAmount, &engine::Image::SetFillAmount,
                   endValue, duration);
}

engine::FloatTweener TweenShortcutsUI::DOValue(engine::Slider* target, float endValue, float duration,
                                               bool snapping) {
    engine::FloatTweener t = FloatOf(NotNull(target, "DOValue"), &engine::Slider::GetValue,
                                     &engine::Slider::SetValue, endValue, duration);
    // Set before the tween is handed out, so the caller receives it with snapping already decided.
    t.SetOptions(snapping);
    return t;
}

engine::ColorTweener TweenShortcutsUI::DOColor(engine::Graphic* target, engine::Color endValue, float duration) {
    return Colour(NotNull(target, "DOColor"), endValue, duration);
}

engine::ColorTweener TweenShortcutsUI::DOFade(engine::Graphic* target, float endValue, float duration) {
    auto [get, set] = ColourOf(NotNull(target, "DOFade"));
    // target can be used directly here, since NotNull has already thrown for null on the line
    // above.
    return Targeted(engine::Tweens::ToAlpha(std::move(get), std::move(set), endValue, duration), target);
}

}  // namespace velko
