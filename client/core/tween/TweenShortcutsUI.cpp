#include "client/core/tween/TweenShortcutsUI.h"

#include <stdexcept>
#include <string>

#include "engine/base/Object.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace velko {

namespace {

template <class T>
T* NotNull(T* target, const char* what) {
    if (!target) throw std::invalid_argument(std::string(what) + ": the target object is null");
    return target;
}

// Colour access through a weak handle: a destroyed graphic reads as clear and is never written.
engine::TweenGetter<engine::Color> ColorGetter(engine::Graphic* g) {
    return [ref = engine::Ref<engine::Graphic>(g)]() -> engine::Color {
        const engine::Graphic* p = ref.Get();
        return p ? p->GetColor() : engine::Color(0.0f, 0.0f, 0.0f, 0.0f);
    };
}
engine::TweenSetter<engine::Color> ColorSetter(engine::Graphic* g) {
    return [ref = engine::Ref<engine::Graphic>(g)](engine::Color c) {
        if (engine::Graphic* p = ref.Get()) p->SetColor(c);
    };
}

engine::ColorTweener Colour(engine::Graphic* g, engine::Color endValue, float duration) {
    engine::ColorTweener t = engine::Tweens::To<engine::Color>(ColorGetter(g), ColorSetter(g), endValue, duration);
    t.SetTarget(g);
    return t;
}

// A float property read and written through a weak handle: a destroyed target reads as 0 and is never written.
template <class T, class Get, class Set>
engine::FloatTweener FloatOf(T* target, Get get, Set set, float endValue, float duration) {
    engine::Ref<T> ref(target);
    engine::FloatTweener t = engine::Tweens::To<float>(
        [ref, get]() -> float {
            const T* p = ref.Get();
            return p ? (p->*get)() : 0.0f;
        },
        [ref, set](float v) {
            if (T* p = ref.Get()) (p->*set)(v);
        },
        endValue, duration);
    t.SetTarget(target);
    return t;
}

}  // namespace

engine::ColorTweener TweenShortcutsUI::DOTextColor(engine::Text* target, engine::Color endValue, float duration) {
    return Colour(NotNull(target, "DOTextColor"), endValue, duration);
}

engine::ColorTweener TweenShortcutsUI::DoImgColor(engine::Image* target, engine::Color endValue, float duration) {
    return Colour(NotNull(target, "DoImgColor"), endValue, duration);
}

engine::FloatTweener TweenShortcutsUI::DOFillAmount(engine::Image* target, float endValue, float duration) {
    return FloatOf(NotNull(target, "DOFillAmount"), &engine::Image::GetFillAmount, &engine::Image::SetFillAmount,
                   endValue, duration);
}

engine::FloatTweener TweenShortcutsUI::DOValue(engine::Slider* target, float endValue, float duration,
                                               bool snapping) {
    engine::FloatTweener t = FloatOf(NotNull(target, "DOValue"), &engine::Slider::GetValue,
                                     &engine::Slider::SetValue, endValue, duration);
    t.SetOptions(snapping);
    return t;
}

engine::ColorTweener TweenShortcutsUI::DOColor(engine::Graphic* target, engine::Color endValue, float duration) {
    return Colour(NotNull(target, "DOColor"), endValue, duration);
}

engine::ColorTweener TweenShortcutsUI::DOFade(engine::Graphic* target, float endValue, float duration) {
    NotNull(target, "DOFade");
    engine::ColorTweener t = engine::Tweens::ToAlpha(ColorGetter(target), ColorSetter(target), endValue, duration);
    t.SetTarget(target);
    return t;
}

}  // namespace velko
