#pragma once
// Tweens of UI graphics, beside TweenShortcuts: the colour of a text label or an image, the fill amount of an
// image, and the colour and alpha of any graphic. The graphic is the tween's target (Tweens::Kill(graphic) finds
// the tween; a destroyed graphic kills it before it writes). A null graphic throws std::invalid_argument.
#include "engine/base/Color.h"
#include "engine/tween/Tween.h"

namespace engine {
class Graphic;
class Image;
class Text;
}  // namespace engine

namespace velko {

class TweenShortcutsUI {
public:
    static engine::ColorTweener DOTextColor(engine::Text* target, engine::Color endValue, float duration);
    static engine::ColorTweener DoImgColor(engine::Image* target, engine::Color endValue, float duration);
    // Clamped to 0..1 by the image.
    static engine::FloatTweener DOFillAmount(engine::Image* target, float endValue, float duration);
    static engine::ColorTweener DOColor(engine::Graphic* target, engine::Color endValue, float duration);
    // The alpha only; the other channels stay as they are.
    static engine::ColorTweener DOFade(engine::Graphic* target, float endValue, float duration);
};

}  // namespace velko
