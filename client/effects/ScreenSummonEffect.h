#pragma once
// The summon curtain: three stacked bands (a soft upper edge, a solid centre, a soft lower edge, each one screen
// high) that slide down from above the screen, stop centred, and on stop slide on down and out. On
// "UIRoot/UICamera" in the post-render chain at ScreenSummonEffect. texValue is the travel: 0 all above, T/2
// centred, T all below. Main thread only.

#include "client/effects/PostRenderEffectBase.h"
#include "engine/base/Color.h"
#include "engine/base/Object.h"

namespace engine {
class Material;
class Texture;
}  // namespace engine

namespace velko {

class ScreenSummonEffect : public PostRenderEffectBase {
public:
    static void ApplyScreenColorEffect(engine::Material* matAsset, float startTime, engine::Color color);
    static void StopScreenColorEffect(float endTime);
    static ScreenSummonEffect* Instance() { return instance.Get(); }

    // 2 x borderH + centerH + 1.
    float Travel() const { return 2.0f * borderH + centerH + 1.0f; }

    void DoPostRender() override;
    void Update() override;
    void OnDestroy() override;

    engine::Material* TexMat() const { return texMat.Get(); }

    engine::Color color{1.0f, 1.0f, 1.0f, 1.0f};
    float startTime = 1.0f;
    float endTime = 1.0f;
    float leftStartTime = -1.0f;
    float leftEndTime = -1.0f;
    float texValue = 0.0f;
    float borderH = 1.0f;
    float centerH = 1.0f;

private:
    void Recover(float endTime);
    void DrawBand(bool edge, float bottom, float top, float texBottom, float texTop);
    void DestroyAtOnce();

    engine::Ref<engine::Material> texMat;
    engine::Ref<engine::Texture> image;
    float top = 0.0f, texTop = 0.0f, bottom = 0.0f, texBottom = 0.0f;
    static inline engine::Ref<ScreenSummonEffect> instance;
};

}  // namespace velko
