#pragma once
// The post-render chain: one list of (camera, priority, effect) handlers shared by every camera. The component
// on a camera's object runs, after that camera rendered, the handlers bound to it from the back of the list to
// the front: the lowest priority first, and among equal priorities the earliest registration first, so later
// and higher ones land on top. The list holds handles only; a handler whose camera or effect is gone is dropped
// by the next add, dispatch or delete. Main thread only.

#include <vector>

#include "engine/base/Object.h"
#include "engine/scene/Component.h"

namespace engine {
class Camera;
class SceneObject;
}  // namespace engine

namespace velko {

class PostRenderEffectBase;

class CameraPostRender : public engine::Behaviour {
public:
    struct PostRenderHandler {
        engine::Ref<engine::Camera> postRenderCamera;
        int postRenderPriority = 0;
        engine::Ref<PostRenderEffectBase> postRenderEffect;
        bool IsDead() const { return !postRenderCamera || !postRenderEffect; }
    };

    // The object's CameraPostRender, added when it has none. std::invalid_argument for none.
    static CameraPostRender* Get(engine::SceneObject* go);
    // Registers an effect for a live camera (std::invalid_argument otherwise); the new handler goes in front of
    // every handler of equal priority and behind the nearest of higher priority.
    static void AddHandler(engine::Camera* camera, PostRenderEffectBase* postRenderEffect, int postRenderPriority);
    // Removes the registration of the effect nearest the back, one per call.
    static void DelHandler(PostRenderEffectBase* postRenderEffect);
    // Runs the handlers of one camera.
    static void HandlePostRender(engine::Camera* camera);

    static const std::vector<PostRenderHandler>& Handlers() { return s_handlers; }
    static int InstanceCount() { return s_instanceCount; }

    engine::Camera* CachedCamera() const { return cachePostRenderCamera.Get(); }

    void OnCreate() override;
    void OnDestroy() override;
    void OnPostRender() override;

private:
    static inline std::vector<PostRenderHandler> s_handlers;
    static inline int s_instanceCount = 0;

    engine::Ref<engine::Camera> cachePostRenderCamera;
};

}  // namespace velko
