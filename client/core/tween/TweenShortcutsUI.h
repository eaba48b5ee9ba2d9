#pragma once
// Tweens of UI graphics, beside TweenShortcuts: the colour of a text label or an image, the fill amount of an
// image, the value of a slider, and the colour and alpha of any graphic. The widget is the tween's target
// (Tweens::Kill(widget) finds the tween; a destroyed widget kills it before it writes). A null widget throws
// std::invalid_argument.
#include "engine/base/Color.h"
#include "engine/tween/Tween.h"

namespace engine {
class Graphic;
class Image;
class Slider;
class Text;
}  // namespace engine

namespace velko {

class TweenShortcutsUI {
public:
    static engine::ColorTweener DOTextColor(engine::Text* target, engine::Color endValue, float duration);
    static engine::ColorTweener DoImgColor(engine::Image* target, engine::Color endValue, float duration);
    // Clamped to 0..1 by the image.
    static engine::FloatTweener DOFillAmount(engine::Image* target, float endValue, float duration);
    // The slider's value (the slider clamps it); snapping rounds each step to a whole number. Not bound for Lua.
    static engine::FloatTweener DOValue(engine::Slider* target, float endValue, float duration, bool snapping = false);
    static engine::ColorTweener DOColor(engine::Graphic* target, engine::Color endValue, float duration);
    // The alpha only; the other channels stay as they are.
    static engine::ColorTweener DOFade(engine::Graphic* target, float endValue, float duration);
};

}  // namespace velko
