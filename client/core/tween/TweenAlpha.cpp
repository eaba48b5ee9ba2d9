/*
 * Runs a float tween from startAlpha to endAlpha and writes each value into a graphic's colour.
 * Begin first completes the tweens that target the graphic's transform, as DOKill does for an
 * image, then hands back the new one as a general engine::Tween.
 */
#include "client/core/tween/TweenAlpha.h"

#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace velko {

std::optional<engine::Tween> TweenAlpha::Begin(engine::Graphic* graphic, engine::TweenCallback completeCallback,
                                               float duration, float startAlpha, float endAlpha, int loops,
                                               engine::LoopType loopType) {
    if (!graphic || graphic->IsDestroyed()) return std::nullopt;
    engine::Tweens::Kill(engine::TweenId(graphic->GetSceneObject()->GetTransform()), true);
    const engine::Ref<engine::Graphic> target(graphic);
    auto tween = engine::Tweens::To(
        [target](float a) {
            if (engine::Graphic* g = target.Get()) {
                // Reads the colour afresh at each step, so red, green or blue changed by other
                // code during the fade survive.
                engine::Color c = g->GetColor();
                c.a = a;
                g->SetColor(c);
            }
        },
        startAlpha, endAlpha, duration);
    tween.SetLoops(loops, loopType);
    // An empty callback is not attached.
    if (completeCallback) tween.OnComplete(std::move(completeCallback));
    return engine::Tween(tween);
}

void TweenAlpha::DOKill(engine::Image* image) {
    if (!image || image->IsDestroyed()) return;
    engine::Tweens::Kill(engine::TweenId(image->GetSceneObject()->GetTransform()), true);
}

}  // namespace velko
