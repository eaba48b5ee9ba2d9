#pragma once
// Sizes a background image to cover the whole screen: the image keeps its sprite's aspect and overlaps the screen
// by 4 canvas units, measured in the units of the scene's first canvas scaler (its reference resolution against
// the screen size). It sizes once at creation and on each UpdateImageSize; without a scaler, its canvas, an image
// with a sprite, or with an image that is not simple, it does nothing. Main thread only.
#include "engine/base/Object.h"
#include "engine/base/Vector2.h"
#include "engine/scene/Component.h"

namespace engine {
class Canvas;
class CanvasScaler;
}  // namespace engine

class UIBgTextureAdjustor : public engine::Behaviour {
public:
    // Registers "UIBgTextureAdjustor"; idempotent.
    static void RegisterType();

    // The screen's width and height in pixels.
    static engine::Vector2 screenSize();

    void UpdateImageSize();

    void OnCreate() override;

private:
    engine::Ref<engine::CanvasScaler> m_canvasScaler;
    engine::Ref<engine::Canvas> m_canvas;
};
