#pragma once
// A flat colour over the whole picture that fades in, holds, fades out or is tweened between two opacities.
// Four slots (0-3); slot n draws in the post-render chain at ScreenColorEffect0 + n, on "Main Camera" (under
// the UI) or, with coverUI, on "UIRoot/UICamera" (over it). One phase runs per frame: fade-in, else fade-out,
// else the opacity tween. Main thread only.

#include <array>

#include "client/effects/PostRenderEffectBase.h"
#include "engine/base/Color.h"
#include "engine/base/Object.h"

namespace engine {
class Material;
}

namespace velko {

class ScreenColorEffect : public PostRenderEffectBase {
public:
    static constexpr int kSlotCount = 4;

    // A slot outside 0-3 throws std::out_of_range before anything changes.
    static void ApplyScreenColorEffect(engine::Material* mat, float startTime, engine::Color color, bool coverUI = false,
                                       int priority = 0);
    static void StopScreenColorEffect(float endTime, int priority = 0);
    static void TweenScreenColorAlpha(float duration, float fromAlpha, float toAlpha, int priority = 0);
    // The live overlay of a slot, none for an empty one (std::out_of_range outside 0-3).
    static ScreenColorEffect* Instance(int slot);

    void DoPostRender() override;
    void Update() override;
    void OnDestroy() override;

    engine::Material* WhiteMat() const { return whiteMat.Get(); }

    float alpha = 0.0f;
    engine::Color color{1.0f, 1.0f, 1.0f, 1.0f};
    float startTime = 1.0f;
    float endTime = 1.0f;
    float alphaDuration = 1.0f;
    float leftStartTime = -1.0f;
    float leftEndTime = -1.0f;
    float leftAlphaDuration = -1.0f;
    float toAlpha = 1.0f;
    float fromAlpha = 1.0f;
    int priority = 0;
    bool coverUI = false;

private:
    static int CheckSlot(int slot);
    void Recover(float endTime);
    void Remove();

    engine::Ref<engine::Material> whiteMat;
    static inline std::array<engine::Ref<ScreenColorEffect>, kSlotCount> instance{};
};

}  // namespace velko
