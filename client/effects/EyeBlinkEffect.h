#pragma once
// A blink over the whole picture: on "UIRoot/UICamera", the camera's image filter draws its picture through
// the blink material while the eyelid values ease in (a tween) and the blur ramps from 30 to 0; when the blink
// has run its course it destroys itself, then calls the script back. A stop or a new apply ends it without the
// callback. Registered in the post-render chain at EyeBlinkEffect, where it draws nothing. Main thread only.

#include <functional>

#include "client/effects/PostRenderEffectBase.h"
#include "engine/base/Object.h"
#include "engine/tween/Tweens.h"

namespace engine {
class Material;
class RenderTexture;
}  // namespace engine

namespace velko {

class EyeBlinkEffect : public PostRenderEffectBase {
public:
    using Callback = std::function<void()>;

    // A negative delay or duration counts as 1 s.
    static void ApplyBlinkEffect(engine::Material* mat, float delay, float duration, Callback callback);
    static void StopBlinkEffect();
    static EyeBlinkEffect* Instance() { return instance.Get(); }

    void Update() override;
    void OnRenderImage(engine::RenderTexture* source, engine::RenderTexture* destination) override;
    void OnDestroy() override;

    engine::Ref<engine::Material> m_mat;
    float m_delay = 1.0f;
    float m_duration = 1.0f;
    float m_totalDuration = 0.0f;
    float m_blurAmount = 1.0f;
    float m_blinkX = 1.0f;
    float m_blinkY = 0.0f;
    Callback m_callback;

private:
    void Init(float delay, float duration, Callback callback);

    engine::FloatTweener m_tween;
    static inline engine::Ref<EyeBlinkEffect> instance;
};

}  // namespace velko
