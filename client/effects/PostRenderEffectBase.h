#pragma once
// The base of every full-screen overlay drawn through the post-render chain (CameraPostRender): a component
// whose DoPostRender draws into the camera's working target after that camera rendered.
//
//   class Flash : public velko::PostRenderEffectBase {
//       void DoPostRender() override { ... GL quad ... }
//   };
//   flash->AddPostRenderEffect(camera, velko::PostRenderPriority::ScreenColorEffect0);
//
// Main thread only.

#include "engine/scene/Component.h"

namespace engine {
class Camera;
}

namespace velko {

// A higher value draws later, on top.
enum class PostRenderPriority : int {
    GrabPass = 0,
    ScreenFlip = 1,
    GuideBuildingMaskEffect = 2,
    GuideMaskEffect = 3,
    ScreenColorEffectWithObj = 4,
    ScreenColorEffect0 = 5,
    ScreenColorEffect1 = 6,
    ScreenColorEffect2 = 7,
    ScreenColorEffect3 = 8,
    ScreenSummonEffect = 9,
    CloseUpEffect = 10,
    EyeBlinkEffect = 11,
};

class PostRenderEffectBase : public engine::Behaviour {
public:
    // Draws the effect; nothing here.
    virtual void DoPostRender() {}

    // DoPostRender while enabled.
    void PostRender();
    // CameraPostRender::AddHandler(camera, this, priority) / DelHandler(this).
    void AddPostRenderEffect(engine::Camera* camera, int priority);
    void AddPostRenderEffect(engine::Camera* camera, PostRenderPriority priority) {
        AddPostRenderEffect(camera, static_cast<int>(priority));
    }
    void DelPostRenderEffect();
};

}  // namespace velko
