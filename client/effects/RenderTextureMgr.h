#pragma once
// Two shared off-screen colour targets effects and scripts reuse: the screen texture (two thirds of the screen)
// and the blur texture (half the screen), each made by the first request after it was last disposed of, at the
// screen size of that moment, and never resized. The manager owns them (hidden, never saved, spared by the
// unused-asset sweep). Main thread only.

#include <memory>

#include "engine/base/Object.h"
#include "engine/render/RenderTexture.h"

namespace velko {

class RenderTextureMgr {
public:
    static RenderTextureMgr& GetInstance();

    // Destroys a live rt at once, then hands back a new width x height texture with `depth` depth bits (ARGB32,
    // clamp, bilinear, created on the device). Sizes below 1 throw std::invalid_argument before anything is
    // destroyed.
    void CreateRT(engine::Ref<engine::RenderTexture>& rt, int width, int height, int depth);
    engine::RenderTexture* CreateScreenRT();
    engine::RenderTexture* CreateScreenBlurRT();
    void DisposeScreenRT();
    void DisposeScreenBlurRT();
    void Clear();

    engine::RenderTexture* ScreenRT() const { return screenRT.Get(); }
    engine::RenderTexture* ScreenBlurRT() const { return screenBlurRT.Get(); }

private:
    engine::Ref<engine::RenderTexture> screenBlurRT;
    engine::Ref<engine::RenderTexture> screenRT;
};

}  // namespace velko
