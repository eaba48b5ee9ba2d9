#pragma once
// Fades a UI graphic's alpha with a value tween; the graphic's colour keeps its red, green and blue.
//
//   velko::TweenAlpha::Begin(icon, [] { ... }, 0.3f, 1.0f, 0.0f, 2, engine::LoopType::Yoyo);
//
// The tween carries no target (kills by the graphic's transform do not reach it); once the graphic is gone its
// steps write nothing, and the tween still runs to its end and calls the completion callback.

#include <optional>

#include "engine/tween/Tween.h"

namespace engine {
class Graphic;
class Image;
}  // namespace engine

namespace velko {

class TweenAlpha {
public:
    // Null for a missing graphic.
    static std::optional<engine::Tween> Begin(engine::Graphic* graphic, engine::TweenCallback completeCallback,
                                              float duration, float startAlpha, float endAlpha, int loops,
                                              engine::LoopType loopType);
    // Kills, completing them, the tweens whose target is the image's transform.
    static void DOKill(engine::Image* image);
};

}  // namespace velko
